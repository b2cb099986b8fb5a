#!/usr/bin/env python3
"""A small HTTPS server for the web tests, on 127.0.0.1 with a free port.

Serves the files of --root (GET and HEAD) and a few fixed answers:
  /missing/...        404 with an HTML page
  /nolength/<file>    200 with the file, no Content-Length
  /notfoundpage       200 with an HTML "Not Found" page
  /huge               200 announcing 600 MiB, sending nothing
  /short/<file>       HEAD announces 100 bytes more than GET sends
  /slow/<file>        the file in 1,024-byte pieces, --delay seconds apart
  /drip/<file>        the file's head at once, then one byte every --drip seconds
                      (0.5 s when not given), for at most 30 s
  /stall, /stall/...  reads the request and answers nothing for 30 s
  /rate/<n>/<file>    the file at n bytes a second, in pieces a tenth of a second apart
  /stallafter/<n>/<file>  the file's first n bytes, then nothing for 30 s
  /bigdrip            announces 512 MiB, then one byte every --drip seconds (0.5 s when
                      not given), for at most 30 s
  /big/<n>/<name>     announces n bytes and sends them (zeros) at once
With --drip every file is sent as /drip/ sends it.
  /redirect-http/<p>  302 to the same server over plain http
  /redirect-https/<p> 302 to /<p> over https
Every request is appended to --log as "METHOD path". The chosen port is written to
--port-file once the server listens. Ends on SIGTERM.
"""
import argparse
import os
import signal
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# A dripping or stalling answer ends by itself after this time.
DRIP_LIMIT_SECONDS = 30

NOT_FOUND_PAGE = (b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                  b"<body><h1>Not Found</h1><p>The requested URL was not found.</p></body></html>\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        with self.server.log_lock:
            with open(self.server.log_path, "a") as log:
                log.write("%s %s\n" % (self.command, self.path))

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def send_bytes(self, status, data, ctype, length=True, body=True):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.send_header("Last-Modified", "Mon, 07 Dec 2026 10:20:30 GMT")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def file_bytes(self, rel):
        rel = urllib.parse.unquote(rel)
        path = os.path.realpath(os.path.join(self.server.root, rel.lstrip("/")))
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def drip(self, data, body):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.close_connection = True
        if not body:
            return
        every = self.server.drip or 0.5
        until = time.monotonic() + DRIP_LIMIT_SECONDS
        try:
            for i in range(len(data)):
                if time.monotonic() > until:
                    break
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(every)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def paced(self, data, body, piece, every, stall_after=None):
        """Sends data in pieces every seconds apart; with stall_after, only that many
        bytes and then nothing until the limit."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.close_connection = True
        if not body:
            return
        until = time.monotonic() + DRIP_LIMIT_SECONDS
        try:
            if stall_after is not None:
                self.wfile.write(data[:stall_after])
                self.wfile.flush()
                time.sleep(DRIP_LIMIT_SECONDS)
                return
            for i in range(0, len(data), piece):
                if time.monotonic() > until:
                    break
                self.wfile.write(data[i:i + piece])
                self.wfile.flush()
                time.sleep(every)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def counted_path(self, path, prefix):
        """Splits "<prefix><n>/<rest>" into (n, "/<rest>"); None when it does not fit."""
        rest = path[len(prefix):]
        count, _, tail = rest.partition("/")
        if not count.isdigit() or not tail:
            return None
        return int(count), "/" + tail

    def answer(self, body):
        self.record()
        path = self.path.split("?", 1)[0]
        ctype = "application/octet-stream"
        if path == "/stall" or path.startswith("/stall/"):
            self.close_connection = True
            time.sleep(DRIP_LIMIT_SECONDS)
            return
        if path.startswith("/rate/") or path.startswith("/stallafter/"):
            rate = path.startswith("/rate/")
            counted = self.counted_path(path, "/rate/" if rate else "/stallafter/")
            data = self.file_bytes(counted[1]) if counted else None
            if data is not None:
                if rate:
                    piece = max(1, counted[0] // 10)
                    self.paced(data, body, piece, 0.1)
                else:
                    self.paced(data, body, 1024, 0, stall_after=counted[0])
                return
        if path == "/bigdrip":
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(512 * 1024 * 1024))
            self.end_headers()
            self.close_connection = True
            if body:
                every = self.server.drip or 0.5
                until = time.monotonic() + DRIP_LIMIT_SECONDS
                try:
                    while time.monotonic() < until:
                        self.wfile.write(b"x")
                        self.wfile.flush()
                        time.sleep(every)
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                    pass
            return
        if path.startswith("/big/"):
            counted = self.counted_path(path, "/big/")
            if counted:
                self.send_response(200)
                self.send_header("Content-Type", ctype)
                self.send_header("Content-Length", str(counted[0]))
                self.end_headers()
                self.close_connection = True
                if body:
                    block = bytes(64 * 1024)
                    left = counted[0]
                    try:
                        while left > 0:
                            self.wfile.write(block[:min(left, len(block))])
                            left -= min(left, len(block))
                    except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                        pass
                return
        if path.startswith("/drip/") or self.server.drip > 0:
            data = self.file_bytes(path[len("/drip"):] if path.startswith("/drip/") else path)
            if data is not None:
                self.drip(data, body)
                return
        if path.startswith("/missing/"):
            self.send_bytes(404, NOT_FOUND_PAGE, "text/html", body=body)
            return
        if path == "/huge":
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(600 * 1024 * 1024))
            self.end_headers()
            self.close_connection = True
            return
        if path == "/notfoundpage":
            self.send_bytes(200, NOT_FOUND_PAGE, "text/html", body=body)
            return
        if path.startswith("/redirect-http/"):
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (self.server.server_port, path[len("/redirect-http/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.startswith("/redirect-https/"):
            self.send_response(302)
            self.send_header("Location", "https://127.0.0.1:%d/%s" % (self.server.server_port, path[len("/redirect-https/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.startswith("/short/"):
            data = self.file_bytes(path[len("/short/"):])
            if data is not None:
                if body:
                    self.send_bytes(200, data, ctype, body=True)
                else:
                    self.send_response(200)
                    self.send_header("Content-Type", ctype)
                    self.send_header("Content-Length", str(len(data) + 100))
                    self.end_headers()
                return
        if path.startswith("/nolength/"):
            data = self.file_bytes(path[len("/nolength/"):])
            if data is not None:
                self.send_bytes(200, data, ctype, length=False, body=body)
                return
        elif path.startswith("/slow/"):
            data = self.file_bytes(path[len("/slow/"):])
            if data is not None:
                self.send_response(200)
                self.send_header("Content-Type", ctype)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if body:
                    try:
                        for i in range(0, len(data), 1024):
                            self.wfile.write(data[i:i + 1024])
                            self.wfile.flush()
                            time.sleep(self.server.delay)
                    except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                        self.close_connection = True
                return
        else:
            data = self.file_bytes(path)
            if data is not None:
                if path.endswith(".html"):
                    ctype = "text/html"
                self.send_bytes(200, data, ctype, body=body)
                return
        self.send_bytes(404, NOT_FOUND_PAGE, "text/html", body=body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--delay", type=float, default=0.02)
    parser.add_argument("--drip", type=float, default=0)
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.delay = args.delay
    server.drip = args.drip
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    def stop(*_):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_port))
    os.rename(tmp, args.port_file)
    server.serve_forever()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
