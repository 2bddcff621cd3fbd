"""CPU of one scheduled update check: the feed fetched from a local web server, its signature checked,
the version compared and the tray's indicator raised. Measured as the scheduler's nanosecond run time
of all of Pellux's threads (schedstat) over the check, less the same span of idle run time after it.

    PELLUX_TEST_UPDATE_KEY=build/update-test-key.pem /usr/bin/python3 bench/update_check.py build/pellux [--runs 3]
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from pellux_desktop import Desktop, wait_until  # noqa: E402
from tray_idle import idle_costs, per_thread  # noqa: E402
from update_feed import FeedServer, write_feeds  # noqa: E402


def measure(pellux):
    with Desktop(1280, 800) as desktop:
        folder = tempfile.mkdtemp(dir=desktop.workdir)
        write_feeds(folder, "99.0.0")
        server = FeedServer(folder)
        try:
            desktop.pellux(pellux, "defaults", "write", "pellux.updateFeedURL", "-string", server.url("feed.json"))
            process = desktop.start_pellux(pellux)
            # Start-up has settled well before the first check, which comes 20 s after the first bar.
            time.sleep(12)
            before = per_thread(process.pid)
            start = time.monotonic()
            wait_until(lambda: "/feed.json" in server.requests(), timeout=60, what="the scheduled check")
            time.sleep(1.5)
            after = per_thread(process.pid)
            span = time.monotonic() - start
            check_ms, _ = idle_costs(before, after)
            idle_before = per_thread(process.pid)
            time.sleep(span)
            idle_ms, _ = idle_costs(idle_before, per_thread(process.pid))
            if not desktop.pellux_state(pellux)["updates"]["isUpdateAvailable"]:
                raise RuntimeError("the check found no update")
            return check_ms - idle_ms, check_ms, idle_ms, span
        finally:
            server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pellux")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    results = [measure(os.path.abspath(args.pellux)) for _ in range(args.runs)]
    for net, total, idle, span in results:
        print(f"check {net:6.2f} ms CPU (window {total:.2f} ms over {span:.1f} s, idle {idle:.2f} ms)")
    print(f"median update check CPU: {statistics.median(r[0] for r in results):.2f} ms (target < 20 ms)")


if __name__ == "__main__":
    main()
