#!/usr/bin/env python3
"""Serves the built page on http://127.0.0.1:PORT/ as a static host would: it knows .wasm, and
sends the page's files gzipped to a browser that accepts it (the game's code and data are half
their size so), from a .gz beside the file when the build made one, else compressed once and kept.

    python3 web/serve.py FOLDER PORT
"""

import functools
import gzip
import http.server
import os
import sys
import threading

# What is worth compressing: the pictures inside the data package are mostly not compressed.
COMPRESSED = (".wasm", ".data", ".js", ".html", ".css")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }
    # (path, modification time) -> gzipped bytes, shared by the server's threads.
    packed = {}
    lock = threading.Lock()

    def end_headers(self):
        # A rebuilt game must not meet an old cached loader or data package.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def gzipped(self, path):
        stamp = os.stat(path).st_mtime_ns
        beside = path + ".gz"
        if os.path.exists(beside) and os.stat(beside).st_mtime_ns >= stamp:
            with open(beside, "rb") as f:
                return f.read()
        with self.lock:
            body = self.packed.get((path, stamp))
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with self.lock:
                self.packed[(path, stamp)] = body
        return body

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not path.endswith(COMPRESSED) or not os.path.isfile(path):
            return super().send_head()
        body = self.gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.body = body
        return None

    def do_GET(self):
        self.body = None
        super().do_GET()
        if self.body is not None:
            self.wfile.write(self.body)

    def do_HEAD(self):
        self.body = None
        super().do_HEAD()

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"scrollin: serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
