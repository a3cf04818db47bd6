"""Control port: one command per line, one answer line each.

    mode NAME [COUNT]    set the fault mode (below), for COUNT requests (1 or more)
                         or until changed                        -> ok | error ...
    compression NAME     stored, zlib, lzss or rotate            -> ok | error ...
    probedelay MS        the speed-test probe's answer waits MS ms (0 to 600000)
                                                                 -> ok | error ...
    status               -> {"mode": ..., "remaining": ..., "compression": ..., "requests": n}
    push                 one quote update to the subscribed direct connections
                         -> {"sent": n, "records": [{"code", "name", "value", ...}]}
    push every SECONDS   a quote update every SECONDS (0 stops; else at least 0.05)
                                                                 -> ok | error ...
    minute [COUNT]       COUNT more minutes of the day (1; 1 to 240), pushed to the
                         minute chart -> {"sent": n, "minutes": m}
    quotes               -> the current quotes: [{"code", "name", "reference", ...}]
    quit                 -> ok, then the server stops

A bad command or value is answered "error ..." with what was wrong; nothing changes.
"""

from __future__ import annotations

import json
import socket
import threading

from . import quotes, values
from .service import Service
from .tcp import TcpServer

MAX_LINE = 1024


class ControlServer(TcpServer):
    name = "qdserver-control"

    def __init__(self, host: str, port: int, service: Service, quit_event: threading.Event):
        super().__init__(host, port)
        self.service = service
        self.quit_event = quit_event

    def handle(self, conn: socket.socket, peer: str) -> None:
        reader = conn.makefile("rb")
        while not self.stopping:
            line = reader.readline(MAX_LINE)
            if not line:
                return
            conn.sendall((self.command(line.decode("utf-8", "replace")) + "\n").encode())

    def command(self, line: str) -> str:
        words = line.split()
        if not words:
            return "error empty command"
        verb, args = words[0].lower(), words[1:]
        try:
            if verb == "mode" and 1 <= len(args) <= 2:
                count = values.whole(args[1], "mode count", 1, 10**9) if len(args) == 2 else None
                self.service.faults.set(args[0], count)
            elif verb == "compression" and len(args) == 1:
                self.service.set_compression(args[0])
            elif verb == "probedelay" and len(args) == 1:
                delay = values.whole(args[0], "probe delay", 0, values.MAX_DELAY_MS)
                self.service.router.probe.delay = delay / 1000.0
            elif verb == "status" and not args:
                status = self.service.faults.status()
                status.update(compression=self.service.compression,
                              requests=self.service.requests)
                return json.dumps(status)
            elif verb == "push" and not args:
                return json.dumps(self.service.push_quotes(), ensure_ascii=False)
            elif verb == "push" and len(args) == 2 and args[0] == "every":
                self.service.push_timer.set_interval(values.seconds(
                    args[1], "push interval", values.MIN_PUSH_INTERVAL))
            elif verb == "minute" and len(args) <= 1:
                count = values.whole(args[0], "minute count", 1, 240) if args else 1
                return json.dumps(self.service.push_minutes(count))
            elif verb == "quotes" and not args:
                return json.dumps(quotes.records_json(self.service.feed.snapshot()),
                                  ensure_ascii=False)
            elif verb == "quit" and not args:
                self.quit_event.set()
            else:
                return f"error unknown command {line.strip()!r}"
        except ValueError as exc:
            return f"error {exc}"
        return "ok"
