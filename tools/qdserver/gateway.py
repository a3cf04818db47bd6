"""The carrier's WAP gateway: an HTTP/1.0 proxy in front of the quote server.

The client sends "GET /path HTTP/1.0" with the quote server in "Host" and
"X-Online-Host" (an absolute "GET http://host:port/path" works too) and reads one
response frame as the body, sized by Content-Length. One request per connection.
"""

from __future__ import annotations

import socket

from .faults import SHORT_BODY
from .request import decode_text
from .service import Service
from .tcp import ConnectionClosed, TcpServer, send_pieces

MAX_HEAD = 8192
IO_TIMEOUT = 30.0
SILENT_HOLD = 300.0
WML_DECK = b'<?xml version="1.0"?><wml><card id="c"><p>gateway</p></card></wml>'


def response(status: str, body: bytes, content_type: str = "application/octet-stream",
             length: int | None = None) -> bytes:
    head = (f"HTTP/1.0 {status}\r\nContent-Type: {content_type}\r\n"
            f"Content-Length: {len(body) if length is None else length}\r\n"
            "Connection: close\r\n\r\n")
    return head.encode("ascii") + body


def read_head(conn: socket.socket) -> bytes:
    head = bytearray()
    while not head.endswith(b"\r\n\r\n"):
        if len(head) >= MAX_HEAD:
            raise ValueError("request head too long")
        chunk = conn.recv(1)
        if not chunk:
            raise ConnectionClosed()
        head += chunk
    return bytes(head)


def parse_head(head: bytes) -> tuple[str, str, dict[str, str]]:
    """(method, target, headers with lower-case names); ValueError when malformed."""
    lines = decode_text(head).split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/"):
        raise ValueError("malformed request line")
    headers = {}
    for line in lines[1:]:
        name, sep, value = line.partition(":")
        if sep:
            headers[name.strip().lower()] = value.strip()
    return parts[0], parts[1], headers


def target_url(target: str, headers: dict[str, str]) -> str:
    if target[:7].lower() == "http://":
        return target
    host = headers.get("x-online-host") or headers.get("host", "")
    return f"http://{host}{target}"


class GatewayServer(TcpServer):
    name = "qdserver-gateway"

    def __init__(self, host: str, port: int, service: Service, split_delay: float = 0.2):
        super().__init__(host, port)
        self.service = service
        self.split_delay = split_delay

    def handle(self, conn: socket.socket, peer: str) -> None:
        conn.settimeout(IO_TIMEOUT)
        try:
            method, target, headers = parse_head(read_head(conn))
        except ValueError:
            conn.sendall(response("400 Bad Request", b""))
            return
        if method != "GET":
            conn.sendall(response("405 Method Not Allowed", b""))
            return
        url = target_url(target, headers)
        req, mode, answer, compression = self.service.handle(url, "gateway", peer)
        if mode == "silent":
            self._hold(conn)
        elif mode == "garbage":
            conn.sendall(response("200 OK", self.service.garbage()))
        elif mode == "wml":
            conn.sendall(response("200 OK", WML_DECK, "text/vnd.wap.wml"))
        elif mode == "short":
            conn.sendall(response("200 OK", SHORT_BODY))
        elif mode != "drop":
            body = self.service.encode(req, answer, compression)
            if mode == "split":
                send_pieces(conn, response("200 OK", body), 4, self.split_delay)
            elif mode == "badlength":
                conn.sendall(response("200 OK", body, length=len(body) + 100))
            else:
                conn.sendall(response("200 OK", body))

    def _hold(self, conn: socket.socket) -> None:
        """Keeps a silent connection open until the client gives up or the server stops."""
        conn.settimeout(SILENT_HOLD)
        try:
            while not self.stopping and conn.recv(4096):
                pass
        except socket.timeout:
            pass
