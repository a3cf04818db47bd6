"""Quote tables in the real client, headless, against the simulated server: the index list
page shows the server's packets cell by cell with their colours, highlights what a pushed
update changed, refreshes on its timer while shown and stops when left; the static table
moves its focus and pages with the keys and the stylus and raises its cell and row events,
which reach the server as requests."""

from __future__ import annotations

import itertools
import re
import tempfile
import time
import unittest
from pathlib import Path

from qdclient import Client, paints, server_settings
from qdserver import quotes
from qdserver.testing import ServerProcess
from test_quote_pages import AMOUNT, GREEN, OWN, RED, WHITE, grid_rows

TABLE_PAGE = """<qdml><head title="涨幅榜"/><body>
<table id="gainers" collock="1" downpage="forward(/page2.qdml)">
<th><td name="name">名称</td><td>现价</td><td name="code">代码</td></th>
<tr onclick="forward(/row.qdml?code=600000)"><td>浦发银行</td><td>7.23</td><td
 onclick="forward(/cell.qdml?code=600000)">600000</td></tr>
<tr onclick="forward(/row.qdml?code=000001)"><td>平安银行</td><td>11.85</td><td
 onclick="forward(/cell.qdml?code=000001)">000001</td></tr>
<tr onclick="forward(/row.qdml?code=600519)"><td>贵州茅台</td><td>1688.00</td><td
 onclick="forward(/cell.qdml?code=600519)">600519</td></tr>
</table></body></qdml>"""


# The index list on a page of the test's own whose row leads to a ranking list, which asks
# on its own timer: the time away is counted in its requests.
REFRESHED_TABLE = """<qdml><head title="大盘指数"/><body>
<padindex id="indexes" url="/quote/index" onrowclick="forward(/away.qdml)"/>
</body></qdml>"""
AWAY_PAGE = """<qdml><head title="排名"/><body>
<stockTop id="top" url="/quote/top?marketType=4353&amp;sortType=10057&amp;begin=1"/>
</body></qdml>"""
INDEX, RANKING = quotes.INDEX_PATH, "/quote/top"
# What the pushes of a fresh server show. The index list's feed moves two rows a push (the
# first and third, then the second and fourth, ...) by 10, 20 or 30 hundredths for each 100
# points, each row first up, then down: the first push 上证指数 3050.12 up 0.30, the fourth
# 创业板指 (up 3.80 by the second) down 1.90. The stocks' feed moves one stock a push by 2,
# 3 or 4 ticks: the third push 贵州茅台 1702.50 up 0.04, in the ranking of rising stocks.
PUSHED = ("3050.42", "1702.54", "1985.62")


def count(log, path: str) -> int:
    return sum(1 for entry in log if (entry if isinstance(entry, str) else entry["path"]) == path)


def after_last(log, path: str) -> list:
    paths = [entry if isinstance(entry, str) else entry["path"] for entry in log]
    last = max((i for i, p in enumerate(paths) if p == path), default=-1)
    return log[last + 1:]


def wait_for_log(server, condition, timeout: float = 60.0) -> None:
    """Awaits a condition on the server's request log (the bound only ends a stuck run)."""
    end = time.monotonic() + timeout
    while not condition(server.requests()):
        if time.monotonic() > end:
            raise AssertionError(f"not reached in {timeout} s: {[r['path'] for r in server.requests()]}")
        time.sleep(0.05)


def item_text(dump: str, kind: str) -> str:
    """The unescaped text="..." of the first dump line of that item class."""
    line = next(l for l in dump.splitlines() if l.lstrip().startswith(kind + " "))
    raw = re.search(r' text="((?:[^"\\]|\\.)*)"', line).group(1)
    return re.sub(r"\\(.)", lambda m: {"n": "\n"}.get(m.group(1), m.group(1)), raw)


def item_box(dump: str, kind: str) -> tuple[int, int, int, int]:
    line = next(l for l in dump.splitlines() if l.lstrip().startswith(kind + " "))
    x, y, w, h = map(int, re.search(r"@(-?\d+),(-?\d+) (\d+)x(\d+)", line).groups())
    return x, y, w, h


