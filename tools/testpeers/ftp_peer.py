#!/usr/bin/python3
"""A loopback FTP server for the transfer tests, on Debian's pyftpdlib.

Prints "PORT <n>" once it listens and ends when its standard input closes,
so it never outlives the test that started it. Anonymous logins and the
named user share the root folder.
"""
import argparse
import logging
import os
import sys
import threading
import warnings

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--read-only", action="store_true")
    parser.add_argument("--fail-after", type=int, default=0,
                        help="close every data connection after this many bytes")
    parser.add_argument("--log", default="", help="file that receives every command")
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    # The tests mean anonymous logins to write.
    warnings.filterwarnings("ignore", "write permissions assigned to anonymous user")
    permissions = "elr" if args.read_only else "elradfmw"
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(args.root, perm=permissions)
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm=permissions)

    class CuttingDTPHandler(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if args.fail_after and not self._closed and self.tot_bytes_received >= args.fail_after:
                self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
                self.close()

        # The base class binds its own reader to the event.
        handle_read_event = handle_read

    log = open(args.log, "a", buffering=1) if args.log else None

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if log:
                log.write(("PASS ****" if cmd == "PASS" else line) + "\n")
            super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # a refused login answers at once
    Handler.dtp_handler = CuttingDTPHandler
    # A thread per session: the single-loop server now and then leaves a
    # session unanswered when several active-mode uploads overlap.
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)

    def end_with_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=end_with_parent, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
