"""Fault modes, shared by both transports and switched at run time.

    normal       answer every request
    silent       read requests, never answer
    drop         close the connection when a request arrives
    garbage      answer with a frame of random bytes
    split        send the answer in several pieces with short pauses
    badlength    direct: a length prefix above the client's 10000-byte limit (the
                 frame follows, padded to that length); gateway: a Content-Length
                 larger than the body, then close
    wml          gateway: answer with a carrier page ("text/vnd.wap.wml") instead of
                 the frame; direct: as normal
    short        answer with a body of a few bytes, shorter than any frame
    once-silent  silent for one request, then normal: the client's one re-send (under
                 a new page id) is answered

A mode set with a count applies to that many requests and then falls back to normal;
without a count it stays until changed. Each request takes the mode once, whichever
transport it came by.
"""

from __future__ import annotations

import threading

NORMAL = "normal"
SHORT_BODY = b"short"  # the answer of "short": fewer bytes than a frame's head
MODES = ("normal", "silent", "drop", "garbage", "split", "badlength", "wml", "short",
         "once-silent")
_ALIASES = {"once-silent": ("silent", 1)}


class FaultState:
    def __init__(self, mode: str = NORMAL, count: int | None = None):
        self._lock = threading.Lock()
        self._mode = NORMAL
        self._remaining: int | None = None
        self.set(mode, count)

    def set(self, mode: str, count: int | None = None) -> None:
        if mode not in MODES:
            raise ValueError(f"unknown mode {mode!r}; known: {', '.join(MODES)}")
        if count is not None and count < 1:
            raise ValueError("count must be at least 1")
        mode, default_count = _ALIASES.get(mode, (mode, None))
        with self._lock:
            self._mode = mode
            self._remaining = count if count is not None else default_count

    def take(self) -> str:
        """The mode for one request; counts it against a limited mode."""
        with self._lock:
            mode = self._mode
            if self._remaining is not None:
                self._remaining -= 1
                if self._remaining <= 0:
                    self._mode, self._remaining = NORMAL, None
            return mode

    def status(self) -> dict:
        with self._lock:
            return {"mode": self._mode, "remaining": self._remaining}
