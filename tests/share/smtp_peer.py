"""Mail servers on 127.0.0.1 for the SMTP client tests.

  smtp_peer.py OUT_DIR aiosmtpd [--auth PLAIN,LOGIN,CRAM-MD5] [--user U --password P]
               [--starttls CERT KEY] [--implicit-tls CERT KEY] [--reject-rcpt ADDR]
  smtp_peer.py OUT_DIR fault [--host ADDR] MODE
                                       MODE: refuse-ehlo, one-byte, close-in-data, silent,
                                       auth (AUTH PLAIN LOGIN offered without STARTTLS, any logon
                                       accepted), auth-unknown (only GSSAPI offered)

Prints the listening port on its first output line. Every accepted message is written to
OUT_DIR as message-N.eml (the bytes as received, transparency removed) and envelope-N.json.
A fault server writes the command verbs of each finished connection to commands-N.json.
"""
import argparse
import asyncio
import base64
import hashlib
import hmac
import json
import os
import socket
import ssl
import sys
import time

HOST = "127.0.0.1"


def save(out_dir, content, envelope):
    n = len([f for f in os.listdir(out_dir) if f.startswith("message-")])
    with open(os.path.join(out_dir, "message-%d.eml" % n), "wb") as f:
        f.write(content)
    with open(os.path.join(out_dir, "envelope-%d.json" % n), "w") as f:
        json.dump(envelope, f)


def tls_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def run_aiosmtpd(args):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, auth_mechanism

    users = {os.fsencode(args.user): os.fsencode(args.password)} if args.user else {}

    def authenticator(server, session, envelope, mechanism, auth_data):
        if mechanism == "CRAM-MD5":
            return AuthResult(success=auth_data is not None, handled=False, auth_data=auth_data)
        ok = isinstance(auth_data, LoginPassword) and users.get(auth_data.login) == auth_data.password
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, options):
            if address == args.reject_rcpt:
                return "550 5.1.1 Mailbox unavailable"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            login = session.login_data.decode() if isinstance(session.login_data, bytes) else session.login_data
            save(args.out_dir, envelope.original_content, {
                "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "authenticated": bool(session.authenticated), "login": login,
                "tls": server.transport.get_extra_info("ssl_object") is not None, "helo": session.host_name})
            return "250 2.0.0 Message accepted"

        @auth_mechanism("CRAM-MD5")
        async def auth_CRAM__MD5(self, server, args_):
            challenge = b"<1896.697170952@postoffice.example.net>"
            answer = await server.challenge_auth(challenge)
            if not isinstance(answer, bytes) or b" " not in answer:
                return AuthResult(success=False, handled=False)
            login, digest = answer.rsplit(b" ", 1)
            secret = users.get(login)
            expected = hmac.new(secret, challenge, hashlib.md5).hexdigest().encode() if secret else None
            ok = expected is not None and hmac.compare_digest(expected, digest)
            return AuthResult(success=ok, handled=False, auth_data=LoginPassword(login, b"") if ok else None)

    offered = set(args.auth.split(",")) if args.auth else set()
    excluded = [m for m in ("PLAIN", "LOGIN", "CRAM-MD5") if m not in offered]
    starttls = tls_context(*args.starttls) if args.starttls else None
    implicit = tls_context(*args.implicit_tls) if args.implicit_tls else None

    # Without a mechanism to offer, AUTH stays unannounced: aiosmtpd hides it while TLS is required for it.
    def factory():
        return SMTP(Handler(), hostname="peer.test", tls_context=starttls, require_starttls=starttls is not None,
                    auth_required=bool(offered), auth_require_tls=not offered, authenticator=authenticator,
                    auth_exclude_mechanism=excluded)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, host=HOST, port=0, ssl=implicit))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


class LineConnection:
    def __init__(self, conn, chunk):
        self.conn, self.chunk, self.buffer = conn, chunk, b""

    def reply(self, text):
        data = text.encode()
        if not self.chunk:
            self.conn.sendall(data)
            return
        for i in range(0, len(data), self.chunk):
            self.conn.sendall(data[i:i + self.chunk])
            time.sleep(0.002)

    def line(self):
        while b"\r\n" not in self.buffer:
            more = self.conn.recv(4096)
            if not more:
                return None
            self.buffer += more
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line + b"\r\n"


