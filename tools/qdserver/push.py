"""Pushed quote updates: unsolicited frames (request id 0) on the direct connections that
asked for a pushed channel, sent on demand (control "push") or on a timer ("push every").

Only the direct transport can push: a gateway connection carries one answer and closes.
"""

from __future__ import annotations

import socket
import struct
import threading
from typing import Callable

from . import frames


class Subscriptions:
    """Direct connections by channel, each with the lock its answers are sent under."""

    def __init__(self):
        self._lock = threading.Lock()
        self._conns: dict[socket.socket, tuple[threading.Lock, set[int]]] = {}

    def add(self, conn: socket.socket, send_lock: threading.Lock, channel: int) -> None:
        with self._lock:
            self._conns.setdefault(conn, (send_lock, set()))[1].add(channel)

    def remove(self, conn: socket.socket) -> None:
        with self._lock:
            self._conns.pop(conn, None)

    def send(self, channel: int, body: bytes, wrap: Callable[[bytes], bytes]) -> int:
        """Sends one frame body to every subscriber of the channel; returns how many."""
        with self._lock:
            targets = [(c, lock) for c, (lock, chans) in self._conns.items() if channel in chans]
        sent = 0
        for conn, lock in targets:
            try:
                with lock:
                    conn.sendall(wrap(body))
                sent += 1
            except OSError:
                self.remove(conn)
        return sent


def length_prefixed(body: bytes) -> bytes:
    return struct.pack(">I", len(body)) + body


def unsolicited(channel: int, data: bytes) -> frames.Frame:
    return frames.Frame(channel, request_id=0, screen_id=-1, data=data)


class PushTimer:
    """Calls `push` every `interval` seconds until stopped (0 stops it)."""

    def __init__(self, push: Callable[[], object]):
        self._push = push
        self._stop = threading.Event()
        self._thread: threading.Thread | None = None
        self.interval = 0.0

    def set_interval(self, seconds: float) -> None:
        if seconds < 0:
            raise ValueError("push interval must not be negative")
        self.stop()
        self.interval = seconds
        if seconds > 0:
            self._stop = threading.Event()
            self._thread = threading.Thread(target=self._run, args=(self._stop, seconds),
                                            name="qdserver-push", daemon=True)
            self._thread.start()

    def stop(self) -> None:
        self._stop.set()
        self.interval = 0.0

    def _run(self, stop: threading.Event, seconds: float) -> None:
        while not stop.wait(seconds):
            self._push()
