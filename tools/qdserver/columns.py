"""The configurable quote table (data channel 50): a page whose columns the server names by
field id, with one column the packet describes itself, and updates of its records.

    2000   i16 type, the 32-byte header (i16 page, i16 last page, i16 column count C, i16
           description size Se, i16 init size Si, i16 extra count E, i16 value size Sv, 8
           bytes, i32 record count N, i32 record size Sr, i16 key-id count K), K key ids,
           E descriptions (i16 id, u8 column flag, 9-byte printf format, 12-byte UTF-8
           title), C column ids, N init records of 56 bytes, N records
    2001   i16 type, i16 E, i16 Sv, 8 bytes, i32 N, i32 Sr, N records
    record the 32-byte head (i16 type code, code, i16 minutes, 2, i32 current volume, two
           i32 side volumes, 8), the 112-byte body, then E values (i16 id, i32 colour, f32)
"""

from __future__ import annotations

import struct

from .panels import init_record, stock_body, stock_head
from .stocks import FALL, HIGHLIGHT_TEXT, LEVEL, RISE, Stock, decimals, f32, fixed, rise_fall, \
    volume_text

COLUMNS = (1, 3, 5, 7, 101, 2)  # 名称, 现价, 涨幅, 总手, the packet's 市值, 代码
KEY_IDS = (1, 2)
VALUE_ID = 101
PAGE_SIZE = 3
RECORD_SIZE = 32 + 112 + 10
HEAD = ("名称", "现价", "涨幅", "总手", "市值", "代码")
KEYS = ("name", "", "", "", "", "code")


def value_of(s: Stock) -> float:
    """The packet's own column: the market value in 亿 (a float of the record)."""
    return f32(s.price * 0.001 * 2.9)


def value_colour(s: Stock) -> int:
    return RISE if s.price > s.reference else FALL


def record(s: Stock) -> bytes:
    value = struct.pack("<hif", VALUE_ID, value_colour(s), value_of(s))
    return stock_head(s) + stock_body(s) + value


def config_packet(stocks, page: int = 1) -> bytes:
    stocks = list(stocks)
    last = max(1, (len(stocks) + PAGE_SIZE - 1) // PAGE_SIZE)
    shown = stocks[(page - 1) * PAGE_SIZE: page * PAGE_SIZE]
    header = struct.pack("<hhhhhhh", page, last, len(COLUMNS), 24, 56, 1, 10) + b"\0" * 8
    header += struct.pack("<iih", len(shown), RECORD_SIZE, len(KEY_IDS))
    extra = struct.pack("<hB", VALUE_ID, 8) + b"%.1f".ljust(9, b"\0") + \
        "市值".encode("utf-8").ljust(12, b"\0")
    out = struct.pack("<h", 2000) + header + b"".join(struct.pack("<h", k) for k in KEY_IDS)
    out += extra + b"".join(struct.pack("<h", c) for c in COLUMNS)
    out += b"".join(init_record(s) for s in shown)
    return out + b"".join(record(s) for s in shown)


def update_packet(stocks) -> bytes:
    stocks = list(stocks)
    out = struct.pack("<hhh", 2001, 1, 10) + b"\0" * 8 + struct.pack("<ii", len(stocks),
                                                                     RECORD_SIZE)
    return out + b"".join(record(s) for s in stocks)


def row(s: Stock) -> list[tuple[str, int]]:
    d, p, r = decimals(s.type_code), s.price, s.reference
    change_colour = LEVEL if p == 0 else rise_fall(p - r, 0)
    percent = "--" if p == 0 or r == 0 else f"{(p - r) * 100 / r:.2f}%"
    price = "--" if p == 0 else fixed(p * 0.001, d)
    return [(s.name, HIGHLIGHT_TEXT), (price, rise_fall(p, r)), (percent, change_colour),
            (volume_text(f32(f32(s.total) / f32(s.lot))), HIGHLIGHT_TEXT),
            (f"{value_of(s):.1f}", value_colour(s)), (s.code, HIGHLIGHT_TEXT)]


def rows(stocks, page: int = 1) -> list[list[tuple[str, int]]]:
    return [row(s) for s in list(stocks)[(page - 1) * PAGE_SIZE: page * PAGE_SIZE]]

