#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 with the headers its page needs.

The game's own thread needs SharedArrayBuffer, which a browser gives only to a cross-origin
isolated page: every answer carries the isolation headers. Nothing is cached, so a rebuilt page
is the one loaded.

usage: serve-web.py DIR [PORT]   (PORT 0, the default, picks a free port)
The first line of standard output is the page's address, http://127.0.0.1:PORT/; it serves
until it is killed or interrupted.
"""
import functools
import http.server
import sys
from pathlib import Path

ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".wav": "audio/wav",
    }

    def end_headers(self):
        for name, value in ISOLATION_HEADERS.items():
            self.send_header(name, value)
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # the address line stays the only output a caller reads


def fail(message):
    print(f"serve-web.py: {message}", file=sys.stderr)
    sys.exit(2)


def parse_arguments(arguments):
    if len(arguments) not in (1, 2):
        fail("usage: serve-web.py DIR [PORT]")
    folder = Path(arguments[0])
    if not (folder / "index.html").is_file():
        fail(f"{folder} has no index.html: build the web preset first (cmake --build --preset web)")
    port_text = arguments[1] if len(arguments) == 2 else "0"
    if not port_text.isdigit() or int(port_text) > 65535:
        fail(f"the port must be a number from 0 to 65535, not {port_text!r}")
    return folder, int(port_text)


def main():
    folder, port = parse_arguments(sys.argv[1:])
    handler = functools.partial(IsolatedHandler, directory=str(folder))
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        fail(f"cannot listen on 127.0.0.1:{port}: {error.strerror}; choose another port")
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
