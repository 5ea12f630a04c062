#!/usr/bin/env python3
"""Serves the web site: serve.py FOLDER PORT ADDRESS (port 0 takes a free one)."""

import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }


def main():
    folder, port, address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = functools.partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer((address, port), handler) as server:
        port = server.server_address[1]
        print(f"Keyhole at http://{address}:{port}/ (Ctrl-C stops)", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
