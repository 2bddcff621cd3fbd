"""The tray's clock, battery and keyboard layout as a user sees them: the texts Pellux reports, the
pictures on the screen, a battery being plugged in, a layout chosen from the menu or elsewhere."""

import datetime
import os
import shutil
import subprocess
import time
import unittest
import zoneinfo

from pellux_e2e import PelluxTestCase, wait_until
from system_bus import SystemBus

SCREENSHOTS = os.environ.get("PELLUX_E2E_SCREENSHOTS")
GERMAN_MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                 "November", "Dezember"]


class TrayTestCase(PelluxTestCase):
    """A private system bus for every story, so Pellux never sees the machine's own."""

    def setUp(self):
        super().setUp()
        self.system_bus = SystemBus().start()
        self.addCleanup(self.system_bus.stop)
        self.desktop.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus.address

    def enable(self, *items):
        for item in items:
            self.defaults_write(f"pellux.feature.tray{item}", "-bool", "true")

    def tray(self, bar=0):
        return {item["name"]: item for item in self.state()["tray"][bar]}

    def item_state(self, name):
        return self.tray().get(name, {}).get("state")

    def click(self, rect):
        x, y = rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])

    def screenshot(self, name, rect=None):
        """Kept when PELLUX_E2E_SCREENSHOTS names a folder: the screen, or `rect` of it grown by a margin."""
        if not SCREENSHOTS:
            return
        os.makedirs(SCREENSHOTS, exist_ok=True)
        path = os.path.join(SCREENSHOTS, f"{name}.png")
        self.desktop.screenshot(path)
        if rect:
            margin = 40
            x, y = max(0, rect["x"] - margin), max(0, rect["y"] - margin)
            crop = f"{rect['width'] + 2 * margin}x{rect['height'] + 2 * margin}+{x}+{y}"
            subprocess.run(["convert", path, "-crop", crop, "+repage", path], check=True)


