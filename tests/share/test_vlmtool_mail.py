"""vlmtool mail from outside: the real binary builds messages from a library made with vlmtool,
prints them or sends them to mail servers on 127.0.0.1, and reports failures in the send
window's words. Python's email package and djpeg check what arrives."""
import email
import email.policy
import json
import os
import pwd
import smtplib
import socket
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
VLMTOOL = os.environ.get("VLMTOOL", "vlmtool")
CONVERT = "/usr/bin/convert"


def jpeg_size(data):
    ppm = subprocess.run(["djpeg", "-pnm"], input=data, capture_output=True, check=True).stdout
    fields = ppm.split(None, 3)
    return int(fields[1]), int(fields[2])


def images(message):
    return [(part.get_filename(), jpeg_size(part.get_payload(decode=True)))
            for part in message.walk() if part.get_content_type() == "image/jpeg"]


class Peer:
    """A mail server of smtp_peer.py, stopped by its process id."""

    def __init__(self, out_dir, *args):
        self.out_dir = out_dir
        self.errors = open(os.path.join(out_dir, "peer-errors.txt"), "ab")
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "smtp_peer.py"), out_dir, *args],
                                        stdout=subprocess.PIPE, stderr=self.errors)
        self.port = int(self.process.stdout.readline())

    def address(self):
        return "127.0.0.1:%d" % self.port

    def message(self, n=0):
        with open(os.path.join(self.out_dir, "message-%d.eml" % n), "rb") as f:
            return f.read()

    def envelope(self, n=0):
        with open(os.path.join(self.out_dir, "envelope-%d.json" % n)) as f:
            return json.load(f)

    def stop(self):
        os.kill(self.process.pid, signal.SIGTERM)
        self.process.wait()
        self.process.stdout.close()
        self.errors.close()


class Proxy:
    """strip_proxy.py on a second loopback address in front of a server on 127.0.0.1."""

    def __init__(self, out_dir, upstream_port):
        self.record = os.path.join(out_dir, "seen-on-the-path.bin")
        open(self.record, "wb").close()
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "strip_proxy.py"), "127.0.0.2",
                                         str(upstream_port), self.record], stdout=subprocess.PIPE)
        self.port = int(self.process.stdout.readline())

    def address(self):
        return "127.0.0.2:%d" % self.port

    def seen(self):
        with open(self.record, "rb") as f:
            return f.read()

    def stop(self):
        os.kill(self.process.pid, signal.SIGTERM)
        self.process.wait()
        self.process.stdout.close()


EXIM = "/usr/sbin/exim4"
EXIM_CONFIG = """\
primary_hostname = vlm.test
keep_environment =
spool_directory = {dir}/spool
log_file_path = {dir}/log/%slog
pid_file_path = {dir}/exim.pid
local_interfaces = 127.0.0.1
tls_advertise_hosts =
queue_only = true
acl_smtp_rcpt = acl_rcpt
acl_smtp_data = acl_data

begin acl
acl_rcpt:
  accept
acl_data:
  deny message = header syntax
       !verify = header_syntax
  deny message = line too long
       condition = ${{if >{{$max_received_linelength}}{{998}}}}
  accept

begin authenticators
plain:
  driver = plaintext
  public_name = PLAIN
  server_prompts = :
  server_condition = ${{if and{{{{eq{{$auth2}}{{joe}}}}{{eq{{$auth3}}{{s\u00e9cret}}}}}}}}
  server_set_id = $auth2

begin routers
begin transports
"""


