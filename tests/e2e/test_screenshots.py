"""Reference screenshots: the key screens of the real client, rendered headless at 240x320,
320x240 and 480x640, compared pixel for pixel with the pictures in tests/data/screens/
(<screen>_<WxH>.png). A mismatch writes the render, the reference and a diff picture (the
differing pixels in red over the dimmed reference) into the build folder's "screenshots"
folder; a missing reference fails. `scripts/update-screenshots` renders the references
again on purpose (QD_UPDATE_SCREENSHOTS=1); each regeneration is a reviewed commit.

Renders are reproducible: the wall clock is fixed (QD_CLOCK), nothing animates
(QD_ANIMATION=off), the font is the Debian package's WenQuanYi Zen Hei (QD_FONT) and
message boxes wait for the script. A screen is one line in SCENES: its name and the script
lines that bring it up after the screens before it in the same run.

The 480x640 renders, halved, must also be the 240x320 ones within a few pixels at every
glyph edge: the high-resolution screen is the small screen at twice the pixels."""

from __future__ import annotations

import os
import socket
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

from pngfile import Picture, read_png, write_png
from qdclient import Client, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess
from test_basic_widgets import REACH_PAGE, START_PAGE, install_page, start_settings

HERE = Path(__file__).resolve().parent
REFERENCES = HERE.parent / "data" / "screens"
SIZES = ("240x320", "320x240", "480x640")
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
ENV = {"QD_CLOCK": "2024-03-05 09:30", "QD_ANIMATION": "off", "QD_FONT": FONT,
       "QD_BOX_DEFAULT": "wait"}
UPDATE = os.environ.get("QD_UPDATE_SCREENSHOTS") == "1"


def closed_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def offline(_server) -> dict[str, str]:
    """No site answers: the client falls back to the local index page."""
    port = closed_port()
    return {"sys-cm-iplist": f"127.0.0.1:{port}:{port}:无人:", "sys-ct-iplist": "",
            "sys-uni-iplist": "", "sys-wap-gateway-cm": f"127.0.0.1:{port}", "cli-timeout": "3"}


def host_chooser(_server) -> dict[str, str]:
    return {"sys-hostset-show": "true"}


def sample_page(path: str) -> Callable[[object], dict[str, str]]:
    """Settings that open a sample page of tools/pages first."""
    return lambda server: server_settings(server, **{"sys-connecttype": "net",
                                                     "sys-initpath": path})




@dataclass
class Scene:
    """One run of the client: its settings, whether it needs the simulated server, and its
    screens in order, each (name, script lines that bring it up)."""
    settings: Callable[[object], dict[str, str]]
    screens: list[tuple[str, list[str]]]
    server: bool = False
    prepare: Callable[[Client], None] = field(default=lambda client: None)


