"""Taps on the controls of a page in the real client headless: a control's page of the
simulated server (below a focused top link, or low on a longer page where the tap's focus
move scrolls), the places to tap read from the screen dump of the same page brought up the
same way (or taken from the screen's layout rules), and what the taps did.

    out = Screen(Control("button", '<button .../>', [Tap(r"ButtonItem ")], opens="b"),
                 "240x320", scrolls=True, pressAway=True).outcome()
"""

from __future__ import annotations

import re
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

from qdclient import Client, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess
from test_basic_widgets import png
from test_tabs_trees_richtext import box  # noqa: F401  (the tests place taps with it)

SIZES = ("240x320", "480x640")
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
ENV = {"QD_FONT": FONT, "QD_ANIMATION": "off", "QD_BOX_DEFAULT": "wait"}

TOP = '<a href="/hit/top.qdml">顶部链接</a>'
SHORT = "<text>尾行</text>"
# A paragraph of many lines: below a control it makes the control's focus move scroll.
LONG = "<text>" + "上证综指今日早盘低开随后震荡走高金融板块领涨两市成交额明显放大" * 4 + "</text>"
FORM = '<form name="f" action="/hit/form.qdml">{}</form>'
OPTIONS = '<item caption="沪市" value="sh"/><item caption="深市" value="sz"/>'
MONTHS = "".join(f'<option caption="{m}月" value="m{m}"/>' for m in range(1, 13))


def filler(lines: int) -> str:
    return "".join(f"<text>说明第{i}行</text>" for i in range(1, lines + 1))


def hit(name: str) -> str:
    """The page a tap opens: its title is what the script waits for."""
    return f'<qdml><head title="到达{name}"/><body><text>到达{name}</text></body></qdml>'


@dataclass
class Tap:
    """A tap at the fractions `at` of a box: of the first dump line matching `target`, or of
    the screen when target is empty. `place` brings the screen to the state of the tap by
    keys (for the run that reads the place); `point` places a tap by the screen's rules
    instead, from the screen's width, height and pixel scale."""
    target: str = ""
    at: tuple[float, float] = (0.5, 0.5)
    place: list[str] = field(default_factory=list)
    point: Callable[[int, int, int], tuple[int, int]] | None = None
    then: list[str] = field(default_factory=list)  # lines after the tap (an `until`)


@dataclass
class Control:
    """A control and what tapping it must do: open /hit/<opens>.qdml, leave a dump holding
    every text of `shows`, write a box line of `boxes`, or pass `check`(before, after)."""
    name: str
    markup: str = ""  # put into the page of the table; else `path` is the first page
    taps: list[Tap] = field(default_factory=lambda: [Tap()])
    opens: str = ""
    shows: list[str] = field(default_factory=list)
    boxes: list[str] = field(default_factory=list)
    check: Callable[[str, str], bool] | None = None
    # Filler lines above the control where its focus move scrolls: the control stands low
    # in the view (a container that grows when focused, a tree or a tab control, across
    # the view's bottom edge).
    lines: int = 8
    alone: bool = False  # the control is the page's first item (it fills the screen)
    path: str = "/tap.qdml"
    title: str = "点按"
    reach: list[str] = field(default_factory=list)  # after the title is up: data, a page
    settings: dict[str, str] = field(default_factory=dict)


def page_of(control: Control, scrolls: bool) -> str:
    if scrolls:
        body = TOP + filler(control.lines) + control.markup + LONG
    elif control.alone:
        body = control.markup + SHORT
    else:
        body = TOP + control.markup + SHORT
    return f'<qdml><head title="点按"/><body>{body}</body></qdml>'


@dataclass
class Outcome:
    before: str = ""  # the dump before the first tap
    pressed: str = ""  # after a press on the first place, released away in the soft-key bar
    after: str = ""  # after the taps
    opened: list[str] = field(default_factory=list)
    boxes: list[str] = field(default_factory=list)
    error: str = ""  # a run that failed, or a place not found


