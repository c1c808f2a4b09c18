"""The real velledit under Xvfb: the frame with a photo, the function menu with a sub-menu opened
by resting the pointer on a row, and the "VLM External Edit" rule for the welcome dialog. The
screenshots stay in the build folder for a person to look at."""
import os
import re
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest

VELLEDIT = os.environ["VELLEDIT"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())
WELCOME = re.compile(r'"Vellumine VellEdit": \("velledit"')


def pixel(shot, x, y):
    out = subprocess.run(["convert", shot, "-format", "%%[hex:u.p{%d,%d}]" % (x, y), "info:-"],
                         capture_output=True, text=True, check=True).stdout
    return out.strip().upper()[:6]


def row_colour_near(shot, x, y):
    """True when a menu row's ground (0xFFE0E0 in BGR) is at or just above or below the point."""
    return any(pixel(shot, x, y + dy) == "E0E0FF" for dy in (-6, -3, 0, 3, 6))


class VellEditEndToEnd(XServerTest):
    SCREEN = (1024, 768)
    EXTRA_ENV = {"VELLEDIT_WELCOME_MS": "1500"}

    def setUp(self):
        super().setUp()
        self.photo = os.path.join(self.tmp, "photo.jpg")
        subprocess.run(["convert", "-size", "900x600", "gradient:orange-navy", "-fill", "white",
                        "-draw", "circle 450,300 450,380", self.photo], check=True)

    def shot(self, name):
        path = os.path.join(SHOTS, name)
        subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", path], check=True)
        return path

    def window_origin(self, title):
        match = re.search(re.escape('"%s"' % title) + r": \(.*?\)\s+\d+x\d+\+(\d+)\+(\d+)", self.window_names())
        return int(match.group(1)), int(match.group(2))

    def test_frame_menu_and_sub_menu(self):
        program = self.start_program([VELLEDIT, "  \"%s\"  " % self.photo])
        title = "Vellumine VellEdit - %s" % self.photo
        try:
            self.wait_for_window(program, lambda: title in self.window_names())
            # The welcome dialog comes after 200 ms and closes itself.
            self.wait_for_window(program, lambda: WELCOME.search(self.window_names()), seconds=20)
            time.sleep(0.3)
            self.shot("velledit-welcome.png")
            self.wait_for_window(program, lambda: not WELCOME.search(self.window_names()), seconds=20)
            time.sleep(1)
            frame = self.shot("velledit-frame.png")
            x, y = self.window_origin(title)
            # Top-level rows: Main Menu, File, Options, Help, Editing Menu, Whole Image Operations.
            row_x, row_y = x + 5 + 30, y + 5 + 5 * 40 + 22
            self.assertTrue(row_colour_near(frame, row_x, row_y))
            sub_x = x + 5 + 230 + 20
            self.assertFalse(row_colour_near(frame, sub_x, row_y))
            subprocess.run(["xdotool", "mousemove", str(row_x), str(row_y)], env=self.env, check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "mousemove", str(row_x + 3), str(row_y + 1)], env=self.env, check=True)
            time.sleep(1.5)
            menu = self.shot("velledit-sub-menu.png")
            self.assertTrue(row_colour_near(menu, sub_x, row_y))
            # File > Open shows the preview dialog; Escape cancels it and the editor stays.
            file_y = y + 5 + 1 * 40 + 22
            subprocess.run(["xdotool", "mousemove", str(row_x), str(file_y)], env=self.env, check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "mousemove", str(row_x + 3), str(file_y + 1)], env=self.env, check=True)
            time.sleep(1.5)
            self.shot("velledit-file-menu.png")
            # The File sub-menu is centred on its row but never above the area: "Open" is its first row.
            subprocess.run(["xdotool", "mousemove", str(sub_x), str(y + 5 + 3 + 20), "click", "1"], env=self.env,
                           check=True)
            self.wait_for_window(program, lambda: "Open Image File for Editing" in self.window_names(), seconds=20)
            time.sleep(1)
            self.shot("velledit-open-dialog.png")
            subprocess.run(["xdotool", "key", "Escape"], env=self.env, check=True)
            self.wait_for_window(program, lambda: "Open Image File for Editing" not in self.window_names(),
                                 seconds=20)
            # Enter and Escape leave the editor open.
            subprocess.run(["xdotool", "key", "Return", "Escape"], env=self.env, check=True)
            time.sleep(0.5)
            self.assertIsNone(program.poll())
            self.assertIn(title, self.window_names())
        finally:
            program.terminate()
            program.wait(timeout=10)

    def test_print_from_the_file_menu(self):
        pdf = os.path.join(self.tmp, "printed.pdf")
        env = dict(self.env, VLM_PRINTER_PDF=pdf, VLM_PRINTER_DPI="100", VELLEDIT_WELCOME_MS="0")
        program = self.start_program([VELLEDIT, self.photo], env=env)
        title = "Vellumine VellEdit - %s" % self.photo
        try:
            self.wait_for_window(program, lambda: title in self.window_names())
            time.sleep(1)
            x, y = self.window_origin(title)
            row_x, file_y = x + 5 + 30, y + 5 + 1 * 40 + 22
            subprocess.run(["xdotool", "mousemove", str(row_x), str(file_y)], env=self.env, check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "mousemove", str(row_x + 3), str(file_y + 1)], env=self.env, check=True)
            time.sleep(1.5)
            # File's rows: Open, Save, Save As..., Print...
            subprocess.run(["xdotool", "mousemove", str(x + 5 + 230 + 20), str(y + 5 + 3 + 20 + 3 * 40), "click", "1"],
                           env=self.env, check=True)
            self.wait_for_window(program, lambda: '"Print Images"' in self.window_names(), seconds=20)
            time.sleep(1)
            self.shot("velledit-print-dialog.png")
            subprocess.run(["xdotool", "key", "Return"], env=self.env, check=True)
            self.wait_for_window(program, lambda: '"Print Images"' not in self.window_names(), seconds=30)
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
            self.assertRegex(info, r"Title:\s+Vellumine Photos")
            self.assertRegex(info, r"Pages:\s+1\b")
            self.assertIsNone(program.poll())
        finally:
            program.terminate()
            program.wait(timeout=10)

    def test_compare_mode_on_this_display(self):
        # No panel opens compare mode yet, so the widget test that sets it up runs on this display.
        done = subprocess.run([os.environ["EDITOR_UI_TESTS"], "--gtest_filter=ImageViewer.CompareModeAndTheDivider"],
                              env=dict(self.env, SCREENSHOT_DIR=SHOTS), capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr[-3000:])
        self.assertTrue(os.path.exists(os.path.join(SHOTS, "velledit-compare.png")))

    def test_no_display_ends_quietly(self):
        # Without any display the library declines (-1) instead of the platform ending the process.
        env = {key: value for key, value in self.env.items() if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
        done = subprocess.run([VELLEDIT, self.photo], env=env, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_external_edit_name_skips_the_welcome(self):
        for name, welcome in (("VLM External Edit1.jpg", False), ("VLM External Edit.jpg", True)):
            path = os.path.join(self.tmp, name)
            subprocess.run(["cp", self.photo, path], check=True)
            # A bare name: the program runs in the photo's folder.
            here = os.getcwd()
            os.chdir(self.tmp)
            try:
                program = self.start_program([VELLEDIT, name], env=dict(self.env, VELLEDIT_WELCOME_MS="4000"))
            finally:
                os.chdir(here)
            program_cwd_title = "Vellumine VellEdit - %s" % name
            try:
                self.wait_for_window(program, lambda: program_cwd_title in self.window_names())
                time.sleep(1.5)
                self.assertEqual(bool(WELCOME.search(self.window_names())), welcome, name)
            finally:
                program.terminate()
                program.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