SCENES = [
    Scene(offline, [
        ("local_index", ["until 暂时无法连接行情服务器 30000"]),
        ("local_index_menu", ["key f1", 'until "menu open"']),
        ("message_box", ["key f2", "key f2", "until MessageBox"]),
    ]),
    Scene(host_chooser, [
        ("host_chooser", ["until 服务器设置 30000"]),
        ("speed_test_page", ["key down", "key down", "key down", "key enter",
                             "until 主站列表 5000"]),
    ]),
    Scene(start_settings, [
        ("basic_tags", REACH_PAGE),
        ("basic_tags_end", ["key right"] * 4),
    ], server=True, prepare=lambda client: install_page(client.resource_dir)),
    Scene(sample_page("/tabs.qdml"), [
        ("tabbed_page", ["until 深证成指 20000"]),
    ], server=True),
    # A tab control among a page's items, the focus on the link of its first page.
    Scene(sample_page("/tabcontrol.qdml"), [
        ("tab_control", ["until 浦发银行 20000", "key down"]),
    ], server=True),
    Scene(sample_page("/tree.qdml"), [
        ("tree_two_levels", ["until Tree 20000", "key enter", "key down", "key enter",
                             "until 工商银行 5000"]),
    ], server=True),
    Scene(sample_page("/richtext.qdml"), [
        ("rich_text", ["until RichText 20000"]),
    ], server=True),
    Scene(sample_page("/quotes.qdml"), [
        ("quote_grid", ["until 上证指数 20000"]),
        ("quote_grid_scrolled", ["key right", "key down", "key down"]),
    ], server=True),
    Scene(sample_page("/tables.qdml"), [
        ("tables", ["until 贵州茅台 20000"]),
    ], server=True),
    # Every input widget: the code field focused with the keypad open, a choice group
    # focused, the drop-down open, the multiple combo box's list.
    Scene(sample_page("/search.qdml"), [
        ("form_keypad", ["until 股票搜索 20000", "char 600"]),
        ("form_choice", ["key down", "key down", "key 2"]),
        ("form_dropdown", ["key down", "key down", "key down", "key enter"]),
        ("form_list", ["key down", "key enter", "key down", "key enter", "key enter"]),
    ], server=True),
    Scene(sample_page("/panel.qdml"), [
        ("quote_panel", ["until 委比 20000"]),
    ], server=True),
    Scene(sample_page("/top.qdml"), [
        ("ranking_list", ["until 贵州茅台 20000"]),
    ], server=True),
    Scene(sample_page("/futures.qdml"), [
        ("futures_list", ["until 沪深300指数2403 20000"]),
    ], server=True),
    # Charts with the cursor on the last, a middle and the first record (keys only: the
    # records under the cursor are the same on every screen).
    Scene(sample_page("/kline.qdml"), [
        ("kline_last", ["until records=60 20000", "key right"]),
        ("kline_middle", ["key left 5"]),
        ("kline_first", ["key left 8"]),
    ], server=True),
    Scene(sample_page("/minute.qdml"), [
        ("minute_last", ["until minutes=120 20000", "key right"]),
        ("minute_first", ["key right"]),
        ("minute_middle", ["key right 5"]),
    ], server=True),
    Scene(sample_page("/minute_index.qdml"), [
        ("minute_index", ["until minutes=120 20000", "key left"]),
    ], server=True),
    Scene(sample_page("/minute_futures.qdml"), [
        ("minute_futures", ["until minutes=120 20000", "key left 4"]),
    ], server=True),
    Scene(sample_page("/fund.qdml"), [
        ("fund_last", ["until records=60 20000", "key left"]),
        ("fund_first", ["key right"]),
        ("fund_middle", ["key right 4"]),
    ], server=True),
    Scene(sample_page("/fund_growth.qdml"), [
        ("fund_growth", ["until records=60 20000", "key left 4"]),
    ], server=True),
]


def output_folder() -> Path:
    folder = Path(os.environ.get("QD_BUILD_DIR", tempfile.gettempdir())) / "screenshots"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def render(scene: Scene, size: str) -> dict[str, bytes]:
    """The PNG bytes of each screen of the scene at one size."""
    with tempfile.TemporaryDirectory() as pages:
        Path(pages, "start.qdml").write_text(START_PAGE, encoding="utf-8")
        server = ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) if scene.server else None
        try:
            if server:
                server.__enter__()
            with Client(scene.settings(server), screen=size, env=ENV) as client:
                scene.prepare(client)
                lines = []
                for name, reach in scene.screens:
                    lines += reach + ["wait 200", f"shot {client.path(name + '.png')}"]
                lines.append("answer no")
                run = client.run(lines, timeout=120)
                if run.returncode != 0 or run.sanitizer_errors:
                    raise AssertionError(f"{size}: exit {run.returncode}\n{run.stderr}")
                return {name: Path(client.path(name + ".png")).read_bytes()
                        for name, _ in scene.screens}
        finally:
            if server:
                server.__exit__(None, None, None)


