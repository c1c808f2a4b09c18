"""The real program under Xvfb with openbox: Tools > e-Mail Photo with 25 photos selected hands 20 pictures
to the desktop's mail program (a registered desktop entry, and xdg-email's hook standing in for the program),
and with the compose option the composer opens over the picture pane, photos dragged into it from the list;
a screenshot of it is left for a person to look at (mail-composer.png), and Send delivers the message with
both pictures to a mail server on 127.0.0.1."""
import email
import email.utils
import os
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from x_session import XServerTest, wait_for

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())
SHARE_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "share")
COLOURS = ["red", "green", "blue", "orange", "purple"]


class MailEndToEnd(XServerTest):
    SCREEN = (1280, 800)

    def setUp(self):
        super().setUp()
        self.env["XDG_DATA_HOME"] = os.path.join(self.tmp, "data")
        self.env["XDG_DATA_DIRS"] = os.path.join(self.tmp, "data-dirs")
        self.env["XDG_CURRENT_DESKTOP"] = "X-Generic"
        self.env["HOME"] = os.path.join(self.tmp, "home")
        self.env["TMPDIR"] = os.path.join(self.tmp, "mailtmp")
        for folder in ("data/applications", "data-dirs", "config/Vellumine", "home", "mailtmp", "bin"):
            os.makedirs(os.path.join(self.tmp, folder), exist_ok=True)
        # The desktop's mail program, and the hook that xdg-email hands the final mailto URI to.
        with open(os.path.join(self.tmp, "data/applications/fake-mail.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Fake Mail\nExec=true %u\nMimeType=x-scheme-handler/mailto;\n")
        subprocess.run(["xdg-mime", "default", "fake-mail.desktop", "x-scheme-handler/mailto"], env=self.env, check=True)
        self.uri = os.path.join(self.tmp, "uri.txt")
        hook = os.path.join(self.tmp, "bin/xdg-email-hook.sh")
        with open(hook, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s' \"$1\" > '%s'\n" % self.uri)
        os.chmod(hook, stat.S_IRWXU)
        self.env["PATH"] = os.path.join(self.tmp, "bin") + ":" + self.env["PATH"]
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.lib = os.path.join(self.tmp, "mail.vlm")
        subprocess.run([VLMTOOL, "create", self.lib], check=True)
        for i in range(25):
            picture = os.path.join(self.tmp, "p%d.jpg" % i)
            subprocess.run(["convert", "-size", "400x300", "xc:" + COLOURS[i % len(COLOURS)], picture], check=True)
            subprocess.run([VLMTOOL, "add", self.lib, "--name", "photo%02d.jpg" % i, "--thumbnail", picture,
                            "--full-screen", picture], check=True)

    def tearDown(self):
        self.wm.terminate()
        self.wm.wait()
        super().tearDown()

    def settings(self, text):
        with open(os.path.join(self.tmp, "config/Vellumine/Vellumine.conf"), "w") as f:
            f.write(text)

    def key(self, *keys, pause=0.6):
        for key in keys:
            subprocess.run(["xdotool", "key", key], env=self.env, check=True)
            time.sleep(pause)

    def click(self, x, y, pause=0.8):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True)
        time.sleep(pause)

    def email_button(self):
        # The toolbar's envelope: the e-Mail Photo command.
        self.click(462, 35)

    def start(self):
        program = self.start_program([VELLUMINE, self.lib])
        title = "Vellumine - %s (Read Only)" % self.lib
        self.wait_for_window(program, lambda: title in self.window_names())
        time.sleep(1.5)
        subprocess.run(["xdotool", "search", "--name", "Vellumine - ", "windowactivate", "--sync"], env=self.env,
                       timeout=20)
        time.sleep(0.5)
        return program

    def test_hand_off_of_the_selected_photos(self):
        program = self.start()
        try:
            # Every photo of the list selected, then e-Mail Photo.
            self.click(900, 120)
            self.key("ctrl+a")
            self.email_button()
            # "Maximum of 20 photos may be sent" comes first; OK goes on.
            time.sleep(1.5)
            self.key("Return")
            self.assertTrue(wait_for(lambda: os.path.exists(self.uri), 30), self.window_names())
            with open(self.uri) as f:
                uri = f.read()
            self.assertTrue(uri.startswith("mailto:?"), uri)
            query = urllib.parse.parse_qs(uri[len("mailto:?"):])
            self.assertEqual(query["subject"], ["Attached Photos"])
            self.assertEqual(query["body"], ["Hope that you like the attached photos"])
            files = query["attach"]
            self.assertEqual(len(files), 20)
            folders = {os.path.dirname(f) for f in files}
            self.assertEqual(len(folders), 1)
            folder = folders.pop()
            self.assertEqual(os.path.dirname(folder), self.env["TMPDIR"])
            self.assertTrue(os.path.basename(folder).startswith("~VLMMail_"))
            self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
            for f in files:
                size = subprocess.run(["identify", "-format", "%wx%h", f], capture_output=True, text=True,
                                      check=True).stdout
                self.assertEqual(size, "266x200", f)
            self.assertIsNone(program.poll())
        finally:
            program.terminate()
            program.wait(timeout=10)

    def test_composer_with_photos_dragged_into_it(self):
        received = os.path.join(self.tmp, "received")
        os.makedirs(received)
        peer = subprocess.Popen([sys.executable, os.path.join(SHARE_TESTS, "smtp_peer.py"), received, "aiosmtpd"],
                                stdout=subprocess.PIPE, text=True)
        port = int(peer.stdout.readline())
        self.settings("[Vellumine]\nEMail%%20Primary%%20Option=1\nEMailFromAddress=me@home.org\n"
                      "EMailServerAddress=127.0.0.1:%d\n" % port)
        program = self.start()
        try:
            self.email_button()
            time.sleep(1.0)
            geometry = subprocess.run(["xdotool", "search", "--name", "Vellumine - ", "getwindowgeometry", "--shell"],
                                      env=self.env, capture_output=True, text=True).stdout
            values = dict(line.split("=") for line in geometry.split() if "=" in line)
            left, top = int(values["X"]), int(values["Y"])
            width, height = int(values["WIDTH"]), int(values["HEIGHT"])
            # Two drags from the list (the narrow column on the right) into the body of the composer.
            for row in (0, 1):
                subprocess.run(["xdotool", "mousemove", str(left + width - 100), str(top + 110 + row * 100)],
                               env=self.env, check=True)
                if row:
                    subprocess.run(["xdotool", "click", "1"], env=self.env, check=True)
                    time.sleep(0.5)
                subprocess.run(["xdotool", "mousedown", "1"], env=self.env, check=True)
                for step in range(1, 11):
                    subprocess.run(["xdotool", "mousemove", str(left + width - 100 - step * 60),
                                    str(top + 110 + row * 100 + step * 25)], env=self.env, check=True)
                    time.sleep(0.1)
                time.sleep(0.5)
                subprocess.run(["xdotool", "mouseup", "1"], env=self.env, check=True)
                time.sleep(1.5)
            shot = os.path.join(SHOTS, "mail-composer.png")
            subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
            print("screenshot:", shot)
            # An address, then Send: the message reaches the server with both pictures inline.
            self.click(left + 500, top + 95)
            subprocess.run(["xdotool", "type", "you@away.org"], env=self.env, check=True)
            self.click(left + width - 222, top + 67)
            message_file = os.path.join(received, "message-0.eml")
            self.assertTrue(wait_for(lambda: os.path.exists(message_file), 30), self.window_names())
            with open(message_file, "rb") as f:
                message = email.message_from_bytes(f.read())
            images = [part for part in message.walk() if part.get_content_type() == "image/jpeg"]
            self.assertEqual(len(images), 2)
            self.assertEqual(email.utils.parseaddr(message["To"])[1], "you@away.org")
            self.assertIsNone(program.poll())
        finally:
            program.terminate()
            program.wait(timeout=10)
            peer.terminate()
            peer.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
