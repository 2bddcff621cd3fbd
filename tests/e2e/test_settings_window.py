"""The settings window (`pellux settings`) and starting at login (the XDG autostart entry)."""

import os
import re
import time
import unittest

from pellux_e2e import PELLUX, PelluxTestCase, wait_until

TITLE = "Pellux Settings"


class SettingsWindow(PelluxTestCase):
    def setUp(self):
        super().setUp()
        self.process = self.start_pellux()

    def settings_windows(self):
        out = self.desktop.run(["xdotool", "search", "--all", "--pid", str(self.process.pid), "--name",
                                f"^{TITLE}$"], check=False).stdout
        return [int(w) for w in out.split()
                if self.desktop.geometry(int(w)).get("map_state") == "IsViewable"]

    def managed_titles(self):
        return [line.split(None, 3)[3] for line in self.desktop.run(["wmctrl", "-l"]).stdout.splitlines()
                if len(line.split(None, 3)) == 4]

    def open_settings(self):
        self.pellux("settings")
        window = wait_until(lambda: len(self.settings_windows()) == 1 and self.settings_windows()[0],
                            what="one settings window")
        wait_until(lambda: self.desktop.active_window() == window, what="the settings window in front")
        return window

    def bars(self):
        return [(b["position"], b["x"], b["y"], b["width"], b["height"]) for b in self.state()["bars"]]

    def test_one_normal_window_brought_back_by_every_request(self):
        window = self.open_settings()
        self.assertEqual(self.managed_titles().count(TITLE), 1)
        # The work area shrank for the bar after Pellux started: the window is sized to what is left.
        placed = self.desktop.geometry(window)
        self.assertLessEqual(placed["y"] + placed["height"], 752, "the window clears the bar")
        props = self.desktop.xprop(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE")
        self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", props)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", props)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", props)

        client, other = self.start_client("--title", "in front")
        wait_until(lambda: self.desktop.active_window() == other, what="another window in front")
        self.pellux("settings")
        wait_until(lambda: self.desktop.active_window() == window, what="the same settings window in front")
        self.assertEqual(self.settings_windows(), [window])

        self.desktop.run(["xdotool", "windowminimize", "--sync", str(window)])
        self.pellux("settings")
        wait_until(lambda: self.desktop.active_window() == window, what="the minimized window restored")

        self.desktop.run(["wmctrl", "-i", "-c", hex(window)])
        wait_until(lambda: not self.settings_windows(), what="the window closed")
        self.assertEqual(self.open_settings(), window)
        self.assertEqual(self.managed_titles().count(TITLE), 1)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.desktop.xprop(window, "_NET_WM_STATE"))
        client.stdin.close()
        self.desktop.end(client)

    def test_the_position_chosen_there_moves_the_bars(self):
        self.assertEqual(self.bars(), [("bottom", 0, 752, 1280, 48)])
        self.open_settings()
        # The first setting, Position, has the keyboard; each arrow chooses the next edge.
        self.desktop.run(["xdotool", "key", "Down"])
        wait_until(lambda: self.bars() == [("top", 0, 0, 1280, 48)], what="the bar at the top")
        self.desktop.run(["xdotool", "key", "Down"])
        wait_until(lambda: self.bars() == [("left", 0, 0, 48, 800)], what="the bar on the left")
        docks = wait_until(lambda: [d for d in self.dock_windows(self.process.pid) if d["width"] == 48],
                           what="the dock window on the left")
        self.assertEqual(docks[0]["strut"][:4], [48, 0, 0, 0])

    def test_a_setting_changed_elsewhere_shows_in_the_open_window(self):
        self.open_settings()
        self.pellux("set", "pellux.position", "-string", "right")
        wait_until(lambda: self.bars() == [("right", 1232, 0, 48, 800)], what="the bar on the right")
        # The picker shows "Right" now: one more arrow finds no further edge and leaves it there.
        self.desktop.run(["xdotool", "key", "Down"])
        time.sleep(0.5)
        self.assertEqual(self.bars(), [("right", 1232, 0, 48, 800)])
        self.desktop.run(["xdotool", "key", "Up"])
        wait_until(lambda: self.bars() == [("left", 0, 0, 48, 800)], what="the bar on the left")


class LaunchAtLogin(PelluxTestCase):
    def entry(self):
        return self.desktop.xdg_path("config", "autostart", "app.pellux.Pellux.desktop")

    def read_entry(self):
        with open(self.entry(), encoding="utf-8") as f:
            return f.read()

    def test_the_autostart_entry_follows_the_setting(self):
        process = self.start_pellux()
        wait_until(lambda: os.path.exists(self.entry()), what="the entry written at the first start")
        exec_line = re.search(r"^Exec=(.*)$", self.read_entry(), re.M).group(1)
        self.assertEqual(exec_line, os.path.realpath(PELLUX))
        self.assertNotIn("Hidden=true", self.read_entry())

        self.pellux("set", "pellux.launchAtLogin", "-bool", "false")
        wait_until(lambda: not os.path.exists(self.entry()), what="the entry removed")
        self.pellux("set", "pellux.launchAtLogin", "-bool", "true")
        wait_until(lambda: os.path.exists(self.entry()), what="the entry back")
        self.pellux("quit")
        process.wait(10)

    def test_each_start_makes_the_entry_follow_the_stored_setting(self):
        os.makedirs(os.path.dirname(self.entry()))
        with open(self.entry(), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Pellux\nExec=/usr/bin/pellux\n")
        self.defaults_write("pellux.launchAtLogin", "-bool", "false")
        process = self.start_pellux()
        wait_until(lambda: not os.path.exists(self.entry()), what="the hand-made entry removed")
        self.pellux("quit")
        process.wait(10)

        with open(self.entry(), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Pellux\nExec=/usr/bin/pellux\nHidden=true\n")
        self.defaults_write("pellux.launchAtLogin", "-bool", "true")
        self.start_pellux()
        wait_until(lambda: "Hidden=true" not in self.read_entry(), what="the hidden entry registered again")
        self.assertIn(os.path.realpath(PELLUX), self.read_entry())

    def test_a_failure_is_logged_and_the_setting_kept(self):
        os.makedirs(os.path.join(self.entry(), "in-the-way"))
        self.start_pellux()
        wait_until(lambda: "Launch at login register failed: cannot write" in self.log(), what="the failure logged")
        self.pellux("set", "pellux.launchAtLogin", "-bool", "false")
        wait_until(lambda: "Launch at login unregister failed: cannot remove" in self.log(),
                   what="the second failure logged")
        self.assertEqual(self.pellux("defaults", "read", "pellux.launchAtLogin").stdout.strip(), "false")
        self.assertTrue(self.state()["bars"])

if __name__ == "__main__":
    unittest.main()
