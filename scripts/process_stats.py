"""What a running process costs, read from /proc: CPU time and memory. Shared by the benchmarks and the
end-to-end tests that report costs."""

import os
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the whole process, threads that have ended included (10 ms ticks)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def memory_kib(pid):
    """Resident and proportional set sizes in KiB."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if parts[0] in ("Rss:", "Pss:"):
                values[parts[0][:-1]] = int(parts[1])
    return values["Rss"], values["Pss"]


def rss_mb(pid):
    return memory_kib(pid)[0] / 1024


def cpu_when_idle(pid, interval=1.0, threshold=0.02, timeout=300.0):
    """The process's CPU time once it stops growing (its work is done), or after `timeout`."""
    deadline = time.monotonic() + timeout
    last = cpu_seconds(pid)
    while True:
        time.sleep(interval)
        now = cpu_seconds(pid)
        if now - last < threshold or time.monotonic() > deadline:
            return now
        last = now
