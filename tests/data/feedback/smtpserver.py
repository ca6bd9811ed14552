#!/usr/bin/env python3
"""A throw-away SMTP server on 127.0.0.1 for the feedback mailer's tests.

    smtpserver.py MODE FOLDER [CERT KEY]

MODE is "plain" (no STARTTLS offered), "starttls" (STARTTLS offered and required before
anything else), "smtps" (TLS from the first byte) or "silent" (accepts connections and never
says a word). It prints "PORT <n>" once it listens, then records into FOLDER:
  events.log      one line per MAIL, AUTH and DATA it saw ("AUTH <login> <password>")
  message-N.eml   each message exactly as received
  message-N.json  its envelope and whether it came over TLS
It ends by itself when its standard input closes, and after two minutes in any case.
"""

import asyncio
import json
import logging
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def log(self, line):
        with open(os.path.join(self.folder, "events.log"), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.log("MAIL " + address)
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        self.log("DATA")
        base = os.path.join(self.folder, "message-%d" % self.count)
        tls = server.transport.get_extra_info("ssl_object") is not None
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "tls": tls}, f)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        return "250 OK"


def authenticator(recorder):
    def check(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode("utf-8", "replace")
        password = auth_data.password.decode("utf-8", "replace")
        recorder.log("AUTH %s %s" % (login, password))
        return AuthResult(success=True)
    return check


def end_with_stdin():
    sys.stdin.read()
    os._exit(0)


async def serve(mode, folder, cert, key):
    loop = asyncio.get_running_loop()
    context = None
    if cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    recorder = Recorder(folder)

    def smtp():
        return SMTP(recorder, hostname="localhost", loop=loop,
                    tls_context=context if mode == "starttls" else None,
                    require_starttls=(mode == "starttls"),
                    authenticator=authenticator(recorder), auth_require_tls=True)

    if mode == "silent":
        async def quiet(reader, writer):
            await reader.read()  # until the client gives up
            writer.close()
        server = await asyncio.start_server(quiet, "127.0.0.1", 0)
    else:
        server = await loop.create_server(smtp, "127.0.0.1", 0,
                                          ssl=context if mode == "smtps" else None)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await asyncio.sleep(120)


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    cert = sys.argv[3] if len(sys.argv) > 4 else None
    key = sys.argv[4] if len(sys.argv) > 4 else None
    logging.getLogger("mail.log").setLevel(logging.ERROR)  # no deprecation notes
    threading.Thread(target=end_with_stdin, daemon=True).start()
    asyncio.run(serve(mode, folder, cert, key))


if __name__ == "__main__":
    main()
