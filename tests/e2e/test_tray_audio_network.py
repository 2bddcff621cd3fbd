"""The tray's volume and Wi-Fi items against a real PulseAudio daemon and NetworkManager from
python-dbusmock on a private system bus: what they show, what their flyouts do, and how they live
through the services going and coming.

With PELLUX_E2E_SHOTS set to a folder, the items and their flyouts are photographed there."""

import os
import time
import unittest

from pellux_e2e import PelluxTestCase, wait_until
from tray_services import NM_PATH, WPA_PSK, NetworkManagerMock, Pulse

SHOTS = os.environ.get("PELLUX_E2E_SHOTS")


class TrayFixture(PelluxTestCase):
    with_network_manager = True
    pellux_env = {}

    def setUp(self):
        super().setUp()
        self.pulse = Pulse(self.desktop).start()
        self.nm = NetworkManagerMock(self.desktop)
        if self.with_network_manager:
            self.start_network_manager()
        for key in ("pellux.feature.trayVolume", "pellux.feature.trayWifi"):
            self.pellux("defaults", "write", key, "-bool", "true")
        self.desktop.env.update(self.pellux_env)
        self.process = self.start_pellux()

    def start_network_manager(self):
        self.nm.start()
        self.nm.add_wifi_device()
        self.nm.add_access_point("home", "Home", 70, WPA_PSK)
        self.nm.add_access_point("cafe", "Café", 90, 0)
        self.nm.add_access_point("office", "Office", 40, WPA_PSK)

    def items(self):
        trays = self.state()["tray"]
        # What each item shows, beside its name and rectangle.
        return {item["name"]: {**item.get("state", {}), **item} for item in trays[0]} if trays else {}

    def item(self, name, predicate=lambda item: True, what=None):
        return wait_until(lambda: (lambda i: i if i and predicate(i) else None)(self.items().get(name)),
                          what=what or f"the {name} item")

    def click(self, rect, fraction=0.5):
        x = rect["x"] + int(rect["width"] * fraction)
        y = rect["y"] + rect["height"] // 2
        self.desktop.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def type(self, text, *keys):
        self.desktop.run(["xdotool", "type", "--delay", "20", text])
        if keys:
            self.desktop.run(["xdotool", "key", *keys])

    def open_flyout(self, name):
        self.click(self.item(name)["rect"])
        return self.item(name, lambda i: "flyout" in i, what=f"the {name} flyout")["flyout"]

    def shoot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            # Past the flyout's slide and any growth that follows its content.
            time.sleep(0.5)
            self.desktop.screenshot(os.path.join(SHOTS, name + ".png"))


class Volume(TrayFixture):
    with_network_manager = False

    def test_the_item_follows_the_sink_and_its_flyout_drives_it(self):
        self.pulse.pactl("set-sink-volume", "speakers", "80%")
        self.item("volume", lambda i: i["symbol"] == "speaker.wave.3.fill" and abs(i["value"] - 0.8) < 0.01)
        self.pulse.pactl("set-sink-volume", "speakers", "20%")
        self.item("volume", lambda i: i["symbol"] == "speaker.wave.1.fill")
        self.pulse.pactl("set-sink-mute", "speakers", "1")
        self.item("volume", lambda i: i["muted"] and i["symbol"] == "speaker.slash.fill")
        self.pulse.pactl("set-sink-mute", "speakers", "0")
        devices = self.item("volume", lambda i: not i["muted"])["devices"]
        self.assertEqual([d["name"] for d in devices], ["Speakers", "Headphones"], "the null sink is plumbing")

        flyout = self.open_flyout("volume")
        self.assertIn("output", flyout)
        self.shoot("volume-flyout")
        self.click(flyout["level"], 0.75)
        wait_until(lambda: all(abs(v - 75) <= 3 for v in self.pulse.volume_percents("speakers")),
                   what="the sink at 75 %")
        self.click(flyout["mute"])
        wait_until(lambda: "yes" in self.pulse.pactl("get-sink-mute", "speakers").stdout, what="muted by the flyout")

    def test_choosing_another_output_makes_it_the_default_and_moves_what_plays(self):
        self.pulse.play("speakers")
        wait_until(lambda: self.pulse.stream_sinks() == [self.pulse.sink_index("speakers")], what="a stream")
        flyout = self.open_flyout("volume")
        self.click(flyout["output"])
        self.desktop.run(["xdotool", "key", "--delay", "100", "Down", "Return"])
        wait_until(lambda: self.pulse.default_sink() == "headphones", what="headphones as the default")
        wait_until(lambda: self.pulse.stream_sinks() == [self.pulse.sink_index("headphones")],
                   what="the stream on the headphones")
        self.item("volume", lambda i: i["current"] == self.pulse.sink_index("headphones"))

    def test_the_sound_server_going_away_and_coming_back(self):
        self.item("volume", lambda i: i["available"])
        self.pulse.kill()
        gone = self.item("volume", lambda i: not i["available"], what="no sound server")
        self.assertIsNone(gone["value"], "no level rather than a wrong one")
        self.assertEqual(gone["symbol"], "speaker.fill")
        self.pulse.start()
        self.pulse.pactl("set-sink-volume", "speakers", "55%")
        self.item("volume", lambda i: i["available"] and i["value"] is not None and abs(i["value"] - 0.55) < 0.01,
                  what="the level again")


