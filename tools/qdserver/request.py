"""Request URLs as the client sends them.

    http://host:port/path;session=value?query&pageid=7&screenid=3

The text arrives in the client's code page (GBK); parameter values are percent-encoded
UTF-8 with "+" for a blank. "pageid" becomes the answer's request id and "screenid"
its screen id; a request without them (the speed-test probe, plain file loads) is
answered as an unsolicited frame with request id 0.
"""

from __future__ import annotations

import posixpath
from dataclasses import dataclass, field
from urllib.parse import unquote, unquote_plus


@dataclass
class Request:
    raw: str
    transport: str
    host: str = ""
    port: str = ""
    path: str = "/"
    session: dict[str, str] = field(default_factory=dict)
    pairs: list[tuple[str, str]] = field(default_factory=list)
    query: dict[str, str] = field(default_factory=dict)
    request_id: int = 0
    screen_id: int = -1

    def log_record(self) -> dict:
        return {
            "transport": self.transport,
            "url": self.raw,
            "host": self.host,
            "port": self.port,
            "path": self.path,
            "session": self.session,
            "query": self.query,
            "query_pairs": [list(p) for p in self.pairs],
            "pageid": self.request_id,
            "screenid": self.screen_id,
        }


def decode_text(raw: bytes) -> str:
    return raw.decode("gbk", errors="replace")


def _int_or(text: str | None, default: int) -> int:
    try:
        return int(text) if text is not None else default
    except ValueError:
        return default


def normalise_path(path: str) -> str:
    """Collapses "//" and dot segments: relative links can yield "http://h:p//x"."""
    return posixpath.normpath("/" + path.lstrip("/"))


def parse_query(text: str) -> list[tuple[str, str]]:
    pairs = []
    for piece in text.split("&"):
        if not piece:
            continue
        name, _, value = piece.partition("=")
        pairs.append((unquote_plus(name), unquote_plus(value)))
    return pairs


def parse(raw: str, transport: str) -> Request:
    req = Request(raw=raw, transport=transport)
    text = raw.strip()
    if text[:7].lower() == "http://":
        text = text[7:]
        slash = text.find("/")
        authority, text = (text, "") if slash < 0 else (text[:slash], text[slash:])
        req.host, _, req.port = authority.partition(":")
    text = text.split("#", 1)[0]
    path, _, query = text.partition("?")
    path, *sessions = path.split(";")
    for pair in sessions:
        name, _, value = pair.partition("=")
        if name:
            req.session[name] = value
    req.path = normalise_path(unquote(path))
    req.pairs = parse_query(query)
    req.query = dict(req.pairs)
    req.request_id = _int_or(req.query.get("pageid"), 0)
    req.screen_id = _int_or(req.query.get("screenid"), -1)
    return req
