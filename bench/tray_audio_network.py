"""The tray's volume and Wi-Fi items with a real PulseAudio daemon and NetworkManager's mock, on a
private desktop:

- an external volume change to the volume item repainted on the bar (DAMAGE on the bar window),
  median over the samples; the level alternates between 20 % and 80 %, so every change gives the
  item a new symbol. Changed by pactl, timed from its start (which includes starting pactl) and
  from its exit; and changed by a client of our own (libpulse through ctypes), timed from the
  moment its request is written to the server's socket;
- CPU over an idle stretch with both items shown and nothing changing;
- start-up to the first mapped bar with both items switched on, beside a baseline binary if given.

    scripts/install-deps.sh test bench && /usr/bin/python3 bench/tray_audio_network.py build/pellux \
        [--baseline other/pellux] [--samples 20] [--idle 30] [--runs 5]
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from bar_repaint import drain, find_dock, wait_for  # noqa: E402
from pellux_desktop import Desktop, wait_until  # noqa: E402
from startup import cpu_seconds, wait_for_dock_map  # noqa: E402
from tray_services import WPA_PSK, NetworkManagerMock, Pulse  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402
from Xlib.ext import damage  # noqa: E402


class PulseClient:
    """A libpulse client of the benchmark's own, so a change is timed from its request, not from the
    start of a process."""

    READY, DONE = 4, 1

    class CVolume(ctypes.Structure):
        _fields_ = [("channels", ctypes.c_uint8), ("values", ctypes.c_uint32 * 32)]

    def __init__(self, socket):
        pa = ctypes.CDLL(ctypes.util.find_library("pulse"))
        for name, restype in (("pa_mainloop_new", ctypes.c_void_p), ("pa_mainloop_get_api", ctypes.c_void_p),
                              ("pa_context_new", ctypes.c_void_p),
                              ("pa_context_set_sink_volume_by_name", ctypes.c_void_p)):
            getattr(pa, name).restype = restype
        pa.pa_mainloop_get_api.argtypes = [ctypes.c_void_p]
        pa.pa_context_new.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        pa.pa_context_connect.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p]
        pa.pa_context_get_state.argtypes = [ctypes.c_void_p]
        pa.pa_mainloop_iterate.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
        pa.pa_context_set_sink_volume_by_name.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p,
                                                          ctypes.c_void_p, ctypes.c_void_p]
        pa.pa_operation_get_state.argtypes = [ctypes.c_void_p]
        pa.pa_operation_unref.argtypes = [ctypes.c_void_p]
        self.pa = pa
        self.loop = pa.pa_mainloop_new()
        self.context = pa.pa_context_new(pa.pa_mainloop_get_api(self.loop), b"pellux-bench")
        pa.pa_context_connect(self.context, b"unix:" + socket.encode(), 0, None)
        while pa.pa_context_get_state(self.context) != self.READY:
            pa.pa_mainloop_iterate(self.loop, 1, None)

    def send_volume(self, sink, percent):
        """Writes the request to the server and returns at once with the operation."""
        volume = self.CVolume(2)
        volume.values[0] = volume.values[1] = int(0x10000 * percent / 100)
        operation = self.pa.pa_context_set_sink_volume_by_name(self.context, sink.encode(), ctypes.byref(volume),
                                                               None, None)
        self.pa.pa_mainloop_iterate(self.loop, 0, None)
        return operation

    def finish(self, operation):
        while self.pa.pa_operation_get_state(operation) != self.DONE:
            self.pa.pa_mainloop_iterate(self.loop, 1, None)
        self.pa.pa_operation_unref(operation)


def thread_times_ns(pid):
    """CPU time of each live thread in nanoseconds (schedstat), finer than /proc/PID/stat's ticks."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                times[task] = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return times


def run_time_ms(before, after):
    """What the threads alive at both moments ran in between; a thread that ended or began meanwhile
    is counted by /proc/PID/stat only."""
    return sum(after[t] - before[t] for t in before.keys() & after.keys()) / 1e6


def prepare(desktop, binary):
    """PulseAudio, NetworkManager joined to a network, and both items switched on."""
    pulse = Pulse(desktop).start()
    nm = NetworkManagerMock(desktop).start()
    nm.add_wifi_device()
    nm.add_access_point("home", "Home", 70, WPA_PSK)
    nm.add_access_point("cafe", "Cafe", 90, 0)
    for key in ("pellux.feature.trayVolume", "pellux.feature.trayWifi"):
        desktop.pellux(binary, "defaults", "write", key, "-bool", "true")
    return pulse, nm