class VolumeWithoutGlib(TrayFixture):
    """Qt without GLib's loop: libpulse then runs on a thread of its own."""
    with_network_manager = False
    pellux_env = {"QT_NO_GLIB": "1"}

    def test_the_item_still_follows_the_sink(self):
        self.pulse.pactl("set-sink-volume", "speakers", "90%")
        self.item("volume", lambda i: i["value"] is not None and abs(i["value"] - 0.9) < 0.01)
        self.pulse.pactl("set-sink-mute", "speakers", "1")
        self.item("volume", lambda i: i["muted"])


class WiFi(TrayFixture):
    def test_joining_a_wpa_network_with_its_password_after_a_refused_one(self):
        wifi = self.item("wifi", lambda i: i["poweredOn"])
        self.assertEqual(wifi["symbol"], "wifi.exclamationmark")
        self.nm.refuse_passwords()
        flyout = self.open_flyout("wifi")
        rows = self.item("wifi", lambda i: len(i.get("flyout", {}).get("networks", [])) == 3)["flyout"]["networks"]
        self.assertEqual([r["ssid"] for r in rows], ["Café", "Home", "Office"])

        self.click(rows[1]["rect"])
        form = self.item("wifi", lambda i: "password" in i["flyout"]["networks"][1])["flyout"]["networks"][1]
        self.click(form["password"])
        self.type("not-this-one", "Return")
        refused = self.item("wifi", lambda i: "accepted" in i["flyout"]["networks"][1].get("message", ""),
                            what="the refusal")["flyout"]["networks"][1]
        self.assertIn("password", refused, "the form stays")
        self.shoot("wifi-flyout-refused")
        wait_until(lambda: not self.nm.saved_connections(), what="the refused connection deleted")

        self.nm.accept_passwords()
        self.click(refused["password"])
        self.desktop.run(["xdotool", "key", "ctrl+a"])
        self.type("correct horse", "Return")
        joined = self.item("wifi", lambda i: i["connected"], what="joined")
        self.assertEqual(joined["ssid"], "Home")
        self.assertTrue(joined["symbol"].startswith("wifi.signal."))
        self.assertRegex(self.nm.calls(NM_PATH, "AddAndActivateConnection"), r"'psk': <'correct horse'>")
        self.shoot("wifi-flyout-joined")

        flyout = self.item("wifi", lambda i: "disconnect" in i.get("flyout", {}))["flyout"]
        self.click(flyout["disconnect"])
        self.item("wifi", lambda i: not i["connected"], what="disconnected")

    def test_both_items_on_a_horizontal_and_a_vertical_bar(self):
        self.pulse.pactl("set-sink-volume", "speakers", "60%")
        self.item("wifi")
        bottom = self.item("volume", lambda i: i["symbol"] == "speaker.wave.2.fill")
        bar = self.state()["bars"][0]
        self.assertEqual(bottom["rect"]["height"], bar["height"], "the item fills the bar's thickness")
        self.assertEqual(bottom["rect"]["width"], 24)
        wifi = self.items()["wifi"]
        self.assertLess(wifi["rect"]["x"], bottom["rect"]["x"], "Wi-Fi comes before volume")
        self.shoot("tray-horizontal")
        self.pellux("set", "pellux.position", "-string", "left")
        left = self.item("volume", lambda i: i["rect"]["height"] == 24 and i["rect"]["x"] == 0)
        self.assertEqual(left["rect"]["width"], self.state()["bars"][0]["width"])
        self.shoot("tray-vertical")
        self.open_flyout("wifi")
        self.shoot("wifi-flyout-vertical")


class WiFiWithoutNetworkManager(TrayFixture):
    with_network_manager = False

    def test_no_item_until_network_manager_and_a_wireless_device_are_there(self):
        self.item("volume")
        self.assertNotIn("wifi", self.items())
        self.nm.start()
        self.assertNotIn("wifi", self.items(), "NetworkManager without a wireless device")
        self.nm.add_wifi_device()
        self.item("wifi")


if __name__ == "__main__":
    unittest.main()
