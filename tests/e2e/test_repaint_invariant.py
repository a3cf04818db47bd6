"""The window equals a whole repaint of the same screen, pixel for pixel, after every key,
tap and pushed update on every sample page kind (basic tags, forms, tabs, tree, rich text,
every quote page, every chart) at 240x320, 320x240 and 480x640: the client paints only what
changed (a focus move its two items, a cursor its chart, a push its cells, a clock or a
marquee itself) and that must leave no stale pixel. The headless `repaintcheck` compares the
window with every window painted anew and reports the pixels that differ.

Updates are pushed where the script says so: the script comes through standard input, and at a
"push" (or "minute", for the intraday charts) the test dumps the screen, has the server
send the update and dumps again until the screen shows it."""

from __future__ import annotations

import os
import re
import signal
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

from qdclient import Client, Running, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess
from test_basic_widgets import REACH_PAGE, START_PAGE, install_page

SIZES = ("240x320", "320x240", "480x640")
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
# Nothing moves by itself (no animation, a fixed clock), so a difference is a stale pixel.
# Keys are not paced by the screen: a page that arrives while the menu is open closes it, and
# the key meant for the menu then reaches the page ("退" on a list's first page). Boxes are
# answered "no" so that such a key leaves the client running.
ENV = {"QD_CLOCK": "2024-03-05 09:30", "QD_ANIMATION": "off", "QD_FONT": FONT,
       "QD_BOX_DEFAULT": "no"}

# Moves of the focus and the cursors, a repeated key, and the menu opened, moved in, closed.
KEYS = ["key down", "key down", "key up", "key right", "key left", "key down 3", "key f1",
        "key down", "key f2"]
# Text entry on a form: digits and letters typed, a deletion, a choice changed.
TYPING = ["char 6", "char 0a", "key back", "key down", "key 2", "key down", "key right"]
# The charts' cursors, zoom, modes and indicator.
CHART_KEYS = ["key left", "key left 4", "key right", "key up", "key down", "key enter",
              "key right 3", "key up"]
# Taps as fractions of the screen: inside the content, near the top and the middle.
TAPS = [(0.5, 0.2), (0.3, 0.5)]


@dataclass
class PageKind:
    name: str
    page: str  # the server page opened first ("" for the local basic-tags page)
    reach: list[str]
    actions: list[str]
    taps: bool = True
    pages: dict[str, str] = field(default_factory=dict)


# A push first, then the keys (which may page the list), then one more ("push?": the
# security or the page shown may get nothing from it any more, so nothing waits for it).
QUOTE_ACTIONS = ["push", "key down", "push"] + KEYS + ["push?"]
KINDS = [
    PageKind("basic_tags", "/start.qdml", REACH_PAGE, KEYS + ["key right", "key right"]),
    PageKind("home", "/index.qdml", ["until 欢迎使用移动行情 20000"], KEYS),
    PageKind("form", "/form.qdml", ["until 请输入查询条件 20000"], TYPING + KEYS),
    PageKind("inputs", "/search.qdml", ["until 股票搜索 20000"], TYPING + KEYS),
    PageKind("tabs", "/tabs.qdml", ["until 深证成指 20000"], KEYS + ["key up", "key right"]),
    PageKind("tree", "/tree.qdml", ["until Tree 20000"],
             ["key enter", "key down", "key enter", "key down", "key up"] + KEYS),
    PageKind("rich_text", "/richtext.qdml", ["until RichText 20000"], KEYS),
    PageKind("index_list", "/quotes.qdml", ["until 上证指数 20000"], QUOTE_ACTIONS),
    PageKind("tables", "/tables.qdml", ["until 贵州茅台 20000"], KEYS),
    PageKind("panel", "/panel.qdml", ["until 委比 20000"], QUOTE_ACTIONS),
    PageKind("full_panel", "/fullpanel.qdml", ["until 浦发银行@ 20000"], QUOTE_ACTIONS),
    PageKind("futures_panel", "/futurepanel.qdml", ["until IF2403@ 20000"], QUOTE_ACTIONS),
    PageKind("ranking", "/top.qdml", ["until 贵州茅台 20000"], KEYS),  # not pushed
    PageKind("futures_list", "/futures.qdml", ["until 沪深300指数2403 20000"], QUOTE_ACTIONS),
    PageKind("ticks", "/ticks.qdml", ["until 09:30@ 20000"], QUOTE_ACTIONS),
    PageKind("futures_ticks", "/futureticks.qdml", ["until 09:31@ 20000"], QUOTE_ACTIONS),
    PageKind("trust", "/trust.qdml", ["until 浦发银行@ 20000"], QUOTE_ACTIONS),
    PageKind("columns", "/columns.qdml", ["until 浦发银行@ 20000"], QUOTE_ACTIONS),
    PageKind("favourites", "/myquotes.qdml", ["until 我的自选 20000"], KEYS),
    PageKind("recent", "/recent.qdml", ["until 最近浏览 20000"], KEYS),
    PageKind("kline", "/kline.qdml", ["until records=60 20000"], CHART_KEYS),
    PageKind("minute", "/minute.qdml", ["until minutes=120 20000"],
             CHART_KEYS + ["minute", "key left", "minute"]),
    PageKind("minute_index", "/minute_index.qdml", ["until minutes=120 20000"],
             CHART_KEYS + ["minute"]),
    PageKind("minute_futures", "/minute_futures.qdml", ["until minutes=120 20000"],
             CHART_KEYS + ["minute"]),
    PageKind("fund", "/fund.qdml", ["until records=60 20000"], CHART_KEYS + CHART_KEYS),
    PageKind("fund_growth", "/fund_growth.qdml", ["until records=60 20000"], CHART_KEYS),
]


