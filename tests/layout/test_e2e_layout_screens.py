"""The layout window in a real window under Xvfb: rectangles, an oval picture, a text box and the
grid at each zoom, saved as screenshots for a person to look at and checked for what they must show."""
import os
import subprocess
import tempfile
import unittest

from x_session import XServerTest

TESTS = os.environ["LAYOUT_WINDOW_TESTS"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


def histogram(path):
    return subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True, text=True,
                          check=True).stdout.upper()


def count(histogram_text, colour):
    return sum(int(line.split(":")[0]) for line in histogram_text.splitlines() if colour in line)


class LayoutScreens(XServerTest):
    def test_each_zoom_shows_paper_grid_and_objects(self):
        env = dict(self.env)
        env["VLM_LAYOUT_SHOTS"] = SHOTS
        program = self.start_program([TESTS, "--gtest_filter=*Screenshots"], env=env)
        self.assertEqual(program.wait(timeout=120), 0, open(program.log_path, "rb").read()[-3000:])
        reds = []
        for zoom in range(3):
            shot = os.path.join(SHOTS, "layout-zoom-%d.png" % zoom)
            print("screenshot:", shot)
            colours = histogram(shot)
            # White paper, the navy grid, the red rectangle and the green rounded one.
            self.assertGreater(count(colours, "#FFFFFF"), 20000, colours[:2000])
            self.assertGreater(count(colours, "#000080"), 200, colours[:2000])
            self.assertGreater(count(colours, "#00C000"), 500, colours[:2000])
            reds.append(count(colours, "#FF0000"))
        # The red rectangle grows from the whole page to the middle zoom (the large zoom may scroll
        # part of it out of sight).
        self.assertGreater(reds[0], 1000)
        self.assertGreater(reds[1], reds[0])


if __name__ == "__main__":
    unittest.main()
