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


def start_xvfb(screen, env):
    """Starts Xvfb on a display number it picks itself (-displayfd), so that tests running at the
    same time, or a server left over from elsewhere, can never share a display with this one.
    Returns the process and the display name once the server accepts connections. -noreset: without
    it the server resets whenever its last client leaves (a program the test ended, an xwininfo poll),
    and a program connecting during that reset fails with "could not connect to display"."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
                               "-nolisten", "tcp", "-noreset"], env=env, pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.strip().decode()


class XServerTest(unittest.TestCase):
    SCREEN = (1280, 800)
    EXTRA_ENV = {}

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.env = dict(os.environ)
        self.env.update({"XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
                         "XDG_RUNTIME_DIR": os.path.join(self.tmp, "run"), "QT_QPA_PLATFORM": "xcb"})
        self.env.update({key: value.replace("{tmp}", self.tmp) for key, value in self.EXTRA_ENV.items()})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.xvfb, self.env["DISPLAY"] = start_xvfb(self.SCREEN, self.env)
        self.programs = []

    def tearDown(self):
        for program, log in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
            log.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def window_names(self):
        return subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True, text=True).stdout

    def start_program(self, args, env=None):
        """Runs a program on this display with its output kept in a log for failure reports."""
        # The server must take a connection now: a program that cannot connect ends at once.
        display_env = env or self.env
        if not wait_for(lambda: subprocess.run(["xdpyinfo"], env=display_env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL).returncode == 0, 20):
            self.fail("the X server on %s takes no connections" % display_env.get("DISPLAY"))
        log_path = os.path.join(self.tmp, "program-%d.log" % len(self.programs))
        log = open(log_path, "wb")
        program = subprocess.Popen(args, env=env or self.env, stdout=log, stderr=subprocess.STDOUT)
        program.log_path = log_path
        self.programs.append((program, log))
        return program

    def wait_for_window(self, program, found, seconds=60):
        """Waits until found() is true while the program runs; when it does not come, fails with what
        the program printed, how it ended or where it stands, and the windows that were there."""
        start = time.time()
        end = start + seconds
        while time.time() < end and program.poll() is None:
            value = found()
            if value:
                return value
            time.sleep(0.2)
        value = found()
        if value:
            return value
        report = ["no such window after %.0f s" % (time.time() - start)]
        if program.poll() is not None:
            report.append("the program ended with status %d" % program.returncode)
        elif shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-batch", "-p", str(program.pid), "-ex", "thread apply all bt 12"],
                                    capture_output=True, text=True, timeout=60).stdout
            report.append("the program still runs; its threads:\n" + stacks[-6000:])
        with open(program.log_path, "rb") as f:
            report.append("its output:\n" + f.read()[-4000:].decode(errors="replace"))
        report.append("windows:\n" + self.window_names())
        self.fail("\n".join(report))
