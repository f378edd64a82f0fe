"""A local SMTP server for the mail tests, on a free loopback port.

Usage: smtp_test_server.py --mode implicit|starttls|refusetls|plain --cert C --key K --out DIR
                           [--user U --password P]

"refusetls" offers STARTTLS and then refuses it. A login is taken over a plain connection too,
so that a test sees whether the client waited for TLS.

Prints "PORT <n>" once it listens. Every message it accepts is written to DIR as
<n>.json: the envelope, whether the session was encrypted, the login used, and the message
as Python's own mail parser reads it (headers decoded, each part's type, charset and text,
the attachments' names and sizes). Every login attempt, right or wrong, is written as
auth-<n>.json: the user name and whether the session was encrypted then. It runs until it
is killed.
"""

import argparse
import asyncio
import json
import os
import ssl
import sys
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, syntax


class Saver:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        msg = BytesParser(policy=policy.default).parsebytes(envelope.original_content or envelope.content)
        parts, attachments = [], []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                attachments.append({"name": part.get_filename(), "type": part.get_content_type(),
                                    "data": part.get_payload(decode=True).decode("latin-1")})
                continue
            parts.append({"type": part.get_content_type(), "charset": part.get_content_charset(),
                          "text": part.get_content()})
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "login": session.auth_data.login.decode() if session.authenticated and session.auth_data else None,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "reply_to": str(msg["Reply-To"]) if msg["Reply-To"] else None,
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"]),
            "content_type": msg.get_content_type(),
            "parts": parts,
            "attachments": attachments,
        }
        self.count += 1
        write_json(self.out, "%d.json" % self.count, record)
        return "250 OK"


def write_json(folder, name, record):
    path = os.path.join(folder, name)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(record, f, ensure_ascii=False)
    os.replace(path + ".tmp", path)  # the test never sees half a file


class RefusingTls(SMTP):
    """Offers STARTTLS in its EHLO and refuses it when asked."""

    @syntax("STARTTLS", when="tls_context")
    async def smtp_STARTTLS(self, arg):
        await self.push("454 4.7.0 TLS not available now")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--mode", choices=["implicit", "starttls", "refusetls", "plain"], required=True)
    a.add_argument("--cert", required=True)
    a.add_argument("--key", required=True)
    a.add_argument("--out", required=True)
    a.add_argument("--user", default="")
    a.add_argument("--password", default="")
    args = a.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    logins = []

    def authenticator(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login.decode() == args.user \
            and data.password.decode() == args.password
        logins.append(1)
        write_json(args.out, "auth-%d.json" % len(logins), {
            "login": data.login.decode() if isinstance(data, LoginPassword) else None,
            "tls": server.transport.get_extra_info("ssl_object") is not None})
        # handled=False: the server answers 535 at once instead of leaving the client waiting.
        return AuthResult(success=ok, handled=False, auth_data=data if ok else None)

    saver = Saver(args.out)
    auth = dict(authenticator=authenticator, auth_required=bool(args.user)) if args.user else {}

    def factory():
        if args.mode == "starttls":
            return SMTP(saver, tls_context=context, auth_require_tls=False, **auth)
        if args.mode == "refusetls":
            return RefusingTls(saver, tls_context=context, auth_require_tls=False, **auth)
        return SMTP(saver, auth_require_tls=False, **auth)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if args.mode == "implicit" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
