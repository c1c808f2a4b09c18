"""The real program in a real X server (Xvfb), started straight into a slide show with "/s x": it
shows several pictures with transitions between them, a key ends the show and with it the program,
cleanly. A screenshot taken in the middle of a transition is left for a person to look at."""
import ctypes
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest
import wave

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())
SCREEN = (1280, 800)
COLOURS = {"red": (255, 0, 0), "lime": (0, 255, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0)}


def press_key(display, keysym):
    """A key press and release through the XTEST extension, as a keyboard would send them."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XStringToKeysym.restype = ctypes.c_ulong
    dpy = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
    code = x11.XKeysymToKeycode(dpy, ctypes.c_ulong(x11.XStringToKeysym(keysym.encode())))
    xtest.XTestFakeKeyEvent(dpy, code, True, 0)
    xtest.XTestFakeKeyEvent(dpy, code, False, 0)
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def nearest_colour(rgb):
    name, ref = min(COLOURS.items(), key=lambda item: sum((a - b) ** 2 for a, b in zip(item[1], rgb)))
    return name if sum((a - b) ** 2 for a, b in zip(ref, rgb)) < 3 * 40 ** 2 else None


class SlideShowEndToEnd(XServerTest):
    SCREEN = SCREEN
    EXTRA_ENV = {"SDL_AUDIODRIVER": "dummy", "TMPDIR": "{tmp}"}

    def make_library(self):
        """Four photos of one colour each, as large as the screen, the second with a 2-second sound;
        wipes alternating left and right, fast, one second between pictures, sounds on."""
        lib = os.path.join(self.tmp, "show.vlm")
        subprocess.run([VLMTOOL, "create", lib], check=True)
        sound = os.path.join(self.tmp, "sound.wav")
        with wave.open(sound, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(8000)
            w.writeframes(bytes([128]) * 16000)
        for i, colour in enumerate(COLOURS):
            # Stored pictures are JPEG files.
            full = os.path.join(self.tmp, "%s.jpg" % colour)
            thumb = os.path.join(self.tmp, "%s-thumb.jpg" % colour)
            subprocess.run(["convert", "-size", "%dx%d" % SCREEN, "xc:%s" % colour, full], check=True)
            subprocess.run(["convert", "-size", "150x94", "xc:%s" % colour, thumb], check=True)
            args = [VLMTOOL, "add", lib, "--name", "%s.jpg" % colour, "--full-screen", full, "--thumbnail", thumb]
            if i == 1:
                args += ["--sound", sound]
            subprocess.run(args, check=True)
        for option in (["--string", "PictureDelay", "1"], ["--int", "PictureShowTranValue", "22"],
                       ["--int", "PictureShowTranSpeed", "2"], ["--int", "PictureShowSound", "1"]):
            subprocess.run([VLMTOOL, "options", "set", lib] + option, check=True)
        return lib

    def screen_row(self, shot):
        """The colours of 16 points across the middle row of a screenshot."""
        out = subprocess.run(["convert", shot, "-crop", "%dx1+0+%d" % (SCREEN[0], SCREEN[1] // 2), "+repage",
                              "-sample", "16x1!", "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return [nearest_colour(tuple(out[i:i + 3])) for i in range(0, len(out), 3)]

    def test_show_from_the_command_line_with_transitions_ends_the_program(self):
        lib = self.make_library()
        log = open(os.path.join(self.tmp, "vellumine.log"), "wb")
        program = subprocess.Popen([VELLUMINE, lib, "/s", "x"], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        try:
            shown, mid_transition = [], None
            shot = os.path.join(self.tmp, "shot.png")
            end = time.time() + 40
            while time.time() < end and (len(set(shown)) < 4 or mid_transition is None):
                subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
                row = self.screen_row(shot)
                colours = [c for c in row if c]
                if len(colours) == len(row) and len(set(colours)) == 1:
                    if not shown or shown[-1] != colours[0]:
                        shown.append(colours[0])
                elif len(set(colours)) == 2 and len(colours) == len(row) and mid_transition is None:
                    # Two pictures side by side, split by one edge: a wipe half way through.
                    edges = sum(1 for a, b in zip(row, row[1:]) if a != b)
                    if edges == 1:
                        mid_transition = os.path.join(SHOTS, "slide-show-mid-transition.png")
                        shutil.copy(shot, mid_transition)
            self.assertGreaterEqual(len(set(shown)), 4, "pictures seen: %s" % shown)
            self.assertEqual(shown[:4], list(COLOURS), "pictures in list order")
            self.assertIsNotNone(mid_transition, "no screenshot caught a transition")
            print("screenshot:", mid_transition)

            press_key(self.env["DISPLAY"], "q")
            status = program.wait(timeout=20)
            log.close()
            with open(os.path.join(self.tmp, "vellumine.log"), "rb") as f:
                self.assertEqual(status, 0, f.read().decode(errors="replace")[-3000:])
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait(timeout=10)
            log.close()
        # The program ended normally: the clean-exit mark is set again and the sound file is gone.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "Vellumine", "Vellumine.conf")) as f:
            self.assertIn("VellumineShutdownOK=1", f.read())
        self.assertEqual([f for f in os.listdir(self.tmp) if f.startswith("~VLMSND")], [])


if __name__ == "__main__":
    unittest.main()