def complete_dump(path: Path) -> str | None:
    """The dump's text once it is written whole (it ends with the paint counts)."""
    if not path.exists():
        return None
    text = path.read_text(encoding="utf-8", errors="replace")
    return text if re.search(r"^paints screen=\d+ items=\d+\n?$", text, re.M) else None


class Feeder:
    """Sends the script to the running client line by line; sends the updates."""

    def __init__(self, client: Client, server: ServerProcess, running: Running):
        self.client, self.server, self.running = client, server, running
        self.dumps = 0

    def dump(self) -> str:
        self.dumps += 1
        path = Path(self.client.path(f"sync{self.dumps}.txt"))
        self.running.send([f"dump {path}"])
        end = time.monotonic() + 60
        while time.monotonic() < end:
            if (text := complete_dump(path)) is not None:
                return re.sub(r"^paints .*$", "", text, flags=re.M)
            time.sleep(0.02)
        raise AssertionError("the client never wrote its dump")

    def update(self, what: str) -> None:
        before = self.dump()
        # A push moves one security after the other: it is sent again until it reaches
        # the client (what the page shows).
        for _ in range(12):
            sent = self.server.push() if what != "minute" else self.server.push_minutes(1)
            if sent["sent"] > 0:
                break
        else:
            if what.endswith("?"):
                return
            raise AssertionError(f"no {what} reached the client")
        if what.endswith("?"):
            return
        end = time.monotonic() + 60
        while self.dump() == before:
            if time.monotonic() > end:
                raise AssertionError(f"the {what} never showed")
            time.sleep(0.05)

    def feed(self, lines: list[str]) -> None:
        for line in lines:
            if line in ("push", "push?", "minute"):
                self.update(line)
            else:
                self.running.send([line])


def output_folder() -> Path:
    """Where a difference leaves its two pictures (the build folder's "repaintcheck")."""
    folder = Path(os.environ.get("QD_BUILD_DIR", tempfile.gettempdir())) / "repaintcheck"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def script(kind: PageKind, size: str) -> list[str]:
    w, h = map(int, size.split("x"))
    actions = list(kind.actions)
    if kind.taps:
        actions += [f"tap {int(w * fx)} {int(h * fy)}" for fx, fy in TAPS]
    out = output_folder()
    lines = list(kind.reach) + [f"repaintcheck {out / f'{kind.name}_{size}_shown'}"]
    for i, action in enumerate(actions):
        lines += [action, f"repaintcheck {out / f'{kind.name}_{size}_{i}'}"]
    return lines


def check(kind: PageKind, size: str) -> list[str]:
    """The repaintcheck reports of one page kind at one size (empty: no difference)."""
    with tempfile.TemporaryDirectory() as pages:
        Path(pages, "start.qdml").write_text(START_PAGE, encoding="utf-8")
        with ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) as server:
            settings = server_settings(server, **{"sys-connecttype": "net",
                                                  "sys-initpath": kind.page})
            with Client(settings, screen=size, env=ENV) as client:
                if kind.name == "basic_tags":
                    install_page(client.resource_dir)
                running = client.start()
                error = None
                try:
                    Feeder(client, server, running).feed(script(kind, size) + ["quit"])
                except (AssertionError, OSError) as exc:
                    error = str(exc)
                    running.signal(signal.SIGKILL)
                run = running.finish(240)
                if error or run.returncode != 0 or run.sanitizer_errors:
                    return [f"{kind.name} {size}: {error or 'run failed'}\n" + run.stderr[-3000:]]
                return [f"{kind.name} {size}: {line}" for line in run.stderr.splitlines()
                        if line.startswith("repaintcheck:")]


class RepaintInvariantTest(unittest.TestCase):
    def test_the_window_is_a_whole_repaint_after_every_input_and_update(self):
        jobs = [(kind, size) for kind in KINDS for size in SIZES]
        with ThreadPoolExecutor(max_workers=min(24, len(jobs))) as pool:
            reports = [line for lines in pool.map(lambda job: check(*job), jobs)
                       for line in lines]
        self.assertEqual(reports, [], "\n".join(reports))


if __name__ == "__main__":
    unittest.main()