class Exim:
    """A private Exim daemon on a loopback port with the header checks of a stock Debian server:
    its configuration and spool under the test's folder, stopped by its process id."""

    def __init__(self, out_dir):
        self.dir = os.path.join(out_dir, "exim")
        for sub in ("spool", "log"):
            os.makedirs(os.path.join(self.dir, sub))
        config = os.path.join(self.dir, "exim.conf")
        with open(config, "wb") as f:
            f.write(EXIM_CONFIG.format(dir=self.dir).encode("utf-8"))
        if os.geteuid() == 0:
            # The daemon works as its own user: it must pass through the test's folders.
            os.chmod(out_dir, 0o711)
            os.chmod(os.path.dirname(out_dir), 0o711)
            user = pwd.getpwnam("Debian-exim")
            for sub in ("spool", "log"):
                os.chown(os.path.join(self.dir, sub), user.pw_uid, user.pw_gid)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.process = subprocess.Popen([EXIM, "-C", config, "-bdf", "-oX", str(self.port)],
                                        stderr=subprocess.DEVNULL)
        for _ in range(100):
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            time.sleep(0.05)
        self.stop()
        raise unittest.SkipTest("exim did not start")

    def address(self):
        return "127.0.0.1:%d" % self.port

    def main_log(self):
        with open(os.path.join(self.dir, "log", "mainlog"), "rb") as f:
            return f.read()

    def stop(self):
        os.kill(self.process.pid, signal.SIGTERM)
        self.process.wait()


