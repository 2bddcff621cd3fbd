"""CPU time Pellux spends while 2,000 client windows appear one after another (each managed by the
window manager before the next is made), and its resident memory afterwards.

    scripts/install-deps.sh test bench && /usr/bin/python3 bench/many_windows.py build/pellux [--windows 2000] [--apps 50]
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from process_stats import cpu_seconds, rss_mb  # noqa: E402
from bar_repaint import wait_for  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--windows", type=int, default=2000)
    parser.add_argument("--apps", type=int, default=50)
    args = parser.parse_args()

    with Desktop(1280, 800) as desktop:
        binary = os.path.abspath(args.pellux)
        pellux = desktop.start_pellux(binary)
        time.sleep(1.0)
        conn = xdisplay.Display(desktop.display)
        screen = conn.screen()
        screen.root.change_attributes(event_mask=X.PropertyChangeMask)
        client_list = conn.intern_atom("_NET_CLIENT_LIST")
        before = cpu_seconds(pellux.pid)
        started = time.monotonic()
        windows = []
        for i in range(args.windows):
            app = i % args.apps
            window = screen.root.create_window(10 + i % 400, 10 + i % 300, 200, 120, 0, screen.root_depth,
                                               X.InputOutput, X.CopyFromParent)
            window.set_wm_class(f"app{app}", f"App{app}")
            window.set_wm_name(f"Window {i}")
            window.map()
            conn.flush()
            wait_for(conn, lambda e: e.type == X.PropertyNotify and e.atom == client_list, timeout=10)
            windows.append(window)
        made = time.monotonic() - started
        wait_until(lambda: len(json.loads(desktop.pellux(binary, "state").stdout)["running"]) >= args.apps,
                   timeout=120, what="every application listed")
        # Pellux is done when its CPU time stops growing.
        last = cpu_seconds(pellux.pid)
        while True:
            time.sleep(1.0)
            now = cpu_seconds(pellux.pid)
            if now - last < 0.02:
                break
            last = now
        print(json.dumps({"windows": args.windows, "apps": args.apps, "pellux_cpu_s": round(now - before, 2),
                          "rss_mb": round(rss_mb(pellux.pid), 1), "seconds_to_make": round(made, 1)}))


if __name__ == "__main__":
    main()
