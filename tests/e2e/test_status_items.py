"""Other applications' status icons in the tray: a real protocol client appears before the tray's own
items, answers clicks, opens its menu on a right click and runs the chosen action, leaves when it
quits; so does a Qt program's QSystemTrayIcon; misbehaving clients never hurt the bar; the setting
switches the icons off and on live."""

import os
import subprocess
import threading
import time
import unittest

from pellux_e2e import PelluxTestCase, wait_until

CLIENT = os.path.join(os.path.dirname(__file__), "status_item_client.py")
TRAY_ICON_CLIENT = os.environ.get("PELLUX_TRAY_ICON_CLIENT") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "tests", "tray_icon_client")
SCREENSHOTS = os.environ.get("PELLUX_E2E_SCREENSHOTS")


class Client:
    """status_item_client.py on the desktop's bus; what it reports is collected in `said`."""

    def __init__(self, desktop, *args):
        self.process = desktop.spawn(["/usr/bin/python3", CLIENT, *args], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE)
        self.said = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in iter(self.process.stdout.readline, b""):
            self.said.append(line.decode().strip())

    def wait_for(self, line):
        return wait_until(lambda: line in self.said, what=f"the client to report {line!r}")

    def wait_for_prefix(self, prefix):
        return wait_until(lambda: next((s for s in self.said if s.startswith(prefix)), None),
                          what=f"the client to report {prefix}...")


