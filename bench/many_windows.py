"""CPU time a taskbar spends while 2,000 client windows appear one after another (each managed by the
window manager before the next is made), and its resident memory afterwards. Runs Pellux and, for
comparison, tint2 on identical private desktops.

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
from process_stats import cpu_seconds, cpu_when_idle, rss_mb  # noqa: E402
from bar_repaint import wait_for  # noqa: E402

from Xlib import X, display as xdisplay  # noqa: E402


def make_windows(conn, count, apps):
    screen = conn.screen()
    screen.root.change_attributes(event_mask=X.PropertyChangeMask)
    client_list = conn.intern_atom("_NET_CLIENT_LIST")
    windows = []
    for i in range(count):
        app = i % apps
        window = screen.root.create_window(10 + i % 400, 10 + i % 300, 200, 120, 0, screen.root_depth,
                                           X.InputOutput, X.CopyFromParent)
        window.set_wm_class(f"app{app}", f"App{app}")
        window.set_wm_name(f"Window {i}")
        window.map()
        conn.flush()
        wait_for(conn, lambda e: e.type == X.PropertyNotify and e.atom == client_list, timeout=10)
        windows.append(window)
    return windows


def measure(name, argv, args):
    with Desktop(1280, 800) as desktop:
        if name == "pellux":
            process = desktop.start_pellux(argv[0])
        else:
            process = desktop.spawn(argv)
        time.sleep(1.0)
        conn = xdisplay.Display(desktop.display)
        before = cpu_seconds(process.pid)
        started = time.monotonic()
        make_windows(conn, args.windows, args.apps)
        made = time.monotonic() - started
        if name == "pellux":
            wait_until(lambda: len(json.loads(desktop.pellux(argv[0], "state").stdout)["running"]) >= args.apps,
                       timeout=120, what="every application listed")
        now = cpu_when_idle(process.pid)
        return {"taskbar": name, "windows": args.windows, "apps": args.apps, "cpu_s": round(now - before, 2),
                "rss_mb": round(rss_mb(process.pid), 1), "seconds_to_make": round(made, 1)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--windows", type=int, default=2000)
    parser.add_argument("--apps", type=int, default=50)
    parser.add_argument("--no-tint2", action="store_true", help="measure Pellux only")
    args = parser.parse_args()
    taskbars = [("pellux", [os.path.abspath(args.pellux)])]
    if not args.no_tint2:
        taskbars.append(("tint2", ["tint2"]))
    for name, argv in taskbars:
        print(json.dumps(measure(name, argv, args)), flush=True)


if __name__ == "__main__":
    main()
