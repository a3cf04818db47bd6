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

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess

FAVOURITES = "<10010002>\n[stock]\n600000\n600036\n000002\n"
RECENT = "<510050:上证50ETF>,<600036:招商银行>,<600000:浦发银行>"


def grid_rows(text: str) -> list[list[tuple[str, int, bool]]]:
    """(text, colour, changed) of every cell of a grid's dump text."""
    rows = []
    for line in text.splitlines()[1:]:
        if line.startswith("head "):
            continue
        cells = []
        for cell in line.split(" ", 1)[1].split(" | "):
            body, colour = cell.rsplit("@", 1)
            cells.append((body, int(colour.rstrip("!"), 16), colour.endswith("!")))
        rows.append(cells)
    return rows


def grids(dump: str) -> list[list[list[tuple[str, int, bool]]]]:
    """(text, colour, changed) of every cell of every quote table of a dump, in order."""
    out = []
    for line in dump.splitlines():
        if not line.lstrip().startswith("LargeCapIndex "):
            continue
        raw = re.search(r' text="((?:[^"\\]|\\.)*)"', line).group(1)
        text = re.sub(r"\\(.)", lambda m: {"n": "\n"}.get(m.group(1), m.group(1)), raw)
        out.append(grid_rows(text))
    return out


def heads(dump: str) -> list[str]:
    return re.findall(r"\\nhead ([^\\]*)", dump)


def plain(grid) -> list[list[tuple[str, int]]]:
    return [[(t, c) for t, c, _ in row] for row in grid]


# The cells below are written out by hand from the tables' rules for the server's sample
# securities (prices in thousandths, volumes in shares, amounts in yuan):
#   600000 浦发银行  previous close 7150, price 7230, open 7160, high 7280, low 7120, total
#                   52345600, last 12300, amount 3.78e8, turnover 0.0018, volume ratio 1.25,
#                   book volumes bid 12300 4500 8800 2100 6600, ask 3400 5100 900 12000 700,
#                   bids and asks one cent apart below and above the price, lot 100
#   600036 招商银行  32000, 31500, 31980, 32150, 31400, 28800100, 5000, 9.12e8, 0.0014, 0.87
#   000002 万科Ａ    9870, no trade today (every other figure 0)
#   600519 贵州茅台  1688000, 1702500, 1690000, 1710000, 1685000, 2345600, 300, 3.99e9
#   510050 上证50ETF 2456, 2468, 2455, 2472, 2450, 812345600, 1500000, 2.0e9, 0.0210, 1.33
#                   (a fund: three decimals)
# and the futures contracts (previous settlement, price, open, high, low, total, interest,
# previous interest, bid, bid volume, ask, ask volume, average, last):
#   IF2403 沪深300指数2403 3600000, 3621200, 3605000, 3650400, 3590000, 12000, 50210, 50000,
#                          3621000, 30, 3621400, 12, 3618800, 2
#   IC2403 中证500指数2403 5400000, 5389600, ..., 5420000, 5380000, 8300, 31220, 31500,
#                          5389400, 8, 5389800, 8
#   CU2405 沪铜2405        68000000, 68530000, ..., 68600000, 67950000, 96500, 180300, 179000,
#                          68520000, 51, 68540000, 40
# Rise and fall colours compare with the previous close (settlement); -1 in a model is the
# table's highlight text colour (OWN), -2 its normal text colour (white). Prices are
# thousandths x 0.001 in double; percentages of the lists are float ratios.
RED, GREEN, WHITE, AMOUNT, OWN = 0x5252FF, 0x52FF52, 0xFFFFFF, 0xFFFF52, 0x00FFFF
FLOAT_ZERO = 0x0FFFFF  # the float rise/fall colour of a ratio that is exactly 0

# Favourites: name, price, change in percent (float), change, amount (万 / 亿 from 1e7 /
# 千亿), total and last volume (whole below 1e5), turnover in percent, code.
# 7230 - 7150 = 80: 80 / 7150 = 1.12%, 0.08; 3.78e8 = 3.78亿; 52345600 = 0.52亿 (0.523456).
# 600036: -500 / 32000 x 100 = -1.5625 exactly, and %.2f rounds the tie to even: -1.56%.
FAV_600000 = [("浦发银行", OWN), ("7.23", RED), ("1.12%", RED), ("0.08", RED), ("3.78亿", AMOUNT),
              ("0.52亿", OWN), ("12300", OWN), ("0.18%", OWN), ("600000", OWN)]
