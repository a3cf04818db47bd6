"""Direct transport: frames of a 4-byte big-endian length and a body, both directions.

Each request body is a request URL in GBK; each answer body is a response frame. One
connection carries any number of requests. A request length of 0 or above
MAX_REQUEST closes the connection: the stream cannot be trusted after it.
"""

from __future__ import annotations

import socket
import struct
import threading
import time

from .faults import SHORT_BODY
from .service import DIRECT_LIMIT, Service
from .request import decode_text
from .tcp import TcpServer, recv_exact, send_pieces

MAX_REQUEST = 64 * 1024
BAD_LENGTH = DIRECT_LIMIT + 1


def frame(body: bytes) -> bytes:
    return struct.pack(">I", len(body)) + body


class DirectServer(TcpServer):
    name = "qdserver-direct"

    def __init__(self, host: str, port: int, service: Service, split_delay: float = 0.2):
        super().__init__(host, port)
        self.service = service
        self.split_delay = split_delay

    def handle(self, conn: socket.socket, peer: str) -> None:
        # Answers and pushed frames share the connection: one is sent at a time.
        lock = threading.Lock()
        try:
            while not self.stopping:
                (length,) = struct.unpack(">I", recv_exact(conn, 4))
                if length == 0 or length > MAX_REQUEST:
                    return
                raw = decode_text(recv_exact(conn, length))
                with lock:
                    if not self._answer(conn, raw, peer, lock):
                        return
        finally:
            self.service.subscriptions.remove(conn)

    def _answer(self, conn: socket.socket, raw: str, peer: str, lock: threading.Lock) -> bool:
        """Sends the answer in the current fault mode; False closes the connection."""
        req, mode, answer, compression = self.service.handle(raw, "direct", peer)
        if answer.push_channel is not None and mode == "normal":
            self.service.subscriptions.add(conn, lock, answer.push_channel, answer.push_key)
        if mode == "silent":
            return True
        if mode == "drop":
            return False
        if mode == "garbage":
            conn.sendall(frame(self.service.garbage()))
            return True
        if mode == "short":
            conn.sendall(frame(SHORT_BODY))
            return True
        body = self.service.encode(req, answer, compression, DIRECT_LIMIT)
        if mode == "split":
            send_pieces(conn, frame(body), 4, self.split_delay)
        elif mode == "badlength":
            padded = body.ljust(BAD_LENGTH, b"\0")
            conn.sendall(struct.pack(">I", BAD_LENGTH) + padded)
        else:
            conn.sendall(frame(body))
        return True


def send_request(sock: socket.socket, url: str) -> None:
    """Client side, for tests: one request frame."""
    sock.sendall(frame(url.encode("gbk")))


def read_answer(sock: socket.socket, limit: int = DIRECT_LIMIT) -> bytes:
    """Client side, for tests: one answer body (ValueError for a length outside 1..limit)."""
    (length,) = struct.unpack(">I", recv_exact(sock, 4))
    if length < 1 or length > limit:
        raise ValueError(f"answer length {length} outside 1..{limit}")
    return recv_exact(sock, length)


def wait_closed(sock: socket.socket, timeout: float) -> bool:
    """Client side, for tests: True when the server closes the connection in time."""
    sock.settimeout(timeout)
    end = time.monotonic() + timeout
    try:
        while time.monotonic() < end:
            if not sock.recv(4096):
                return True
    except socket.timeout:
        return False
    except OSError:
        return True
    return False
