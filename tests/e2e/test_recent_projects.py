"""An application's recent project folders, found from the desktop's recently-used record when it is activated."""

import json
import os
import unittest

from pellux_e2e import PelluxTestCase, wait_until

RECORD = """<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file://{document}" added="2026-03-01T09:00:00Z" modified="2026-03-01T09:00:00Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="example-viewer" exec="&apos;example-viewer %u&apos;"
                            modified="2026-03-01T09:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
</xbel>
"""


class RecentProjects(PelluxTestCase):
    def test_activating_an_application_remembers_its_documents_project(self):
        home = self.desktop.xdg_path("home")
        site = os.path.join(home, "code", "site")
        os.makedirs(os.path.join(site, ".git"))
        os.makedirs(os.path.join(site, "src"))
        document = os.path.join(site, "src", "app.js")
        with open(document, "w") as f:
            f.write("// app\n")
        os.makedirs(self.desktop.xdg_path("data"), exist_ok=True)
        with open(self.desktop.xdg_path("data", "recently-used.xbel"), "w") as f:
            f.write(RECORD.format(document=document))
        self.write_desktop_entry("org.example.Viewer.desktop", Name="Example Viewer", Exec="example-viewer %f")
        self.start_pellux()
        wait_until(lambda: "org.example.Viewer" in self.state()["installed"]["ids"], what="discovery")

        _, window = self.start_client("--gtk-app-id", "org.example.Viewer")
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        wait_until(lambda: self.running().get("org.example.Viewer", {}).get("active"), what="viewer active")

        def remembered():
            domain = json.loads(self.pellux("defaults", "read").stdout)
            return domain.get("pellux.recentProjects", {}).get("org.example.Viewer")

        self.assertEqual(wait_until(remembered, what="folder remembered"), ["file://" + site])


if __name__ == "__main__":
    unittest.main()
