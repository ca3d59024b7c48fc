#!/usr/bin/python3
"""Servers for the online tests, on 127.0.0.1 and a free port, which is printed as the first line
of standard output once the server listens.

  test_servers.py http ROUTES_FILE
      An HTTP server. ROUTES_FILE (JSON, read at every request) maps a request target
      ("/path?query") to {"hex": body bytes in hexadecimal, "status": code, "delay": seconds}.
      Other targets get 404. Every request target is appended to ROUTES_FILE.log, one a line.
  test_servers.py ftp ROOT MODE
      An FTP server (pyftpdlib) for the user "user" with the password "12345", working in ROOT.
      MODE: ok; refuse (no password is right); stall (STOR and RETR are never answered);
      slow (files are sent and taken at about 2 bytes a second).
"""
import json
import logging
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def serve_http(routes_file):
    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            with open(routes_file + ".log", "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            try:
                with open(routes_file, encoding="utf-8") as f:
                    routes = json.load(f)
            except (OSError, ValueError):
                routes = {}
            route = routes.get(self.path)
            if route is None:
                self.send_error(404)
                return
            time.sleep(route.get("delay", 0))
            body = bytes.fromhex(route.get("hex", ""))
            try:
                self.send_response(route.get("status", 200))
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except OSError:
                pass  # the client gave up

        def log_message(self, *args):
            pass

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


def serve_ftp(root, mode):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "12345" if mode != "refuse" else "no-such-password", root,
                        perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    if mode == "stall":
        Handler.ftp_STOR = lambda self, *args, **kwargs: None
        Handler.ftp_RETR = lambda self, *args, **kwargs: None
    if mode == "slow":
        class Slow(ThrottledDTPHandler):
            read_limit = 4
            write_limit = 4

        Handler.dtp_handler = Slow
    Handler.authorizer = authorizer
    Handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


def end_with_parent():
    """Ends the server when the process that started it is gone, however it ended."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    end_with_parent()
    if len(sys.argv) == 3 and sys.argv[1] == "http":
        serve_http(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "ftp":
        serve_ftp(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
