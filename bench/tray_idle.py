"""CPU that Pellux's tray costs while nothing changes: the clock, the battery (UPower from
python-dbusmock on a private system bus) and the keyboard layout (two XKB groups) shown, against the
same bar with the tray switched off. CPU time from /proc: utime+stime (10 ms ticks, sampled) and the
scheduler's nanosecond run time of every thread (schedstat); how often its threads woke; the time
from exec to the first mapped bar.

    /usr/bin/python3 bench/tray_idle.py build/pellux [--idle 30] [--runs 3]
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from pellux_desktop import Desktop  # noqa: E402
from system_bus import SystemBus  # noqa: E402
from startup import cpu_seconds, wait_for_dock_map  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402


def per_thread(pid):
    """For each living thread: nanoseconds run and times it went to sleep or was put aside."""
    counts = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                run = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                switches = sum(int(line.split()[1]) for line in f
                               if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            continue
        counts[tid] = (run, switches)
    return counts


def idle_costs(before, after):
    """Run time (ms) and wakeups between two readings: threads that began in between count whole, and
    threads that ended in between (idle workers leaving) are lost, with the little they did."""
    run = sum(a[0] - before.get(tid, (0, 0))[0] for tid, a in after.items())
    woken = sum(a[1] - before.get(tid, (0, 0))[1] for tid, a in after.items())
    return run / 1e6, woken


def measure(pellux, tray_on, idle_seconds):
    bus = SystemBus().start()
    try:
        with Desktop(1280, 800) as desktop:
            desktop.env["DBUS_SYSTEM_BUS_ADDRESS"] = bus.address
            bus.start_mock("upower", "org.freedesktop.UPower", {"OnBattery": True})
            import dbus
            bus.connection().get_object("org.freedesktop.UPower", "/org/freedesktop/UPower").SetupDisplayDevice(
                dbus.UInt32(2), dbus.UInt32(2), 57.0, 57.0, 100.0, 10.0, dbus.Int64(3600), dbus.Int64(0), True,
                "battery-good-symbolic", dbus.UInt32(1), dbus_interface="org.freedesktop.DBus.Mock")
            desktop.run(["setxkbmap", "-layout", "us,de"])
            for item in ("Clock", "Battery", "InputSource"):
                desktop.pellux(pellux, "defaults", "write", f"pellux.feature.tray{item}", "-bool",
                               "true" if tray_on else "false")
            conn = xdisplay.Display(desktop.display)
            conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
            conn.sync()
            started = time.monotonic()
            process = desktop.spawn([pellux])
            map_ms = wait_for_dock_map(conn, started) * 1000
            conn.close()
            time.sleep(max(0.0, 5.0 - (time.monotonic() - started)))
            if tray_on:
                state = desktop.pellux_state(pellux)
                names = [item["name"] for item in state["tray"][0]]
                assert names == ["inputSource", "battery", "clock"], names
            ticks, threads = cpu_seconds(process.pid), per_thread(process.pid)
            time.sleep(idle_seconds)
            run_ms, woken = idle_costs(threads, per_thread(process.pid))
            return {"map_ms": map_ms, "idle_cpu_ms_ticks": (cpu_seconds(process.pid) - ticks) * 1000,
                    "idle_cpu_ms_run": run_ms, "wakeups": woken}
    finally:
        bus.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=30.0)
    args = parser.parse_args()
    pellux = os.path.abspath(args.pellux)
    results = {"tray on": [], "tray off": []}
    for run in range(args.runs):
        for name in results:
            results[name].append(measure(pellux, name == "tray on", args.idle))
            print(f"run {run + 1} {name}: " + ", ".join(f"{k} {v:.1f}" for k, v in results[name][-1].items()),
                  flush=True)
    print()
    for name, runs in results.items():
        print(f"median {name}: " + ", ".join(f"{k} {statistics.median(r[k] for r in runs):.1f}" for k in runs[0]))


if __name__ == "__main__":
    main()
