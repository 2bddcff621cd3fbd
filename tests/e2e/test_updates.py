"""Update checks against a local web server serving a feed signed with the test build's key."""

import os
import tempfile
import unittest

from pellux_e2e import PelluxTestCase, wait_until
from update_feed import TEST_KEY, FeedServer, write_feeds

# The first scheduled check comes a while after the first bar.
SCHEDULED_CHECK_WAIT = 60


@unittest.skipUnless(TEST_KEY and os.path.exists(TEST_KEY), "a test build's update key is needed")
class Updates(PelluxTestCase):
    def setUp(self):
        super().setUp()
        folder = tempfile.mkdtemp(dir=self.desktop.workdir)
        write_feeds(os.path.join(folder), "99.0.0")
        self.server = FeedServer(folder)
        self.addCleanup(self.server.stop)

    def start_with_feed(self, path):
        self.defaults_write("pellux.updateFeedURL", "-string", self.server.url(path))
        self.process = self.start_pellux()
        wait_until(lambda: self.state()["bars"], what="the first bar")

    def updates(self):
        return self.state()["updates"]

    def tray_names(self):
        return [item["name"] for item in self.state()["tray"][0]]

    def test_scheduled_find_shows_the_indicator_and_a_check_opens_the_window(self):
        self.start_with_feed("feed.json")
        self.assertTrue(self.updates()["configured"])
        self.assertNotIn("update", self.tray_names())

        wait_until(lambda: self.updates()["isUpdateAvailable"], timeout=SCHEDULED_CHECK_WAIT,
                   what="the scheduled check's find")
        self.assertEqual(self.server.requests(), ["/feed.json"])
        self.assertEqual(self.tray_names()[0], "update")
        self.assertEqual(self.state()["tray"][0][0]["state"]["version"], "99.0.0")
        # Gentle: nothing opened unasked, and nothing downloaded.
        self.assertEqual(self.updates()["window"], {})

        self.pellux("check-for-updates")
        window = wait_until(lambda: self.updates()["window"].get("step") == "found" and self.updates()["window"],
                            what="the update window with the update")
        self.assertIn("Pellux 99.0.0 is now available", window["message"])
        self.assertIn("The bar learned a new trick", window["notes"])
        self.assertEqual(window["buttons"], ["Skip This Version", "Remind Me Later", "Install"])
        self.assertTrue(self.desktop.run(["xdotool", "search", "--name", "^Software Update$"], check=False).stdout)
        self.assertEqual([r for r in self.server.requests() if r.endswith(".deb")], [])

    def test_a_tampered_feed_is_refused(self):
        self.start_with_feed("tampered.json")
        wait_until(lambda: "/tampered.json" in self.server.requests(), timeout=SCHEDULED_CHECK_WAIT,
                   what="the scheduled check")
        # Silence for the schedule: no indicator, no window.
        wait_until(lambda: self.updates()["canCheckForUpdates"], what="the check's end")
        self.assertFalse(self.updates()["isUpdateAvailable"])
        self.assertNotIn("update", self.tray_names())
        self.assertEqual(self.updates()["window"], {})

        self.pellux("check-for-updates")
        window = wait_until(lambda: self.updates()["window"].get("step") == "failure" and self.updates()["window"],
                            what="the refusal in the update window")
        self.assertEqual(window["message"], "The update feed is not signed with Pellux's key. It was not used.")
        self.assertFalse(self.updates()["isUpdateAvailable"])


if __name__ == "__main__":
    unittest.main()
