"""Sample stocks and futures contracts of the quote pages, the feed that moves them as
pushes go out, and the number formats a quote client shows them in (written from the
packets' meaning: prices in thousandths, volumes in shares, amounts in yuan; single
precision where the packet carries floats).
"""

from __future__ import annotations

import struct
import threading
from dataclasses import dataclass, field, replace

RISE, FALL, LEVEL, FLOAT_ZERO = 0x5252FF, 0x52FF52, 0xFFFFFF, 0x0FFFFF
AMOUNT_COLOUR = 0xFFFF52
HIGHLIGHT_TEXT = 0x00FFFF  # a table's colour value -1
NORMAL_TEXT = 0xFFFFFF     # a table's colour value -2 (the quote tables' style colour)
FLT_MIN = 1.17549435e-38


def f32(value: float) -> float:
    return struct.unpack("<f", struct.pack("<f", value))[0]


@dataclass(frozen=True)
class Stock:
    code: str
    name: str
    type_code: int          # the security type: 0x1101 stock, 0x1102 fund (3 decimals)
    reference: int          # previous close, thousandths
    price: int              # 0: no trade today
    open: int
    high: int
    low: int
    total: int              # shares traded today
    last: int               # shares of the last trade
    amount: float           # yuan
    turnover: float         # fraction of the circulating shares
    volume_ratio: float
    bid_volumes: tuple = (12300, 4500, 8800, 2100, 6600)
    ask_volumes: tuple = (3400, 5100, 900, 12000, 700)
    lot: int = 100

    @property
    def step(self) -> int:
        return 1 if decimals(self.type_code) == 3 else 10

    def bids(self) -> list[tuple[int, int]]:
        base = self.price or self.reference
        return [(base - self.step * (k + 1), self.bid_volumes[k]) for k in range(5)]

    def asks(self) -> list[tuple[int, int]]:
        base = self.price or self.reference
        return [(base + self.step * (k + 1), self.ask_volumes[k]) for k in range(5)]


STOCKS = (
    Stock("600000", "浦发银行", 0x1101, 7150, 7230, 7160, 7280, 7120, 52345600, 12300, 3.78e8,
          0.0018, 1.25),
    Stock("600036", "招商银行", 0x1101, 32000, 31500, 31980, 32150, 31400, 28800100, 5000,
          9.12e8, 0.0014, 0.87),
    Stock("000002", "万科Ａ", 0x1101, 9870, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0),
    Stock("600519", "贵州茅台", 0x1101, 1688000, 1702500, 1690000, 1710000, 1685000, 2345600,
          300, 3.99e9, 0.0019, 1.02),
    Stock("510050", "上证50ETF", 0x1102, 2456, 2468, 2455, 2472, 2450, 812345600, 1500000,
          2.0e9, 0.0210, 1.33),
)


@dataclass(frozen=True)
class Contract:
    code: str
    name: str
    type_code: int          # 0x4205: two decimals; 0x4201: whole units
    reference: int          # previous settlement, thousandths
    price: int
    open: int
    high: int
    low: int
    total: int
    interest: int
    previous_interest: int
    bid: int
    bid_volume: int
    ask: int
    ask_volume: int
    average: int
    last: int = 2


CONTRACTS = (
    Contract("IF2403", "沪深300指数2403", 0x4205, 3600000, 3621200, 3605000, 3650400, 3590000,
             12000, 50210, 50000, 3621000, 30, 3621400, 12, 3618800),
    Contract("IC2403", "中证500指数2403", 0x4205, 5400000, 5389600, 5401000, 5420000, 5380000,
             8300, 31220, 31500, 5389400, 8, 5389800, 8, 5395000),
    Contract("CU2405", "沪铜2405", 0x4201, 68000000, 68530000, 68100000, 68600000, 67950000,
             96500, 180300, 179000, 68520000, 51, 68540000, 40, 68310000),
    Contract("AU2406", "沪金2406", 0x4205, 480500, 480500, 480100, 481000, 479200, 7700, 20400,
             20400, 480400, 10, 480600, 10, 480450),
)


# -- number formats ------------------------------------------------------------------------

def decimals(type_code: int) -> int:
    """The price decimals of a security type code (the low nibble of its market kind)."""
    c, n = type_code & 0xF000, type_code & 0xF
    if c == 0x4000:
        if type_code == 0x4205:
            return 2
        return 1 if (type_code & 0xFF00) == 0x4500 else 0
    if c == 0x1000:
        if n == 1:
            return 2
        if type_code in (0x1102, 0x1203) or n in (0xA, 0xF):
            return 3
        if n in (4, 8, 9):
            return 3
        return 2
    return 2


