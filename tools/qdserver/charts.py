"""Chart packets: period records of the candlestick chart with paging back to older
periods, minute packets of the intraday chart that grow as minutes are pushed, time-mark
lists of both, and fund net values. Every series is made by a fixed generator, so a test
can compute what the client shows. All little-endian.

Period records (channel 14, "/quote/kline?code=C&begin=B&count=N"):

    i16 1010, 16 bytes, i16 period at 18, 8 bytes, i16 security type at 28, 6 bytes,
    i32 n at 36, then n records of 32 bytes: i32 date yyyymmdd, open, high, low, close
    (thousandths), amount (futures: open interest), volume, extra.

  The answer is the page of N periods (60) that ends B periods before the newest, oldest
  first; the oldest page is shorter.

Minute packets (channel 13, "/quote/minute?code=C"): an outer header (i16 type at 0: 1310
stock with trading periods, 1110 futures with trading periods; i32 reference price at 18;
i8 refresh flag at 22; i16 period count n at 26 and n periods {u16 start, u16 end} in clock
minutes from 28), then the model's packet:

    stock, normal layout: i16 layout 0 at 0, i16 security type at 8, i32 count at 16, i16
      last-minute index at 20, the quote block at 44 (112 bytes; 80 for indices), the
      records {i32 price, i32 cumulative volume} from 156;
    index, extended layout: i16 1794 at 0, i16 security type at 8, the 80-byte quote block
      at 16, i32 count at 96, records {i32 price, i32 cumulative volume, i16 change against
      the previous close in ten-thousandths, 6 bytes} from 100;
    futures: i16 security type at 8, i16 count at 16, i16 last-minute index at 20, the
      96-byte quote block at 44 (open interest at 20, bid and ask volume at 28 and 36,
      previous settlement at 40, previous open interest at 72), records from 156.

  Quote blocks: open 0, high 4, low 8, latest 12, day volume 16, f32 turnover 20; the
  stock block's bid volumes at 28, 36, 44, 52, 60, ask volumes at 68 .. 100, lot at 104.

Time marks (channel 16 "/quote/minutemarks", channel 17 "/quote/klinemarks"): i16 1020,
i32 m, 8 bytes, m i32 times (HHMMSS) or dates.

Fund net values (channel 30, "/quote/fund?code=C"): a 121-byte header (comparison name at
2, fund name at 18, short text at 34, latest unit and cumulative net values at 44 and 48,
growth rate at 52, previous values at 56 and 60, date at 64, status text at 68, record
count at 117), then records {i32 date, unit, cumulative, comparison} of 16 bytes.
"""

from __future__ import annotations

import datetime
import struct
import threading
from dataclasses import dataclass

from . import frames
from .pages import Answer
from .request import Request

CHANNEL_MINUTE, CHANNEL_PERIODS, CHANNEL_MINUTE_MARKS, CHANNEL_PERIOD_MARKS = 13, 14, 16, 17
CHANNEL_FUND = 30
TYPE_PERIODS, TYPE_MARKS = 1010, 1020
TYPE_FUTURES_MINUTE, TYPE_STOCK_MINUTE = 1110, 1310
EXTENDED_LAYOUT = 1794
PAGE_SIZE = 60

STOCK_TYPE, INDEX_TYPE, FUTURES_TYPE = 0x1101, 0x1100, 0x4100
STOCK_DAY = ((570, 690), (780, 900))  # 9:30-11:30, 13:00-15:00
FUTURES_DAY = ((540, 615), (630, 690), (810, 900))  # 9:00-10:15, 10:30-11:30, 13:30-15:00


class Lcg:
    """A small fixed generator: the same series on every Python."""

    def __init__(self, seed: int):
        self.state = seed & 0xFFFFFFFF

    def next(self, span: int) -> int:
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % span


@dataclass(frozen=True)
class Chartable:
    code: str
    name: str
    type_code: int
    reference: int  # previous close (futures: previous settlement), thousandths
    periods: int  # trading days of history


SECURITIES = {
    "600000": Chartable("600000", "浦发银行", STOCK_TYPE, 7150, 150),
    "000001": Chartable("000001", "上证指数", INDEX_TYPE, 3041230, 150),
    "rb2405": Chartable("rb2405", "螺纹2405", FUTURES_TYPE, 3650000, 150),
}


# -- period records --------------------------------------------------------------------

def trading_days(count: int, last=datetime.date(2024, 3, 4)) -> list[int]:
    days, day = [], last
    while len(days) < count:
        if day.weekday() < 5:
            days.append(day.year * 10000 + day.month * 100 + day.day)
        day -= datetime.timedelta(days=1)
    return days[::-1]


