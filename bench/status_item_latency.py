"""Time from an application registering a status icon with Pellux's registry until the bar shows the
icon's pixels: the application (tests/e2e/status_item_client.py, a magenta pixmap) notes the monotonic
clock just before its RegisterStatusNotifierItem call; the bench reads the bar window's pixels until
magenta shows. Median of --samples registrations, each by a new application.

    /usr/bin/python3 bench/status_item_latency.py build/pellux [--samples 20]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from bar_repaint import find_dock  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402

CLIENT = os.path.join(os.path.dirname(__file__), "..", "tests", "e2e", "status_item_client.py")
MAGENTA = b"\xff\x00\xff"  # blue, green, red of a 32-bit pixel


def shows_magenta(dock):
    geometry = dock.get_geometry()
    data = dock.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xffffffff).data
    at = data.find(MAGENTA)
    while at >= 0:
        if at % 4 == 0:
            return True
        at = data.find(MAGENTA, at + 1)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--samples", type=int, default=20)
    args = parser.parse_args()
    pellux = os.path.abspath(args.pellux)

    latencies = []
    with Desktop(1280, 800) as desktop:
        desktop.start_pellux(pellux)
        conn = xdisplay.Display(desktop.display)
        dock = wait_until(lambda: find_dock(conn), what="the bar")
        for _ in range(args.samples):
            client = desktop.spawn(["/usr/bin/python3", CLIENT, "--pixmap", "22", "--color", "ff00ff",
                                    "--register-on-command"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            time.sleep(1.0)  # the program is on the bus and idle
            client.stdin.write(b"register\n")
            client.stdin.flush()
            line = client.stdout.readline().decode().split()
            registered = float(line[1])
            while not shows_magenta(dock):
                if time.monotonic() - registered > 10:
                    raise SystemExit("the icon never showed")
            latencies.append((time.monotonic() - registered) * 1000)
            desktop.end(client)
            wait_until(lambda: not shows_magenta(dock), what="the icon to leave")
        conn.close()
    print(f"status item registered to painted: median {statistics.median(latencies):.1f} ms, "
          f"min {min(latencies):.1f}, max {max(latencies):.1f} (n={len(latencies)})")


if __name__ == "__main__":
    main()
