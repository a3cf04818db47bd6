"""Packets of one security's quote panels and the cells a client shows for them:

    channel 9  short panel    i16 type (1060 stock / 1061 update, 1120 futures / 1121);
                              full: 16-byte GBK name, i32 reference; 32-byte security block
                              (i16 type code, code, 4 bytes, i32 last volume, i32 outer,
                              i32 inner, 8 bytes); value block: stocks 112 bytes (open, high,
                              low, last, total, f32 amount, five bid and ask levels of price
                              and volume, i32 lot at 104), futures 96 (open, high, low, last,
                              total, interest, bid, bid volume, ask, ask volume, previous
                              settlement, average at 44, previous interest at 72)
    channel 51 full panel     i16 type (1150 with init block / 1151); 1150: i16 w, w bytes of
                              init record (UTF-8 name, 2 bytes, code, i32 reference, i32
                              average volume, f32 circulating and total shares, f32 earnings
                              and net assets per share, f32 upper and lower limit); i32 size,
                              the 32-byte head, the body (futures: settlement at 44, average
                              at 88)
    channel 11 order entry    82 bytes: 2, i16 type code, code, 16-byte name, i32 reference,
                              i32 price, three bids, 8, three asks, 8, i32 upper, i32 lower
"""

from __future__ import annotations

import struct

from .lists import code_bytes, name_bytes
from .stocks import (FALL, HIGHLIGHT_TEXT, LEVEL, NORMAL_TEXT, RISE, Contract, Stock,
                     amount_text, decimals, f32, fixed, price_text, rise_fall, rise_fall_float,
                     volume_text)

WHITE = LEVEL
STOCK_LABELS = (("名称", "代码"), ("现价", "涨跌"), ("昨收", "今开"), ("最高", "最低"),
                ("总手", "现手"), ("金额", "幅度"))
FUTURES_LABELS = (("名称", "代码"), ("涨跌", "涨幅"), ("最新", "总持"), ("最低", "日增"),
                  ("最高", "开盘"), ("昨结", "均价"), ("总手", "委比"), ("现手", "委差"),
                  ("卖价", "卖量"), ("买价", "买量"), ("外盘", "内盘"))


