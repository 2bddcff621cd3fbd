"""The global hotkeys as a user meets them: Super+Alt+Space toggles the Start menu, Super+Alt+1 brings the
first pinned application forward or starts it, a shortcut another program took first is reported and
costs nothing else, and switching the hotkeys off gives every key back to the desktop."""

import os
import subprocess
import time
import unittest

from pellux_e2e import PelluxTestCase, wait_until

CLIENT = os.path.join(os.path.dirname(__file__), "x_client.py")
GRABBER = os.path.join(os.path.dirname(__file__), "key_grabber.py")
PINNED = {"org.example.Viewer": "Viewer Window", "org.example.Notes": "Notes Window"}


class Hotkeys(PelluxTestCase):
    def setUp(self):
        super().setUp()
        for bundle_id, title in PINNED.items():
            self.write_desktop_entry(f"{bundle_id}.desktop", Name=bundle_id.split(".")[-1],
                                     Exec=f"/usr/bin/python3 {CLIENT} --stay --gtk-app-id {bundle_id} --title '{title}'")
        self.defaults_write("pellux.pinnedBundleIDs", "-array", *PINNED)
        self.defaults_write("pellux.feature.globalHotkeys", "-bool", "true")

    def start(self):
        self.pellux_process = self.start_pellux()
        wait_until(lambda: all(i in self.state()["installed"]["ids"] for i in PINNED), what="the pinned apps installed")

    def hotkeys(self):
        return {hotkey["name"]: hotkey for hotkey in self.state()["hotkeys"]}

    def key(self, *keys):
        self.desktop.run(["xdotool", "key", *keys])

    def menu_open(self):
        return self.state()["startMenu"]["open"]

    def windows_titled(self, title):
        out = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--name", f"^{title}$"],
                               check=False).stdout
        return [int(w) for w in out.split()]

    def other_program_grabs(self, keysym, *modifiers):
        """Starts a client that grabs the key; returns it and whether the server let it."""
        grabber = self.desktop.spawn(["/usr/bin/python3", GRABBER, keysym, *modifiers],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(self.end_grabber, grabber)
        return grabber, grabber.stdout.readline().decode().strip()

    @staticmethod
    def end_grabber(grabber):
        """Closing its input ends it, which lets its grab go."""
        grabber.stdin.close()
        grabber.wait(timeout=10)
        grabber.stdout.close()

    def test_super_alt_space_toggles_the_start_menu(self):
        self.start()
        hotkeys = self.hotkeys()
        self.assertEqual(len(hotkeys), 11)
        self.assertTrue(all(h["enabled"] and h["grabbed"] and not h["heldElsewhere"] for h in hotkeys.values()))
        self.assertEqual(hotkeys["pellux.toggleStartMenu"]["shortcut"], "Meta+Alt+Space")
        self.key("super+alt+space")
        wait_until(self.menu_open, what="the menu opened by the hotkey")
        # With NumLock on, the same keys still reach Pellux.
        self.key("Num_Lock")
        self.key("super+alt+space")
        wait_until(lambda: not self.menu_open(), what="the menu closed by the hotkey")
        self.key("Num_Lock")

    def test_super_alt_1_starts_the_first_pinned_application_or_brings_it_forward(self):
        self.start()
        self.key("super+alt+1")
        viewer = wait_until(lambda: self.windows_titled("Viewer Window"), what="the first pinned app started")
        wait_until(lambda: "org.example.Viewer" in self.running(), what="the viewer running")
        _, other = self.start_client("--title", "Someone Else")
        wait_until(lambda: self.desktop.active_window() == other, what="another window in front")
        self.key("super+alt+1")
        wait_until(lambda: self.desktop.active_window() == viewer[0], what="the viewer brought forward")
        # Beyond the two pinned applications the keys do nothing.
        self.key("super+alt+3")
        time.sleep(1)
        self.assertEqual(self.windows_titled("Viewer Window"), viewer)
        self.assertEqual(self.windows_titled("Notes Window"), [])
        self.assertEqual(self.desktop.active_window(), viewer[0])

    def test_a_shortcut_another_program_holds_is_reported_and_the_rest_work(self):
        grabber, outcome = self.other_program_grabs("d", "mod1", "mod4")
        self.assertEqual(outcome, "grabbed")
        self.start()
        hotkeys = wait_until(lambda: self.hotkeys()["pellux.showDesktop"]["heldElsewhere"] and self.hotkeys(),
                             what="show desktop reported as held elsewhere")
        self.assertFalse(hotkeys["pellux.showDesktop"]["grabbed"])
        self.assertTrue(all(h["grabbed"] for name, h in hotkeys.items() if name != "pellux.showDesktop"))
        self.assertIn("is held by another program", self.log())
        self.key("super+alt+space")
        wait_until(self.menu_open, what="the menu still opened by its hotkey")
        self.assertIsNone(self.pellux_process.poll())

    def test_switching_the_hotkeys_off_gives_the_keys_back(self):
        self.start()
        self.pellux("set", "pellux.feature.globalHotkeys", "-bool", "false")
        wait_until(lambda: not any(h["grabbed"] or h["enabled"] for h in self.hotkeys().values()),
                   what="every hotkey released")
        _, outcome = self.other_program_grabs("space", "mod1", "mod4")
        self.assertEqual(outcome, "grabbed")
        self.key("super+alt+space")
        time.sleep(1)
        self.assertFalse(self.menu_open())
        # Back on, the one now taken by the other program is reported; the rest are Pellux's again.
        self.pellux("set", "pellux.feature.globalHotkeys", "-bool", "true")
        hotkeys = wait_until(lambda: self.hotkeys()["pellux.showDesktop"]["grabbed"] and self.hotkeys(),
                             what="the hotkeys grabbed again")
        self.assertTrue(hotkeys["pellux.toggleStartMenu"]["heldElsewhere"])


if __name__ == "__main__":
    unittest.main()
