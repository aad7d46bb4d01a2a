"""A mail server for tests: takes every message on 127.0.0.1 and prints it.

Listens on a free port and prints "listening PORT" first; then one JSON line
per message received (envelope, decoded headers, text and attachments).
Without TLS, as a local relay would be. With --login and --password it
requires that sign-in (AUTH PLAIN or LOGIN) before it takes a message.
"""

import argparse
import asyncio
import email
import json
import sys
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult


class Printer:
    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=policy.default)
        text = message.get_body(preferencelist=("plain",))
        attachments = [
            {"name": part.get_filename(), "content": part.get_content()}
            for part in message.iter_attachments()
        ]
        print(json.dumps({
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["from"]),
            "to": str(message["to"]),
            "reply_to": str(message["reply-to"] or ""),
            "subject": str(message["subject"]),
            "text": text.get_content() if text else "",
            "attachments": attachments,
            "signed_in_as": session.auth_data or "",
        }), flush=True)
        return "250 OK"


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--login")
    arguments.add_argument("--password")
    options = arguments.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == options.login and auth_data.password.decode() == options.password)
        return AuthResult(success=ok, auth_data=auth_data.login.decode() if ok else None)

    def protocol():
        if options.login:
            return SMTP(Printer(), authenticator=authenticate, auth_required=True, auth_require_tls=False)
        return SMTP(Printer())

    async def serve():
        server = await asyncio.get_running_loop().create_server(protocol, "127.0.0.1", 0)
        print("listening %d" % server.sockets[0].getsockname()[1], flush=True)
        await server.serve_forever()

    asyncio.run(serve())


if __name__ == "__main__":
    sys.exit(main())
