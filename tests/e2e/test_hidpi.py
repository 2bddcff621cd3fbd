"""Pellux on a monitor at twice the pixel density, scaled by Qt's factor or by the desktop's Xft.dpi:
the bar keeps its size in points, reserves its edge in device pixels, and judges windows in points, so
a window too small to count at 1x does not count at 2x either."""

import unittest

from pellux_e2e import PelluxTestCase, wait_until


class HiDpi(PelluxTestCase):
    def start_scaled(self, how):
        if how == "Xft.dpi":
            self.desktop.run(["xrdb", "-merge"], input="Xft.dpi: 192\n")
            return self.start_pellux()
        return self.start_pellux(env={"QT_SCALE_FACTOR": "2"})

    def active(self, app):
        return next((a["active"] for a in self.state()["running"] if a["id"] == f"wmclass:{app}"), None)

    def check_in_points(self, how):
        pellux = self.start_scaled(how)
        bar = self.state()["bars"][0]
        self.assertEqual(bar["height"], 48, "the bar's thickness in points")
        dock = wait_until(lambda: self.dock_windows(pellux.pid), what="the bar's window")[0]
        self.assertEqual(dock["height"], 96, "twice as many device pixels")
        self.assertEqual(dock["strut"][3], 96, "the reserved edge in device pixels")

        # 70 device pixels are 35 points: below the 40-point floor of a window on screen.
        _, small = self.start_client("--class", "small,Small", "--size", "70x70")
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(small)])
        wait_until(lambda: self.active("Small") is not None, what="the small window listed")
        self.assertFalse(self.active("Small"))
        _, large = self.start_client("--class", "large,Large", "--size", "200x200")
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(large)])
        wait_until(lambda: self.active("Large"), what="the large window's application active")

    def test_scaled_by_qt(self):
        self.check_in_points("QT_SCALE_FACTOR")

    def test_scaled_by_the_desktops_dpi(self):
        self.check_in_points("Xft.dpi")


if __name__ == "__main__":
    unittest.main()
