"""The Start menu as a user meets it: the Start button opens it against its bar with the keys in its
search field, typing ranks the installed applications, Return starts the highlighted one, and
Escape, a click on the bar, a second click on the button and `pellux menu` close it."""

import os
import subprocess
import time
import unittest

from pellux_e2e import PelluxTestCase, wait_until

CLIENT = os.path.join(os.path.dirname(__file__), "x_client.py")
FIXTURES = {
    "org.example.NotePad": "Note Pad",
    "org.example.QuickNotes": "Quick Notes",
    "org.example.Keynotes": "Keynotes",
}


class StartMenuFixture(PelluxTestCase):
    def setUp(self):
        super().setUp()
        for bundle_id, name in FIXTURES.items():
            self.write_desktop_entry(f"{bundle_id}.desktop", Name=name,
                                     Exec=f"/usr/bin/python3 {CLIENT} --stay --gtk-app-id {bundle_id} --title '{name}'")

    def start(self):
        self.pellux_process = self.start_pellux()
        wait_until(lambda: all(i in self.state()["installed"]["ids"] for i in FIXTURES), what="the fixtures installed")

    def menu(self):
        return self.state()["startMenu"]

    def start_button(self, bar=0):
        return wait_until(lambda: self.state()["bars"][bar].get("startButton"), what="the Start button")

    def click_at(self, x, y):
        self.desktop.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def click_start(self, bar=0):
        rect = self.start_button(bar)
        self.click_at(rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2)

    def menu_window(self):
        """The mapped Start menu window of Pellux, or 0."""
        out = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pellux_process.pid),
                                "--name", "Pellux Start menu"], check=False).stdout.split()
        return int(out[0]) if out else 0

    def wait_open(self):
        wait_until(lambda: self.menu()["open"], what="the menu open")
        return wait_until(self.menu_window, what="the menu window mapped")

    def wait_closed(self):
        wait_until(lambda: not self.menu()["open"] and not self.menu_window(), what="the menu closed")

    def type(self, text):
        self.desktop.run(["xdotool", "type", "--delay", "30", text])

    def key(self, *keys):
        self.desktop.run(["xdotool", "key", *keys])

    def shot(self, window):
        """Number of colours in a screenshot of the window, and the path of that screenshot."""
        path = os.path.join(self.desktop.workdir, f"shot-{time.monotonic_ns()}.png")
        self.desktop.run(["import", "-window", str(window), path])
        colours = subprocess.run(["convert", path, "-format", "%k", "info:"], capture_output=True, text=True).stdout
        return int(colours.strip() or 0), path

    def same_image(self, first, second):
        result = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], capture_output=True, text=True)
        return result.stderr.strip() == "0"


