"""Every quote page kind in the real client, headless, against the simulated server: the
favourites and recently viewed lists, the ranking, the futures list, the tick details of a
stock and of a contract, the short and the full quote panel with their order books, the
futures panel, the order-entry quote and the configurable table each show the server's
packets cell by cell with their units and colours; a pushed update changes the cells it
carries and highlights the changed ones."""

from __future__ import annotations

import re
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

from qdclient import Client, server_settings
from qdserver import columns, lists, panels, ticks
from qdserver.stocks import StockFeed
from qdserver.testing import ServerProcess

FAVOURITES = "<10010002>\n[stock]\n600000\n600036\n000002\n"
RECENT = "<510050:上证50ETF>,<600036:招商银行>,<600000:浦发银行>"
STOCKS, CONTRACTS = StockFeed().snapshot()
BY_CODE = {s.code: s for s in STOCKS}


def grids(dump: str) -> list[list[list[tuple[str, int, bool]]]]:
    """(text, colour, changed) of every cell of every quote table of a dump, in order."""
    out = []
    for line in dump.splitlines():
        if not line.lstrip().startswith("LargeCapIndex "):
            continue
        raw = re.search(r' text="((?:[^"\\]|\\.)*)"', line).group(1)
        text = re.sub(r"\\(.)", lambda m: {"n": "\n"}.get(m.group(1), m.group(1)), raw)
        rows = []
        for row in text.splitlines()[1:]:
            if row.startswith("head "):
                continue
            cells = []
            for cell in row.split(" ", 1)[1].split(" | "):
                body, colour = cell.rsplit("@", 1)
                cells.append((body, int(colour.rstrip("!"), 16), colour.endswith("!")))
            rows.append(cells)
        out.append(rows)
    return out


def heads(dump: str) -> list[str]:
    return re.findall(r"\\nhead ([^\\]*)", dump)


def plain(grid) -> list[list[tuple[str, int]]]:
    return [[(t, c) for t, c, _ in row] for row in grid]


@dataclass
class Page:
    path: str
    until: str
    expected: Callable[[], list]  # the rows of each quote table of the page
    head: str | None = None       # the head the first table shows


PAGES = {
    "favourites": Page("/myquotes.qdml", "浦发银行",
                       lambda: [[lists.favourites_row(BY_CODE[c])
                                 for c in ("600000", "600036", "000002")]],
                       " | ".join(lists.FAVOURITES_HEAD)),
    "recent": Page("/recent.qdml", "上证50ETF",
                   lambda: [[lists.recent_row(BY_CODE[c])
                             for c in ("510050", "600036", "600000")]],
                   " | ".join(lists.RECENT_HEAD)),
    "ranking": Page("/top.qdml", "贵州茅台", lambda: [lists.ranking_rows(STOCKS, 10057, 1)],
                    " | ".join(lists.ranking_head(10057))),
    "futures": Page("/futures.qdml", "沪深300指数2403",
                    lambda: [[lists.futures_row(c) for c in CONTRACTS[:3]]],
                    " | ".join(lists.FUTURES_HEAD)),
    "ticks": Page("/ticks.qdml", "09:30", lambda: [ticks.stock_ticks().rows()],
                  " | ".join(ticks.STOCK_HEAD)),
    "futures ticks": Page("/futureticks.qdml", "双开仓", lambda: [ticks.futures_ticks().rows()],
                          " | ".join(ticks.FUTURES_HEAD)),
    "panel": Page("/panel.qdml", "委比",
                  lambda: [panels.depth_rows(STOCKS[0]), panels.depth_book(STOCKS[0])]),
    "futures panel": Page("/futurepanel.qdml", "外盘",
                          lambda: [panels.depth_futures_rows(CONTRACTS[0]), []]),
    "full panel": Page("/fullpanel.qdml", "换手率",
                       lambda: [panels.detail_rows(STOCKS[0]), panels.detail_book(STOCKS[0])]),
    "order entry": Page("/trust.qdml", "浦发银行", lambda: [panels.trust_rows(STOCKS[0])]),
    "columns": Page("/columns.qdml", "招商银行", lambda: [columns.rows(STOCKS, 1)],
                    " | ".join(columns.HEAD)),
}


def client_for(server, path: str) -> Client:
    client = Client(server_settings(server, **{"sys-connecttype": "net", "sys-initpath": path}),
                    env={"QD_CLOCK": "2024-03-05 09:30"})
    client.write_data_file("MyStock.ini", FAVOURITES)
    client.write_data_file("MyLastBrowse.ini", RECENT)
    return client


