"""What the server answers: sample pages, generated pages and (later) data packets.

Routing of a request path, first match wins:
1. the speed-test probe "/vela_k1/CheckNetServlet": a small frame (its content is not
   read by the client, only that one arrives), sent after the router's probe delay;
2. generated routes (the form result page; data-channel answers are added here with
   `Router.add_route`, a function from the request to an `Answer`);
3. pictures of the page folders (".png", ".gif", ".jpg", ".jpeg", ".bmp"): their bytes on
   data channel 3, the frame's handler index taken from the request's "controlid";
4. files of the page folders ("/" is "/index.qdml"), UTF-8 qdml sent as they are;
5. anything else: a small error page titled "页面不存在" (an answer rather than
   silence, so a client under test sees the fault at once instead of timing out).
"""

from __future__ import annotations

import time
from dataclasses import dataclass
from pathlib import Path
from typing import Callable
from xml.sax.saxutils import escape, quoteattr

from . import frames
from .request import Request

PROBE_PATH = "/vela_k1/CheckNetServlet"
RESULT_PATH = "/result.qdml"
DEFAULT_PAGES = Path(__file__).resolve().parent.parent / "pages"
_ID_PARAMS = ("pageid", "screenid")
CHANNEL_PICTURE = 3
PICTURE_SUFFIXES = (".png", ".gif", ".jpg", ".jpeg", ".bmp")


@dataclass
class Answer:
    kind: str  # "page", "probe", "error", "data": logged with the request
    frame: frames.Frame
    push_channel: int | None = None  # a direct connection that asked gets this channel's pushes
    push_key: str = ""  # what the pushes are made for (the security it asked for)


def page_answer(req: Request, markup: str | bytes, kind: str = "page") -> Answer:
    data = markup.encode("utf-8") if isinstance(markup, str) else markup
    frame = frames.Frame(frames.CHANNEL_PAGE, req.request_id, req.screen_id, data)
    return Answer(kind, frame)


def simple_page(title: str, lines: list[str], commands: str = "") -> str:
    body = "".join(f"<text>{escape(line)}</text>" for line in lines)
    return f"<qdml><head title={quoteattr(title)}/><body>{body}{commands}</body></qdml>"


class PageStore:
    """qdml files below one or more folders, read on every request."""

    def __init__(self, folders: list[Path]):
        self.folders = [Path(f).resolve() for f in folders]

    def load(self, path: str, raw: bool = False) -> bytes | None:
        rel = "index.qdml" if path in ("", "/") else path.lstrip("/")
        for root in self.folders:
            file = (root / rel).resolve()
            # Paths come from the network: never read outside the page folders.
            if not file.is_relative_to(root) or not file.is_file():
                continue
            data = file.read_bytes()
            if raw:
                return data
            return data[3:] if data.startswith(b"\xef\xbb\xbf") else data
        return None


def result_page(req: Request) -> Answer:
    """Echoes a submitted form, one line per field, so tests can see what was sent."""
    lines = [f"{name}={value}" for name, value in req.pairs if name not in _ID_PARAMS]
    back = '<cmd><commanditem caption="返回" action="back(1)"/></cmd>'
    return page_answer(req, simple_page("提交结果", ["已收到："] + lines, back))


def picture_answer(req: Request, picture: bytes) -> Answer:
    """A picture for the image item that asked: the handler index is its "controlid"."""
    try:
        index = int(req.query.get("controlid", "0"))
    except ValueError:
        index = 0
    frame = frames.Frame(CHANNEL_PICTURE, req.request_id, req.screen_id, picture,
                         handler_index=index & 0xFF)
    return Answer("data", frame)


def probe_answer(req: Request) -> Answer:
    return page_answer(req, b"ok", "probe")


class ProbeRoute:
    """The probe, answered after `delay` seconds, so that sites of one test differ in speed."""

    def __init__(self) -> None:
        self.delay = 0.0

    def __call__(self, req: Request) -> Answer:
        if self.delay > 0:
            time.sleep(self.delay)
        return probe_answer(req)


class Router:
    def __init__(self, store: PageStore):
        self.store = store
        self.probe = ProbeRoute()
        self.routes: dict[str, Callable[[Request], Answer]] = {
            PROBE_PATH: self.probe,
            RESULT_PATH: result_page,
        }

    def add_route(self, path: str, handler: Callable[[Request], Answer]) -> None:
        self.routes[path] = handler

    def answer(self, req: Request) -> Answer:
        handler = self.routes.get(req.path)
        if handler is not None:
            return handler(req)
        if req.path.lower().endswith(PICTURE_SUFFIXES):
            picture = self.store.load(req.path, raw=True)
            if picture is not None:
                return picture_answer(req, picture)
        data = self.store.load(req.path)
        if data is not None:
            return page_answer(req, data)
        text = simple_page("页面不存在", [f"找不到页面：{req.path}"])
        return page_answer(req, text, "error")
