"""Pellux's memory as the Start menu and tray targets count it: PSS from /proc/PID/smaps once Pellux
has settled, on a private desktop where Pellux is the only Qt program, with the largest mappings
named. Two scenes:

- menu: N installed applications (2,000 by default), the Start menu made (prewarmed) and closed,
  the tray as it comes (its items are off by default);
- tray: every tray item shown: the clock, the keyboard layout (two XKB groups), the battery
  (UPower's mock), the volume (a PulseAudio daemon) and Wi-Fi (NetworkManager's mock).

    /usr/bin/python3 bench/memory.py build/pellux [--apps 2000] [--runs 3] [--scene menu|tray|both]
"""

import argparse
import collections
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from process_stats import memory_kib  # noqa: E402
from start_menu import install_apps, menu_window  # noqa: E402
from tray_audio_network import tray_items  # noqa: E402
from tray_services import WPA_PSK, NetworkManagerMock, Pulse  # noqa: E402

SETTLE_SECONDS = 5.0
TRAY_ITEMS = ("Clock", "InputSource", "Battery", "Volume", "Wifi")


def pss_by_mapping(pid):
    """KiB of PSS per mapped file (libraries by name) or kind of anonymous memory."""
    sizes = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                parts = line.split(maxsplit=5)
                path = parts[5].strip() if len(parts) > 5 else "[anon]"
                name = re.sub(r"\.so[.0-9]*$", "", os.path.basename(path))
            elif line.startswith("Pss:"):
                sizes[name] += int(line.split()[1])
    return sizes


def settled(pid):
    time.sleep(SETTLE_SECONDS)
    return memory_kib(pid)[1], pss_by_mapping(pid)


def menu_scene(binary, apps):
    with Desktop(1280, 800) as desktop:
        install_apps(desktop, apps)
        pellux = desktop.start_pellux(binary)
        wait_until(lambda: desktop.pellux_state(binary)["installed"]["count"] >= apps, timeout=60,
                   what="the applications installed")
        wait_until(lambda: menu_window(desktop, binary, pellux.pid), what="the prewarmed menu window")
        return settled(pellux.pid)


def tray_scene(binary):
    with Desktop(1280, 800) as desktop:
        Pulse(desktop).start()
        nm = NetworkManagerMock(desktop).start()
        nm.add_wifi_device()
        nm.add_access_point("home", "Home", 70, WPA_PSK)
        desktop.spawn(["/usr/bin/python3", "-m", "dbusmock", "--template", "upower", "--system"], name="upower")
        wait_until(lambda: "org.freedesktop.UPower" in nm.call("/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames",
                                                             dest="org.freedesktop.DBus"), what="the UPower mock")
        nm.call("/org/freedesktop/UPower", "org.freedesktop.DBus.Mock.SetupDisplayDevice", 2, 2, 57.0, 57.0, 100.0,
                10.0, 3600, 0, "true", "battery-good-symbolic", 1, dest="org.freedesktop.UPower")
        desktop.run(["setxkbmap", "-layout", "us,de"])
        for item in TRAY_ITEMS:
            desktop.pellux(binary, "defaults", "write", f"pellux.feature.tray{item}", "-bool", "true")
        pellux = desktop.start_pellux(binary)
        wait_until(lambda: len(tray_items(desktop, binary)) == len(TRAY_ITEMS), timeout=20, what="every tray item")
        return settled(pellux.pid)


def report(scene, samples):
    totals = [total for total, _ in samples]
    print(f"{scene}: PSS median {statistics.median(totals) / 1024:.1f} MiB "
          f"(min {min(totals) / 1024:.1f}, max {max(totals) / 1024:.1f}, n={len(totals)})")
    largest = samples[totals.index(sorted(totals)[len(totals) // 2])][1]
    print("  " + ", ".join(f"{name} {kib / 1024:.1f}" for name, kib in largest.most_common(12)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--apps", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scene", choices=("menu", "tray", "both"), default="both")
    args = parser.parse_args()
    binary = os.path.abspath(args.pellux)
    if args.scene in ("menu", "both"):
        report(f"menu, {args.apps} applications", [menu_scene(binary, args.apps) for _ in range(args.runs)])
    if args.scene in ("tray", "both"):
        report("every tray item", [tray_scene(binary) for _ in range(args.runs)])


if __name__ == "__main__":
    main()
