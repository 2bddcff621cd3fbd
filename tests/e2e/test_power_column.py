"""The Start menu's column as a user meets it: a power cell asks logind (a stand-in on a private
system bus) and closes the menu, a refusal is only logged, the settings cell opens the settings,
and the user's shortcuts show, open and survive their file's deletion."""

import os
import time
import unittest

from pellux_e2e import wait_until
from system_bus import SystemBus
from test_start_menu import StartMenuFixture

SCREENSHOTS = os.environ.get("PELLUX_E2E_SCREENSHOTS")
LOGIND = "org.freedesktop.login1"
MOCK = "org.freedesktop.DBus.Mock"


class PowerColumn(StartMenuFixture):
    def setUp(self):
        super().setUp()
        self.system_bus = SystemBus().start()
        self.addCleanup(self.system_bus.stop)
        self.desktop.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus.address

    def logind(self):
        return self.system_bus.connection().get_object(LOGIND, "/org/freedesktop/login1")

    def calls(self, method):
        return [[bool(a) if isinstance(a, int) else str(a) for a in args]
                for _, args in self.logind().GetMethodCalls(method, dbus_interface=MOCK)]

    def column(self):
        return self.menu()["column"]

    def cell(self, title):
        return next(c["rect"] for c in self.column()["cells"] if c["title"] == title)

    def click_rect(self, rect):
        self.click_at(rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2)

    def open_menu(self):
        self.click_start()
        window = self.wait_open()
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        return window

    def screenshot(self, name):
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            self.desktop.screenshot(os.path.join(SCREENSHOTS, f"{name}.png"))

    def test_a_power_cell_asks_logind_and_a_refusal_leaves_the_menu_usable(self):
        self.system_bus.start_mock("logind", LOGIND)
        self.logind().AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                                "raise dbus.exceptions.DBusException('Permission denied', "
                                "name='org.freedesktop.DBus.Error.AccessDenied')", dbus_interface=MOCK)
        self.start()
        self.open_menu()
        self.assertEqual([c["title"] for c in self.column()["cells"]],
                         ["Settings", "Fit windows", "Lock Screen", "Sleep", "Log Out", "Restart", "Shut Down"])
        self.screenshot("power-column-mac")

        self.click_rect(self.cell("Sleep"))
        self.wait_closed()
        wait_until(lambda: self.calls("Suspend") == [[True]], what="logind asked to suspend, interactively")

        self.open_menu()
        self.click_rect(self.cell("Shut Down"))
        self.wait_closed()
        wait_until(lambda: "Power action failed: Permission denied" in self.log(), what="the refusal logged")
        self.assertIsNone(self.pellux_process.poll())

        # Still usable: the settings cell shows the settings in the menu.
        time.sleep(0.4)
        self.open_menu()
        self.click_rect(self.cell("Settings"))
        wait_until(lambda: self.menu()["shows"] == "settings", what="the settings shown")
        self.assertTrue(self.menu()["open"])
        self.assertEqual(self.calls("Reboot"), [])

    def test_shortcuts_show_open_survive_deletion_and_take_a_dropped_row(self):
        documents = self.desktop.xdg_path("data", "documents")
        os.makedirs(documents, exist_ok=True)
        report, deleted = os.path.join(documents, "report.txt"), os.path.join(documents, "old-notes.txt")
        for path in (report, deleted):
            with open(path, "w") as f:
                f.write("text\n")
        editor = self.desktop.xdg_path("data", "applications", "org.example.NotePad.desktop")
        self.defaults_write("pellux.menuShortcutPaths", "-array", report, deleted, editor)
        self.defaults_write("pellux.menuWindowStyle", "-string", "windows")
        self.start()
        self.open_menu()
        self.assertTrue(self.column()["windowsStyle"])
        self.assertFalse(self.column()["placeholder"])
        wait_until(lambda: [s["name"] for s in self.column()["shortcuts"]] == ["report.txt", "old-notes.txt",
                                                                               "Note Pad"], what="the names")
        self.screenshot("power-column-windows")
        self.key("Escape")
        self.wait_closed()

        os.remove(deleted)
        time.sleep(0.4)
        self.open_menu()
        shortcuts = self.column()["shortcuts"]
        self.assertEqual([s["path"] for s in shortcuts], [report, deleted, editor], "the deleted file keeps its button")

        self.click_rect(shortcuts[2]["rect"])
        self.wait_closed()
        wait_until(lambda: self.desktop.run(["xdotool", "search", "--name", "^Note Pad$"], check=False).stdout.strip(),
                   timeout=15, what="Note Pad started from its shortcut")

        # A row of the list dragged onto the column becomes a shortcut of its desktop entry.
        time.sleep(0.4)
        self.open_menu()
        self.type("keyn")
        wait_until(lambda: self.menu()["results"] == ["org.example.Keynotes"], what="one result")
        frame, top, bottom = self.menu()["frame"], self.cell("Fit windows"), self.cell("Lock Screen")
        x, y = frame["x"] + 160, frame["y"] + 6 + 19
        target_x, target_y = top["x"] + top["width"] // 2, (top["y"] + top["height"] + bottom["y"]) // 2
        self.desktop.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
        for step in range(1, 11):
            self.desktop.run(["xdotool", "mousemove", str(x + (target_x - x) * step // 10),
                              str(y + (target_y - y) * step // 10)])
            time.sleep(0.05)
        self.desktop.run(["xdotool", "mouseup", "1"])
        keynotes = self.desktop.xdg_path("data", "applications", "org.example.Keynotes.desktop")
        wait_until(lambda: keynotes in [s["path"] for s in self.column()["shortcuts"]], what="the row dropped")
        self.assertIn(keynotes, self.pellux("defaults", "read", "pellux.menuShortcutPaths").stdout)


if __name__ == "__main__":
    unittest.main()
