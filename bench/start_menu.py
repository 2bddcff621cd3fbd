"""The Start menu's speed as a user feels it, on a private desktop with many installed applications:

  open    from the click on the Start button (press and release sent together) until the menu
          window is first painted whole (DAMAGE covering all of it): the very first opening, then
          the median of later ones;
  type    from a key press in the search field until the list has been repainted (the first DAMAGE
          on the menu that reaches into the list), typing a query letter by letter;
  memory  PSS of Pellux with the menu made (prewarmed) and closed;
  idle    CPU time Pellux uses over an idle stretch with the menu closed.

    scripts/install-deps.sh bench test && /usr/bin/python3 bench/start_menu.py build/pellux --apps 2000
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from process_stats import cpu_seconds, memory_kib  # noqa: E402

from Xlib import X, XK, display as xdisplay  # noqa: E402
from Xlib.ext import damage, xtest  # noqa: E402

WORDS = ["Files", "Text Editor", "Music Player", "Image Viewer", "Terminal", "Notes", "Calculator", "Web Browser",
         "Mail", "Calendar", "Office Writer", "Video Editor", "Photos", "Maps", "Disk Usage", "System Monitor"]
PREFIXES = ["GNOME", "KDE", "Libre", "Open", "Simple", "Super", "Quick", "Deep", "Bright", "Retro", "Wine"]


def install_apps(desktop, count):
    folder = desktop.xdg_path("data", "applications")
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        name = f"{PREFIXES[i % len(PREFIXES)]} {WORDS[(i // len(PREFIXES)) % len(WORDS)]} {i}"
        with open(os.path.join(folder, f"org.example.App{i}.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={name}\nExec=/bin/true\nIcon=xterm-color\n")


class MenuWatch:
    """DAMAGE on the Start menu's window, as rectangles with their arrival times."""

    def __init__(self, conn, window_id):
        self.conn = conn
        conn.damage_query_version()
        self.window = conn.create_resource_object("window", window_id)
        self.window.damage_create(damage.DamageReportRawRectangles)
        self.event_type = conn.extension_event.DamageNotify
        conn.flush()

    def drain(self):
        while self.conn.pending_events():
            self.conn.next_event()

    def paints(self, timeout, until):
        """Damage rectangles (time, x, y, w, h) until `until(rects)` holds or the time is up."""
        rects = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.conn.pending_events():
                time.sleep(0.0002)
                continue
            event = self.conn.next_event()
            if event.type == self.event_type and event.drawable.id == self.window.id:
                area = event.area
                rects.append((time.perf_counter(), area.x, area.y, area.width, area.height))
                if until(rects):
                    break
        return rects


def covered(rects, width, height):
    """Whether the rectangles together cover the whole window (counted on a coarse grid)."""
    cells = set()
    for _, x, y, w, h in rects:
        for gx in range(x // 8, (x + w + 7) // 8):
            for gy in range(y // 8, (y + h + 7) // 8):
                cells.add((gx, gy))
    return len(cells) >= ((width + 7) // 8) * ((height + 7) // 8)


def click(conn, x, y):
    xtest.fake_input(conn, X.MotionNotify, x=x, y=y)
    conn.sync()
    time.sleep(0.05)
    started = time.perf_counter()
    xtest.fake_input(conn, X.ButtonPress, 1)
    xtest.fake_input(conn, X.ButtonRelease, 1)
    conn.flush()
    return started


def key(conn, keysym_name):
    code = conn.keysym_to_keycode(XK.string_to_keysym(keysym_name))
    started = time.perf_counter()
    xtest.fake_input(conn, X.KeyPress, code)
    xtest.fake_input(conn, X.KeyRelease, code)
    conn.flush()
    return started


def menu_window(desktop, binary, pid):
    out = desktop.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", "Pellux Start menu"],
                      check=False).stdout.split()
    return int(out[0]) if out else 0


def measure(binary, apps, samples, idle_seconds):
    with Desktop(1280, 800) as desktop:
        install_apps(desktop, apps)
        pellux = desktop.start_pellux(binary)
        wait_until(lambda: desktop.pellux_state(binary)["installed"]["count"] >= apps, timeout=60,
                   what="the applications installed")
        window = wait_until(lambda: menu_window(desktop, binary, pellux.pid), what="the prewarmed menu window")
        time.sleep(1.0)
        _, pss = memory_kib(pellux.pid)
        before = cpu_seconds(pellux.pid)
        time.sleep(idle_seconds)
        idle = cpu_seconds(pellux.pid) - before

        state = desktop.pellux_state(binary)
        button = state["bars"][0]["startButton"]
        x, y = button["x"] + button["width"] // 2, button["y"] + button["height"] // 2
        conn = xdisplay.Display(desktop.display)
        watch = MenuWatch(conn, window)
        openings = []
        keystrokes = []
        for sample in range(samples):
            watch.drain()
            started = click(conn, x, y)
            rects = watch.paints(5.0, lambda r: covered(r, 400, 480))
            if rects and covered(rects, 400, 480):
                openings.append((rects[-1][0] - started) * 1000)
            wait_until(lambda: desktop.pellux_state(binary)["startMenu"]["open"], what="the menu open")
            if sample == 0:
                frame = desktop.pellux_state(binary)["startMenu"]["frame"]
            # The list lies above the search field, which is at the bottom by default.
            list_bottom = frame["height"] - 50
            for letter in ("m", "u", "s", "i", "c"):
                time.sleep(0.15)
                watch.drain()
                started = key(conn, letter)
                rects = watch.paints(2.0, lambda r: any(ry < list_bottom and rh > 40 for _, _, ry, _, rh in r))
                if rects:
                    keystrokes.append((rects[-1][0] - started) * 1000)
            key(conn, "Escape")
            wait_until(lambda: not desktop.pellux_state(binary)["startMenu"]["open"], what="the menu closed")
            time.sleep(0.5)
        conn.close()
        return openings, keystrokes, pss, idle


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--apps", type=int, default=2000)
    parser.add_argument("--samples", type=int, default=15)
    parser.add_argument("--idle", type=float, default=30.0)
    args = parser.parse_args()
    openings, keystrokes, pss, idle = measure(os.path.abspath(args.pellux), args.apps, args.samples, args.idle)
    print(f"{args.apps} applications installed")
    if openings:
        later = openings[1:] or openings
        print(f"click to first complete paint: first opening {openings[0]:.1f} ms, later median "
              f"{statistics.median(later):.1f} ms (min {min(later):.1f}, max {max(later):.1f}, n={len(later)})")
    if keystrokes:
        print(f"key press to repainted list: median {statistics.median(keystrokes):.1f} ms "
              f"(max {max(keystrokes):.1f}, n={len(keystrokes)})")
    print(f"PSS with the menu made and closed: {pss / 1024:.1f} MiB")
    print(f"CPU over {args.idle:.0f} s idle with the menu closed: {idle:.2f} s")


if __name__ == "__main__":
    main()