class StartMenu(StartMenuFixture):
    def test_the_start_button_opens_the_menu_against_its_bar_with_the_keys(self):
        self.start()
        self.click_start()
        window = self.wait_open()
        frame = self.menu()["frame"]
        self.assertEqual(frame, {"x": 0, "y": 800 - 48 - 480, "width": 400, "height": 480})
        geometry = self.desktop.geometry(window)
        self.assertEqual((geometry["x"], geometry["y"], geometry["width"], geometry["height"]), (0, 272, 400, 480))
        self.assertIn("_NET_WM_WINDOW_TYPE_POPUP_MENU", self.desktop.xprop(window, "_NET_WM_WINDOW_TYPE"))
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.desktop.xprop(window, "_NET_WM_STATE"))
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        self.assertEqual(self.menu()["shows"], "folders")

    def test_typing_filters_and_return_starts_the_highlighted_application(self):
        self.start()
        self.click_start()
        window = self.wait_open()
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        _, before = self.shot(window)
        self.type("note")
        wait_until(lambda: self.menu()["query"] == "note", what="the query typed")
        menu = self.menu()
        self.assertEqual(menu["results"], ["org.example.NotePad", "org.example.QuickNotes", "org.example.Keynotes"])
        self.assertEqual(menu["shows"], "results")
        colours, after = self.shot(window)
        self.assertGreater(colours, 8, "the results are drawn")
        self.assertFalse(self.same_image(before, after), "the list changed on screen")

        self.key("Down")
        wait_until(lambda: self.menu()["selection"] == 1, what="the highlight on the second row")
        self.key("Return")
        self.wait_closed()
        wait_until(lambda: self.desktop.run(["xdotool", "search", "--name", "^Quick Notes$"], check=False).stdout.strip(),
                   timeout=15, what="Quick Notes' window")

    def test_escape_a_click_on_the_bar_and_the_start_button_close_it(self):
        self.start()
        self.click_start()
        self.wait_open()
        self.key("Escape")
        self.wait_closed()

        self.click_start()
        self.wait_open()
        bar = self.state()["bars"][0]
        self.click_at(bar["x"] + bar["width"] // 2, bar["y"] + bar["height"] // 2)
        self.wait_closed()

        # The button's own click closes the menu and must not open it again.
        time.sleep(0.4)
        self.click_start()
        self.wait_open()
        self.click_start()
        self.wait_closed()
        time.sleep(0.6)
        self.assertFalse(self.menu()["open"])
        self.assertFalse(self.menu_window())

    def test_another_window_taking_the_focus_closes_it(self):
        self.start()
        _, other = self.start_client("--title", "other")
        self.click_start()
        window = self.wait_open()
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(other)])
        self.wait_closed()

    def test_a_click_on_the_desktop_closes_it(self):
        self.start()
        self.click_start()
        self.wait_open()
        self.click_at(1000, 150)
        self.wait_closed()

    def test_a_row_dragged_onto_the_bar_is_pinned(self):
        self.start()
        self.click_start()
        self.wait_open()
        self.type("keyn")
        wait_until(lambda: self.menu()["results"] == ["org.example.Keynotes"], what="one result")
        frame = self.menu()["frame"]
        bar = self.state()["bars"][0]
        x, y = frame["x"] + 120, frame["y"] + 6 + 19
        self.desktop.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
        for step in range(1, 11):
            self.desktop.run(["xdotool", "mousemove", str(x + 50 * step), str(y + (bar["y"] + 24 - y) * step // 10)])
            time.sleep(0.05)
        self.desktop.run(["xdotool", "mouseup", "1"])
        wait_until(lambda: "org.example.Keynotes" in [i["id"] for i in self.state()["bars"][0]["items"]
                                                      if i.get("pinned")], what="Keynotes pinned")

    def test_pellux_menu_toggles_it(self):
        self.start()
        self.pellux("menu")
        window = self.wait_open()
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        self.type("key")
        wait_until(lambda: self.menu()["results"] == ["org.example.Keynotes"], what="typing in the menu")
        self.pellux("menu")
        self.wait_closed()
        # Opened again, it starts from an empty query.
        self.pellux("menu")
        self.wait_open()
        self.assertEqual(self.menu()["query"], "")

    def paste(self, text):
        """Pastes `text` into what has the keys, as from another program's clipboard."""
        path = os.path.join(self.desktop.workdir, "clipboard.txt")
        with open(path, "w") as f:
            f.write(text)
        owner = self.desktop.spawn(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "clipboard_owner.py"),
                                    path], stdout=subprocess.PIPE)
        self.assertEqual(owner.stdout.readline().decode().strip(), "ready")
        self.key("ctrl+v")
        return owner

    def test_hostile_queries_and_names_leave_it_usable(self):
        self.write_desktop_entry("org.example.Huge.desktop", Name="H" * 1000,
                                 Exec=f"/usr/bin/python3 {CLIENT} --stay")
        self.write_desktop_entry("org.example.Controls.desktop", Name="Ctl\x01\x7f name",
                                 Exec=f"/usr/bin/python3 {CLIENT} --stay")
        self.start()
        self.pellux("menu")
        window = self.wait_open()
        wait_until(lambda: self.desktop.active_window() == window, what="the menu active")
        owner = self.paste("x" * 10000)
        wait_until(lambda: len(self.menu()["query"]) == 10000, what="the long query pasted")
        self.assertEqual(self.menu()["results"], [])
        self.desktop.end(owner)
        self.key("ctrl+a", "BackSpace")
        self.type("hhh")
        wait_until(lambda: self.menu()["results"] == ["org.example.Huge"], what="the huge name found")
        self.key("ctrl+a", "BackSpace")
        self.type("ctl")
        wait_until(lambda: self.menu()["results"] == ["org.example.Controls"], what="the name with controls found")
        self.assertIsNone(self.pellux_process.poll())


class StartMenuOnTwoMonitors(StartMenuFixture):
    screen_size = (2560, 800)

    def test_each_bars_button_opens_the_menu_on_its_own_monitor(self):
        self.desktop.set_monitors([("A", 1280, 800, 0, 0), ("B", 1280, 800, 1280, 0)])
        self.defaults_write("pellux.position", "-string", "left")
        self.start()
        wait_until(lambda: len(self.state()["bars"]) == 2, what="two bars")
        bars = sorted(range(2), key=lambda i: self.state()["bars"][i]["x"])
        self.click_start(bars[1])
        self.wait_open()
        self.assertEqual(self.menu()["frame"], {"x": 1280 + 48, "y": 0, "width": 400, "height": 480})
        self.key("Escape")
        self.wait_closed()
        time.sleep(0.4)
        self.click_start(bars[0])
        self.wait_open()
        self.assertEqual(self.menu()["frame"], {"x": 48, "y": 0, "width": 400, "height": 480})


if __name__ == "__main__":
    unittest.main()
