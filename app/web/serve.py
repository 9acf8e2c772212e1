#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1 as a static host with precompressed files does: a file with a copy made
at build time (FILE.br, FILE.gz) is sent as that copy when the browser accepts its encoding, brotli first, with
Content-Encoding set; every other file as it is. Used by `scripts/web serve` and by the browser test.
Usage: serve.py SITE [PORT]   (on 127.0.0.1; default port 8080)
"""

import http.server
import os
import sys

# Best first: what each copy's file name ends with, and the encoding it is sent as.
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (those not given a weight of 0)."""
    names = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        weight = params.strip()
        if weight.startswith("q="):
            try:
                if float(weight[2:]) <= 0:
                    continue
            except ValueError:
                continue
        if name:
            names.add(name.strip().lower())
    return names


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}
    # Set by send_head for the copy chosen: its encoding, or None for the file as it is.
    encoding = None

    def send_head(self):
        self.encoding = None
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            offered = accepted(self.headers.get("Accept-Encoding"))
            for suffix, name in ENCODINGS:
                if name in offered and os.path.isfile(path + suffix):
                    return self.send_copy(path, path + suffix, name)
        return super().send_head()

    def send_copy(self, original, copy, encoding):
        try:
            f = open(copy, "rb")
        except OSError:
            return super().send_head()
        self.encoding = encoding
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(original))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(original).st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        # A file that has compressed copies is told apart by the encoding asked for, in any cache between.
        if self.encoding is None:
            path = self.translate_path(self.path)
            if any(os.path.isfile(path + suffix) for suffix, _ in ENCODINGS):
                self.send_header("Vary", "Accept-Encoding")
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3) or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: serve.py SITE [PORT]   (SITE: a built site, with its index.html)", file=sys.stderr)
        return 2
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = lambda *a, **k: SiteHandler(*a, directory=sys.argv[1], **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"web: the game is at http://127.0.0.1:{port}/ (Ctrl-C stops the server)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
