"""The head row of a quote list wider than the screen, in the real client headless: the
right-pointing mark at the head's right end (more columns on the right) stands apart from
the last title shown, at first view and after the columns moved by the right key or by a
tap on the mark.

The futures list "期货行情" at 240 pixels wide keeps its name and price columns in place
and leaves its first moving column "涨幅" less room than that column and the mark need
together; the index list, the ranking and the configurable table leave room to spare."""

from __future__ import annotations

import unittest
from collections import Counter

from qdclient import Client, png_rows, server_settings
from qdserver.testing import ServerProcess
from test_tabs_trees_richtext import box

ENV = {"QD_ANIMATION": "off"}
# (screen, pixel scale); the head row is the first 18 pixels (at scale 1) of the list.
SCREENS = [("240x320", 1), ("480x640", 2)]
# page, title, what moves the columns between the shots (one after the other: the right
# key, or a tap on the mark, at its middle: 6 pixels in from the list's right edge and 9
# below its top at scale 1). The futures list has columns to spare for four moves.
PAGES = [
    ("/futures.qdml", "期货行情", ["key right", "key right", "tap MARK", "tap MARK"]),
    ("/quotes.qdml", "大盘指数", []),
    ("/top.qdml", "涨幅排名", []),
    ("/columns.qdml", "定制行情", []),
]
MARK_WIDTH = 6  # at most, at scale 1: a small triangle, narrower than any title's glyph


def ink_runs(rows: list[bytes], left: int, right: int, top: int,
             bottom: int) -> list[tuple[int, int]]:
    """The runs [from, to) of pixel columns between left and right holding any pixel that
    differs from the band's most common colour (the background)."""
    band = [rows[y][3 * x:3 * x + 3] for y in range(top, bottom) for x in range(left, right)]
    ground = Counter(band).most_common(1)[0][0]
    inked = [any(rows[y][3 * x:3 * x + 3] != ground for y in range(top, bottom))
             for x in range(left, right)]
    runs, start = [], None
    for i, on in enumerate(inked + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            runs.append((left + start, left + i))
            start = None
    return runs


class GridHeadMarkerTest(unittest.TestCase):
    def test_the_right_mark_stands_apart_from_the_last_title(self):
        for size, k in SCREENS:
            for path, title, moves in PAGES:
                with self.subTest(size=size, path=path), ServerProcess() as server, Client(
                        server_settings(server, **{"sys-connecttype": "net",
                                                   "sys-initpath": path}),
                        screen=size, env=ENV) as client:
                    self.check_page(client, title, moves, k)

    def shots(self, client: Client, title: str, moves: list[str],
              k: int) -> tuple[int, int, int]:
        """Opens the list, then shoots it at first view (0.png) and after each move (1.png,
        ...; MARK: the mark's middle, 6 pixels in from the list's right edge and 9 below
        its top at scale 1); gives the list's x, y and width."""
        # The first row's name cell (in the highlight colour) says the list has its data.
        up = [f"until {title} 20000", "until @00FFFF 20000"]
        run = client.run(up + [f"dump {client.path('up.txt')}"])
        self.assertEqual(run.returncode, 0, run.stderr)
        x, y, w, _ = box(client.dump_text("up.txt"), r"^  LargeCapIndex ")
        script = up + [f"shot {client.path('0.png')}"]
        for i, line in enumerate(moves, 1):
            script += [line.replace("MARK", f"{x + w - 6 * k} {y + 9 * k}"),
                       f"shot {client.path(f'{i}.png')}"]
        run = client.run(script)
        self.assertEqual(run.returncode, 0, run.stderr)
        return x, y, w

    def check_page(self, client: Client, title: str, moves: list[str], k: int) -> None:
        x, y, w = self.shots(client, title, moves, k)
        for i in range(len(moves) + 1):
            rows = png_rows(client.path(f"{i}.png"))
            runs = ink_runs(rows, x, x + w, y + 2 * k, y + 16 * k)
            with self.subTest(moves=moves[:i]):
                # The mark is the last run of its own: a title that ran into it would make
                # the run as wide as a glyph and more.
                self.assertGreaterEqual(len(runs), 2, runs)
                self.assertLessEqual(runs[-1][1] - runs[-1][0], MARK_WIDTH * k, runs)

    def test_a_figure_at_the_right_edge_is_shown_whole(self):
        # On the futures list at 240 pixels wide the first moving column is wider than the
        # 40 pixels left beside the fixed columns: after one move 涨跌 "21.20", "-10.40",
        # "530.00", after two 总手 "12000", "96500" were cut at the list's edge and read as
        # other figures. Whole, a figure's ink ends two pixels (at scale 1) before the edge,
        # as in every other cell. Rows: 21 pixels each below the 18 of the head; their text
        # in the 14 from 2 below a row's top. Moved by the right key and by taps on the mark.
        for size, k in SCREENS:
            for way in ("key right", "tap MARK"):
                with self.subTest(size=size, way=way), ServerProcess() as server, Client(
                        server_settings(server, **{"sys-connecttype": "net",
                                                   "sys-initpath": "/futures.qdml"}),
                        screen=size, env=ENV) as client:
                    self.check_edge(client, way, k)

    def check_edge(self, client: Client, way: str, k: int) -> None:
        x, y, w = self.shots(client, "期货行情", [way, way], k)
        for i in (1, 2):
            rows = png_rows(client.path(f"{i}.png"))
            for row in range(3):
                top = y + (18 + 21 * row + 2) * k
                runs = ink_runs(rows, x + w - 60 * k, x + w, top, top + 14 * k)
                with self.subTest(moves=i, row=row):
                    self.assertTrue(runs)
                    self.assertLessEqual(runs[-1][1], x + w - 2 * k, runs)


if __name__ == "__main__":
    unittest.main()
