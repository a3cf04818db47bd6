"""A small threaded TCP listener shared by the direct, gateway and control ports."""

from __future__ import annotations

import socket
import threading
import time


class ConnectionClosed(Exception):
    pass


def recv_exact(sock: socket.socket, count: int) -> bytes:
    data = bytearray()
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ConnectionClosed()
        data += chunk
    return bytes(data)


def send_pieces(sock: socket.socket, data: bytes, pieces: int, delay: float) -> None:
    """Sends data in pieces with pauses; the first cut falls inside a length prefix."""
    cuts = sorted({min(2, len(data))} | {len(data) * k // pieces for k in range(1, pieces)})
    start = 0
    for cut in cuts + [len(data)]:
        if cut > start:
            sock.sendall(data[start:cut])
            start = cut
            if start < len(data):
                time.sleep(delay)


class TcpServer:
    """Accepts on host:port (0 picks a free port) and runs handle() per connection."""

    name = "tcp"

    def __init__(self, host: str, port: int):
        self._listener = socket.create_server((host, port), reuse_port=False)
        self.port = self._listener.getsockname()[1]
        self._connections: set[socket.socket] = set()
        self._lock = threading.Lock()
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._accept_loop, name=self.name, daemon=True)

    def start(self) -> None:
        self._thread.start()

    @property
    def stopping(self) -> bool:
        return self._stopping.is_set()

    def stop(self) -> None:
        self._stopping.set()
        try:
            self._listener.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._listener.close()
        with self._lock:
            for conn in list(self._connections):
                try:
                    conn.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        self._thread.join(timeout=2)

    def _accept_loop(self) -> None:
        while not self._stopping.is_set():
            try:
                conn, addr = self._listener.accept()
            except OSError:
                return
            with self._lock:
                self._connections.add(conn)
            peer = f"{addr[0]}:{addr[1]}"
            threading.Thread(target=self._serve, args=(conn, peer), daemon=True).start()

    def _serve(self, conn: socket.socket, peer: str) -> None:
        try:
            self.handle(conn, peer)
        except (ConnectionClosed, OSError):
            pass
        finally:
            with self._lock:
                self._connections.discard(conn)
            conn.close()

    def handle(self, conn: socket.socket, peer: str) -> None:
        raise NotImplementedError


class StalledListener:
    """A port that accepts nothing: it listens but never accepts, and its own connections
    fill the accept queue, so the kernel drops a client's handshake and the client's
    connect runs into its own time-out, as with a server that does not answer."""

    name = "stalled"

    def __init__(self, host: str, port: int):
        self._listener = socket.create_server((host, port), backlog=0)
        self.port = self._listener.getsockname()[1]
        self._target = ("127.0.0.1" if host in ("", "0.0.0.0") else host, self.port)
        self._fillers: list[socket.socket] = []

    def start(self) -> None:
        # A backlog of 0 still queues one connection; the later fillers wait in their
        # handshake, so the queue stays full.
        for _ in range(3):
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            filler.connect_ex(self._target)
            self._fillers.append(filler)
        time.sleep(0.05)

    def stop(self) -> None:
        for filler in self._fillers:
            filler.close()
        self._listener.close()