FAV_600036 = [("招商银行", OWN), ("31.50", GREEN), ("-1.56%", GREEN), ("-0.50", GREEN),
              ("9.12亿", AMOUNT), ("0.29亿", OWN), ("5000", OWN), ("0.14%", OWN), ("600036", OWN)]
FAV_000002 = [("万科Ａ", OWN), ("--", WHITE), ("--", WHITE), ("--", WHITE), ("--", AMOUNT),
              ("--", OWN), ("--", OWN), ("--", OWN), ("000002", OWN)]

# Recently viewed: name, price, percent, change, turnover, amount, total, last, open, volume
# ratio, high, low, code; open, high and low coloured against the previous close.
# 510050: 12 / 2456 = 0.49%, 0.012; 812345600 = 8.12亿; 1500000 = 150.00万.
RECENT_ROWS = [
    [("上证50ETF", OWN), ("2.468", RED), ("0.49%", RED), ("0.012", RED), ("2.10%", OWN),
     ("20.00亿", AMOUNT), ("8.12亿", OWN), ("150.00万", OWN), ("2.455", GREEN), ("1.33", OWN),
     ("2.472", RED), ("2.450", GREEN), ("510050", OWN)],
    [("招商银行", OWN), ("31.50", GREEN), ("-1.56%", GREEN), ("-0.50", GREEN), ("0.14%", OWN),
     ("9.12亿", AMOUNT), ("0.29亿", OWN), ("5000", OWN), ("31.98", GREEN), ("0.87", OWN),
     ("32.15", RED), ("31.40", GREEN), ("600036", OWN)],
    [("浦发银行", OWN), ("7.23", RED), ("1.12%", RED), ("0.08", RED), ("0.18%", OWN),
     ("3.78亿", AMOUNT), ("0.52亿", OWN), ("12300", OWN), ("7.16", RED), ("1.25", OWN),
     ("7.28", RED), ("7.12", GREEN), ("600000", OWN)],
]

# Ranking by rise, page 1 (three a page): the server sends each change in hundredths of a
# percent (80 / 7150 -> 112, 14500 / 1688000 -> 86, 12 / 2456 -> 49, 0, -500 / 32000 -> -156),
# sorted down. Name, value in percent, price, amount, total volume, code; value and price
# coloured by the value's sign. The price takes the market's two decimals, so the fund's
# 2468 shows 2.47. 3.99e9 is 3990000128 as a float: 39.90亿; 2345600 = 234.56万.
RANKING_ROWS = [
    [("浦发银行", OWN), ("1.12%", RED), ("7.23", RED), ("3.78亿", AMOUNT), ("0.52亿", OWN),
     ("600000", OWN)],
    [("贵州茅台", OWN), ("0.86%", RED), ("1702.50", RED), ("39.90亿", AMOUNT), ("234.56万", OWN),
     ("600519", OWN)],
    [("上证50ETF", OWN), ("0.49%", RED), ("2.47", RED), ("20.00亿", AMOUNT), ("8.12亿", OWN),
     ("510050", OWN)],
]

# Futures list, page 1 of 2 (three a page), sorted by rise, the list's two decimals: name,
# last, percent, change, total, interest, bid, ask (against the settlement), bid and ask
# volume, 委比 = (bid - ask) / (bid + ask), 振幅 = (high - low) / settlement (ratios, "--"
# below 0.01 but coloured by their sign), code.
# IF2403: 21200 / 3600000 = 0.59%, 21.20; 委比 18 / 42 = 0.43; 振幅 60400 / 3600000 = 0.02.
# IC2403: -10400 / 5400000 = -0.19%; 委比 0 / 16 = 0; 振幅 40000 / 5400000 = 0.0074.
# CU2405: 530000 / 68000000 = 0.78%; 委比 11 / 91 = 0.12; 振幅 650000 / 68000000 = 0.0096.
FUT_IF = [("沪深300指数2403", OWN), ("3621.20", RED), ("0.59%", RED), ("21.20", RED),
          ("12000", OWN), ("50210", OWN), ("3621.00", RED), ("3621.40", RED), ("30", OWN),
          ("12", OWN), ("0.43", RED), ("0.02", RED), ("IF2403", OWN)]