# Clients (each with its server) rendering at once: half the machine's cores, so that the
# renders do not starve one another, or the other tests, of the processor.
RENDERS_AT_ONCE = max(2, (os.cpu_count() or 4) // 2)


def render_all() -> dict[tuple[str, str], bytes]:
    jobs = [(scene, size) for scene in SCENES for size in SIZES]
    with ThreadPoolExecutor(max_workers=min(len(jobs), RENDERS_AT_ONCE)) as pool:
        results = list(pool.map(lambda job: render(*job), jobs))
    shots = {}
    for (scene, size), screens in zip(jobs, results):
        for name, png in screens.items():
            shots[(name, size)] = png
    return shots


def diff_picture(actual: Picture, expected: Picture) -> tuple[Picture, int]:
    rows, count = [], 0
    for y in range(expected.height):
        row = []
        for x in range(expected.width):
            e = expected.rows[y][x]
            if y < actual.height and x < actual.width and actual.rows[y][x] == e:
                row.append(tuple(c // 3 for c in e))
            else:
                row.append((255, 0, 0))
                count += 1
        rows.append(row)
    return Picture(expected.width, expected.height, rows), count


def halve(p: Picture) -> Picture:
    rows = []
    for y in range(0, p.height - 1, 2):
        top, bottom = p.rows[y], p.rows[y + 1]
        rows.append([tuple((top[x][i] + top[x + 1][i] + bottom[x][i] + bottom[x + 1][i]) // 4
                           for i in range(3)) for x in range(0, p.width - 1, 2)])
    return Picture(p.width // 2, p.height // 2, rows)


def unmatched(a: Picture, b: Picture, radius: int, tolerance: int) -> list[tuple[int, int]]:
    """Pixels of a with no pixel of b of a near colour within `radius` pixels."""
    def near(p, q):
        return max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) <= tolerance

    out = []
    for y in range(a.height):
        for x in range(a.width):
            p = a.rows[y][x]
            if near(p, b.rows[y][x]):
                continue
            if not any(near(p, b.rows[yy][xx])
                       for yy in range(max(0, y - radius), min(b.height, y + radius + 1))
                       for xx in range(max(0, x - radius), min(b.width, x + radius + 1))):
                out.append((x, y))
    return out


class ScreenshotTest(unittest.TestCase):
    shots: dict[tuple[str, str], bytes] = {}

    @classmethod
    def setUpClass(cls):
        cls.shots = render_all()

    def test_renders_match_the_references(self):
        out = output_folder()
        for (name, size), png in sorted(self.shots.items()):
            reference = REFERENCES / f"{name}_{size}.png"
            with self.subTest(screen=name, size=size):
                if UPDATE:
                    REFERENCES.mkdir(parents=True, exist_ok=True)
                    reference.write_bytes(png)
                    continue
                self.assertTrue(reference.exists(),
                                f"no reference {reference}; run scripts/update-screenshots")
                actual_path = out / f"{name}_{size}.png"
                actual_path.write_bytes(png)
                actual, expected = read_png(actual_path), read_png(reference)
                if (actual.width, actual.height) == (expected.width, expected.height) and \
                        actual.rows == expected.rows:
                    continue
                picture, count = diff_picture(actual, expected)
                write_png(out / f"{name}_{size}.diff.png", picture)
                self.fail(f"{count} pixels differ from {reference}; see {out}")

    def test_high_resolution_screen_is_the_small_one_at_twice_the_pixels(self):
        out = output_folder()
        for name in sorted({name for scene in SCENES for name, _ in scene.screens}):
            with self.subTest(screen=name):
                small_path, large_path = out / f"{name}_small.png", out / f"{name}_large.png"
                small_path.write_bytes(self.shots[(name, "240x320")])
                large_path.write_bytes(self.shots[(name, "480x640")])
                small, halved = read_png(small_path), halve(read_png(large_path))
                misses = unmatched(small, halved, 2, 128) + unmatched(halved, small, 2, 128)
                if misses:
                    write_png(out / f"{name}_halved.png", halved)
                self.assertEqual(misses[:20], [], f"{len(misses)} pixels are more than 2 pixels "
                                                  f"from their match; see {out}/{name}_halved.png")


if __name__ == "__main__":
    unittest.main()