def tray_items(desktop, binary):
    result = desktop.pellux(binary, "state", check=False)
    if result.returncode != 0:
        return {}
    trays = json.loads(result.stdout).get("tray", [])
    return {item["name"]: item for item in trays[0]} if trays else {}


def startup(binary, runs):
    times = []
    for _ in range(runs):
        with Desktop(1280, 800) as desktop:
            prepare(desktop, binary)
            conn = xdisplay.Display(desktop.display)
            conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
            conn.sync()
            started = time.monotonic()
            desktop.spawn([binary])
            times.append(wait_for_dock_map(conn, started) * 1000)
            conn.close()
    return times


def latency_and_idle(binary, samples, idle):
    with Desktop(1280, 800) as desktop:
        pulse, _ = prepare(desktop, binary)
        process = desktop.start_pellux(binary)
        wait_until(lambda: {"volume", "wifi"} <= set(tray_items(desktop, binary)), what="both items")
        conn = xdisplay.Display(desktop.display)
        bar = find_dock(conn)
        conn.damage_query_version()
        bar.damage_create(damage.DamageReportRawRectangles)
        damage_event = conn.extension_event.DamageNotify
        pactl_env = dict(desktop.env)
        from_start, from_exit, from_request = [], [], []
        for i in range(samples):
            level = 80 if i % 2 == 0 else 20
            time.sleep(0.3)
            drain(conn)
            started = time.perf_counter()
            subprocess.run(["pactl", "set-sink-volume", "speakers", f"{level}%"], env=pactl_env, check=True)
            exited = time.perf_counter()
            painted = wait_for(conn, lambda e: e.type == damage_event)
            if painted:
                from_start.append((painted - started) * 1000)
                from_exit.append((painted - exited) * 1000)
        client = PulseClient(pulse.socket)
        for i in range(samples):
            time.sleep(0.3)
            drain(conn)
            sent = time.perf_counter()
            operation = client.send_volume("speakers", 80 if i % 2 == 0 else 20)
            painted = wait_for(conn, lambda e: e.type == damage_event)
            client.finish(operation)
            if painted:
                from_request.append((painted - sent) * 1000)
        time.sleep(2.0)
        before, threads_before = cpu_seconds(process.pid), thread_times_ns(process.pid)
        time.sleep(idle)
        idle_cpu = (cpu_seconds(process.pid) - before) * 1000
        idle_cpu_fine = run_time_ms(threads_before, thread_times_ns(process.pid))
        conn.close()
        return from_start, from_exit, from_request, idle_cpu, idle_cpu_fine


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--baseline", help="another pellux binary to compare the start-up with")
    parser.add_argument("--samples", type=int, default=20)
    parser.add_argument("--idle", type=float, default=30.0)
    parser.add_argument("--runs", type=int, default=5, help="start-up runs per binary")
    args = parser.parse_args()
    binary = os.path.abspath(args.pellux)
    from_start, from_exit, from_request, idle_cpu, idle_cpu_fine = latency_and_idle(binary, args.samples, args.idle)
    print(f"pactl to repainted volume item: median {statistics.median(from_start):.2f} ms from pactl's start, "
          f"{statistics.median(from_exit):.2f} ms from its exit (n={len(from_start)} of {args.samples}; "
          f"max {max(from_start):.2f} / {max(from_exit):.2f} ms)", flush=True)
    print(f"a client's volume request to repainted volume item: median {statistics.median(from_request):.2f} ms "
          f"(n={len(from_request)} of {args.samples}; min {min(from_request):.2f}, max {max(from_request):.2f} ms)",
          flush=True)
    print(f"CPU over {args.idle:.0f} idle s with the volume and Wi-Fi items: {idle_cpu:.1f} ms in 10 ms ticks, "
          f"{idle_cpu_fine:.2f} ms by the scheduler's count", flush=True)
    binaries = {"pellux": binary}
    if args.baseline:
        binaries["baseline"] = os.path.abspath(args.baseline)
    for name, path in binaries.items():
        times = startup(path, args.runs)
        print(f"start-up to the first mapped bar, {name}: median {statistics.median(times):.1f} ms "
              f"({', '.join(f'{t:.0f}' for t in times)})", flush=True)


if __name__ == "__main__":
    main()
