"""Tick details (data channel 10): the day's trades of a stock or a futures contract.

    full packet   i16 type (1050 stock, 1100 futures), i16 period count n, n x (i16 start,
                  i16 end clock minute), 16-byte GBK name, i32 reference, 8 bytes, i16 type
                  code, 6-byte code, i32 count, count x 24-byte trades
    stock trade   i16 minute index (0 before the opening, else 1 + the session minute), 2,
                  i32 price, i32 cumulative volume in shares, i32 bid, i32 ask, 4
    futures trade i16 session minute, i8 side (1: an active buy), 1, i32 price, i32
                  cumulative volume, 8, i32 open interest
    pushed        1052: i16 type, 8, i16 minute index, 2, i32 price, i32 volume, i32 bid,
                  i32 ask, 4 (34 bytes); 1101: i16 type, i16 minute, i32 volume, i8 side,
                  i32 price, i32 open interest (17 bytes)
"""

from __future__ import annotations

import struct
import threading
from dataclasses import dataclass, field

from .lists import code_bytes, name_bytes
from .panels import cdiv
from .stocks import FALL, HIGHLIGHT_TEXT, LEVEL, RISE, decimals, price_text, rise_fall

PERIODS = ((570, 690), (780, 900))  # 09:30-11:30, 13:00-15:00
TYPE_STOCK, TYPE_STOCK_PUSH, TYPE_FUTURES, TYPE_FUTURES_PUSH = 1050, 1052, 1100, 1101
STOCK_HEAD = ("时间", "价格", "笔数", "买/卖")
FUTURES_HEAD = ("时间", "价格", "成交量", "买/卖", "持仓量")


@dataclass(frozen=True)
class Trade:
    minute: int
    price: int
    volume: int       # cumulative in a full packet, the trade's own in a push
    bid: int = 0
    ask: int = 0
    side: int = 0
    interest: int = 0


def clock(minute: int) -> str:
    """The clock time of a minute of the day's sessions ("00:00" outside them)."""
    first = 0
    for start, end in PERIODS:
        if first <= minute <= first + end - start:
            t = start + minute - first
            return f"{t // 60:02d}:{t % 60:02d}"
        first += end - start
    return "00:00"


def active_buy(ask: int, bid: int, price: int) -> bool:
    if ask == 0:
        return False
    if bid == 0 or price >= ask:
        return True
    return False


def nature(volume: int, change: int, buy: bool) -> str:
    if volume + change == 0:
        return "双平仓"
    if volume == change:
        return "双开仓"
    if change == 0:
        return "换手"
    if change < 0:
        return "空平仓" if buy else "多平仓"
    return "多开仓" if buy else "空开仓"


