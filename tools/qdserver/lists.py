"""Packets of the quote lists and the cells a client shows for them (text, colour):

    channel 8  favourites     i16 type (1030 page / 1031 update), i16 page, i16 pages, i32 n,
                              page: n x (16-byte GBK name, i32 previous close), then
                              n x 28-byte records: i16 type code, 6-byte code, i32 price,
                              f32 amount, i32 total volume, i32 last volume, f32 turnover
    channel 40 recent list    i16 type (1130 page / 1131 update), page: i16 page, i16 pages;
                              i32 n, i32 record size; page: n names; n records (44 bytes
                              read): i16 type code, code, i32 price, f32 turnover, f32 amount,
                              i32 total, i32 last, i32 open, f32 volume ratio, i32 high, i32 low
    channel 12 ranking        2 bytes, i16 market, i16 last page, i16 sort, i16 page, i32 n,
                              n x 44: 17-byte name, 5 bytes, code, i32 price, f32 amount,
                              i32 volume, i32 value in hundredths
    channel 20 futures list   1140: i16 type, i16 type code, i16 sort, i16 page, i16 pages,
                              i32 n, i32 record size, 4 bytes, n x (name, i32 reference),
                              n records; 1141: i16 type, i32 n, i32 size, 4 bytes, records;
                              record: 2 bytes, code, i32 price, total, interest, bid, bid
                              volume, ask, ask volume, high, low
"""

from __future__ import annotations

import struct

from .stocks import (AMOUNT_COLOUR, HIGHLIGHT_TEXT, LEVEL, RISE, FALL, Contract, Stock,
                     amount_text, decimals, f32, fixed, percent_text, price_text, rise_fall,
                     rise_fall_float, volume_text)

TYPE_FAVOURITES, TYPE_FAVOURITES_UPDATE = 1030, 1031
TYPE_RECENT, TYPE_RECENT_UPDATE = 1130, 1131
TYPE_FUTURES, TYPE_FUTURES_PUSH = 1140, 1141
RECENT_RECORD = 48     # 44 bytes read, 4 more the client skips
FUTURES_RECORD = 48
RANKING_PAGE = 3       # securities per ranking page
SORT_RISE, SORT_FALL, SORT_AMOUNT = 10057, -10057, 10067


def name_bytes(name: str, width: int = 16) -> bytes:
    return name.encode("gbk")[:width].ljust(width, b"\0")


def code_bytes(code: str) -> bytes:
    return code.encode("ascii")[:6].ljust(6, b"\0")


# -- favourites (8) ------------------------------------------------------------------------

def favourites_packet(stocks, full: bool = True, page: int = 0, pages: int = 1) -> bytes:
    stocks = list(stocks)
    out = struct.pack("<hhhi", TYPE_FAVOURITES if full else TYPE_FAVOURITES_UPDATE, page, pages,
                      len(stocks))
    if full:
        out += b"".join(name_bytes(s.name) + struct.pack("<i", s.reference) for s in stocks)
    for s in stocks:
        out += struct.pack("<h", s.type_code) + code_bytes(s.code)
        out += struct.pack("<ifiif", s.price, s.amount, s.total, s.last, s.turnover)
    return out


def trade_colour(price: int, reference: int) -> int:
    if price == 0:
        return LEVEL
    return RISE if price > reference else FALL if price < reference else LEVEL


def favourites_row(s: Stock) -> list[tuple[str, int]]:
    d, p, prev = decimals(s.type_code), s.price, s.reference
    c = trade_colour(p, prev)
    ratio = 0.0 if prev == 0 else f32(f32(f32(p - prev) / f32(prev)) * 100)
    cells = [(s.name, HIGHLIGHT_TEXT), (fixed(p * 0.001, d), c), (f"{ratio:.2f}%", c),
             (fixed((p - prev) * 0.001, d), c), (amount_text(s.amount), AMOUNT_COLOUR),
             (volume_text(s.total), HIGHLIGHT_TEXT), (volume_text(s.last), HIGHLIGHT_TEXT),
             (percent_text(f32(f32(s.turnover) * 100)), HIGHLIGHT_TEXT), (s.code, HIGHLIGHT_TEXT)]
    if p == 0:
        cells[1:4] = [("--", c)] * 3
    return cells


