#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 until stopped.

    tools/web/serve.py FOLDER [PORT]

Prints the page's address on a line of its own once it listens. PORT 0 (the
default when 8080 is taken) lets the system choose one.
"""
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # A rebuilt game should be what the next reload gets.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    wanted = [int(sys.argv[2])] if len(sys.argv) > 2 else [8080, 0]
    handler = functools.partial(Handler, directory=folder)
    server = None
    for port in wanted:
        try:
            server = Server(("127.0.0.1", port), handler)
            break
        except OSError as e:
            error = e
    if server is None:
        print(f"serve: cannot listen on 127.0.0.1:{wanted[-1]} ({error})", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/index.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
