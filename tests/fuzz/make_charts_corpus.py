#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_charts: series of chart packets built by the simulated
server's builders (tools/qdserver/charts.py), valid and broken, with keys and paints
between them."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from qdserver import charts  # noqa: E402

OUT = os.path.join(HERE, "corpus", "charts")
KLINE, MINUTE, FUND = 0, 1, 2
PAINT = b"\x03"


def packet(data, marks=False):
    return bytes([1 if marks else 0]) + struct.pack("<H", len(data)) + data


def keys(*codes):
    return b"".join(bytes([2, c]) for c in codes)


def series(chart, *steps):
    return bytes([chart]) + b"".join(steps)


def main():
    stock, index, futures = (charts.SECURITIES[c] for c in ("600000", "000001", "rb2405"))
    newest = charts.period_packet(stock, charts.period_page(stock, 0))
    older = charts.period_packet(stock, charts.period_page(stock, 60))
    marks = charts.mark_packet([r[0] for r in charts.period_records(stock)[-5:]] * 2)
    fund = charts.fund_packet(charts.FUNDS["110011"])
    seeds = {
        "kline_pages": series(KLINE, packet(newest), PAINT, keys(0, 0, 1, 3), packet(older),
                              PAINT, packet(marks, True), PAINT),
        "kline_cut": series(KLINE, packet(newest[:-7]), packet(newest[:25]), PAINT),
        "kline_huge_count": series(KLINE, packet(struct.pack("<h18xhi", 1010, 0, 0x7FFFFFFF)),
                                   PAINT),
        "kline_flat": series(KLINE, packet(charts.period_packet(
            stock, [(20240101 + i, 5, 5, 5, 5, 0, -3, 0) for i in range(40)])), PAINT, keys(4)),
        "minute_stock": series(MINUTE, packet(charts.minute_packet(stock, 120)),
                               packet(charts.mark_packet(charts.MINUTE_MARKS), True), PAINT,
                               keys(0, 2, 2), packet(charts.minute_packet(stock, 121)), PAINT),
        "minute_index": series(MINUTE, packet(charts.minute_packet(index, 90)), PAINT, keys(1)),
        "minute_switch": series(MINUTE, packet(charts.minute_packet(stock, 30)),
                                packet(charts.minute_packet(futures, 200)), PAINT,
                                packet(charts.minute_packet(stock, 10)), PAINT),
        "minute_cut": series(MINUTE, packet(charts.minute_packet(futures, 5)[:150]),
                             packet(charts.minute_packet(stock, 5)[:60]), PAINT),
        "minute_bad_periods": series(MINUTE, packet(struct.pack("<h16xib3xh", 1310, 100, 1, -2)),
                                     packet(struct.pack("<h16xib3xhHH", 1110, 0, 1, 1, 900, 100)
                                            + bytes(160)), PAINT),
        "fund": series(FUND, packet(fund), PAINT, keys(0, 1, 1, 2, 2, 3), PAINT),
        "fund_cut": series(FUND, packet(fund[:121]), packet(fund[:-1]), PAINT, keys(0)),
    }
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