class QuotePagesTest(unittest.TestCase):
    def assertClean(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def show(self, name: str) -> tuple[str, list[dict]]:
        page = PAGES[name]
        with ServerProcess() as server, client_for(server, page.path) as client:
            run = client.run([f"until {page.until} 20000", f"dump {client.path('page.txt')}"])
            self.assertClean(run)
            return client.dump_text("page.txt"), server.requests()

    def test_each_page_kind_shows_the_servers_packets(self):
        with ThreadPoolExecutor(max_workers=4) as pool:
            results = dict(zip(PAGES, pool.map(self.show, PAGES)))
        for name, page in PAGES.items():
            with self.subTest(page=name):
                dump, requests = results[name]
                shown = grids(dump)
                self.assertEqual([plain(g) for g in shown], page.expected())
                self.assertFalse(any(c for g in shown for row in g for _, _, c in row))
                if page.head:
                    self.assertEqual(heads(dump)[0], page.head)
        # The lists asked for the user's own codes.
        [favourites] = [r for r in results["favourites"][1] if r["path"] == "/quote/mystock"]
        self.assertEqual(favourites["query"]["sys_stockcode"], "600000,600036,000002")
        [recent] = [r for r in results["recent"][1] if r["path"] == "/quote/recent"]
        self.assertEqual(recent["query"]["sys_laststocks"], "510050,600036,600000")

    def pushed(self, name: str, until: str) -> tuple[str, str]:
        """The page's dump before and after one pushed update."""
        page = PAGES[name]
        with ServerProcess() as server, client_for(server, page.path) as client:
            before = Path(client.path("before.txt"))
            result = {}
            runner = threading.Thread(target=lambda: result.update(run=client.run([
                f"until {page.until} 20000", "wait 300", f"dump {before}",
                f"until {until} 10000", "wait 300", f"dump {client.path('after.txt')}"])))
            runner.start()
            end = time.monotonic() + 30
            while not before.exists() and time.monotonic() < end and runner.is_alive():
                time.sleep(0.05)
            sent = server.push()["sent"] if before.exists() else 0
            runner.join(60)
            self.assertClean(result["run"])
            self.assertGreaterEqual(sent, 1)
            return client.dump_text("before.txt"), client.dump_text("after.txt")

    def test_a_pushed_update_changes_its_cells_and_highlights_them(self):
        feed = StockFeed()
        moved_stocks, moved_contracts = feed.step()
        stocks, contracts = feed.snapshot()
        by_code = {s.code: s for s in stocks}
        stock_ticks = ticks.stock_ticks()
        _, new_tick = stock_ticks.step()
        cases = {
            "favourites": ("7.25", [[lists.favourites_row(by_code[c])
                                     for c in ("600000", "600036", "000002")]]),
            "futures": ("3621.40", [[lists.futures_row(c) for c in contracts[:3]]]),
            "columns": ("7.25", [columns.rows(stocks, 1)]),
            "order entry": ("7.25", [panels.trust_rows(by_code["600000"])]),
            "ticks": (new_tick[0][0], [ticks.stock_ticks().rows()[1:] + [new_tick]]),
            "panel": ("7.25", [panels.depth_rows(by_code["600000"]),
                               panels.depth_book(by_code["600000"])]),
        }
        self.assertEqual([s.code for s in moved_stocks], ["600000"])
        self.assertEqual([c.code for c in moved_contracts], ["IF2403"])
        with ThreadPoolExecutor(max_workers=3) as pool:
            dumps = dict(zip(cases, pool.map(lambda n: self.pushed(n, cases[n][0]), cases)))
        flagged_kinds = {"favourites", "futures", "columns", "order entry"}
        for name, (_, expected) in cases.items():
            with self.subTest(page=name):
                before, after = (grids(d) for d in dumps[name])
                self.assertEqual([plain(g) for g in after], expected)
                if name not in flagged_kinds:
                    continue
                # Exactly the cells whose text changed are highlighted.
                for old, new in zip(before[0], after[0]):
                    for (text0, _, _), (text1, _, changed) in zip(old, new):
                        self.assertEqual(changed, text0 != text1, (name, text0, text1))
                self.assertTrue(any(c for row in after[0] for _, _, c in row))


if __name__ == "__main__":
    unittest.main()