FUT_IC = [("中证500指数2403", OWN), ("5389.60", GREEN), ("-0.19%", GREEN), ("-10.40", GREEN),
          ("8300", OWN), ("31220", OWN), ("5389.40", GREEN), ("5389.80", GREEN), ("8", OWN),
          ("8", OWN), ("--", FLOAT_ZERO), ("--", RED), ("IC2403", OWN)]
FUT_CU = [("沪铜2405", OWN), ("68530.00", RED), ("0.78%", RED), ("530.00", RED), ("96500", OWN),
          ("180300", OWN), ("68520.00", RED), ("68540.00", RED), ("51", OWN), ("40", OWN),
          ("0.12", RED), ("--", RED), ("CU2405", OWN)]

# Tick list of 600000 (sessions 09:30-11:30, 13:00-15:00; minute index k is 09:29 + k): the
# first trade (index 0, 7.20, 120000 shares) only starts the count. Then price +10, +10,
# -20, ... and cumulative volume +1000 k (+50 for the fourth: below a lot, no row); lots =
# shares / 100; a trade at the ask is a buy, one between bid and ask a sell.
TICK_ROWS = [
    [("09:30", OWN), ("7.21", RED), ("10", OWN), ("卖▽", GREEN)],  # bid 7.20, ask 7.22
    [("09:31", OWN), ("7.22", RED), ("20", OWN), ("买△", RED)],    # ask 7.22
    [("09:32", OWN), ("7.20", RED), ("30", OWN), ("卖▽", GREEN)],  # bid 7.19, ask 7.21
    [("09:34", OWN), ("7.22", RED), ("50", OWN), ("卖▽", GREEN)],  # bid 7.21, ask 7.23
    [("09:35", OWN), ("7.20", RED), ("60", OWN), ("买△", RED)],    # ask 7.20
    [("09:36", OWN), ("7.21", RED), ("70", OWN), ("卖▽", GREEN)],  # bid 7.20, ask 7.22
    [("09:37", OWN), ("7.22", RED), ("80", OWN), ("买△", RED)],    # ask 7.22
]

# Tick list of IF2403 (minute k is 09:30 + k): prices in whole units (3620200 -> 3620), the
# volume is the difference of the cumulative volumes, in red when the interest fell, the
# nature from volume and interest change (first interest 50000): +6 of 6 双开仓, -6 of 6
# 双平仓, 0 换手, +3 of 8 by a sell 空开仓, -2 of 5 by a buy 空平仓, the sixth trade has no price
# (no row), +5 of 10 by a buy 多开仓.
FUTURES_TICK_ROWS = [
    [("09:31", OWN), ("3620", RED), ("6", GREEN), ("双开仓", WHITE), ("50006", OWN)],
    [("09:32", OWN), ("3620", RED), ("6", RED), ("双平仓", WHITE), ("50000", OWN)],
    [("09:33", OWN), ("3620", RED), ("4", GREEN), ("换手", WHITE), ("50000", OWN)],
    [("09:34", OWN), ("3620", RED), ("8", GREEN), ("空开仓", WHITE), ("50003", OWN)],
    [("09:35", OWN), ("3620", RED), ("5", RED), ("空平仓", WHITE), ("50001", OWN)],
    [("09:37", OWN), ("3620", RED), ("10", GREEN), ("多开仓", WHITE), ("50006", OWN)],
]