FAVOURITES_HEAD = ("名称", "现价", "涨幅", "涨跌", "总金额", "总手", "现手", "换手率", "代码")


# -- recently viewed (40) ------------------------------------------------------------------

def recent_packet(stocks, full: bool = True, page: int = 0, pages: int = 1) -> bytes:
    stocks = list(stocks)
    out = struct.pack("<h", TYPE_RECENT if full else TYPE_RECENT_UPDATE)
    if full:
        out += struct.pack("<hh", page, pages)
    out += struct.pack("<ii", len(stocks), RECENT_RECORD)
    if full:
        out += b"".join(name_bytes(s.name) + struct.pack("<i", s.reference) for s in stocks)
    for s in stocks:
        out += struct.pack("<h", s.type_code) + code_bytes(s.code)
        out += struct.pack("<iffiiifii", s.price, s.turnover, s.amount, s.total, s.last, s.open,
                           s.volume_ratio, s.high, s.low)
        out += b"\0" * (RECENT_RECORD - 44)
    return out


def recent_row(s: Stock) -> list[tuple[str, int]]:
    d, p, prev = decimals(s.type_code), s.price, s.reference

    def price(v: int) -> tuple[str, int]:
        return price_text(v, d), rise_fall(v, prev)

    ratio = 0.0 if prev == 0 else f32(f32(p - prev) / f32(prev))
    vr = f32(s.volume_ratio)
    return [(s.name, HIGHLIGHT_TEXT), price(p),
            ("--" if p == 0 else f"{f32(ratio * 100):.2f}%", rise_fall(p, prev)),
            ("--" if p == 0 else fixed((p - prev) * 0.001, d), rise_fall(p, prev)),
            (percent_text(f32(f32(s.turnover) * 100)), HIGHLIGHT_TEXT),
            (amount_text(s.amount, dash_raw=True), AMOUNT_COLOUR),
            (volume_text(s.total), HIGHLIGHT_TEXT), (volume_text(s.last), HIGHLIGHT_TEXT),
            price(s.open), ("--" if abs(vr) < 0.01 else f"{vr:.2f}", HIGHLIGHT_TEXT),
            price(s.high), price(s.low), (s.code, HIGHLIGHT_TEXT)]


RECENT_HEAD = ("名称", "现价", "涨幅", "涨跌", "换手率", "总金额", "总手", "现手", "开盘", "量比",
               "最高", "最低", "代码")


# -- ranking (12) --------------------------------------------------------------------------

def rank_value(s: Stock, sort: int) -> int:
    """The change in hundredths of a percent (the value the ranking sorts by)."""
    if s.price == 0 or s.reference == 0:
        return 0
    return round((s.price - s.reference) * 10000 / s.reference)


def ranked(stocks, sort: int) -> list[Stock]:
    if sort == SORT_AMOUNT:
        return sorted(stocks, key=lambda s: -s.amount)
    sign = -1 if sort > 0 else 1
    return sorted(stocks, key=lambda s: sign * rank_value(s, sort))


