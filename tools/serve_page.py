#!/usr/bin/python3
"""Serves the web build's page folder on 127.0.0.1, as any static file server would, sending
the build's gzip copy of a file (name.gz beside it) to a browser that takes gzip.

    python3 tools/serve_page.py FOLDER [PORT]     (PORT 8000 unless given)
"""

import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = [part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")]
        packed = path + ".gz"
        if "gzip" not in accepted or not os.path.isfile(path) or not os.path.isfile(packed):
            return super().send_head()
        try:
            body = open(packed, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(body.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body


def server(folder, port=0, handler=PageHandler):
    return http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                           functools.partial(handler, directory=folder))


if __name__ == "__main__":
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    httpd = server(folder, port)
    print(f"Serving {folder} on http://127.0.0.1:{port}/ (gzip where the browser takes it)")
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