# The six rows both stock panels show for 600000 (labels white): 总手 in lots, 52345600 / 100
# = 523456 = 52.35万; 现手 12300 / 100 = 123; 幅度 80 x 100 / 7150 = 1.12%.
PANEL_ROWS = [
    [("名称", WHITE), ("浦发银行", OWN), ("代码", WHITE), ("600000", OWN)],
    [("现价", WHITE), ("7.23", RED), ("涨跌", WHITE), ("0.08", RED)],
    [("昨收", WHITE), ("7.15", WHITE), ("今开", WHITE), ("7.16", RED)],
    [("最高", WHITE), ("7.28", RED), ("最低", WHITE), ("7.12", GREEN)],
    [("总手", WHITE), ("52.35万", OWN), ("现手", WHITE), ("123", OWN)],
    [("金额", WHITE), ("3.78亿", OWN), ("幅度", WHITE), ("1.12%", RED)],
]
# 委比: bids 34300, asks 22100 shares: 12200 x 100 / 56400 = 21.63%; 均价: 3.78e8 / 52345600
# = 7.2212, above 7.15.
BOOK_ROW = [("委比", WHITE), ("21.63%", RED), ("均价", WHITE), ("7.22", RED)]
# The short panel's book: level, bid price and volume in hundreds, ask price and volume.
DEPTH_BOOK = [
    [("买一", WHITE), ("7.22", RED), ("123", OWN), ("卖一", WHITE), ("7.24", RED), ("34", OWN)],
    [("买二", WHITE), ("7.21", RED), ("45", OWN), ("卖二", WHITE), ("7.25", RED), ("51", OWN)],
    [("买三", WHITE), ("7.20", RED), ("88", OWN), ("卖三", WHITE), ("7.26", RED), ("9", OWN)],
    [("买四", WHITE), ("7.19", RED), ("21", OWN), ("卖四", WHITE), ("7.27", RED), ("120", OWN)],
    [("买五", WHITE), ("7.18", RED), ("66", OWN), ("卖五", WHITE), ("7.28", RED), ("7", OWN)],
]

# The short futures panel of IF2403, whole units against the settlement 3600000: change 21,
# 21200 x 100 / 3600000 = 0.59%, 日增 50210 - 50000 = 210; 委比 and 委差 bid against ask as
# on every page (18 x 100 / 42 = 42.86%, 18), in the colour of 总手; 现手 2 and 买量 in red;
# 外盘 and 内盘 3/5 and 2/5 of the total volume (7200 red, 4800 green). Its book stays empty.
FUTURES_PANEL_ROWS = [
    [("名称", WHITE), ("沪深300指数2403", OWN), ("代码", WHITE), ("IF2403", OWN)],
    [("涨跌", WHITE), ("21", RED), ("涨幅", WHITE), ("0.59%", RED)],
    [("最新", WHITE), ("3621", RED), ("总持", WHITE), ("50210", OWN)],
    [("最低", WHITE), ("3590", GREEN), ("日增", WHITE), ("210", RED)],
    [("最高", WHITE), ("3650", RED), ("开盘", WHITE), ("3605", RED)],
    [("昨结", WHITE), ("3600", WHITE), ("均价", WHITE), ("3618", RED)],
    [("总手", WHITE), ("12000", RED), ("委比", WHITE), ("42.86%", RED)],
    [("现手", WHITE), ("2", RED), ("委差", WHITE), ("18", OWN)],
    [("卖价", WHITE), ("3621", RED), ("卖量", WHITE), ("12", OWN)],
    [("买价", WHITE), ("3621", RED), ("买量", WHITE), ("30", RED)],
    [("外盘", WHITE), ("7200", RED), ("内盘", WHITE), ("4800", GREEN)],
]

# The full panel adds, from its init record (limits 7150 x 1.1 and x 0.9, earnings 0.36 and
# net assets 3.6 a share, 2.9e5 circulating shares, average volume 420000, 120 minutes):
# 7865 x 0.001 and 6435 x 0.001 are half-cent prices, a little above 7.865 and 6.435 in
# double (and in float), so 7.87 and 6.44; 7.23 / 0.36 = 20.08, 7.23 / 3.6 = 2.01; 量比
# (52345600 / 120) / (420000 x 100 / 240) = 436213.3 / 175000 = 2.49; 换手率 52345600 /
# (2.9e5 x 100) = 1.81%.
DETAIL_ROWS = PANEL_ROWS + [
    BOOK_ROW,
    [("涨停", WHITE), ("7.87", RED), ("跌停", WHITE), ("6.44", GREEN)],
    [("市盈率", WHITE), ("20.08", OWN), ("市净率", WHITE), ("2.01", OWN)],
    [("量比", WHITE), ("2.49", OWN), ("换手率", WHITE), ("1.81%", OWN)],
]
# Its book: the asks from the fifth level down, then the bids from the first.
DETAIL_BOOK = [
    [("卖五", WHITE), ("7.28", RED), ("7", OWN)],
    [("卖四", WHITE), ("7.27", RED), ("120", OWN)],
    [("卖三", WHITE), ("7.26", RED), ("9", OWN)],
    [("卖二", WHITE), ("7.25", RED), ("51", OWN)],
    [("卖一", WHITE), ("7.24", RED), ("34", OWN)],
    [("买一", WHITE), ("7.22", RED), ("123", OWN)],
    [("买二", WHITE), ("7.21", RED), ("45", OWN)],
    [("买三", WHITE), ("7.20", RED), ("88", OWN)],
    [("买四", WHITE), ("7.19", RED), ("21", OWN)],
    [("买五", WHITE), ("7.18", RED), ("66", OWN)],
]

