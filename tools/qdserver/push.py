"""Pushed quote updates: unsolicited frames (request id 0) on the direct connections that
asked for a pushed channel, sent on demand (control "push") or on a timer ("push every").

Only the direct transport can push: a gateway connection carries one answer and closes.
"""

from __future__ import annotations

import math
import socket
import struct
import threading
from typing import Callable

from . import frames


class Subscriptions:
    """Direct connections by channel, each with the lock its answers are sent under and, per
    channel, the key it asked with (the security whose pushes it gets)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._conns: dict[socket.socket, tuple[threading.Lock, dict[int, str]]] = {}

    def add(self, conn: socket.socket, send_lock: threading.Lock, channel: int,
            key: str = "") -> None:
        with self._lock:
            self._conns.setdefault(conn, (send_lock, {}))[1][channel] = key

    def remove(self, conn: socket.socket) -> None:
        with self._lock:
            self._conns.pop(conn, None)

    def send(self, channel: int, body: bytes | Callable[[str], bytes | None],
             wrap: Callable[[bytes], bytes]) -> int:
        """Sends one frame body (or the body made for each subscriber's key; None sends
        nothing) to every subscriber of the channel; returns how many got one."""
        with self._lock:
            targets = [(c, lock, chans[channel]) for c, (lock, chans) in self._conns.items()
                       if channel in chans]
        sent = 0
        for conn, lock, key in targets:
            data = body(key) if callable(body) else body
            if data is None:
                continue
            try:
                with lock:
                    conn.sendall(wrap(data))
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
        if not math.isfinite(seconds) or seconds < 0:
            raise ValueError(f"push interval must be a number of seconds, 0 or more, not {seconds}")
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
