"""Relay of fixed quote packets (--fixture FILE): each data address of the file answers its
k-th request with its k-th packet, and with the last one again after them, on the case's
channel, byte for byte as the file gives them. Nothing is computed.

The file holds cases, each a set of "#name" sections closed by "#reset" (a section's text is
the lines up to the next header; lines starting "##" outside a section are comments, inside
one they stand for a line starting "#"). The relay reads "#channel N", "#path /address" and
"#packet1", "#packet2", ... (bytes in hex, any spacing, ";" starts a comment); the other
sections are the tests' own.
"""

from __future__ import annotations

import threading
from pathlib import Path

from . import frames
from .pages import Answer, Router
from .request import Request

Case = dict[str, tuple[str, str]]  # section name -> (argument, text)


def read_cases(path: Path) -> list[Case]:
    cases: list[Case] = []
    current: Case = {}
    name: str | None = None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("#") and not line.startswith("##"):
            header, _, argument = line[1:].partition(" ")
            if header == "reset":
                if current:
                    cases.append(current)
                current, name = {}, None
                continue
            name = header
            current[name] = (argument, "")
            continue
        if name is None:
            continue
        if line.startswith("##"):
            line = line[1:]
        argument, text = current[name]
        current[name] = (argument, f"{text}\n{line}" if text else line)
    if current:
        cases.append(current)
    return cases


def hex_bytes(text: str) -> bytes:
    return bytes.fromhex("".join(line.split(";", 1)[0] for line in text.splitlines())
                         .replace(" ", "").replace("\t", ""))


def packets_of(case: Case) -> list[bytes]:
    out = []
    while f"packet{len(out) + 1}" in case:
        out.append(hex_bytes(case[f"packet{len(out) + 1}"][1]))
    return out


class RelayRoute:
    def __init__(self, channel: int, packets: list[bytes]):
        self.channel = channel
        self.packets = packets
        self._lock = threading.Lock()
        self._served = 0

    def __call__(self, req: Request) -> Answer:
        with self._lock:
            packet = self.packets[min(self._served, len(self.packets) - 1)]
            self._served += 1
        return Answer("data", frames.Frame(self.channel, req.request_id, req.screen_id, packet))


def install(router: Router, path: Path) -> int:
    """Adds a route for each case with a channel, an address and packets; how many."""
    count = 0
    for case in read_cases(path):
        packets = packets_of(case)
        if "channel" not in case or "path" not in case or not packets:
            continue
        router.add_route(case["path"][0].strip(),
                         RelayRoute(int(case["channel"][0]), packets))
        count += 1
    return count