# The order-entry quote: labels and name in the table's normal colour (white); limits
# 7150 x 11 / 10 = 7865 and x 9 / 10 = 6435 (7.87 and 6.44 as above) in red and green; the
# three best bids and asks.
TRUST_ROWS = [
    [("名称", WHITE), ("浦发银行", WHITE), ("现价", WHITE), ("7.23", RED)],
    [("涨停", WHITE), ("7.87", RED), ("跌停", WHITE), ("6.44", GREEN)],
    [("买一", WHITE), ("7.22", RED), ("卖一", WHITE), ("7.24", RED)],
    [("买二", WHITE), ("7.21", RED), ("卖二", WHITE), ("7.25", RED)],
    [("买三", WHITE), ("7.20", RED), ("卖三", WHITE), ("7.26", RED)],
]

# The configurable table, page 1 (three a page): 名称, 现价, 涨幅 (in double: -500 x 100 /
# 32000 = -1.5625 exactly, the tie rounds to even), 总手 in lots (288001 = 28.80万), the
# packet's own 市值 column ("%.1f" of price x 2.9 as a float, in the colour the packet
# gives: red above the previous close, else green; 31.5 x 2.9 = 91.35 is 91.3499985 as a
# float: 91.3), 代码. 万科Ａ has no trade: "--" for price and percent in white, 总手 0 "--".
COLUMN_ROWS = [
    [("浦发银行", OWN), ("7.23", RED), ("1.12%", RED), ("52.35万", OWN), ("21.0", RED),
     ("600000", OWN)],
    [("招商银行", OWN), ("31.50", GREEN), ("-1.56%", GREEN), ("28.80万", OWN), ("91.3", GREEN),
     ("600036", OWN)],
    [("万科Ａ", OWN), ("--", WHITE), ("--", WHITE), ("--", OWN), ("0.0", GREEN), ("000002", OWN)],
]


@dataclass
class Page:
    path: str
    until: str
    expected: list                # the rows of each quote table of the page
    head: str | None = None       # the head the first table shows


