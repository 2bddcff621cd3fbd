"""Files from outside that once froze Pellux for good: a FIFO where an application entry, the GTK
settings, an icon theme's index or a sandboxed program's .flatpak-info should be. Pellux must start,
discover, answer and quit as if they were not there.

A frozen Pellux never answers, so each check waits long enough to tell a freeze from a slow
machine; the times measured are printed, not asserted.
"""

import os
import shutil
import signal
import subprocess
import time
import unittest

from pellux_e2e import PELLUX, DesktopError, PelluxTestCase, wait_until

HERE = os.path.dirname(__file__)
# Far beyond any real answer, far short of forever.
FREEZE = 8.0


class AnsweringTestCase(PelluxTestCase):
    def assert_answers(self):
        """Fails when Pellux does not answer `pellux state`; prints how long it took."""
        started = time.monotonic()
        try:
            result = self.desktop.run([PELLUX, "state"], check=False, timeout=FREEZE)
        except subprocess.TimeoutExpired:
            self.fail(f"pellux state got no answer in {FREEZE} s")
        self.assertEqual(result.returncode, 0, result.stderr)
        print(f"\n  pellux state answered in {time.monotonic() - started:.2f} s", end="")


class HostileFiles(AnsweringTestCase):
    def make_fifo(self, *parts):
        path = os.path.join(self.desktop.workdir, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.mkfifo(path)
        return path

    def installed_ids(self):
        return self.state()["installed"]["ids"]

    def test_a_link_to_a_fifo_among_the_entries_stops_neither_discovery_nor_quitting(self):
        fifo = self.make_fifo("elsewhere", "fifo")
        folder = self.desktop.xdg_path("data", "applications")
        os.makedirs(folder, exist_ok=True)
        os.symlink(fifo, os.path.join(folder, "x.desktop"))
        self.write_desktop_entry("fine.desktop", Name="Fine", Exec="fine")
        pellux = self.start_pellux()
        wait_until(lambda: "fine" in self.installed_ids(), what="discovery past the FIFO")
        # Every rescan meets the FIFO again; two used to starve the thread pool Qt paints with.
        for name in ("second", "third", "fourth"):
            self.write_desktop_entry(f"{name}.desktop", Name=name, Exec=name)
            wait_until(lambda: name in self.installed_ids(), what=f"rescan finding {name}")
        self.assert_answers()
        installed = self.state()["installed"]
        self.assertTrue({"fine", "second", "third", "fourth"} <= set(installed["ids"]))
        self.assertEqual(installed["count"], len(installed["ids"]))

        started = time.monotonic()
        pellux.send_signal(signal.SIGTERM)
        try:
            pellux.wait(FREEZE)
        except subprocess.TimeoutExpired:
            self.fail("Pellux ignored SIGTERM")
        print(f"\n  SIGTERM ended Pellux in {time.monotonic() - started:.2f} s", end="")
        self.assertEqual(pellux.returncode, 0)

    def test_a_fifo_as_the_gtk_settings_file(self):
        self.make_fifo("config", "gtk-3.0", "settings.ini")
        self.start_pellux()
        self.assert_answers()

    def choose_icon_theme(self, name):
        settings = self.desktop.xdg_path("config", "gtk-3.0", "settings.ini")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as f:
            f.write(f"[Settings]\ngtk-icon-theme-name={name}\n")

    def test_a_fifo_as_the_only_index_of_the_chosen_icon_theme(self):
        self.choose_icon_theme("Trap")
        self.make_fifo("data", "icons", "Trap", "index.theme")
        self.make_fifo("home", ".icons", "Trap", "index.theme")
        self.start_pellux()
        self.assert_answers()

    def test_fifos_in_a_cursor_theme(self):
        # The X cursor library opens these as soon as a window of Pellux's sets a cursor.
        self.make_fifo("home", ".icons", "default", "index.theme")
        self.make_fifo("data", "icons", "Trap", "cursors", "left_ptr")
        self.start_pellux()
        self.desktop.run(["xdotool", "mousemove", "100", "790"])
        self.assert_answers()

    def test_a_fifo_as_the_index_of_the_chosen_icon_theme_in_one_of_its_folders(self):
        # Pellux's reader takes the index it can read; Qt's icon loader, which draws the bar's
        # symbols, would open every one it finds.
        self.choose_icon_theme("Real")
        index = self.desktop.xdg_path("data", "icons", "Real", "index.theme")
        os.makedirs(os.path.dirname(index))
        with open(index, "w") as f:
            f.write("[Icon Theme]\nName=Real\nDirectories=\n")
        self.make_fifo("home", ".icons", "Real", "index.theme")
        self.make_fifo("home", ".icons", "hicolor", "icon-theme.cache")
        self.start_pellux()
        self.assert_answers()


class SandboxedWindows(AnsweringTestCase):
    """A program chooses its own root folder; Pellux reads .flatpak-info there to name its app."""

    def setUp(self):
        if not shutil.which("unshare") or subprocess.run(["unshare", "-Urm", "true"],
                                                         capture_output=True).returncode != 0:
            self.skipTest("user namespaces are not available here, so no program can chroot; "
                          "the inspector's unit test covers the FIFO")
        super().setUp()
        self.write_desktop_entry("org.example.Flat.desktop", Name="Flat Example", Exec="flat-example")
        self.start_pellux()
        wait_until(lambda: "org.example.Flat" in self.state()["installed"]["ids"], what="discovery")

    def start_sandboxed(self, root, wm_class):
        client = self.desktop.spawn(["unshare", "-Urm", "/usr/bin/python3", os.path.join(HERE, "chrooted_client.py"),
                                     root, wm_class], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if not client.stdout.readline().strip():
            raise DesktopError("the sandboxed client showed no window")
        return client

    def sandbox(self, name):
        root = os.path.join(self.desktop.workdir, name)
        os.makedirs(root)
        return root

    def test_a_flatpak_info_names_the_application(self):
        root = self.sandbox("flat")
        with open(os.path.join(root, ".flatpak-info"), "w") as f:
            f.write("[Application]\nname=org.example.Flat\n")
        self.start_sandboxed(root, "sandboxed,Sandboxed")
        wait_until(lambda: "org.example.Flat" in self.running(), what="the window under its flatpak app")

    def test_a_fifo_as_flatpak_info_does_not_freeze_pellux(self):
        root = self.sandbox("trap")
        os.mkfifo(os.path.join(root, ".flatpak-info"))
        client = self.start_sandboxed(root, "trapped,Trapped")
        wait_until(lambda: any(app["pid"] == client.pid for app in self.state()["running"]),
                   what="the window listed")
        self.assert_answers()


if __name__ == "__main__":
    unittest.main()