class StatusItems(PelluxTestCase):
    def tray(self):
        return self.state()["tray"][0]

    def status_items(self):
        return [item for item in self.tray() if item["name"] == "statusItem"]

    def titled(self, title):
        return next((item for item in self.status_items() if item["state"]["title"] == title), None)

    def click(self, item, button):
        rect = item["rect"]
        x, y = rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)])

    def screenshot(self, name):
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            self.desktop.screenshot(os.path.join(SCREENSHOTS, f"{name}.png"))

    def test_an_application_icon_answers_clicks_and_its_menu_runs_its_action(self):
        self.defaults_write("pellux.feature.trayClock", "-bool", "true")
        self.start_pellux()
        client = Client(self.desktop, "--pixmap", "22", "--title", "Mail")
        passive = Client(self.desktop, "--pixmap", "22", "--title", "Hidden", "--status", "Passive")
        item = wait_until(lambda: self.titled("Mail"), what="the status icon")
        passive.wait_for("registered")
        # Before the tray's own items; the passive one is not shown.
        self.assertEqual([i["name"] for i in self.tray()], ["statusItem", "clock"])
        self.assertEqual(item["state"]["status"], "Active")
        self.assertTrue(item["state"]["hasIcon"])
        self.assertEqual(item["state"]["toolTip"], "Mail\nall fine")

        # Where the icon is now: the tray's items move when the clock's text grows or shrinks.
        self.click(self.titled("Mail"), 1)
        client.wait_for_prefix("Activate ")
        self.click(self.titled("Mail"), 2)
        client.wait_for_prefix("SecondaryActivate ")
        self.click(self.titled("Mail"), 3)
        wait_until(lambda: self.titled("Mail")["state"]["menuShown"], what="the item's menu")
        client.wait_for("AboutToShow 0")
        time.sleep(0.3)
        self.screenshot("status-item-menu")
        # The first entry is "Quit": the program ends and its icon leaves.
        self.desktop.run(["xdotool", "key", "Down", "Return"])
        client.wait_for("Event 1 clicked")
        wait_until(lambda: client.process.poll() is not None, what="the client to quit")
        wait_until(lambda: not self.titled("Mail"), what="the icon to leave")

        passive.process.stdin.write(b"status NeedsAttention\n")
        passive.process.stdin.flush()
        shown = wait_until(lambda: self.titled("Hidden"), what="the item that now needs attention")
        self.assertEqual(shown["state"]["status"], "NeedsAttention")

    def host_registered(self):
        out = self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
                                "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                                "string:org.kde.StatusNotifierWatcher", "string:IsStatusNotifierHostRegistered"],
                               check=False).stdout
        return "boolean true" in out

    def popup_menus(self, pid):
        """Geometries of the process's mapped menu windows: the window manager does not manage them, and
        they are no tooltips."""
        menus = []
        for window in self.desktop.windows_of_pid(pid):
            unmanaged = "Override Redirect State: yes" in self.desktop.run(["xwininfo", "-id", str(window)],
                                                                           check=False).stdout
            if unmanaged and "_TOOLTIP" not in self.desktop.xprop(window, "_NET_WM_WINDOW_TYPE"):
                menus.append(self.desktop.geometry(window))
        return menus

    def test_a_qt_programs_tray_icon_shows_runs_its_menu_action_and_leaves_when_it_quits(self):
        pellux = self.start_pellux()
        # Qt looks for a host once, at start-up; without one it falls back to the old X tray.
        wait_until(self.host_registered, what="Pellux hosting status icons")
        marker = self.desktop.xdg_path("home", "marker")
        program = self.desktop.spawn([TRAY_ICON_CLIENT, "--marker", marker, "--label", "Qt Marker"])
        item = wait_until(lambda: self.titled("Qt Marker"), what="the Qt program's icon")
        self.assertTrue(item["state"]["hasIcon"])
        self.assertEqual(item["state"]["toolTip"], "Qt Marker")

        self.click(item, 3)
        menu = wait_until(lambda: self.popup_menus(pellux.pid), what="the icon's menu window")[0]
        self.assertTrue(self.titled("Qt Marker")["state"]["menuShown"])
        self.screenshot("qt-tray-icon-menu")
        # Its one entry fills the menu.
        self.desktop.run(["xdotool", "mousemove", "--sync", str(menu["x"] + menu["width"] // 2),
                          str(menu["y"] + menu["height"] // 2), "click", "1"])
        wait_until(lambda: os.path.exists(marker), what="the marker written")
        with open(marker) as f:
            self.assertEqual(f.read(), "triggered\n")
        wait_until(lambda: not self.popup_menus(pellux.pid), what="the menu to close")

        self.desktop.end(program)
        self.assertEqual(program.returncode, 0, "it quits cleanly on SIGTERM")
        wait_until(lambda: not self.titled("Qt Marker"), what="the icon to leave")

    def test_an_open_menu_follows_its_application_and_goes_with_it(self):
        pellux = self.start_pellux()
        client = Client(self.desktop, "--pixmap", "22", "--title", "Mail")
        item = wait_until(lambda: self.titled("Mail"), what="the status icon")
        self.click(item, 3)
        before = wait_until(lambda: self.popup_menus(pellux.pid), what="the item's menu")[0]

        client.process.stdin.write(b"add-entry Added\n")
        client.process.stdin.flush()
        grown = wait_until(lambda: next((m for m in self.popup_menus(pellux.pid) if m["height"] > before["height"]),
                                        None), what="the open menu to take the new entry")
        self.screenshot("status-item-menu-grown")
        self.assertLessEqual(grown["y"] + grown["height"], item["rect"]["y"], "still above the bar")
        # A menu that lost the input focus would close a moment later.
        time.sleep(0.5)
        self.assertTrue(self.titled("Mail")["state"]["menuShown"])

        # An open submenu stays open while the menu around it changes.
        more = next(e for e in self.state()["menu"]["entries"] if e["text"] == "More")["rect"]
        self.desktop.run(["xdotool", "mousemove", str(more["x"] + more["width"] // 2),
                          str(more["y"] + more["height"] // 2)])
        open_submenu = lambda: [e["text"] for e in (self.state()["menu"] or {}).get("entries", [])] == ["Inner"]
        wait_until(open_submenu, what="the submenu open")
        client.process.stdin.write(b"add-entry Another\n")
        client.process.stdin.flush()
        wait_until(lambda: any(m["height"] > grown["height"] for m in self.popup_menus(pellux.pid)),
                   what="the menu to take another entry")
        time.sleep(0.5)
        self.assertTrue(open_submenu(), "the submenu closed")

        client.process.stdin.write(b"quit\n")
        client.process.stdin.flush()
        wait_until(lambda: not self.titled("Mail"), what="the icon to leave")
        wait_until(lambda: not self.popup_menus(pellux.pid), what="its menu to go with it")
        self.assertIsNone(pellux.poll())

    def test_misbehaving_applications_never_hurt_the_bar(self):
        self.start_pellux()
        Client(self.desktop, "--silent")
        Client(self.desktop, "--bad-types")
        Client(self.desktop, "--huge-pixmap", "--pixmap", "24", "--title", "Huge")
        deep = Client(self.desktop, "--menu-depth", "50", "--pixmap", "16", "--title", "Deep")
        wait_until(lambda: len(self.status_items()) == 3, what="three items shown, the silent one not")
        self.assertTrue(self.titled("Huge")["state"]["hasIcon"])
        # The bus refuses the deep menu and its program goes, mid-call.
        self.click(self.titled("Deep"), 3)
        wait_until(lambda: deep.process.poll() is not None, what="the deep menu's program to go")
        wait_until(lambda: len(self.status_items()) == 2, what="its icon to leave")
        self.assertFalse(any(item["state"]["menuShown"] for item in self.status_items()))

    def test_the_setting_switches_the_icons_off_and_on_live(self):
        self.start_pellux()
        Client(self.desktop, "--pixmap", "22", "--title", "Mail")
        wait_until(lambda: self.titled("Mail"), what="the status icon")
        self.pellux("set", "pellux.trayStatusItemsEnabled", "-bool", "false")
        wait_until(lambda: not self.status_items(), what="no status icons")
        # Switched on again, the application registers with the registry anew.
        self.pellux("set", "pellux.trayStatusItemsEnabled", "-bool", "true")
        wait_until(lambda: self.titled("Mail"), what="the status icon again")


if __name__ == "__main__":
    unittest.main()