PAGES = {
    "favourites": Page("/myquotes.qdml", "浦发银行", [[FAV_600000, FAV_600036, FAV_000002]],
                       "名称 | 现价 | 涨幅 | 涨跌 | 总金额 | 总手 | 现手 | 换手率 | 代码"),
    "recent": Page("/recent.qdml", "上证50ETF", [RECENT_ROWS],
                   "名称 | 现价 | 涨幅 | 涨跌 | 换手率 | 总金额 | 总手 | 现手 | 开盘 | 量比 | "
                   "最高 | 最低 | 代码"),
    "ranking": Page("/top.qdml", "贵州茅台", [RANKING_ROWS],
                    "名称 | 涨幅 | 现价 | 总金额 | 总手 | 代码"),
    "futures": Page("/futures.qdml", "沪深300指数2403", [[FUT_IF, FUT_IC, FUT_CU]],
                    "名称 | 最新 | 涨幅 | 涨跌 | 总手 | 总仓 | 买价 | 卖价 | 买量 | 卖量 | "
                    "委比 | 振幅 | 代码"),
    "ticks": Page("/ticks.qdml", "09:30", [TICK_ROWS], "时间 | 价格 | 笔数 | 买/卖"),
    "futures ticks": Page("/futureticks.qdml", "双开仓", [FUTURES_TICK_ROWS],
                          "时间 | 价格 | 成交量 | 买/卖 | 持仓量"),
    "panel": Page("/panel.qdml", "委比", [PANEL_ROWS + [BOOK_ROW], DEPTH_BOOK]),
    "futures panel": Page("/futurepanel.qdml", "外盘", [FUTURES_PANEL_ROWS, []]),
    "full panel": Page("/fullpanel.qdml", "换手率", [DETAIL_ROWS, DETAIL_BOOK]),
    "order entry": Page("/trust.qdml", "浦发银行", [TRUST_ROWS]),
    "columns": Page("/columns.qdml", "招商银行", [COLUMN_ROWS],
                    "名称 | 现价 | 涨幅 | 总手 | 市值 | 代码"),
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
                self.assertEqual([plain(g) for g in shown], page.expected)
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
        # The first push of a fresh server moves 600000 up two ticks to 7250 (its total and
        # amount grow by the last trade's 2000 shares, which the units hide) and IF2403 up
        # one tick to 3621400 with its bid and ask (total +3, interest +2); the tick list
        # gets one trade. Each case awaits a text that only the pushed update shows.
        fav = [("浦发银行", OWN), ("7.25", RED), ("1.40%", RED), ("0.10", RED),  # 100 / 7150
               ("3.78亿", AMOUNT), ("0.52亿", OWN), ("2000", OWN), ("0.18%", OWN), ("600000", OWN)]
        fut = [("沪深300指数2403", OWN), ("3621.40", RED), ("0.59%", RED),  # 21400 / 3600000
               ("21.40", RED), ("12003", OWN), ("50212", OWN), ("3621.20", RED),
               ("3621.60", RED), ("30", OWN), ("12", OWN), ("0.43", RED), ("0.02", RED),
               ("IF2403", OWN)]
        # 7.25 x 2.9 = 21.025 is 21.0249996 as a float: still 21.0.
        column = [("浦发银行", OWN), ("7.25", RED), ("1.40%", RED), ("52.35万", OWN),
                  ("21.0", RED), ("600000", OWN)]
        trust = [TRUST_ROWS[0][:3] + [("7.25", RED)], TRUST_ROWS[1],
                 [("买一", WHITE), ("7.24", RED), ("卖一", WHITE), ("7.26", RED)],
                 [("买二", WHITE), ("7.23", RED), ("卖二", WHITE), ("7.27", RED)],
                 [("买三", WHITE), ("7.22", RED), ("卖三", WHITE), ("7.28", RED)]]
        # The pushed trade: index 9 (09:38), 7.23 at the ask, its own 700 lots, undivided.
        tick = [("09:38", OWN), ("7.23", RED), ("700", OWN), ("买△", RED)]
        # The short panel: 现手 2000 / 100 = 20, 幅度 1.40%; 均价 378014464 (the float of
        # 378014460) / 52347600 = 7.2212; the book moves with the price, volumes unchanged.
        panel = [list(row) for row in PANEL_ROWS] + [BOOK_ROW]
        panel[1] = [("现价", WHITE), ("7.25", RED), ("涨跌", WHITE), ("0.10", RED)]
        panel[4] = [("总手", WHITE), ("52.35万", OWN), ("现手", WHITE), ("20", OWN)]
        panel[5] = [("金额", WHITE), ("3.78亿", OWN), ("幅度", WHITE), ("1.40%", RED)]
        book = [
            [("买一", WHITE), ("7.24", RED), ("123", OWN), ("卖一", WHITE), ("7.26", RED),
             ("34", OWN)],
            [("买二", WHITE), ("7.23", RED), ("45", OWN), ("卖二", WHITE), ("7.27", RED),
             ("51", OWN)],
            [("买三", WHITE), ("7.22", RED), ("88", OWN), ("卖三", WHITE), ("7.28", RED),
             ("9", OWN)],
            [("买四", WHITE), ("7.21", RED), ("21", OWN), ("卖四", WHITE), ("7.29", RED),
             ("120", OWN)],
            [("买五", WHITE), ("7.20", RED), ("66", OWN), ("卖五", WHITE), ("7.30", RED),
             ("7", OWN)],
        ]
        cases = {
            "favourites": ("7.25", [[fav, FAV_600036, FAV_000002]]),
            "futures": ("3621.60", [[fut, FUT_IC, FUT_CU]]),
            "columns": ("7.25", [[column] + COLUMN_ROWS[1:]]),
            "order entry": ("7.28", [trust]),
            "ticks": ("09:38", [TICK_ROWS[1:] + [tick]]),
            "panel": ("1.40%", [panel, book]),
        }
        with ThreadPoolExecutor(max_workers=3) as pool:
            dumps = dict(zip(cases, pool.map(lambda n: self.pushed(n, cases[n][0]), cases)))
        flagged_kinds = {"favourites", "futures", "columns", "order entry"}
        for name, (cue, expected) in cases.items():
            with self.subTest(page=name):
                self.assertNotIn(cue, dumps[name][0])  # so the wait for it awaited the push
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