def cdiv(a: int, b: int) -> int:
    """Integer division toward zero, as the client divides."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


MINUTES = 120  # minutes traded so far (the volume ratio's divisor)


def stock_head(s: Stock) -> bytes:
    return (struct.pack("<h", s.type_code) + code_bytes(s.code) + struct.pack("<hh", MINUTES, 0) +
            struct.pack("<iii", s.last, 0, 0) + b"\0" * 8)


def stock_body(s: Stock) -> bytes:
    out = struct.pack("<iiiiif", s.open, s.high, s.low, s.price, s.total, s.amount)
    out += b"".join(struct.pack("<ii", p, v) for p, v in s.bids())
    out += b"".join(struct.pack("<ii", p, v) for p, v in s.asks())
    return out + struct.pack("<ii", s.lot, 0)


def futures_head(c: Contract) -> bytes:
    outer, inner = c.total * 3 // 5, c.total * 2 // 5
    return (struct.pack("<h", c.type_code) + code_bytes(c.code) + b"\0" * 4 +
            struct.pack("<iii", c.last, outer, inner) + b"\0" * 8)


def futures_body(c: Contract, average_at: int) -> bytes:
    """The 96-byte futures body; the average price at 44 (the short panel) or at 88 with
    the settlement price at 44 (the full panel)."""
    body = bytearray(96)
    fields = {0: c.open, 4: c.high, 8: c.low, 12: c.price, 16: c.total, 20: c.interest,
              24: c.bid, 28: c.bid_volume, 32: c.ask, 36: c.ask_volume, 40: c.reference,
              72: c.previous_interest, average_at: c.average}
    if average_at == 88:
        fields[44] = c.average
    for at, value in fields.items():
        struct.pack_into("<i", body, at, value)
    return bytes(body)


def labels(layout) -> list[list[tuple[str, int]]]:
    return [[(left, WHITE), ("", HIGHLIGHT_TEXT), (right, WHITE), ("", HIGHLIGHT_TEXT)]
            for left, right in layout]


# -- the short panel (9) -------------------------------------------------------------------

def depth_packet(security, full: bool = True) -> bytes:
    if isinstance(security, Stock):
        kind = 1060 if full else 1061
        head, body = stock_head(security), stock_body(security)
    else:
        kind = 1120 if full else 1121
        head, body = futures_head(security), futures_body(security, 44)
    out = struct.pack("<h", kind)
    if full:
        out += name_bytes(security.name) + struct.pack("<i", security.reference)
    return out + head + body


def order_ratio(bids: int, asks: int) -> float:
    return 0.0 if bids + asks == 0 else f32(f32(f32(bids - asks) * 100) / f32(bids + asks))


def ratio_cell(ratio: float) -> tuple[str, int]:
    return ("--" if abs(ratio) < 0.01 else f"{ratio:.2f}%"), rise_fall_float(ratio, 0)


def average_cell(s: Stock, d: int) -> tuple[str, int]:
    f = {0x1103: 10, 0x110A: 100}.get(s.type_code, 1)
    g = 0.0 if s.total == 0 else f32(f32(s.amount) / f32(f32(s.total) * f))
    return ("--" if abs(g) < 0.001 else f"{g:.{d}f}"), rise_fall_float(g, f32(s.reference * 0.001))


def stock_panel_rows(s: Stock) -> list[list[tuple[str, int]]]:
    """The six rows both panels show for a stock, with their label cells."""
    d, p, r = decimals(s.type_code), s.price, s.reference
    change = p - r if p else 0
    c = rise_fall(change, 0)
    pct = 0.0 if r == 0 else f32(f32(f32(change) * 100) / f32(r))
    rows = labels(STOCK_LABELS)
    hands = cdiv(s.last, s.lot)
    values = [((s.name, HIGHLIGHT_TEXT), (s.code, HIGHLIGHT_TEXT)),
              ((price_text(p, d), c), ("--" if p == 0 else fixed(change * 0.001, d), c)),
              ((price_text(r, d), WHITE), (price_text(s.open, d), rise_fall(s.open, r))),
              ((price_text(s.high, d), rise_fall(s.high, r)),
               (price_text(s.low, d), rise_fall(s.low, r))),
              ((volume_text(f32(f32(s.total) / f32(s.lot))), HIGHLIGHT_TEXT),
               ("--" if hands == 0 else str(hands), HIGHLIGHT_TEXT)),
              ((amount_text(s.amount), HIGHLIGHT_TEXT), ("--" if p == 0 else f"{pct:.2f}%", c))]
    for row, (left, right) in zip(rows, values):
        row[1], row[3] = left, right
    return rows


def depth_rows(s: Stock) -> list[list[tuple[str, int]]]:
    d = decimals(s.type_code)
    rows = stock_panel_rows(s)
    ratio = order_ratio(sum(s.bid_volumes), sum(s.ask_volumes))
    rows.append([("委比", WHITE), ratio_cell(ratio), ("均价", WHITE), average_cell(s, d)])
    return rows


def depth_book(s: Stock) -> list[list[tuple[str, int]]]:
    d = decimals(s.type_code)
    rows = []
    for k, ((bid, bv), (ask, av)) in enumerate(zip(s.bids(), s.asks())):
        rows.append([("买" + "一二三四五"[k], WHITE), (price_text(bid, d), rise_fall(bid, s.reference)),
                     (str(bv // 100), HIGHLIGHT_TEXT), ("卖" + "一二三四五"[k], WHITE),
                     (price_text(ask, d), rise_fall(ask, s.reference)), (str(av // 100), HIGHLIGHT_TEXT)])
    return rows


def depth_futures_rows(c: Contract) -> list[list[tuple[str, int]]]:
    r = c.reference

    def rf(v: int) -> int:
        return rise_fall(v, r)

    pct = 0.0 if r == 0 else f32(f32(f32(c.price - r) * 100) / f32(r))
    volumes = c.ask_volume + c.bid_volume
    ratio = 0.0 if volumes == 0 else f32(f32(f32(c.bid_volume - c.ask_volume) * 100) / f32(volumes))
    total_colour = rise_fall(c.total, 0)
    outer, inner = c.total * 3 // 5, c.total * 2 // 5
    values = [((c.name, HIGHLIGHT_TEXT), (c.code, HIGHLIGHT_TEXT)),
              ((str(cdiv(c.price - r, 1000)), rf(c.price)), (f"{pct:.2f}%", rf(c.price))),
              ((str(cdiv(c.price, 1000)), rf(c.price)), (str(c.interest), HIGHLIGHT_TEXT)),
              ((str(cdiv(c.low, 1000)), rf(c.low)),
               (str(c.interest - c.previous_interest), rise_fall(c.interest, c.previous_interest))),
              ((str(cdiv(c.high, 1000)), rf(c.high)), (str(cdiv(c.open, 1000)), rf(c.open))),
              ((str(cdiv(r, 1000)), WHITE), (str(cdiv(c.average, 1000)), rf(c.average))),
              ((str(c.total), total_colour), (f"{ratio:.2f}%", total_colour)),
              ((str(c.last), RISE), (str(c.bid_volume - c.ask_volume), HIGHLIGHT_TEXT)),
              ((str(cdiv(c.ask, 1000)), rf(c.ask)), (str(c.ask_volume), HIGHLIGHT_TEXT)),
              ((str(cdiv(c.bid, 1000)), rf(c.bid)), (str(c.bid_volume), RISE)),
              ((str(outer), RISE), (str(inner), FALL))]
    rows = labels(FUTURES_LABELS)
    for row, (left, right) in zip(rows, values):
        row[1], row[3] = left, right
    return rows


# -- the full panel (51) -------------------------------------------------------------------

def init_record(s: Stock, circulating: float = 2.9e5, earnings: float = 0.36,
                net_assets: float = 3.6) -> bytes:
    name = s.name.encode("utf-8")[:16].ljust(16, b"\0")
    upper, lower = s.reference * 1.1, s.reference * 0.9
    average = 42_000_000 // 100 if s.total else 0
    return name + b"\0\0" + code_bytes(s.code) + struct.pack(
        "<iiffffff", s.reference, average, circulating, circulating * 1.2, earnings, net_assets,
        upper, lower)


def detail_packet(security, with_init: bool = True) -> bytes:
    out = struct.pack("<h", 1150 if with_init else 1151)
    if isinstance(security, Stock):
        if with_init:
            init = init_record(security)
            out += struct.pack("<h", len(init)) + init
        record = stock_head(security) + stock_body(security)
    else:
        if with_init:
            init = b"\0" * 56
            out += struct.pack("<h", len(init)) + init
        record = futures_head(security) + futures_body(security, 88)
    return out + struct.pack("<i", len(record)) + record


def detail_rows(s: Stock) -> list[list[tuple[str, int]]]:
    d, p = decimals(s.type_code), s.price
    rows = stock_panel_rows(s)
    ratio = order_ratio(sum(s.bid_volumes), sum(s.ask_volumes))
    upper, lower = f32(s.reference * 1.1), f32(s.reference * 0.9)

    def ratio_text(value: float, suffix: str = "") -> str:
        return "--" if abs(value) < 0.01 else f"{value:.2f}{suffix}"

    average = 42_000_000 // 100 if s.total else 0
    quotient = average * 100 // 240
    circulating = f32(2.9e5)
    turnover = f32(f32(s.total) / f32(circulating * 100))
    ratio_value = f"{s.total / MINUTES / quotient:.2f}" if average and quotient else (
        "--" if average else "0.00")
    rows += [[("委比", WHITE), ratio_cell(ratio), ("均价", WHITE), average_cell(s, d)],
             [("涨停", WHITE), (fixed(upper * 0.001, d), RISE), ("跌停", WHITE),
              (fixed(lower * 0.001, d), FALL)],
             [("市盈率", WHITE), (ratio_text(p * 0.001 / f32(0.36)), HIGHLIGHT_TEXT),
              ("市净率", WHITE), (ratio_text(p * 0.001 / f32(3.6)), HIGHLIGHT_TEXT)],
             [("量比", WHITE), (ratio_value, HIGHLIGHT_TEXT), ("换手率", WHITE),
              (ratio_text(turnover, "%"), HIGHLIGHT_TEXT)]]
    return rows


def detail_book(s: Stock) -> list[list[tuple[str, int]]]:
    d, r = decimals(s.type_code), s.reference
    asks = [[("卖" + "一二三四五"[k], WHITE), (price_text(p, d), rise_fall(p, r)),
             (str(v // 100), HIGHLIGHT_TEXT)] for k, (p, v) in enumerate(s.asks())]
    bids = [[("买" + "一二三四五"[k], WHITE), (price_text(p, d), rise_fall(p, r)),
             (str(v // 100), HIGHLIGHT_TEXT)] for k, (p, v) in enumerate(s.bids())]
    return list(reversed(asks)) + bids


# -- the order-entry quote (11) ------------------------------------------------------------

def trust_packet(s: Stock) -> bytes:
    bids, asks = s.bids()[:3], s.asks()[:3]
    upper, lower = s.reference * 11 // 10, s.reference * 9 // 10
    return (b"\0\0" + struct.pack("<h", s.type_code) + code_bytes(s.code) + name_bytes(s.name) +
            struct.pack("<ii", s.reference, s.price) +
            b"".join(struct.pack("<i", p) for p, _ in bids) + b"\0" * 8 +
            b"".join(struct.pack("<i", p) for p, _ in asks) + b"\0" * 8 +
            struct.pack("<ii", upper, lower))


def trust_rows(s: Stock, theme: int = WHITE) -> list[list[tuple[str, int]]]:
    d, r = decimals(s.type_code), s.reference

    def price(v: int) -> str:
        return "--" if v == 0 else fixed(f32(v) * 0.001, d)

    def colour(v: int) -> int:
        return theme if v == 0 or v == r else (RISE if v > r else FALL)

    rows = [[("名称", NORMAL_TEXT), (s.name, NORMAL_TEXT), ("现价", NORMAL_TEXT),
             (price(s.price), colour(s.price))],
            [("涨停", NORMAL_TEXT), (price(r * 11 // 10), RISE), ("跌停", NORMAL_TEXT),
             (price(r * 9 // 10), FALL)]]
    for k, ((bid, _), (ask, _)) in enumerate(zip(s.bids()[:3], s.asks()[:3])):
        rows.append([("买" + "一二三"[k], NORMAL_TEXT), (price(bid), colour(bid)),
                     ("卖" + "一二三"[k], NORMAL_TEXT), (price(ask), colour(ask))])
    return rows