def ranking_packet(stocks, sort: int, page: int, market: int = 0x1101) -> bytes:
    order = ranked(stocks, sort)
    last = max(1, (len(order) + RANKING_PAGE - 1) // RANKING_PAGE)
    rows = order[(page - 1) * RANKING_PAGE: page * RANKING_PAGE]
    out = struct.pack("<hhhhhi", 0, market, last, sort, page, len(rows))
    for s in rows:
        out += name_bytes(s.name, 17) + b"\0" * 5 + code_bytes(s.code)
        out += struct.pack("<ifii", s.price, s.amount, s.total, rank_value(s, sort))
    return out


def ranking_rows(stocks, sort: int, page: int) -> list[list[tuple[str, int]]]:
    rows = ranked(stocks, sort)[(page - 1) * RANKING_PAGE: page * RANKING_PAGE]
    out = []
    for s in rows:
        value = rank_value(s, sort)
        c = LEVEL if s.price == 0 else rise_fall(value, 0)
        shown = "--" if s.price == 0 else f"{f32(value * 0.01):.2f}%"
        price = price_text(s.price, decimals(0x1101))
        cells = [(s.name, HIGHLIGHT_TEXT), (shown, c), (price, c),
                 (amount_text(s.amount), AMOUNT_COLOUR), (volume_text(s.total), HIGHLIGHT_TEXT),
                 (s.code, HIGHLIGHT_TEXT)]
        if sort == SORT_AMOUNT:
            cells = [cells[0], cells[3], cells[2], cells[4], cells[1], cells[5]]
        out.append(cells)
    return out


def ranking_head(sort: int) -> tuple[str, ...]:
    if sort == SORT_AMOUNT:
        return ("名称", "总金额", "现价", "总手", "涨幅", "代码")
    title = {10060: "量比", -10071: "委比", 10071: "委比", -10068: "跌幅", -10057: "跌幅",
             10070: "振幅"}.get(sort, "涨幅")
    return ("名称", title, "现价", "总金额", "总手", "代码")


# -- futures list (20) ---------------------------------------------------------------------

def contract_record(c: Contract) -> bytes:
    out = b"\0\0" + code_bytes(c.code) + struct.pack(
        "<iiiiiiiii", c.price, c.total, c.interest, c.bid, c.bid_volume, c.ask, c.ask_volume,
        c.high, c.low)
    return out + b"\0" * (FUTURES_RECORD - 44)


def futures_page(contracts, sort: int = SORT_RISE, page: int = 1, pages: int = 1,
                 type_code: int = 0x4205) -> bytes:
    contracts = list(contracts)
    out = struct.pack("<hhhhhii", TYPE_FUTURES, type_code, sort, page, pages, len(contracts),
                      FUTURES_RECORD) + b"\0" * 4
    out += b"".join(name_bytes(c.name) + struct.pack("<i", c.reference) for c in contracts)
    return out + b"".join(contract_record(c) for c in contracts)


def futures_push(contracts) -> bytes:
    contracts = list(contracts)
    out = struct.pack("<hii", TYPE_FUTURES_PUSH, len(contracts), FUTURES_RECORD) + b"\0" * 4
    return out + b"".join(contract_record(c) for c in contracts)


def futures_row(c: Contract, type_code: int = 0x4205) -> list[tuple[str, int]]:
    d, p, r = decimals(type_code), c.price, c.reference
    colour = rise_fall(p, r)

    def side(v: int) -> tuple[str, int]:
        return price_text(v, d), LEVEL if p == 0 else rise_fall(v, r)

    change = 0.0 if r == 0 else f32(f32(f32(p - r) / f32(r)) * 100)
    volumes = c.bid_volume + c.ask_volume
    ratio = 0.0 if volumes == 0 else f32(f32(c.bid_volume - c.ask_volume) / f32(volumes))
    amplitude = 0.0 if r == 0 else f32(f32(c.high - c.low) / f32(r))
    return [(c.name or c.code, HIGHLIGHT_TEXT), (price_text(p, d), colour),
            ("--" if p == 0 else f"{change:.2f}%", colour),
            ("--" if p == 0 else fixed((p - r) * 0.001, d), colour),
            (str(c.total) if c.total else "--", HIGHLIGHT_TEXT),
            (str(c.interest) if c.interest else "--", HIGHLIGHT_TEXT), side(c.bid), side(c.ask),
            (str(c.bid_volume) if c.bid_volume else "－", HIGHLIGHT_TEXT),
            (str(c.ask_volume) if c.ask_volume else "－", HIGHLIGHT_TEXT),
            ("--" if abs(ratio) < 0.01 else f"{ratio:.2f}", rise_fall_float(ratio, 0)),
            ("--" if abs(amplitude) < 0.01 else f"{amplitude:.2f}", rise_fall_float(amplitude, 0)),
            (c.code, HIGHLIGHT_TEXT)]


FUTURES_HEAD = ("名称", "最新", "涨幅", "涨跌", "总手", "总仓", "买价", "卖价", "买量", "卖量",
                "委比", "振幅", "代码")
