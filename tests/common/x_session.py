"""A private X server (Xvfb) for end-to-end runs of the real program: each test gets its own folder,
configuration, runtime folder and display, and everything is taken down afterwards."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest


def wait_for(predicate, seconds, step=0.2):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


class XServerTest(unittest.TestCase):
    DISPLAY_BASE = 90          # tests that may run at once use different bases
    SCREEN = (1280, 800)
    EXTRA_ENV = {}

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.env = dict(os.environ)
        self.env.update({"XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
                         "XDG_RUNTIME_DIR": os.path.join(self.tmp, "run"), "QT_QPA_PLATFORM": "xcb"})
        self.env.update({key: value.replace("{tmp}", self.tmp) for key, value in self.EXTRA_ENV.items()})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.env["DISPLAY"] = ":%d" % (self.DISPLAY_BASE + os.getpid() % 100)
        self.xvfb = subprocess.Popen(["Xvfb", self.env["DISPLAY"], "-screen", "0", "%dx%dx24" % self.SCREEN,
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ready = wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0, 10)
        self.assertTrue(ready, "Xvfb did not start")

    def tearDown(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def window_names(self):
        return subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True, text=True).stdout