def fixed(value: float, places: int) -> str:
    return f"{value:.{places}f}"


def price_text(value: int, places: int) -> str:
    """A price in thousandths; "--" when there is none."""
    return "--" if value == 0 else fixed(value * 0.001, places)


def rise_fall(value: int, reference: int) -> int:
    if value == 0 or value == reference:
        return LEVEL
    return RISE if value > reference else FALL


def rise_fall_float(value: float, reference: float) -> int:
    if not (value > FLT_MIN) and not (-value > FLT_MIN):
        return FLOAT_ZERO
    d = f32(value - reference)
    if d > FLT_MIN:
        return RISE
    if d < FLT_MIN and f32(reference - value) < FLT_MIN:
        return LEVEL
    return FALL


def amount_text(amount: float, dash_raw: bool = False) -> str:
    """万 below 1e7, 亿 from 1e7, 千亿 from 1e11; "--" below 0.01 of the unit."""
    amount = f32(amount)
    scale, unit = 1e-4, "万"
    if amount >= 1e11:
        scale, unit = 1e-11, "千亿"
    elif amount >= 1e7:
        scale, unit = 1e-8, "亿"
    scaled = f32(amount * scale)
    probe = amount if dash_raw else scaled
    return "--" if abs(probe) < 0.01 else f"{scaled:.2f}{unit}"


def volume_text(volume: float) -> str:
    """Whole below 1e5, then 万, 亿 (from 1e7) and 千亿; "--" for 0."""
    value = f32(volume)
    places, unit = 0, ""
    if value >= 1e11:
        value, places, unit = f32(value * 1e-11), 2, "千亿"
    elif value >= 1e7:
        value, places, unit = f32(value * 1e-8), 2, "亿"
    elif value >= 1e5:
        value, places, unit = f32(value * 1e-4), 2, "万"
    return "--" if abs(value) < 0.01 else f"{value:.{places}f}{unit}"


def percent_text(value: float, dash_below: float = 0.01) -> str:
    return "--" if abs(value) < dash_below else f"{value:.2f}%"


# -- the feed ------------------------------------------------------------------------------

# The directions of a security's moves in turn: as many up as down, so that its price
# wanders both ways about where it started.
MOVE_PATTERN = (1, -1, -1, 1, -1, 1, 1, -1)
LIMIT_PERCENT = 10


def day_limits(reference: int, tick: int) -> tuple[int, int]:
    """The lowest and highest price of the day: the previous close less and plus 10 %,
    rounded to whole ticks (7.15 gives 6.43 and 7.87)."""
    span = (reference * LIMIT_PERCENT + 50 * tick) // (100 * tick) * tick
    return reference - span, reference + span


def wander(price: int, reference: int, size: int, count: int, tick: int) -> int:
    """The price after a security's count-th move of `size`: up or down as the pattern says,
    turned the other way where it would leave the day's limits."""
    low, high = day_limits(reference, tick)
    move = size * MOVE_PATTERN[count % len(MOVE_PATTERN)]
    if not low <= price + move <= high:
        move = -move
    return min(high, max(low, price + move))


@dataclass
class StockFeed:
    """The current quotes. Each step moves one stock and one contract by a few ticks, in
    turn, up or down, within the day's limits."""
    stocks: list = field(default_factory=lambda: list(STOCKS))
    contracts: list = field(default_factory=lambda: list(CONTRACTS))
    steps: int = 0
    _lock: threading.Lock = field(default_factory=threading.Lock, repr=False)

    def snapshot(self) -> tuple[list[Stock], list[Contract]]:
        with self._lock:
            return list(self.stocks), list(self.contracts)

    def step(self) -> tuple[list[Stock], list[Contract]]:
        with self._lock:
            k = self.steps
            self.steps += 1
            traded = [i for i, s in enumerate(self.stocks) if s.price]
            i = traded[k % len(traded)]
            s = self.stocks[i]
            price = wander(s.price, s.reference, s.step * (2 + k % 3), k // len(traded), s.step)
            s = replace(s, price=price, high=max(s.high, price), low=min(s.low, price),
                        total=s.total + 2000 * (k + 1), last=2000 * (k + 1),
                        amount=s.amount + 2000 * (k + 1) * s.price / 1000)
            self.stocks[i] = s
            j = k % len(self.contracts)
            c = self.contracts[j]
            tick = 200 if c.type_code == 0x4205 else 10000
            price = wander(c.price, c.reference, tick * (1 + k % 2), k // len(self.contracts),
                           tick)
            delta = price - c.price
            c = replace(c, price=price, ask=c.ask + delta, bid=c.bid + delta,
                        total=c.total + 3, interest=c.interest + 2, last=3)
            self.contracts[j] = c
            return [s], [c]
