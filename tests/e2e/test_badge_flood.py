"""Applications flooding the bus with launcher badges never freeze Pellux nor grow it.

Fixtures (each prints what it measured):
| fixture                                         | passes when                                              |
|-------------------------------------------------|----------------------------------------------------------|
| 20 senders x 1,000 updates a second for 8 s     | `pellux state` answers during and after; the badges end   |
|                                                 | on every sender's last count; RSS back under 60 MB        |
| one sender inventing 20,000 application ids     | `pellux state` answers; the badges kept stay bounded;     |
|                                                 | Pellux's CPU time for them is printed                     |
"""

import json
import os
import subprocess
import threading
import time
import unittest

from pellux_e2e import PELLUX, PelluxTestCase, wait_until
from process_stats import cpu_seconds, cpu_when_idle, rss_mb

SENDER = os.path.join(os.path.dirname(__file__), "badge_sender.py")
SENDERS = 20
RATE = 1000
SECONDS = 8
# A call that takes this long is a Pellux that no longer answers. How long calls really take is
# printed, not asserted: it depends on the load of the machine.
STATE_HANG = 10


class BadgeFlood(PelluxTestCase):
    def setUp(self):
        super().setUp()
        self.pid = self.start_pellux().pid

    def sender(self):
        process = self.desktop.spawn(["/usr/bin/python3", SENDER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(process.stdin.close)
        return process

    def command(self, sender, line, timeout=120):
        sender.stdin.write((line + "\n").encode())
        sender.stdin.flush()
        reply = []
        reader = threading.Thread(target=lambda: reply.append(sender.stdout.readline().decode().strip()))
        reader.start()
        reader.join(timeout)
        self.assertEqual(reply, ["ok"], line)

    def timed_state(self):
        """`pellux state` and how long it took; fails when Pellux does not answer."""
        started = time.monotonic()
        state = json.loads(self.desktop.pellux(PELLUX, "state", timeout=STATE_HANG).stdout)
        return state, time.monotonic() - started

    def test_twenty_senders_at_a_thousand_updates_a_second(self):
        senders = [self.sender() for _ in range(SENDERS)]
        cpu_before = cpu_seconds(self.pid)
        floods = [threading.Thread(target=self.command, args=(sender, f"flood flood{i} {RATE * SECONDS} {RATE}"))
                  for i, sender in enumerate(senders)]
        for flood in floods:
            flood.start()
        latencies = []
        while any(flood.is_alive() for flood in floods):
            latencies.append(self.timed_state()[1])
            time.sleep(0.2)
        for flood in floods:
            flood.join()
        last = str(RATE * SECONDS)
        expected = {f"flood{i}": last for i in range(SENDERS)}
        wait_until(lambda: {app: badge.get("text") for app, badge in self.timed_state()[0]["badges"].items()}
                   == expected, timeout=20, what="every sender's last count")
        latencies += [self.timed_state()[1] for _ in range(5)]
        cpu = cpu_seconds(self.pid) - cpu_before
        rss = rss_mb(self.pid)
        print(f"\n  flood {SENDERS} x {RATE}/s x {SECONDS} s: {len(latencies)} state calls, slowest "
              f"{max(latencies):.2f} s; Pellux CPU {cpu:.2f} s; RSS after {rss:.1f} MB")
        # A sanitized build's shadow memory and quarantine say nothing about what Pellux keeps.
        if os.environ.get("PELLUX_SANITIZED") != "1":
            self.assertLess(rss, 60)

        for sender in senders:
            sender.stdin.close()
        wait_until(lambda: not self.timed_state()[0]["badges"], timeout=20, what="badges gone with their senders")

    def test_twenty_thousand_invented_application_ids(self):
        # Installed, so the cap on the strangers' badges cannot drop it: the bus orders the signals
        # of one sender, not those of two, and the marker may come in among the flood.
        self.write_desktop_entry("org.example.Marker.desktop", Name="Marker", Exec="/bin/true")
        wait_until(lambda: "org.example.Marker" in self.state()["installed"]["ids"], what="the marker installed")
        flooder = self.sender()
        marker = self.sender()
        cpu_before = cpu_seconds(self.pid)
        self.command(flooder, "flood stranger 20000 0 unique")
        self.command(marker, "update org.example.Marker count=1 count-visible=true")
        wait_until(lambda: "org.example.Marker" in self.timed_state()[0]["badges"], timeout=60,
                   what="the update sent after the flood")
        cpu = cpu_when_idle(self.pid, interval=0.5) - cpu_before
        badges = self.timed_state()[0]["badges"]
        print(f"\n  20,000 invented ids: Pellux CPU {cpu:.2f} s; {len(badges)} badges kept; "
              f"RSS {rss_mb(self.pid):.1f} MB")
        self.assertIn("org.example.Marker", badges)
        self.assertLessEqual(len(badges) - 1, 64, "badges of applications neither installed nor running are capped")


if __name__ == "__main__":
    unittest.main()
