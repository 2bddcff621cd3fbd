"""Pellux under a flood of launcher badges: how long `pellux state` takes during and after it, Pellux's
CPU time and RSS, and whether the badges end on each sender's last count.

    /usr/bin/python3 bench/badge_flood.py build/pellux [--senders 20] [--rate 1000] [--seconds 30]
    /usr/bin/python3 bench/badge_flood.py build/pellux --senders 1 --rate 0 --count 1000000
    /usr/bin/python3 bench/badge_flood.py build/pellux --senders 1 --rate 0 --count 20000 --unique

--rate 0 sends as fast as the sender can. A `pellux state` that takes longer than --hang seconds is
counted as unanswered; a Pellux that answers none after the flood is reported as wedged. The flood
counts as handled once an update sent by another sender after it shows.
"""

import argparse
import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
from pellux_desktop import Desktop  # noqa: E402
from process_stats import cpu_seconds, rss_mb  # noqa: E402

SENDER = os.path.join(os.path.dirname(__file__), "..", "tests", "e2e", "badge_sender.py")
MARKER = "org.example.Marker"


def timed_state(desktop, pellux, hang):
    """(state or None when unanswered, seconds taken)."""
    started = time.monotonic()
    try:
        result = desktop.run([pellux, "state"], check=False, timeout=hang)
        state = json.loads(result.stdout) if result.returncode == 0 else None
    except subprocess.TimeoutExpired:
        state = None
    return state, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--senders", type=int, default=20)
    parser.add_argument("--rate", type=float, default=1000, help="updates a second per sender; 0: at once")
    parser.add_argument("--seconds", type=float, default=30, help="length of the flood at --rate")
    parser.add_argument("--count", type=int, help="updates per sender (default: rate x seconds)")
    parser.add_argument("--unique", action="store_true", help="a new application id for every update")
    parser.add_argument("--hang", type=float, default=10)
    parser.add_argument("--after", type=float, default=30, help="seconds to wait for answers after the flood")
    args = parser.parse_args()
    count = args.count or int(args.rate * args.seconds)
    pellux = os.path.abspath(args.pellux)

    with Desktop(1280, 800) as desktop:
        pid = desktop.start_pellux(pellux).pid
        senders = [desktop.spawn(["/usr/bin/python3", SENDER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                   for _ in range(args.senders + 1)]
        marker = senders.pop()
        cpu_before = cpu_seconds(pid)
        flood = f"{count} {args.rate}" + (" unique" if args.unique else "")

        def run(index, sender):
            sender.stdin.write(f"flood flood{index} {flood}\n".encode())
            sender.stdin.flush()
            sender.stdout.readline()

        threads = [threading.Thread(target=run, args=(i, s)) for i, s in enumerate(senders)]
        for thread in threads:
            thread.start()
        during = []
        while any(thread.is_alive() for thread in threads):
            during.append(timed_state(desktop, pellux, args.hang)[1])
            time.sleep(0.2)
        flood_cpu, flood_rss = cpu_seconds(pid) - cpu_before, rss_mb(pid)

        marker.stdin.write(f"update {MARKER} count=1 count-visible=true\n".encode())
        marker.stdin.flush()
        marker.stdout.readline()
        after, state = [], None
        deadline = time.monotonic() + args.after
        while time.monotonic() < deadline:
            state, seconds = timed_state(desktop, pellux, args.hang)
            after.append(seconds)
            if state and MARKER in state["badges"]:
                break
            time.sleep(0.5)
        handled_cpu = cpu_seconds(pid) - cpu_before
        for sender in senders + [marker]:
            sender.stdin.close()

        print(f"flood: {args.senders} sender(s) x {count} updates at {args.rate or 'full'}/s"
              f"{' with invented ids' if args.unique else ''}")
        print(f"  pellux state during: {len(during)} calls, slowest {max(during, default=0):.2f} s, "
              f"{sum(s >= args.hang for s in during)} unanswered")
        handled = bool(state) and MARKER in state["badges"]
        print(f"  pellux state after:  {'answers' if state else 'NO ANSWER (wedged)'}, "
              f"slowest {max(after, default=0):.2f} s")
        print(f"  Pellux CPU: {flood_cpu:.2f} s during the flood, {handled_cpu:.2f} s until "
              f"{'it was handled' if handled else f'{args.after:.0f} s after it (NOT handled)'}")
        print(f"  Pellux RSS: {flood_rss:.1f} MB at the end of the flood, {rss_mb(pid):.1f} MB after")
        if handled:
            badges = {k: v.get("text") for k, v in state["badges"].items() if k != MARKER}
            expected = {f"flood{i}": str(count) for i in range(args.senders)}
            right = args.unique or badges == expected
            print(f"  badges: {len(badges)} kept, {'each on its last count' if right else 'NOT on the last counts'}")


if __name__ == "__main__":
    main()