class MailCommand(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="vlm-mail-")
        cls.library = os.path.join(cls.dir, "photos.vlm")
        full_screen, original = os.path.join(cls.dir, "fs.jpg"), os.path.join(cls.dir, "orig.jpg")
        subprocess.run([CONVERT, "-size", "800x600", "gradient:red-blue", full_screen], check=True)
        subprocess.run([CONVERT, "-size", "1200x400", "gradient:green-yellow", original], check=True)
        subprocess.run([VLMTOOL, "create", cls.library], check=True)
        subprocess.run([VLMTOOL, "add", cls.library, "--name", "beach", "--full-screen", full_screen,
                        "--original", original], check=True)
        cls.body = os.path.join(cls.dir, "body.txt")
        with open(cls.body, "wb") as f:
            f.write(b"Hello there\n.a line with a dot\nFrom me\n")
        cls.password = os.path.join(cls.dir, "password")
        with open(cls.password, "wb") as f:
            f.write(b"s\xc3\xa9cret\n")
        cls.cert = os.path.join(cls.dir, "cert.pem")
        cls.key = os.path.join(cls.dir, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cls.key, "-out",
                        cls.cert, "-days", "2", "-subj", "/CN=localhost", "-addext",
                        "subjectAltName=DNS:localhost,IP:127.0.0.1"], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="vlm-peer-", dir=self.dir)
        self.peers = []

    def tearDown(self):
        for peer in self.peers:
            peer.stop()

    def peer(self, *args):
        peer = Peer(self.out, *args)
        self.peers.append(peer)
        return peer

    def mail(self, server, *extra, env=None, to="you@away.org"):
        return subprocess.run([VLMTOOL, "mail", self.library, "--server", server, "--from", "me@home.org",
                               "--to", to, "--subject", "Photos", "--body-file", self.body, *extra],
                              capture_output=True, env=env, timeout=60)

    def test_print_builds_every_part_from_the_library(self):
        run = self.mail("127.0.0.1:1", "--inline", "beach@6:320x200", "--attach", "beach:640x400", "--print")
        self.assertEqual(run.returncode, 0, run.stderr)
        message = email.message_from_bytes(run.stdout, policy=email.policy.compat32)
        self.assertEqual(message["Subject"], "Photos")
        self.assertEqual(message.get_content_type(), "multipart/mixed")
        kinds = [part.get_content_type() for part in message.walk()]
        self.assertEqual(kinds, ["multipart/mixed", "multipart/alternative", "text/plain", "multipart/related",
                                 "text/html", "image/jpeg", "image/jpeg"])
        # Inline: the full-screen picture in 320x200; attached: the original in 640x400.
        self.assertEqual([size for _, size in images(message)], [(266, 200), (640, 213)])
        plain = next(p for p in message.walk() if p.get_content_type() == "text/plain")
        self.assertEqual(plain.get_payload(decode=True),
                         b"Hello  [Image]there\r\n.a line with a dot\r\nFrom me\r\n\r\n")
        self.assertIn(b"\r\n=2Ea line with a dot\r\n=46rom me\r\n", run.stdout)

    def test_sends_with_authentication_and_the_server_gets_the_message(self):
        peer = self.peer("aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", "s\u00e9cret")
        run = self.mail(peer.address(), "--attach", "beach:320x200", "--user", "joe", "--password-file",
                        self.password, "--cc", "cc@away.org")
        self.assertEqual(run.returncode, 0, run.stderr)
        envelope = peer.envelope()
        self.assertEqual(envelope["rcpt_tos"], ["you@away.org", "cc@away.org"])
        self.assertTrue(envelope["authenticated"])
        received = email.message_from_bytes(peer.message(), policy=email.policy.compat32)
        self.assertEqual(images(received), [("beach.jpg", (320, 106))])

    def test_starttls_trusts_only_checked_certificates(self):
        peer = self.peer("aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", "s\u00e9cret",
                         "--starttls", self.cert, self.key)
        logon = ["--user", "joe", "--password-file", self.password]
        refused = self.mail(peer.address(), *logon)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(b"Error Description=Secure connection to mail server failed\n"
                      b"Message content=self-signed certificate\n", refused.stderr)
        trusted = self.mail(peer.address(), *logon, env=dict(os.environ, SSL_CERT_FILE=self.cert))
        self.assertEqual(trusted.returncode, 0, trusted.stderr)
        self.assertTrue(peer.envelope()["tls"])

    def test_failures_are_reported_with_step_and_error_text(self):
        peer = self.peer("aiosmtpd", "--reject-rcpt", "you@away.org")
        log = os.path.join(self.out, "mail.log")
        run = self.mail(peer.address(), "--log", log)
        self.assertEqual(run.returncode, 1)
        expected = (b"An error occurred during sending list of addressee's.\n"
                    b"Error Description=SMTP server error response\n"
                    b"Message content=550 5.1.1 Mailbox unavailable\r\n\nSend operation aborted\n")
        self.assertEqual(run.stderr, expected)
        with open(log, "rb") as f:
            self.assertTrue(f.read().endswith(expected))
        self.assertEqual(os.stat(log).st_mode & 0o777, 0o600)

    def exim(self):
        if not os.path.exists(EXIM):
            self.skipTest("exim4 is not installed")
        exim = Exim(self.out)
        self.addCleanup(exim.stop)
        return exim

    def test_a_strict_server_accepts_every_header_and_long_non_ascii_subjects(self):
        exim = self.exim()
        # The checks are live: the display name that is a bare address is refused.
        with smtplib.SMTP("127.0.0.1", exim.port) as client:
            with self.assertRaises(smtplib.SMTPDataError) as refused:
                client.sendmail("me@home.org", ["you@away.org"],
                                b"From: me@home.org <me@home.org>\r\nTo: <you@away.org>\r\nSubject: x\r\n\r\nhi\r\n")
            self.assertEqual(refused.exception.smtp_code, 550)
        subject = "Gr\u00fc\u00dfe " + "lang " * 150 + "x" * 1200
        body = os.path.join(self.out, "utf8.txt")
        with open(body, "wb") as f:
            f.write("K\u00f6ln \u20ac\n".encode())
        run = subprocess.run([VLMTOOL, "mail", self.library, "--server", exim.address(), "--from", "me@home.org",
                              "--to", "you@away.org; them@away.org", "--cc", "cc@away.org", "--subject", subject,
                              "--body-file", body, "--inline", "beach@2:100x100", "--attach", "beach:64x64"],
                             capture_output=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(b"<= me@home.org", exim.main_log())

    def test_a_strict_server_and_the_logon(self):
        exim = self.exim()
        cases = [
            # Without --user the message goes without AUTH, though the server offers it.
            ([], b" A=plain:joe"),
            # To this machine's own server the password may go without TLS; non-ASCII arrives intact.
            (["--user", "joe", "--password-file", self.password], b"A=plain:joe"),
        ]
        for extra, logon in cases:
            run = self.mail(exim.address(), *extra)
            self.assertEqual(run.returncode, 0, (extra, run.stderr))
        lines = [line for line in exim.main_log().splitlines() if b"<= me@home.org" in line]
        self.assertEqual(len(lines), 2)
        self.assertNotIn(b"A=plain", lines[0])
        self.assertIn(b"A=plain:joe", lines[1])

    def test_a_host_name_that_is_no_domain_greets_with_the_address_literal(self):
        exim = self.exim()
        # A host name of its own in a new UTS namespace (unshare fails before anything is renamed).
        rename = ["unshare", "--uts", "sh", "-c", 'echo my_laptop > /proc/sys/kernel/hostname && exec "$@"', "sh"]
        if subprocess.run(rename + ["true"], capture_output=True).returncode != 0:
            self.skipTest("cannot rename the host in a namespace")
        run = subprocess.run(rename + [VLMTOOL, "mail", self.library, "--server", exim.address(), "--from",
                                       "me@home.org", "--to", "you@away.org", "--body-file", self.body],
                             capture_output=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(b"H=([127.0.0.1]) [127.0.0.1]", exim.main_log())

    def test_starttls_stripped_on_the_path_keeps_the_password_off_the_wire(self):
        peer = self.peer("aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", "s\u00e9cret",
                         "--starttls", self.cert, self.key)
        proxy = Proxy(self.out, peer.port)
        self.addCleanup(proxy.stop)
        logon = ["--user", "joe", "--password-file", self.password]
        refused = self.mail(proxy.address(), *logon)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(b"Error Description=Password not sent: the connection to the mail server is not encrypted\n",
                      refused.stderr)
        seen = proxy.seen()
        self.assertIn(b"EHLO ", seen)
        self.assertNotIn(b"AUTH", seen)
        self.assertTrue(seen.endswith(b"QUIT\r\n"), seen)
        # Allowed explicitly, the same path reads the password: the proxy does see what goes out.
        allowed = self.mail(proxy.address(), *logon, "--allow-clear-password")
        self.assertIn(b"AUTH PLAIN AGpvZQBzw6ljcmV0\r\n", proxy.seen())
        self.assertEqual(allowed.returncode, 1)  # the server itself wants TLS first

    def test_silent_server_times_out(self):
        peer = self.peer("fault", "silent")
        run = self.mail(peer.address(), "--timeout", "1")
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"An error occurred during connecting to Network.\nError Description=Connection timed out\n",
                      run.stderr)

    def test_missing_photo_is_reported_and_the_message_still_goes(self):
        run = self.mail("127.0.0.1:1", "--attach", "nothere:320x200", "--print")
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.stderr, b"Error retreiving image(s) for message\n")
        message = email.message_from_bytes(run.stdout, policy=email.policy.compat32)
        self.assertEqual(images(message), [])

    def test_bad_arguments(self):
        cases = [
            (["--inline", "beach:320x200"], b"Bad --inline value (PHOTO@POS:WxH): beach:320x200\n"),
            (["--inline", "beach@999:320x200"], b"Inline position 999 lies beyond the body\n"),
            (["--attach", "beach:0x200"], b"Bad --attach value (PHOTO:WxH): beach:0x200\n"),
            (["--user", "joe"], b"--user and --password-file go together\n"),
            (["--allow-clear-password"], b"--allow-clear-password needs --user\n"),
        ]
        for extra, message in cases:
            run = self.mail("127.0.0.1:1", *extra)
            self.assertEqual(run.returncode, 1, extra)
            self.assertEqual(run.stderr, message)

    def test_unresolved_names_are_answered_no(self):
        run = self.mail("127.0.0.1:1", "--print", to="Joe Bloggs")
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, b"")
        self.assertEqual(run.stderr, b"The following names could not be resolved:\nJoe Bloggs\n"
                                     b"Enter Yes to send without these names or No to cancel\n"
                                     b"vlmtool: answered No\nSend cancelled\n")


if __name__ == "__main__":
    unittest.main()