# The index list's rows, written out from the table's rules for the server's samples: price
# P x 0.001, change in percent (P - K) / K x 100 and change (P - K) x 0.001 in the rise/fall
# colour of P against the reference K (white when level or not traded, dashes when P is 0),
# the amount (a float) in 万, 亿 from 1e7, 千亿 from 1e11, names and codes in the table's own
# colour. 3.125e11 is 3.12499994624e11 as a float, so it prints 3.12千亿.
LISTED = [
    [("上证指数", OWN), ("3050.12", RED), ("0.29%", RED), ("8.89", RED), ("2.50千亿", AMOUNT), ("000001", OWN)],
    [("深证成指", OWN), ("9876.54", GREEN), ("-0.32%", GREEN), ("-31.63", GREEN), ("3.12千亿", AMOUNT), ("399001", OWN)],
    [("沪深300", OWN), ("3621.07", RED), ("0.41%", RED), ("14.82", RED), ("1.50千亿", AMOUNT), ("000300", OWN)],
    [("创业板指", OWN), ("1985.43", GREEN), ("-0.67%", GREEN), ("-13.33", GREEN), ("875.00亿", AMOUNT), ("399006", OWN)],
    [("上证50", OWN), ("2456.88", WHITE), ("0.00%", WHITE), ("0.00", WHITE), ("450.00亿", AMOUNT), ("000016", OWN)],
    [("浦发银行", OWN), ("7.23", RED), ("1.12%", RED), ("0.08", RED), ("3.50亿", AMOUNT), ("600000", OWN)],
    [("万科Ａ", OWN), ("--", WHITE), ("--", WHITE), ("--", WHITE), ("--", AMOUNT), ("000002", OWN)],
]
# The first push moves 上证指数 up 0.30 (to 3050.42, 9.19 over 3041.23) and 沪深300 up 0.36
# (to 3621.43, 15.18 over 3606.25); their amounts grow by a million, which the unit hides.
PUSHED_ROWS = [list(row) for row in LISTED]
PUSHED_ROWS[0][1:4] = [("3050.42", RED), ("0.30%", RED), ("9.19", RED)]
PUSHED_ROWS[2][1:4] = [("3621.43", RED), ("0.42%", RED), ("15.18", RED)]


