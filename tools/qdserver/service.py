"""The transport-independent half of the server: route, log, pick the fault, encode."""

from __future__ import annotations

import itertools
import json
import random
import sys
import threading
import time
from pathlib import Path

from . import charts, forms, frames, push, quote_routes, quotes, stock_pages
from .faults import FaultState
from .pages import Answer, PageStore, Router, page_answer, simple_page
from .request import Request, parse

ROTATE = "rotate"
COMPRESSION_MODES = frames.COMPRESSIONS + (ROTATE,)
DIRECT_LIMIT = 10000  # the client reads direct frames of 1..10000 bytes


class RequestLog:
    """Every request as one JSON line, flushed at once so tests can read it live."""

    def __init__(self, path: Path | None):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8") if path else None

    def write(self, record: dict) -> None:
        if self._file is None:
            return
        line = json.dumps(record, ensure_ascii=False)
        with self._lock:
            self._file.write(line + "\n")
            self._file.flush()

    def close(self) -> None:
        with self._lock:
            if self._file is not None:
                self._file.close()
                self._file = None


class Service:
    def __init__(self, pages: list[Path], compression: str = frames.STORED,
                 faults: FaultState | None = None, log: RequestLog | None = None,
                 seed: int | None = None):
        self.router = Router(PageStore(pages))
        forms.register(self.router)
        self.faults = faults or FaultState()
        self.log = log or RequestLog(None)
        self.random = random.Random(seed)
        self._rotation = itertools.cycle(frames.COMPRESSIONS)
        self._lock = threading.Lock()
        self.requests = 0
        self.set_compression(compression)
        self.feed = quotes.QuoteFeed()
        self.subscriptions = push.Subscriptions()
        self.push_timer = push.PushTimer(self.push_quotes)
        self.router.add_route(quotes.INDEX_PATH, quotes.index_route(self.feed))
        self.quote_channels = quote_routes.QuoteChannels()
        self.quote_channels.install(self.router.add_route)
        stock_pages.add_routes(self.router, self.quote_channels.feed.snapshot)
        self.minutes = charts.MinuteFeed()
        charts.add_routes(self.router, self.minutes)

    def set_compression(self, mode: str) -> None:
        if mode not in COMPRESSION_MODES:
            raise ValueError(f"unknown compression {mode!r}")
        self.compression = mode

    def _count_request(self) -> str:
        """Counts a request and gives the compression of its answer."""
        with self._lock:
            self.requests += 1
            return next(self._rotation) if self.compression == ROTATE else self.compression

    def handle(self, raw: str, transport: str, peer: str) -> tuple[Request, str, Answer, str]:
        """Parses and routes one request and logs it; returns what to send and how."""
        req = parse(raw, transport)
        mode = self.faults.take()
        answer = self.router.answer(req)
        compression = self._count_request()
        record = {"time": time.time(), "peer": peer, "fault": mode, "answer": answer.kind,
                  "compression": compression}
        record.update(req.log_record())
        self.log.write(record)
        return req, mode, answer, compression

    def encode(self, req: Request, answer: Answer, compression: str,
               limit: int | None = None) -> bytes:
        """The answer's frame; over the limit other compressions are tried, then an error page."""
        tried = [compression] + [c for c in (frames.ZLIB, frames.LZSS) if c != compression]
        for method in tried:
            data = answer.frame.encode(method)
            if limit is None or len(data) <= limit:
                return data
        print(f"qdserver: answer for {req.path} exceeds {limit} bytes", file=sys.stderr)
        text = simple_page("页面过大", [f"页面过大：{req.path}"])
        return page_answer(req, text, "error").frame.encode(frames.ZLIB)

    def push_quotes(self) -> dict:
        """Moves the feeds one step and pushes the moved quotes to the subscribed connections."""
        moved = self.feed.step()
        packet = quotes.index_update_packet(moved)
        compression = self._count_push()
        body = push.unsolicited(quotes.CHANNEL_INDEX_LIST, packet).encode(compression)
        sent = self.subscriptions.send(quotes.CHANNEL_INDEX_LIST, body, push.length_prefixed)
        for channel, packet_for in self.quote_channels.step().items():
            def body_for(key, channel=channel, packet_for=packet_for):
                data = packet_for(key)
                return None if data is None else push.unsolicited(channel, data).encode(
                    compression)
            sent += self.subscriptions.send(channel, body_for, push.length_prefixed)
        return {"sent": sent, "records": quotes.records_json(moved)}

    def push_minutes(self, minutes: int = 1) -> dict:
        """Adds minutes to the day and pushes the last requested security's minute packet."""
        self.minutes.step(minutes)
        packet, count = self.minutes.packet()
        body = push.unsolicited(charts.CHANNEL_MINUTE, packet).encode(self._count_push())
        sent = self.subscriptions.send(charts.CHANNEL_MINUTE, body, push.length_prefixed)
        return {"sent": sent, "minutes": count}

    def _count_push(self) -> str:
        with self._lock:
            return next(self._rotation) if self.compression == ROTATE else self.compression

    def garbage(self) -> bytes:
        return self.random.randbytes(self.random.randint(frames.MIN_FRAME, 200))
