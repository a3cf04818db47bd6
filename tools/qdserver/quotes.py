"""Quote packets of the table channels, the sample securities they describe, and the quote
feed whose values move as pushes go out.

Index list (data channel 7), all little-endian:

    i16 type       1040: the list with names (replaces the table); other: value updates
    i32 count n
    type 1040 only: n name entries of 20 bytes: 16-byte GBK name, zero-padded, and
                    i32 reference price (previous close) in thousandths
    n records of 16 bytes: 2 unused bytes, 6-byte ASCII code (zero-padded),
                    i32 current value in thousandths, f32 amount

`index_row` gives the six cells the client shows for a record (name, price, change in
percent, change, amount, code) with their colours, written from the packet's meaning.
"""

from __future__ import annotations

import struct
import threading
from dataclasses import dataclass, replace
from typing import Callable

from . import frames
from .pages import Answer
from .request import Request
from .stocks import amount_text, f32, wander

CHANNEL_INDEX_LIST = 7
TYPE_INDEX_LIST = 1040
TYPE_INDEX_UPDATE = 1041
INDEX_PATH = "/quote/index"

RISE, FALL, LEVEL, FLOAT_ZERO = 0x5252FF, 0x52FF52, 0xFFFFFF, 0x0FFFFF
AMOUNT_COLOUR = 0xFFFF52
HIGHLIGHT_TEXT = 0x00FFFF  # the table's colour value -1 (names and codes)


@dataclass(frozen=True)
class Security:
    code: str
    name: str
    reference: int  # previous close, thousandths
    value: int  # current value, thousandths; 0 when not traded
    amount: float  # yuan


SAMPLES = (
    Security("000001", "上证指数", 3041230, 3050120, 2.5e11),
    Security("399001", "深证成指", 9908170, 9876540, 3.125e11),
    Security("000300", "沪深300", 3606250, 3621070, 1.5e11),
    Security("399006", "创业板指", 1998760, 1985430, 8.75e10),
    Security("000016", "上证50", 2456880, 2456880, 4.5e10),
    Security("600000", "浦发银行", 7150, 7230, 3.5e8),
    Security("000002", "万科Ａ", 9870, 0, 0.0),
)


def name_entry(sec: Security) -> bytes:
    name = sec.name.encode("gbk")[:16]
    return name.ljust(16, b"\0") + struct.pack("<i", sec.reference)


def index_record(sec: Security) -> bytes:
    code = sec.code.encode("ascii")[:6].ljust(6, b"\0")
    return b"\0\0" + code + struct.pack("<if", sec.value, sec.amount)


def index_list_packet(securities) -> bytes:
    securities = list(securities)
    head = struct.pack("<hi", TYPE_INDEX_LIST, len(securities))
    return (head + b"".join(name_entry(s) for s in securities)
            + b"".join(index_record(s) for s in securities))


def index_update_packet(securities, packet_type: int = TYPE_INDEX_UPDATE) -> bytes:
    securities = list(securities)
    head = struct.pack("<hi", packet_type, len(securities))
    return head + b"".join(index_record(s) for s in securities)


# -- what the client shows ---------------------------------------------------------------

def rise_fall(value: int, reference: int) -> int:
    if value == 0 or value == reference:
        return LEVEL
    return RISE if value > reference else FALL


def index_row(sec: Security) -> list[tuple[str, int]]:
    """The six (text, colour) cells of a security's row."""
    colour = rise_fall(sec.value, sec.reference)
    if sec.value == 0:
        price = percent = change = "--"
    else:
        price = f"{sec.value * 0.001:.2f}"
        percent = ("--" if sec.reference == 0 else
                   f"{f32((sec.value - sec.reference) / sec.reference) * 100.0:.2f}%")
        change = f"{(sec.value - sec.reference) * 0.001:.2f}"
    return [(sec.name, HIGHLIGHT_TEXT), (price, colour), (percent, colour), (change, colour),
            (amount_text(sec.amount), AMOUNT_COLOUR), (sec.code, HIGHLIGHT_TEXT)]


INDEX_HEAD = ("大盘指数", "现价", "涨幅", "涨跌", "总金额", "代码")


# -- the feed ------------------------------------------------------------------------------

class QuoteFeed:
    """The current values of the samples. Each step moves two securities (in turn, by whole
    hundredths, up or down within the day's limits) and gives them back for an update
    packet."""

    def __init__(self, securities=SAMPLES):
        self._lock = threading.Lock()
        self.securities = list(securities)
        self.steps = 0
        self._moves = [0] * len(self.securities)

    def snapshot(self) -> list[Security]:
        with self._lock:
            return list(self.securities)

    def step(self) -> list[Security]:
        with self._lock:
            k = self.steps
            self.steps += 1
            n = len(self.securities)
            moved = []
            for i in sorted({k % n, (k + 2) % n}):
                sec = self.securities[i]
                if sec.value == 0:
                    continue
                size = (10 + 10 * (k % 3)) * max(1, sec.value // 100000)
                value = wander(sec.value, sec.reference, size, self._moves[i], 10)
                self._moves[i] += 1
                sec = replace(sec, value=value, amount=sec.amount + 1e6 * (k + 1))
                self.securities[i] = sec
                moved.append(sec)
            return moved


def records_json(securities) -> list[dict]:
    return [{"code": s.code, "name": s.name, "reference": s.reference, "value": s.value,
             "amount": s.amount} for s in securities]


def index_route(feed: QuoteFeed) -> Callable[[Request], Answer]:
    """The index list answer: the whole list with the current values (type 1040)."""
    def answer(req: Request) -> Answer:
        packet = index_list_packet(feed.snapshot())
        frame = frames.Frame(CHANNEL_INDEX_LIST, req.request_id, req.screen_id, packet)
        return Answer("data", frame, push_channel=CHANNEL_INDEX_LIST)
    return answer