class Clock(TrayTestCase):
    def setUp(self):
        super().setUp()
        self.desktop.env.update({"TZ": "Asia/Tokyo", "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
        self.enable("Clock")

    def clock_with_date(self):
        """The clock's state once its date line is written: the locale's patterns come a moment later."""
        def written():
            clock = self.item_state("clock")
            return clock if clock and clock.get("date") else None
        return wait_until(written, what="the clock with its date")

    def tokyo_minutes(self):
        """The time in Tokyo now and a moment ago, as the clock writes it."""
        now = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Tokyo"))
        return {now.strftime("%H:%M"), (now - datetime.timedelta(seconds=2)).strftime("%H:%M")}

    def test_the_clock_shows_the_zones_time_in_the_locales_words(self):
        self.start_pellux()
        clock = self.clock_with_date()
        self.assertIn(clock["time"], self.tokyo_minutes())
        # German: the weekday's short name with its dot, the day with its dot, the month's name.
        self.assertRegex(clock["date"], r"^\w{2}\., \d{1,2}\. \w+\.?$")
        self.screenshot("clock-horizontal", self.tray()["clock"]["rect"])

        # Just past the next minute the text has changed: nothing waits a whole minute or a second.
        now = time.time()
        time.sleep(60 - now % 60 + 0.8)
        self.assertIn(self.item_state("clock")["time"], self.tokyo_minutes())

    def test_the_calendar_opens_on_todays_month_and_escape_closes_it(self):
        self.start_pellux()
        rect = wait_until(lambda: self.tray().get("clock", {}).get("rect"), what="the clock")
        self.click(rect)
        wait_until(lambda: self.item_state("clock")["calendarShown"], what="the calendar")
        today = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Tokyo"))
        self.assertEqual(self.item_state("clock")["calendarTitle"], f"{GERMAN_MONTHS[today.month - 1]} {today.year}")
        time.sleep(0.5)
        self.screenshot("calendar", {"x": rect["x"] - 200, "y": rect["y"] - 300, "width": rect["width"] + 240,
                                     "height": 300})
        self.desktop.run(["xdotool", "key", "Escape"])
        wait_until(lambda: not self.item_state("clock")["calendarShown"], what="Escape to close the calendar")

    def test_on_a_vertical_bar_the_date_drops_its_weekday(self):
        self.defaults_write("pellux.position", "-string", "left")
        self.start_pellux()
        clock = self.clock_with_date()
        self.assertRegex(clock["date"], r"^\d{1,2}\. \w+\.?$")


class Battery(TrayTestCase):
    def setUp(self):
        super().setUp()
        self.system_bus.start_mock("upower", "org.freedesktop.UPower", {"OnBattery": True})
        self.upower = self.system_bus.connection().get_object("org.freedesktop.UPower", "/org/freedesktop/UPower")
        self.enable("Battery")

    def display_device(self, state, percentage, on_battery):
        import dbus
        self.upower.Set("org.freedesktop.UPower", "OnBattery", dbus.Boolean(on_battery),
                        dbus_interface="org.freedesktop.DBus.Properties")
        self.upower.SetupDisplayDevice(dbus.UInt32(2), dbus.UInt32(state), percentage, percentage, 100.0, 10.0,
                                       dbus.Int64(3600), dbus.Int64(0), True, "battery-good-symbolic",
                                       dbus.UInt32(1), dbus_interface="org.freedesktop.DBus.Mock")

    def test_discharging_then_charging_shows_at_once(self):
        self.display_device(2, 64.0, True)
        self.start_pellux()
        battery = wait_until(lambda: self.item_state("battery"), what="the battery")
        self.assertEqual((battery["percent"], battery["charging"], battery["text"]), (64, False, "64%"))
        self.screenshot("battery-discharging", self.tray()["battery"]["rect"])

        plugged = time.monotonic()
        self.display_device(1, 65.0, False)
        wait_until(lambda: self.item_state("battery")["charging"], what="the bolt after plugging in")
        # Far sooner than the 30-second poll: UPower's change signal did it.
        self.assertLess(time.monotonic() - plugged, 5)
        self.assertEqual(self.item_state("battery")["percent"], 65)
        time.sleep(0.3)
        self.screenshot("battery-charging", self.tray()["battery"]["rect"])

    def test_a_machine_without_battery_shows_no_item(self):
        self.enable("Clock")
        self.start_pellux()
        wait_until(lambda: "clock" in self.tray(), what="the clock")
        time.sleep(1)
        self.assertNotIn("battery", self.tray())


class KeyboardLayout(TrayTestCase):
    def setUp(self):
        super().setUp()
        if not shutil.which("setxkbmap"):
            self.skipTest("setxkbmap is not installed")
        self.desktop.run(["setxkbmap", "-layout", "us,de"])
        self.enable("InputSource")

    def lock_group_elsewhere(self, group):
        """Another X client locks an XKB group, as a desktop's layout switcher does."""
        code = ("import ctypes; x = ctypes.CDLL('libX11.so.6'); x.XOpenDisplay.restype = ctypes.c_void_p; "
                f"d = ctypes.c_void_p(x.XOpenDisplay(None)); x.XkbLockGroup(d, 0x100, {group}); x.XCloseDisplay(d)")
        self.desktop.run(["/usr/bin/python3", "-c", code])

    def test_choosing_from_the_menu_and_switching_elsewhere_both_show(self):
        self.start_pellux()
        layout = wait_until(lambda: self.item_state("inputSource"), what="the layout item")
        wait_until(lambda: self.item_state("inputSource")["text"] == "EN", what="EN")
        self.assertEqual([s["id"] for s in self.item_state("inputSource")["sources"]], ["us", "de"])

        self.click(self.tray()["inputSource"]["rect"])
        wait_until(lambda: self.item_state("inputSource")["menuShown"], what="the layouts menu")
        time.sleep(0.3)
        rect = self.tray()["inputSource"]["rect"]
        self.screenshot("input-source-menu", {"x": rect["x"] - 100, "y": rect["y"] - 120,
                                              "width": rect["width"] + 200, "height": 120 + rect["height"]})
        self.desktop.run(["xdotool", "key", "Down", "Down", "Return"])
        wait_until(lambda: self.item_state("inputSource")["text"] == "DE", what="DE chosen from the menu")

        self.lock_group_elsewhere(0)
        wait_until(lambda: self.item_state("inputSource")["text"] == "EN", what="EN after a switch elsewhere")

        self.desktop.run(["setxkbmap", "-layout", "fr,us"])
        wait_until(lambda: [s["id"] for s in self.item_state("inputSource")["sources"]] == ["fr", "us"],
                   what="the new layouts after setxkbmap")
        self.assertEqual(self.item_state("inputSource")["text"], "FR")


class WholeTray(TrayTestCase):
    def setUp(self):
        super().setUp()
        self.system_bus.start_mock("upower", "org.freedesktop.UPower", {"OnBattery": True})
        upower = self.system_bus.connection().get_object("org.freedesktop.UPower", "/org/freedesktop/UPower")
        import dbus
        upower.SetupDisplayDevice(dbus.UInt32(2), dbus.UInt32(2), 48.0, 48.0, 100.0, 10.0, dbus.Int64(3600),
                                  dbus.Int64(0), True, "battery-good-symbolic", dbus.UInt32(1),
                                  dbus_interface="org.freedesktop.DBus.Mock")
        if shutil.which("setxkbmap"):
            self.desktop.run(["setxkbmap", "-layout", "us,de"])
        self.enable("Clock", "Battery", "InputSource")

    def test_the_items_stand_in_order_across_the_bar(self):
        for position in ("bottom", "right"):
            with self.subTest(position=position):
                self.defaults_write("pellux.position", "-string", position)
                pellux = self.start_pellux()
                wait_until(lambda: list(self.tray()) == ["inputSource", "battery", "clock"], what="three items")
                bar = self.state()["bars"][0]
                rects = [item["rect"] for item in self.tray().values()]
                vertical = position == "right"
                for rect in rects:
                    # Each spans the bar's whole thickness.
                    if vertical:
                        self.assertEqual((rect["x"], rect["width"]), (bar["x"], bar["width"]))
                    else:
                        self.assertEqual((rect["y"], rect["height"]), (bar["y"], bar["height"]))
                starts = [r["y"] if vertical else r["x"] for r in rects]
                self.assertEqual(starts, sorted(starts))
                time.sleep(0.3)
                first, last = rects[0], rects[-1]
                span = {"x": min(first["x"], last["x"]), "y": min(first["y"], last["y"]),
                        "width": max(r["x"] + r["width"] for r in rects) - min(r["x"] for r in rects),
                        "height": max(r["y"] + r["height"] for r in rects) - min(r["y"] for r in rects)}
                self.screenshot(f"tray-{position}", span)
                self.pellux("quit")
                pellux.wait(10)


if __name__ == "__main__":
    unittest.main()
