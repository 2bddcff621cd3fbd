"""The settings store against careless or hostile input: values of another kind, numbers out of range,
writers in parallel with the running Pellux, a flood of changes over the bus, and a settings file that
is no file at all."""

import json
import os
import stat
import subprocess
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

from pellux_e2e import PelluxTestCase, wait_until

BUS_CALL = ["gdbus", "call", "--session", "--dest", "app.pellux.Pellux", "--object-path", "/app/pellux/Pellux",
            "--method", "app.pellux.Pellux.SetPreference"]


class SettingsStore(PelluxTestCase):
    def settings_path(self):
        return self.desktop.xdg_path("config", "pellux", "app.pellux.Pellux.json")

    def stored(self):
        with open(self.settings_path()) as f:
            return json.load(f)

    def layout(self):
        """What a user sees of the bars: where they are and which buttons they show."""
        return [((bar["x"], bar["y"], bar["width"], bar["height"]), bar["position"],
                 [item["id"] for item in bar.get("items", [])]) for bar in self.state()["bars"]]

    def bar_heights(self):
        return [bar["height"] for bar in self.state()["bars"]]

    def set_over_the_bus(self, key, gvariant):
        return self.desktop.run([*BUS_CALL, key, gvariant]).stdout.strip()

    def test_a_value_of_another_kind_is_refused_and_changes_nothing(self):
        self.defaults_write("pellux.pinnedBundleIDs", "-array", "xterm", "firefox-esr")
        self.defaults_write("pellux.barHeight", "-float", "56")
        self.defaults_write("pellux.position", "-string", "bottom")
        self.start_pellux()
        layout = self.layout()
        stored = self.stored()

        for args in (("pellux.pinnedBundleIDs", "-string", "vlc"),
                     ("pellux.barHeight", "-string", "72"),
                     ("pellux.barHeight", "-bool", "true"),
                     ("pellux.position", "-string", "center"),
                     ("pellux.position", "-float", "2"),
                     ("pellux.feature.trayClock", "-string", "yes"),
                     ("pellux.startButtonLabel", "-array", "Menu"),
                     ("pellux.appFolders", "-string", "[]"),
                     ("pellux.appFolders", "-data", "{not json")):
            with self.subTest(args=args):
                result = self.pellux("set", *args, check=False)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"{args[0]} takes ", result.stderr)
        # Other clients of the bus get false for kinds the command cannot even send.
        for key in ("pellux.pinnedBundleIDs", "pellux.barHeight", "pellux.startButtonLabel"):
            for value in ("<@ai [1, 2]>", "<(1, 2)>", "<{'a': <1>}>", "<objectpath '/x'>", "<<'nested'>>"):
                with self.subTest(key=key, value=value):
                    self.assertEqual(self.set_over_the_bus(key, value), "(false,)")

        self.assertEqual(self.stored(), stored)
        self.assertEqual(self.layout(), layout)
        # The right kind still goes through.
        self.pellux("set", "pellux.barHeight", "-float", "60")
        wait_until(lambda: self.bar_heights() == [60], what="a 60-point bar")

    def test_the_bar_keeps_to_the_heights_the_settings_offer(self):
        self.start_pellux()
        for given, kept in (("1e308", 72), ("-1", 40), ("1e9", 72), ("56", 56)):
            with self.subTest(given=given):
                self.pellux("set", "pellux.barHeight", "-float", given)
                wait_until(lambda: self.bar_heights() == [kept], what=f"a {kept}-point bar")
                self.assertEqual(self.stored()["pellux.barHeight"], kept)
        # NaN and infinities cannot be typed to the command; over the bus they give the default.
        for value in ("nan", "inf", "-inf"):
            with self.subTest(value=value):
                self.pellux("set", "pellux.barHeight", "-float", "60")
                wait_until(lambda: self.bar_heights() == [60], what="a 60-point bar")
                self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=app.pellux.Pellux",
                                  "/app/pellux/Pellux", "app.pellux.Pellux.SetPreference",
                                  "string:pellux.barHeight", f"variant:double:{value}"])
                wait_until(lambda: self.bar_heights() == [48], what="the default 48-point bar")
                self.assertEqual(self.stored()["pellux.barHeight"], 48)

    def test_parallel_writers_and_the_running_pellux_lose_no_key(self):
        self.start_pellux()

        def command_loop(writer):
            for i in range(50):
                self.pellux("defaults", "write", f"test.writer{writer}.key{i}", "-float", str(i))

        def running_pellux_loop():
            for i in range(20):
                self.pellux("set", "pellux.startButtonLabel", "-string", f"Label {i}")

        with ThreadPoolExecutor(max_workers=5) as pool:
            jobs = [pool.submit(command_loop, writer) for writer in range(4)] + [pool.submit(running_pellux_loop)]
            for job in jobs:
                job.result()

        stored = self.stored()
        missing = [f"test.writer{w}.key{i}" for w in range(4) for i in range(50)
                   if stored.get(f"test.writer{w}.key{i}") != i]
        self.assertEqual(missing, [])
        self.assertEqual(stored["pellux.startButtonLabel"], "Label 19")

    def test_a_flood_of_changes_over_the_bus_leaves_pellux_answering_and_the_last_values_stored(self):
        self.start_pellux()
        flood = os.path.join(os.path.dirname(__file__), "setting_flood.py")
        floods = [self.desktop.spawn(["/usr/bin/python3", flood, *args], stdout=subprocess.PIPE, text=True)
                  for args in (["pellux.barHeight", "1000", "double", "44", "60"],
                               ["pellux.startButtonLabel", "1000", "string", "Odd", "Even"])]
        for process in floods:
            self.assertEqual(process.stdout.readline().strip(), "sent")
        # Written call by call (a lock and two fsyncs each), the flood held a state up for 15 s and more.
        slowest = 0.0
        while any(process.poll() is None for process in floods):
            started = time.monotonic()
            self.state()
            slowest = max(slowest, time.monotonic() - started)
            time.sleep(0.2)
        self.assertLess(slowest, 10.0)
        for process in floods:
            self.assertEqual(process.stdout.readline().strip(), "replies 1000 of 1000")
        # Every reply came once its change was on disk: the last ones are there now.
        self.assertEqual(self.stored()["pellux.barHeight"], 60)
        self.assertEqual(self.stored()["pellux.startButtonLabel"], "Even")
        wait_until(lambda: self.bar_heights() == [60], what="a 60-point bar")

    def test_a_settings_file_that_is_no_file_neither_hangs_nor_grows_pellux(self):
        path = self.settings_path()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.exists(path):
            os.remove(path)
        for name, make, is_kept in (("a FIFO", os.mkfifo, lambda st: stat.S_ISFIFO(st.st_mode)),
                                    ("a symlink to /dev/zero", lambda p: os.symlink("/dev/zero", p),
                                     lambda st: stat.S_ISCHR(st.st_mode))):
            with self.subTest(settings_file=name):
                make(path)
                pellux = self.start_pellux()
                self.assertEqual(self.bar_heights(), [48])
                read = self.pellux("defaults", "read", check=False)
                self.assertEqual((read.returncode, json.loads(read.stdout)), (0, {}))
                self.assertIn("not a regular file", read.stderr)
                # The running Pellux takes the change, but never writes over what is there.
                self.pellux("set", "pellux.barHeight", "-float", "60")
                wait_until(lambda: self.bar_heights() == [60], what="a 60-point bar")
                self.assertTrue(is_kept(os.stat(path)))
                self.assertEqual(sorted(os.listdir(os.path.dirname(path))),
                                 ["app.pellux.Pellux.json", "app.pellux.Pellux.json.lock"])
                self.pellux("quit")
                pellux.wait(10)
                os.remove(path)
        self.assertIn("not writing over it", self.log())


if __name__ == "__main__":
    unittest.main()