@dataclass
class TickList:
    code: str
    name: str
    type_code: int
    reference: int
    futures: bool
    trades: list = field(default_factory=list)
    _lock: threading.Lock = field(default_factory=threading.Lock, repr=False)

    def packet(self) -> bytes:
        with self._lock:
            trades = list(self.trades)
        out = struct.pack("<hh", TYPE_FUTURES if self.futures else TYPE_STOCK, len(PERIODS))
        out += b"".join(struct.pack("<hh", s, e) for s, e in PERIODS)
        out += name_bytes(self.name) + struct.pack("<i", self.reference) + b"\0" * 8
        out += struct.pack("<h", self.type_code) + code_bytes(self.code)
        out += struct.pack("<i", len(trades))
        for t in trades:
            if self.futures:
                out += struct.pack("<hbbii", t.minute, t.side, 0, t.price, t.volume)
                out += b"\0" * 8 + struct.pack("<i", t.interest)
            else:
                out += struct.pack("<hhiiii", t.minute, 0, t.price, t.volume, t.bid, t.ask)
                out += b"\0" * 4
        return out

    def rows(self) -> list[list[tuple[str, int]]]:
        """The rows a full packet of the current trades shows."""
        with self._lock:
            trades = list(self.trades)
        rows, last_interest = [], trades[0].interest if trades else 0
        for before, t in zip(trades, trades[1:]):
            if self.futures:
                if t.price == 0:
                    continue
                rows.append(self._futures_row(t, t.volume - before.volume, last_interest))
                last_interest = t.interest
            else:
                lots = (t.volume - before.volume) // 100
                if lots >= 1:
                    rows.append(self._stock_row(t, lots, decimals(self.type_code)))
        return rows

    def _stock_row(self, t: Trade, lots: int, places: int) -> list[tuple[str, int]]:
        time = "09:25" if t.minute == 0 else clock(t.minute - 1)
        price = price_text(t.price, places)
        buy = active_buy(t.ask, t.bid, t.price)
        return [(time, HIGHLIGHT_TEXT), (price, rise_fall(t.price, self.reference)),
                (str(lots), HIGHLIGHT_TEXT), ("买△" if buy else "卖▽", RISE if buy else FALL)]

    def _futures_row(self, t: Trade, volume: int, last_interest: int) -> list[tuple[str, int]]:
        return [(clock(t.minute), HIGHLIGHT_TEXT), (str(cdiv(t.price, 1000)),
                                                    rise_fall(t.price, self.reference)),
                (str(volume), RISE if t.interest < last_interest else FALL),
                (nature(volume, t.interest - last_interest, t.side != 0), LEVEL),
                (str(t.interest), HIGHLIGHT_TEXT)]

    def step(self) -> tuple[bytes, list[tuple[str, int]]]:
        """One more trade: its pushed packet and the row it adds (the oldest row goes)."""
        with self._lock:
            last = self.trades[-1]
            k = len(self.trades)
            if self.futures:
                t = Trade(last.minute + 1, last.price + 200 * (1 if k % 2 else -1), 4,
                          side=k % 2, interest=last.interest + (2 if k % 3 else -1))
                interest = last.interest
                self.trades.append(Trade(t.minute, t.price, last.volume + t.volume,
                                         side=t.side, interest=t.interest))
                packet = struct.pack("<hhibii", TYPE_FUTURES_PUSH, t.minute, t.volume, t.side,
                                     t.price, t.interest)
                return packet, self._futures_row(t, t.volume, interest)
            t = Trade(last.minute + 1, last.price + (10 if k % 2 else -10), 700,
                      last.price - 10, last.price + 10)
            self.trades.append(Trade(t.minute, t.price, last.volume + t.volume, t.bid, t.ask))
            packet = struct.pack("<h", TYPE_STOCK_PUSH) + b"\0" * 8 + struct.pack(
                "<hhiiii", t.minute, 0, t.price, t.volume, t.bid, t.ask) + b"\0" * 4
            return packet, self._stock_row(t, t.volume, 2)


def stock_ticks() -> TickList:
    trades = [Trade(0, 7200, 120000, 7190, 7200)]
    volume, price = 120000, 7200
    for k in range(1, 9):
        price += 10 if k % 3 else -20
        volume += 50 if k == 4 else 1000 * k
        # Even trades hit the ask (an active buy), odd ones fall between bid and ask.
        trades.append(Trade(k, price, volume, price - 10, price + (10 if k % 2 else 0)))
    return TickList("600000", "浦发银行", 0x1101, 7150, False, trades)


def futures_ticks() -> TickList:
    trades = [Trade(0, 3620000, 1000, side=1, interest=50000)]
    volume, interest = 1000, 50000
    for k in range(1, 8):
        change = (6, -6, 0, 3, -2, 0, 5)[k - 1]
        step = (6, 6, 4, 8, 5, 0, 10)[k - 1]
        volume += step
        interest += change
        price = 0 if step == 0 else 3620000 + 200 * (k % 4)
        trades.append(Trade(k, price, volume, side=k % 2, interest=interest))
    return TickList("IF2403", "沪深300指数2403", 0x4205, 3600000, True, trades)
