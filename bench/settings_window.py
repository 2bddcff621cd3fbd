"""Time from `pellux settings` until the settings window's first paint (the first DAMAGE on it), and until
it is mapped: the first request, which makes the window, and a later one, which shows the closed window
again; and the CPU time Pellux's main thread spends on the first one (building, laying out and painting
the window, half a second included). Every run starts a fresh Pellux on a private desktop.

    scripts/install-deps.sh test bench && /usr/bin/python3 bench/settings_window.py build/pellux [--runs 5]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402
from Xlib.error import XError  # noqa: E402
from Xlib.ext import damage  # noqa: E402


class Watch:
    """Every window made on the root from now on, with DAMAGE on each; tells when one of `pid` maps and paints."""

    def __init__(self, conn, pid):
        self.conn = conn
        self.pid = pid
        self.pid_atom = conn.intern_atom("_NET_WM_PID")
        self.watched = {}
        conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        conn.damage_query_version()
        conn.sync()

    def owned(self, window):
        try:
            prop = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        except XError:
            return False
        return bool(prop) and prop.value[0] == self.pid

    def until_painted(self, started, timeout=10.0):
        """(ms to map, ms to first paint) of a window of `pid` after `started`."""
        mapped = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.conn.pending_events():
                time.sleep(0.0002)
                continue
            event = self.conn.next_event()
            now = time.perf_counter()
            if event.type == X.CreateNotify:
                try:
                    event.window.change_attributes(event_mask=X.StructureNotifyMask)
                    self.watched[event.window.id] = event.window
                except XError:
                    pass
            elif event.type == X.MapNotify and event.window.id in self.watched and self.owned(event.window):
                # A DAMAGE object made before the window manager reparents the window reports nothing
                # here; one made at the map still sees the first paint, which waits for the Expose.
                if not mapped:
                    event.window.damage_create(damage.DamageReportRawRectangles)
                mapped = mapped or now
            elif (event.type == self.conn.extension_event.DamageNotify and mapped
                  and event.drawable.id in self.watched and self.owned(self.watched[event.drawable.id])):
                return (mapped - started) * 1000, (now - started) * 1000
        raise RuntimeError("the settings window did not paint")


def main_thread_cpu_ms(pid):
    """CPU time of the main thread, where the window is built and painted (nanosecond clock)."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e6


def measure(binary):
    with Desktop(1280, 800) as desktop:
        pellux = desktop.start_pellux(binary)
        conn = xdisplay.Display(desktop.display)
        watch = Watch(conn, pellux.pid)
        time.sleep(1.0)
        cpu_before = main_thread_cpu_ms(pellux.pid)
        started = time.perf_counter()
        subprocess.Popen([binary, "settings"], env=desktop.env)
        first = watch.until_painted(started)
        time.sleep(0.5)
        first_cpu = main_thread_cpu_ms(pellux.pid) - cpu_before

        window = wait_until(lambda: desktop.run(["xdotool", "search", "--name", "^Pellux Settings$"],
                                                check=False).stdout.split(), what="the settings window")[0]
        desktop.run(["wmctrl", "-i", "-c", hex(int(window))])
        wait_until(lambda: desktop.geometry(int(window)).get("map_state") != "IsViewable", what="closed")
        time.sleep(0.5)
        while conn.pending_events():
            conn.next_event()
        started = time.perf_counter()
        subprocess.Popen([binary, "settings"], env=desktop.env)
        again = watch.until_painted(started)
        conn.close()
        return {"first_map_ms": first[0], "first_paint_ms": first[1], "first_cpu_ms": first_cpu,
                "again_map_ms": again[0], "again_paint_ms": again[1]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    runs = []
    for run in range(args.runs):
        runs.append(measure(os.path.abspath(args.pellux)))
        print(f"run {run + 1}: " + ", ".join(f"{k} {v:.1f}" for k, v in runs[-1].items()), flush=True)
    print("median: " + ", ".join(f"{k} {statistics.median(r[k] for r in runs):.1f}" for k in runs[0]))


if __name__ == "__main__":
    main()