class Commands(list):
    """The verbs received so far, on disk before each is answered."""

    def __init__(self, path):
        super().__init__()
        self.path = path
        self.save()

    def append(self, verb):
        super().append(verb)
        self.save()

    def save(self):
        with open(self.path + ".tmp", "w") as f:
            json.dump(list(self), f)
        os.replace(self.path + ".tmp", self.path)


def serve_fault(conn, mode, out_dir, commands):
    if mode == "silent":
        while conn.recv(4096):
            pass
        return
    c = LineConnection(conn, 1 if mode == "one-byte" else 0)
    c.reply("220 peer.test ready\r\n")
    envelope = {"mail_from": None, "rcpt_tos": [], "commands": commands}
    while True:
        line = c.line()
        if line is None:
            return
        verb = line[:4].upper()
        envelope["commands"].append(line.decode("latin-1").strip().split(" ")[0].upper())
        if verb == b"EHLO":
            if mode == "refuse-ehlo":
                c.reply("500 5.5.1 Command unrecognized\r\n")
            elif mode in ("auth", "auth-unknown"):
                mechanisms = "PLAIN LOGIN" if mode == "auth" else "GSSAPI"
                c.reply("250-peer.test\r\n250-AUTH " + mechanisms + "\r\n250 HELP\r\n")
            else:
                c.reply("250-peer.test\r\n250-8BITMIME\r\n250-SIZE 1000000\r\n250 HELP\r\n")
        elif verb == b"HELO":
            c.reply("250 peer.test\r\n")
        elif verb == b"MAIL":
            envelope["mail_from"] = line[10:].strip().strip(b"<>").decode()
            c.reply("250 OK\r\n")
        elif verb == b"RCPT":
            envelope["rcpt_tos"].append(line[8:].strip().strip(b"<>").decode())
            c.reply("250 OK\r\n")
        elif verb == b"DATA":
            c.reply("354 End data with <CR><LF>.<CR><LF>\r\n")
            if mode == "close-in-data":
                c.line()
                conn.shutdown(socket.SHUT_RDWR)
                return
            lines = []
            while True:
                data_line = c.line()
                if data_line is None:
                    return
                if data_line == b".\r\n":
                    break
                lines.append(data_line[1:] if data_line.startswith(b".") else data_line)
            save(out_dir, b"".join(lines), envelope)
            c.reply("250 2.0.0 Message accepted\r\n")
        elif verb == b"AUTH" and mode == "auth":
            if line.upper().startswith(b"AUTH LOGIN"):
                c.reply("334 VXNlcm5hbWU6\r\n")
                c.line()
                c.reply("334 UGFzc3dvcmQ6\r\n")
                c.line()
            c.reply("235 2.7.0 Authentication successful\r\n")
        elif verb == b"QUIT":
            c.reply("221 Bye\r\n")
            return
        else:
            c.reply("502 5.5.2 Command not implemented\r\n")


def run_fault(args):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((args.host, 0))
    listener.listen(4)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        n = len([f for f in os.listdir(args.out_dir) if f.startswith("commands-") and f.endswith(".json")])
        commands = Commands(os.path.join(args.out_dir, "commands-%d.json" % n))
        try:
            serve_fault(conn, args.mode, args.out_dir, commands)
        except OSError:
            pass
        finally:
            conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    sub = parser.add_subparsers(dest="kind", required=True)
    a = sub.add_parser("aiosmtpd")
    a.add_argument("--auth", default="")
    a.add_argument("--user", default="")
    a.add_argument("--password", default="")
    a.add_argument("--starttls", nargs=2)
    a.add_argument("--implicit-tls", nargs=2)
    a.add_argument("--reject-rcpt", default="")
    f = sub.add_parser("fault")
    f.add_argument("--host", default=HOST)
    f.add_argument("mode", choices=["refuse-ehlo", "one-byte", "close-in-data", "silent", "auth", "auth-unknown"])
    args = parser.parse_args()
    run_aiosmtpd(args) if args.kind == "aiosmtpd" else run_fault(args)


if __name__ == "__main__":
    sys.exit(main())