class QuoteTablesTest(unittest.TestCase):
    def assertClean(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_index_list_shows_the_packets_and_highlights_a_pushed_update(self):
        with ServerProcess() as server:
            settings = server_settings(server, **{"sys-connecttype": "net",
                                                  "sys-initpath": "/quotes.qdml"})
            # A fixed clock: no clock step repaints anything meanwhile.
            with Client(settings, env={"QD_CLOCK": "2024-03-05 09:30"}) as client:
                listed = client.path("listed.txt")
                running = client.start([
                    "until 上证指数 20000",
                    f"dump {listed}",
                    f"shot {client.path('listed.png')}",
                ])
                running.wait_for_file(listed)
                pushed = server.push()
                running.send([
                    "until 3050.42 10000",
                    f"dump {client.path('pushed.txt')}",
                    f"shot {client.path('pushed.png')}",
                    "quit",
                ])
                self.assertClean(running.finish(60))
                self.assertEqual(pushed["sent"], 1)

                first = grid_rows(item_text(client.dump_text("listed.txt"), "LargeCapIndex"))
                self.assertEqual([[(t, c) for t, c, _ in row] for row in first], LISTED)
                self.assertFalse(any(changed for row in first for _, _, changed in row))

                # The update repainted only its cells, never the whole screen.
                screen0, parts0 = paints(client.dump_text("listed.txt"))
                screen1, parts1 = paints(client.dump_text("pushed.txt"))
                self.assertEqual(screen1, screen0)
                self.assertGreater(parts1, parts0)

                second = grid_rows(item_text(client.dump_text("pushed.txt"), "LargeCapIndex"))
                self.assertEqual([[(t, c) for t, c, _ in row] for row in second], PUSHED_ROWS)
                # Exactly the cells whose text changed are marked: price, percent and change
                # of the two moved rows.
                marked = [(r, c) for r, row in enumerate(second)
                          for c, (_, _, changed) in enumerate(row) if changed]
                self.assertEqual(marked, [(0, 1), (0, 2), (0, 3), (2, 1), (2, 2), (2, 3)])
            self.assertEqual([r["path"] for r in server.requests()],
                             ["/quotes.qdml", quotes.INDEX_PATH])

    def test_the_timer_refreshes_while_shown_stops_when_left_and_resumes_on_return(self):
        # Counted, not timed: the table's timer (1 s) asks three times while it is shown;
        # while the ranking list that replaced it asks on its own timer, the table asks
        # nothing; back, it asks twice more. The client waits with "until" for the test's
        # cue at each step: a price the next push shows.
        with tempfile.TemporaryDirectory() as folder:
            pages = Path(folder)
            (pages / "table.qdml").write_text(REFRESHED_TABLE, encoding="utf-8")
            (pages / "away.qdml").write_text(AWAY_PAGE, encoding="utf-8")
            with ServerProcess(pages=[pages]) as server:
                settings = server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": "/table.qdml",
                                                      "sys-refresh": "1",
                                                      "sys-refreshtype": "1"})
                with Client(settings) as client:
                    running = client.start([
                        "until 上证指数 20000",
                        f"until {PUSHED[0]} 30000",
                        "key down",
                        "key enter",  # onrowclick: forward(/away.qdml)
                        f"until {PUSHED[1]} 30000",
                        "key f2",  # back to the cached table
                        f"until {PUSHED[2]} 30000",
                        f"dump {client.path('back.txt')}",
                        "quit",
                    ])
                    try:
                        wait_for_log(server, lambda log: count(log, INDEX) >= 3)
                        server.push()
                        wait_for_log(server, lambda log: count(log, RANKING) >= 3)
                        server.push()
                        server.push()
                        wait_for_log(server, lambda log: count(after_last(log, RANKING),
                                                               INDEX) >= 2)
                        server.push()
                    finally:
                        run = running.finish(120)
                    self.assertClean(run)
                    self.assertTrue(item_text(client.dump_text("back.txt"),
                                              "LargeCapIndex").startswith("focus 2,1"))
                log = [r["path"] for r in server.requests()]
        away = [i for i, path in enumerate(log) if path == RANKING]
        self.assertGreaterEqual(len(away), 3)
        self.assertGreaterEqual(count(log[:away[0]], INDEX), 3)
        # Over two of the ranking's seconds the table asked nothing.
        self.assertEqual(count(log[away[0]:away[2]], INDEX), 0)
        self.assertGreaterEqual(count(after_last(log, RANKING), INDEX), 2)

    def test_keys_and_the_stylus_raise_cell_row_and_page_events(self):
        with tempfile.TemporaryDirectory() as pages:
            Path(pages, "table.qdml").write_text(TABLE_PAGE, encoding="utf-8")
            with ServerProcess(pages=[Path(pages)]) as server:
                settings = server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": "/table.qdml"})
                with Client(settings) as client:
                    run = client.run([
                        "until 浦发银行 20000",
                        f"dump {client.path('table.txt')}",
                        "key down",
                        f"dump {client.path('moved.txt')}",
                        "key enter",  # row 1, the price column: no cell script, the row's
                        "until 页面不存在 10000",
                    ])
                    self.assertClean(run)
                    self.assertTrue(item_text(client.dump_text("moved.txt"),
                                              "FixTableItem").startswith("focus 1,1"))
                    x, y, w, h = item_box(client.dump_text("table.txt"), "FixTableItem")
                    # Rows lie at the bottom of the grid, each rowHeight + 1 high, with
                    # rowHeight = 1 + int(1.2 h) and the head h + 3 for the font height h.
                    font = next(f for f in range(6, 60)
                                if (f + 3) + 1 + 3 * (2 + int(1.2 * f)) == h)
                    step = 2 + int(1.2 * font)
                    row2 = y + (font + 3) + 1 + 2 * step + step // 2
                    run = client.run([
                        "until 浦发银行 20000",
                        f"tap {x + w - 8} {row2}",  # the code cell of row 2: its own script
                        "until 页面不存在 10000",
                    ])
                    self.assertClean(run)
                    run = client.run([
                        "until 浦发银行 20000",
                        "key down", "key down", "key down",  # past the last row
                        "until 页面不存在 10000",
                    ])
                    self.assertClean(run)
                asked = [(r["path"], r["query"].get("code")) for r in server.requests()
                         if r["path"] != "/table.qdml"]
                self.assertEqual(asked, [("/row.qdml", "000001"), ("/cell.qdml", "600519"),
                                         ("/page2.qdml", None)])


    def test_paged_lists_page_by_keys_and_by_their_strip_buttons_alike(self):
        # Three rows a page. The ranking of rising stocks: page 1 浦发银行, 贵州茅台,
        # 上证50ETF; page 2 万科Ａ (not traded), 招商银行. The configurable table in the
        # server's order: page 1 浦发银行, 招商银行, 万科Ａ; page 2 贵州茅台, 上证50ETF. Down
        # past the last row shows the next page with the focus on its first row, up past the
        # first the page before with the focus on its last. The strip's up and down buttons
        # (four of 17 at the right of the row above the soft keys, 71 wide in all, at
        # 240x320) page as the keys do.
        lists = {
            "ranking": ("/top.qdml", "上证50ETF", "万科Ａ"),
            "columns": ("/columns.qdml", "万科Ａ", "贵州茅台"),
        }
        strip_y = 320 - 26 - 9
        up, down = f"tap {240 - 71 + 9} {strip_y}", f"tap {240 - 71 + 17 + 9} {strip_y}"
        ways = {
            "keys": (["key down"] * 3, ["key up"]),
            "stylus": ([down], [up]),
        }
        for (name, (page, last, first)), (way, (forward, back)) in itertools.product(
                lists.items(), ways.items()):
            with self.subTest(list=name, way=way), ServerProcess() as server, \
                    Client(server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": page})) as client:
                run = client.run([f"until {last} 20000", *forward, f"until {first}@ 10000",
                                  "wait 500", f"dump {client.path('next.txt')}", *back,
                                  f"until {last}@ 10000", "wait 500",
                                  f"dump {client.path('back.txt')}"])
                self.assertClean(run)
                focused = {}
                for shown in ("next", "back"):
                    text = item_text(client.dump_text(f"{shown}.txt"), "LargeCapIndex")
                    row = int(re.match(r"focus \d+,(\d+)", text).group(1))
                    focused[shown] = grid_rows(text)[row][0][0]
                self.assertEqual(focused, {"next": first, "back": last})

if __name__ == "__main__":
    unittest.main()
