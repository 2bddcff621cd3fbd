"""Ten huge desktop entries (a 3 MB Name, 400k Exec arguments: 3.8 MB each) in the user's applications
folder and a change in that folder every INTERVAL seconds for DURATION seconds. Reports Pellux's peak RSS,
its CPU time over the storm, the longest time between two finished scans during the storm, and whether
`pellux state` kept answering.

    /usr/bin/python3 bench/discovery_storm.py build/pellux [--interval 0.9] [--duration 40]
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from process_stats import cpu_seconds, memory_kib  # noqa: E402


def write_huge_entries(folder, count):
    name = "N" * (3 * 1024 * 1024)
    exec_line = "prog" + " a" * 400_000
    for i in range(count):
        with open(os.path.join(folder, f"huge{i}.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={name}\nExec={exec_line}\n")


def scan_times(log_path):
    """Seconds since Pellux started of every "Discovered N apps" line."""
    times = []
    with open(log_path, errors="replace") as f:
        for line in f:
            match = re.match(r"\s*([\d.]+) .*Discovered \d+ apps", line)
            if match:
                times.append(float(match.group(1)))
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--interval", type=float, default=0.9)
    parser.add_argument("--duration", type=float, default=40.0)
    parser.add_argument("--entries", type=int, default=10)
    args = parser.parse_args()

    with Desktop(1280, 800) as desktop:
        folder = desktop.xdg_path("data", "applications")
        os.makedirs(folder, exist_ok=True)
        write_huge_entries(folder, args.entries)
        log_path = os.path.join(desktop.workdir, "pellux.log")
        with open(log_path, "ab") as log:
            process = desktop.spawn([os.path.abspath(args.binary)], name="pellux", stdout=log,
                                    stderr=subprocess.STDOUT, env={"QT_MESSAGE_PATTERN": "%{time process} %{message}"})
        started = time.monotonic()
        wait_until(lambda: desktop.run([args.binary, "state"], check=False).returncode == 0, timeout=60,
                   what="Pellux to answer")
        time.sleep(2)

        cpu_before = cpu_seconds(process.pid)
        storm_start = time.monotonic() - started
        peak = memory_kib(process.pid)[0]
        slowest_state = 0.0
        deadline = time.monotonic() + args.duration
        step = 0
        while time.monotonic() < deadline:
            path = os.path.join(folder, f"storm{step % 2}.desktop")
            if os.path.exists(path):
                os.remove(path)
            else:
                with open(path, "w") as f:
                    f.write(f"[Desktop Entry]\nType=Application\nName=Storm {step}\nExec=storm\n")
            step += 1
            asked = time.monotonic()
            answered = desktop.run([args.binary, "state"], check=False, timeout=30).returncode == 0
            slowest_state = max(slowest_state, time.monotonic() - asked if answered else float("inf"))
            peak = max(peak, memory_kib(process.pid)[0])
            time.sleep(max(0.0, args.interval - (time.monotonic() - asked)))
        storm_end = time.monotonic() - started
        cpu = cpu_seconds(process.pid) - cpu_before
        peak = max(peak, memory_kib(process.pid)[0])
        time.sleep(6)

        scans = [t for t in scan_times(log_path) if storm_start <= t <= storm_end + 6]
        marks = [storm_start] + [t for t in scans if t <= storm_end] + [storm_end]
        longest_gap = max(b - a for a, b in zip(marks, marks[1:]))
        print(f"changes: {step} every {args.interval} s over {args.duration:.0f} s")
        print(f"peak RSS: {peak / 1024:.1f} MB")
        print(f"CPU during the storm: {cpu:.2f} s ({100 * cpu / args.duration:.0f} %)")
        print(f"scans finished during the storm: {len([t for t in scans if t <= storm_end])}; "
              f"longest stretch without one: {longest_gap:.1f} s; scans after it: {len([t for t in scans if t > storm_end])}")
        print(f"slowest `pellux state`: {slowest_state:.2f} s")


if __name__ == "__main__":
    main()