class Screen:
    """A client on a control's page at one size, with the helpers of its runs."""

    def __init__(self, control: Control, size: str, scrolls: bool, pressAway: bool):
        self.control, self.size, self.scrolls = control, size, scrolls
        self.pressAway = pressAway
        self.w, self.h = map(int, size.split("x"))
        self.k = 2 if min(self.w, self.h) >= 480 else 1
        self.reach = [f"until {control.title} 30000"] + control.reach

    def run(self, client: Client, lines: list[str]):
        run = client.run(self.reach + lines, timeout=90)
        where = f"{self.control.name} {self.size} scrolls={self.scrolls}"
        assert not run.timed_out and not run.sanitizer_errors and run.returncode == 0, \
            f"{where}: exit {run.returncode}\n{run.stderr}"
        return run

    def places(self, client: Client) -> list[tuple[int, int]]:
        points = []
        for i, tap in enumerate(self.control.taps):
            if tap.point:
                points.append(tap.point(self.w, self.h, self.k))
                continue
            self.run(client, tap.place + [f"dump {client.path(f'place{i}.txt')}"])
            x, y, w, h = box(client.dump_text(f"place{i}.txt"), tap.target)
            points.append((x + int(w * tap.at[0]), y + int(h * tap.at[1])))
        return points

    def outcome(self) -> Outcome:
        c = self.control
        with tempfile.TemporaryDirectory() as pages:
            Path(pages, "tap.qdml").write_text(page_of(c, self.scrolls), encoding="utf-8")
            Path(pages, "hit").mkdir()
            if c.opens:
                Path(pages, "hit", f"{c.opens}.qdml").write_text(hit(c.opens), encoding="utf-8")
            settings = {"sys-connecttype": "net", "sys-initpath": c.path, **c.settings}
            with ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) as server, Client(
                    server_settings(server, **settings), screen=self.size, env=ENV) as client:
                images = client.resource_dir / "images"
                images.mkdir(exist_ok=True)
                (images / "cell.png").write_bytes(png(100, 60, (51, 153, 204)))
                points = self.places(client)
                if self.pressAway:
                    x, y = points[0]
                    self.run(client, [f"drag {x} {y} {x} {self.h - 2}",
                                      f"dump {client.path('pressed.txt')}"])
                taps = []
                for tap, (x, y) in zip(c.taps, points):
                    taps += [f"tap {x} {y}"] + tap.then
                wait = [f"until 到达{c.opens} 10000"] if c.opens else []
                run = self.run(client, [f"dump {client.path('before.txt')}"] + taps + wait +
                               [f"dump {client.path('after.txt')}"])
                opened = [r["path"] for r in server.requests() if r["path"].startswith("/hit/")]
                return Outcome(client.dump_text("before.txt"), client.dump_text("pressed.txt"),
                               client.dump_text("after.txt"), opened, run.boxes)


def content_top(dump: str) -> int:
    """The y of the page's first item: it changes when the page scrolls."""
    return box(dump, r"^  \S")[1]


def outcome_of(job: tuple[Control, str, bool], pressAway: bool) -> Outcome:
    try:
        return Screen(*job, pressAway).outcome()
    except AssertionError as e:
        return Outcome(error=str(e))


def outcomes(jobs: list[tuple[Control, str, bool]], pressAway: bool) -> list[Outcome]:
    with ThreadPoolExecutor(max_workers=8) as pool:
        return list(pool.map(lambda job: outcome_of(job, pressAway), jobs))


def single_page(markup: str, size: str, lines: list[str]) -> tuple[dict[str, str], list[str]]:
    """Runs a page of the markup alone with the script lines (after it is up); the dumps
    the lines wrote (OUT/name) by name, and the addresses asked for after the page."""
    with tempfile.TemporaryDirectory() as pages:
        Path(pages, "tap.qdml").write_text(
            f'<qdml><head title="点按"/><body>{markup}</body></qdml>', encoding="utf-8")
        with ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) as server, Client(
                server_settings(server, **{"sys-connecttype": "net",
                                           "sys-initpath": "/tap.qdml"}),
                screen=size, env=ENV) as client:
            out = client.path("")
            run = client.run(["until 点按 20000"] + [l.replace("OUT/", out + "/") for l in lines])
            assert run.returncode == 0 and not run.sanitizer_errors, run.stderr
            names = re.findall(r"OUT/(\S+)", "\n".join(lines))
            asked = [r["path"] for r in server.requests() if r["path"] != "/tap.qdml"]
            return {n: client.dump_text(n) for n in names}, asked
