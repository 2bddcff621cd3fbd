"""The first start's onboarding window, and hiding the desktop's own panel from it and the settings."""

import json
import os
import stat
import time
import unittest

from pellux_e2e import PELLUX, PelluxTestCase, wait_until

FAKE_XFCONF = """#!/usr/bin/python3
import json, os, sys
with open(os.environ["PELLUX_TEST_XFCONF_LOG"], "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\\n")
"""

HIDE = [["-c", "xfce4-panel", "-p", f"/panels/panel-{n}/autohide-behavior", "-n", "-t", "uint", "-s", "2"]
        for n in (1, 2)]
RESTORE = [["-c", "xfce4-panel", "-p", f"/panels/panel-{n}/autohide-behavior", "-r"] for n in (1, 2)]


class OnboardingStory(PelluxTestCase):
    onboarding_completed = False

    def onboarding_windows(self, process):
        return self.shown_windows(process, "Pellux")

    def shown_windows(self, process, title):
        """Pellux's mapped normal windows of that title (its bars and flyouts carry the name "Pellux" too)."""
        out = self.desktop.run(["xdotool", "search", "--all", "--pid", str(process.pid), "--name", f"^{title}$"],
                               check=False).stdout
        return [w for w in (int(w) for w in out.split())
                if self.desktop.geometry(w).get("map_state") == "IsViewable"
                and "_NET_WM_WINDOW_TYPE_NORMAL" in self.desktop.xprop(w, "_NET_WM_WINDOW_TYPE")]

    def wait_for_onboarding(self, process):
        window = wait_until(lambda: len(self.onboarding_windows(process)) == 1 and self.onboarding_windows(process)[0],
                            what="the onboarding window")
        wait_until(lambda: self.desktop.active_window() == window, what="the onboarding window in front")
        return window

    def key(self, *keys):
        self.desktop.run(["xdotool", "key", "--delay", "100", *keys])

    def stored(self, key):
        result = self.pellux("defaults", "read", key, check=False)
        return result.stdout.strip() if result.returncode == 0 else None

    def quit(self, process):
        self.pellux("quit")
        wait_until(lambda: process.poll() is not None, what="Pellux to quit")


class Onboarding(OnboardingStory):
    def test_first_start_shows_it_until_finished_and_a_second_start_does_not(self):
        process = self.start_pellux()
        window = self.wait_for_onboarding(process)
        geometry = self.desktop.geometry(window)
        self.assertEqual((geometry["width"], geometry["height"]), (460, 320))
        self.desktop.screenshot(os.path.join(self.desktop.workdir, "onboarding-welcome.png"))
        # Return takes the default step: Next, Next, Get Started.
        self.key("Return", "Return")
        self.desktop.screenshot(os.path.join(self.desktop.workdir, "onboarding-panel.png"))
        self.key("Return")
        wait_until(lambda: not self.onboarding_windows(process), what="the onboarding window to close")
        self.assertEqual(self.stored("pellux.hasCompletedOnboarding"), "true")
        self.quit(process)

        second = self.start_pellux()
        time.sleep(1.5)
        self.assertEqual(self.onboarding_windows(second), [])

    def test_closing_it_unfinished_brings_it_back_at_the_next_start(self):
        process = self.start_pellux()
        window = self.wait_for_onboarding(process)
        self.desktop.run(["wmctrl", "-i", "-c", hex(window)])
        wait_until(lambda: not self.onboarding_windows(process), what="the onboarding window to close")
        self.assertIn(self.stored("pellux.hasCompletedOnboarding"), (None, "false"))
        self.quit(process)
        self.wait_for_onboarding(self.start_pellux())


class HidingThePanel(OnboardingStory):
    """Xfce's panel through xfconf-query; the program is a stand-in that records what it was asked."""

    def setUp(self):
        super().setUp()
        folder = self.desktop.xdg_path("home", "bin")
        os.makedirs(folder)
        program = os.path.join(folder, "xfconf-query")
        with open(program, "w") as f:
            f.write(FAKE_XFCONF)
        os.chmod(program, stat.S_IRWXU)
        self.calls_log = self.desktop.xdg_path("home", "xfconf-calls")
        self.env = {"PATH": folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                    "XDG_CURRENT_DESKTOP": "XFCE", "PELLUX_TEST_XFCONF_LOG": self.calls_log}

    def calls(self):
        if not os.path.exists(self.calls_log):
            return []
        with open(self.calls_log) as f:
            return [json.loads(line) for line in f]

    def test_the_onboarding_hides_the_panel_and_the_settings_restore_it(self):
        process = self.start_pellux(env=self.env)
        self.wait_for_onboarding(process)
        self.key("Return", "Return", "alt+h")
        wait_until(lambda: self.calls() == HIDE, what="the Xfce panels set to hide")
        self.assertEqual(self.stored("pellux.dockHidden"), "true")
        self.key("Return")
        wait_until(lambda: not self.onboarding_windows(process), what="the onboarding window to close")

        self.pellux("settings")
        settings = wait_until(lambda: self.shown_windows(process, "Pellux Settings"), what="the settings window")
        wait_until(lambda: self.desktop.active_window() == settings[0], what="the settings window in front")
        self.key("alt+r")
        wait_until(lambda: self.calls() == HIDE + RESTORE, what="the Xfce panels reset")
        self.assertEqual(self.stored("pellux.dockHidden"), "false")
        self.assertIsNone(self.stored("pellux.dockOrientation"))

    def test_a_hidden_panel_follows_the_bar_to_its_edge_once_after_start(self):
        self.defaults_write("pellux.dockHidden", "-bool", "true")
        self.defaults_write("pellux.position", "-string", "left")
        self.defaults_write("pellux.hasCompletedOnboarding", "-bool", "true")
        self.start_pellux(env=self.env)
        wait_until(lambda: self.stored("pellux.dockOrientation") == "left", what="the panel's edge recorded")
        # Xfce's panels have no edge to follow: nothing runs.
        self.assertEqual(self.calls(), [])


if __name__ == "__main__":
    unittest.main()