def period_records(sec: Chartable) -> list[tuple[int, ...]]:
    """(date, open, high, low, close, amount, volume, extra) of every period, oldest first."""
    rng = Lcg(sum(map(ord, sec.code)))
    close = sec.reference * 4 // 5
    step = max(1, close // 60)
    out = []
    for date in trading_days(sec.periods):
        open_ = close + (rng.next(2 * step + 1) - step) // 2
        close = max(step, open_ + rng.next(4 * step + 1) - 2 * step)
        high = max(open_, close) + rng.next(step + 1)
        low = max(1, min(open_, close) - rng.next(step + 1))
        volume = 200000 + rng.next(800000)
        amount = volume * close // 10000
        out.append((date, open_, high, low, close, amount, volume, 0))
    return out


def period_packet(sec: Chartable, records, period: int = 5) -> bytes:
    head = (struct.pack("<h", TYPE_PERIODS) + bytes(16) + struct.pack("<h", period) + bytes(8)
            + struct.pack("<h", sec.type_code) + bytes(6) + struct.pack("<i", len(records)))
    return head + b"".join(struct.pack("<8i", *r) for r in records)


def period_page(sec: Chartable, begin: int, count: int = PAGE_SIZE) -> list[tuple[int, ...]]:
    records = period_records(sec)
    end = max(0, len(records) - max(0, begin))
    return records[max(0, end - count):end]


def mark_packet(values) -> bytes:
    values = list(values)
    return struct.pack("<hi", TYPE_MARKS, len(values)) + bytes(8) + b"".join(
        struct.pack("<i", v) for v in values)


# -- minutes ---------------------------------------------------------------------------

def day_minutes(sec: Chartable, count: int) -> list[tuple[int, int, int]]:
    """(price, cumulative volume, change in ten-thousandths) of the first `count` minutes."""
    rng = Lcg(sum(map(ord, sec.code)) * 7)
    price, cumulative, out = sec.reference, 0, []
    step = max(1, sec.reference // 400)
    for _ in range(count):
        price = max(step, price + rng.next(2 * step + 1) - step)
        cumulative += 1000 + rng.next(20000)
        # The extra line (the equal-weighted index) moves half as far as the index.
        change = (price - sec.reference) * 5000 // sec.reference
        out.append((price, cumulative, change))
    return out


def periods_table(day) -> bytes:
    return struct.pack("<h", len(day)) + b"".join(struct.pack("<HH", s, e) for s, e in day)


def _quote_block(sec: Chartable, minutes, size: int) -> bytearray:
    prices = [m[0] for m in minutes] or [sec.reference]
    block = bytearray(size)
    struct.pack_into("<iiiii", block, 0, prices[0], max(prices), min(prices), prices[-1],
                     minutes[-1][1] if minutes else 0)
    # Turnover: lots of 100 shares at the latest price (indices: in hundreds of yuan).
    turnover = minutes[-1][1] * 100 * prices[-1] / 1000 if minutes else 0
    struct.pack_into("<f", block, 20, turnover / (100 if sec.type_code == INDEX_TYPE else 1))
    return block


def stock_minute_packet(sec: Chartable, minutes) -> bytes:
    outer = (struct.pack("<h", TYPE_STOCK_MINUTE) + bytes(16) + struct.pack("<i", sec.reference)
             + b"\x01" + bytes(3) + periods_table(STOCK_DAY))
    if sec.type_code == INDEX_TYPE:
        model = bytearray(100)
        struct.pack_into("<h", model, 0, EXTENDED_LAYOUT)
        struct.pack_into("<h", model, 8, sec.type_code)
        model[16:96] = _quote_block(sec, minutes, 80)
        struct.pack_into("<i", model, 96, len(minutes))
        records = b"".join(struct.pack("<iih6x", p, v, c) for p, v, c in minutes)
        return outer + bytes(model) + records
    model = bytearray(156)
    struct.pack_into("<h", model, 8, sec.type_code)
    struct.pack_into("<ih", model, 16, len(minutes), max(0, len(minutes) - 1))
    block = _quote_block(sec, minutes, 112)
    for i, offset in enumerate((28, 36, 44, 52, 60)):
        struct.pack_into("<i", block, offset, 300 + 100 * i)  # bid volumes
    for i, offset in enumerate((68, 76, 84, 92, 100)):
        struct.pack_into("<i", block, offset, 200 + 50 * i)  # ask volumes
    struct.pack_into("<i", block, 104, 100)  # shares per lot
    model[44:156] = block
    return outer + bytes(model) + b"".join(struct.pack("<ii", p, v) for p, v, _ in minutes)


def futures_minute_packet(sec: Chartable, minutes) -> bytes:
    outer = (struct.pack("<h", TYPE_FUTURES_MINUTE) + bytes(16) + struct.pack("<i", sec.reference)
             + b"\x01" + bytes(3) + periods_table(FUTURES_DAY))
    model = bytearray(156)
    struct.pack_into("<h", model, 8, sec.type_code)
    struct.pack_into("<hxxh", model, 16, len(minutes), max(0, len(minutes) - 1))
    block = _quote_block(sec, minutes, 96)
    struct.pack_into("<i", block, 20, 182000)  # open interest
    struct.pack_into("<i", block, 28, 30)  # bid volume
    struct.pack_into("<i", block, 36, 10)  # ask volume
    struct.pack_into("<i", block, 40, sec.reference)  # previous settlement
    struct.pack_into("<i", block, 72, 180500)  # previous open interest
    model[44:140] = block
    return outer + bytes(model) + b"".join(struct.pack("<ii", p, v) for p, v, _ in minutes)


def minute_packet(sec: Chartable, count: int) -> bytes:
    minutes = day_minutes(sec, count)
    if sec.type_code == FUTURES_TYPE:
        return futures_minute_packet(sec, minutes)
    return stock_minute_packet(sec, minutes)


MINUTE_MARKS = (93512, 100500, 100530, 133000)  # two marks share 10:05


# -- fund net values -------------------------------------------------------------------

@dataclass(frozen=True)
class Fund:
    code: str
    name: str
    comparison: str
    days: int


FUNDS = {"110011": Fund("110011", "易方达中小盘", "沪深300", 60)}


def fund_records(fund: Fund) -> list[tuple[int, int, int, int]]:
    rng = Lcg(sum(map(ord, fund.code)))
    nav, comparison, out = 25000, 36000000, []
    for date in trading_days(fund.days):
        nav = max(1000, nav + rng.next(401) - 190)
        comparison = max(1000000, comparison + (rng.next(401) - 195) * 2000)
        out.append((date, nav, nav + 12000, comparison))
    return out


def _text(value: str, width: int) -> bytes:
    return value.encode("gbk")[:width].ljust(width, b"\0")


def fund_packet(fund: Fund) -> bytes:
    records = fund_records(fund)
    last, previous = records[-1], records[-2]
    rate = (last[1] - previous[1]) * 10000 // previous[1]
    head = bytearray(121)
    head[2:18] = _text(fund.comparison, 16)
    head[18:34] = _text(fund.name, 16)
    head[34:44] = _text(fund.code, 10)
    struct.pack_into("<6i", head, 44, last[1], last[2], rate, previous[1], previous[2], last[0])
    head[68:100] = _text("开放申购", 32)
    struct.pack_into("<i", head, 117, len(records))
    return bytes(head) + b"".join(struct.pack("<4i", *r) for r in records)


# -- routes ----------------------------------------------------------------------------

class MinuteFeed:
    """How many minutes of the day the server has; a push adds one. The last requested
    security is the one pushed."""

    def __init__(self, start: int = 120):
        self._lock = threading.Lock()
        self.count = start
        self.code = "600000"

    def packet(self, code: str | None = None) -> tuple[bytes, int]:
        with self._lock:
            if code in SECURITIES:
                self.code = code
            sec = SECURITIES[self.code]
            limit = 240 if sec.type_code != FUTURES_TYPE else 225
            return minute_packet(sec, min(self.count, limit)), min(self.count, limit)

    def step(self, minutes: int = 1) -> None:
        with self._lock:
            self.count += minutes


def _int(text: str | None, default: int) -> int:
    try:
        return int(text) if text is not None else default
    except ValueError:
        return default


def _data(req: Request, channel: int, packet: bytes, push: int | None = None) -> Answer:
    frame = frames.Frame(channel, req.request_id, req.screen_id, packet)
    return Answer("data", frame, push_channel=push)


def add_routes(router, feed: MinuteFeed) -> None:
    def kline(req: Request) -> Answer:
        sec = SECURITIES.get(req.query.get("code", ""), SECURITIES["600000"])
        page = period_page(sec, _int(req.query.get("begin"), 0),
                           _int(req.query.get("count"), PAGE_SIZE))
        return _data(req, CHANNEL_PERIODS, period_packet(sec, page))

    def kline_marks(req: Request) -> Answer:
        sec = SECURITIES.get(req.query.get("code", ""), SECURITIES["600000"])
        records = period_records(sec)
        dates = [records[-3][0], records[-10][0], records[-10][0]]
        return _data(req, CHANNEL_PERIOD_MARKS, mark_packet(dates))

    def minute(req: Request) -> Answer:
        packet, _ = feed.packet(req.query.get("code"))
        return _data(req, CHANNEL_MINUTE, packet, push=CHANNEL_MINUTE)

    def minute_marks(req: Request) -> Answer:
        return _data(req, CHANNEL_MINUTE_MARKS, mark_packet(MINUTE_MARKS))

    def fund(req: Request) -> Answer:
        return _data(req, CHANNEL_FUND, fund_packet(FUNDS.get(req.query.get("code", ""),
                                                             FUNDS["110011"])))

    router.add_route("/quote/kline", kline)
    router.add_route("/quote/klinemarks", kline_marks)
    router.add_route("/quote/minute", minute)
    router.add_route("/quote/minutemarks", minute_marks)
    router.add_route("/quote/fund", fund)
