#!/usr/bin/env python3
"""Writes the seed corpora of the quote fuzz targets from the simulated server's packet
builders (tools/qdserver/): series of packets, valid and broken, for the lists
(fuzz_quotes), the panels (fuzz_panels), the tick details (fuzz_ticks) and the
configurable table (fuzz_columns)."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from qdserver import columns, lists, panels, quotes, stocks, ticks  # noqa: E402

CORPUS = os.path.join(HERE, "corpus")

# The first byte of a fuzz_quotes input: the handler and its model.
INDEX_WRONG, INDEX, FAVOURITES, RECENT, RANKING, FUTURES = 0, 1, 2, 3, 4, 5
# Of a fuzz_panels input.
DEPTH, DETAIL, DEPTH_NO_BOOK, TRUST = 0, 1, 2, 4


def series(*packets, kind=None):
    head = b"" if kind is None else bytes([kind])
    return head + b"".join(struct.pack("<H", len(p)) + p for p in packets)


def cut(packet, n=3):
    return packet[:-n]


def list_seeds():
    samples = list(quotes.SAMPLES)
    listed = quotes.index_list_packet(samples)
    feed = quotes.QuoteFeed()
    moved = [quotes.index_update_packet(feed.step()) for _ in range(3)]
    unknown = quotes.index_update_packet([quotes.Security("399005", "中小板指", 1, 2, 3.0)])
    s, c = stocks.StockFeed().snapshot()
    stock_feed = stocks.StockFeed()
    steps = [stock_feed.step() for _ in range(2)]
    return {
        "list": series(listed, kind=INDEX),
        "list_then_updates": series(listed, *moved, kind=INDEX),
        "updates_before_list": series(moved[0], listed, moved[1], kind=INDEX),
        "unknown_code": series(listed, unknown, kind=INDEX),
        "wrong_shape": series(listed, moved[0], kind=INDEX_WRONG),
        "empty_list": series(listed, quotes.index_list_packet([]), kind=INDEX),
        "cut_short": series(cut(listed), moved[0][:7], kind=INDEX),
        "negative_count": series(struct.pack("<hi", 1040, -1), kind=INDEX),
        "huge_count": series(struct.pack("<hi", 1041, 0x10000001) + bytes(16), kind=INDEX),
        "unterminated_names": series(struct.pack("<hi", 1040, 1) + b"\xb0" * 16 +
                                     struct.pack("<i", 1) + b"\0\0" + b"\xb0" * 6 +
                                     struct.pack("<if", 5, float("nan")), kind=INDEX),
        "favourites": series(lists.favourites_packet(s), *[lists.favourites_packet(m, False)
                                                          for m, _ in steps], kind=FAVOURITES),
        "favourites_pages": series(lists.favourites_packet(s, True, 1, 3),
                                   lists.favourites_packet(s, True, -1, -1),
                                   cut(lists.favourites_packet(s)), kind=FAVOURITES),
        "recent": series(lists.recent_packet(s), *[lists.recent_packet(m, False)
                                                  for m, _ in steps], kind=RECENT),
        "recent_broken": series(cut(lists.recent_packet(s)), lists.recent_packet([], False),
                                struct.pack("<hii", 1131, 1, 43), kind=RECENT),
        "ranking": series(lists.ranking_packet(s, 10057, 1), lists.ranking_packet(s, 10067, 2),
                          lists.ranking_packet(s, -10057, 1), kind=RANKING),
        "ranking_broken": series(cut(lists.ranking_packet(s, 10057, 1)), b"\0" * 13,
                                 kind=RANKING),
        "futures": series(lists.futures_page(c, 10071), lists.futures_page(c, 10070),
                          *[lists.futures_push(m) for _, m in steps], kind=FUTURES),
        "futures_broken": series(cut(lists.futures_page(c)), lists.futures_push(c)[:20],
                                 struct.pack("<hii", 1141, -1, 44), kind=FUTURES),
    }


def panel_seeds():
    s, c = stocks.StockFeed().snapshot()
    return {
        "depth": series(panels.depth_packet(s[0]), panels.depth_packet(s[0], False),
                        panels.depth_packet(c[0]), panels.depth_packet(c[0], False),
                        kind=DEPTH),
        "depth_broken": series(panels.depth_packet(s[0], False), cut(panels.depth_packet(s[1])),
                               panels.depth_packet(s[2]), kind=DEPTH_NO_BOOK),
        "detail": series(panels.detail_packet(s[0]), panels.detail_packet(s[0], False),
                         panels.detail_packet(c[0]), kind=DETAIL),
        "detail_broken": series(struct.pack("<hh", 1150, 0x7FFF), cut(panels.detail_packet(s[1])),
                                struct.pack("<hi", 1151, 8) + b"\0" * 40, kind=DETAIL),
        "trust": series(panels.trust_packet(s[0]), panels.trust_packet(s[1]),
                        cut(panels.trust_packet(s[0]), 1), kind=TRUST),
    }


def tick_seeds():
    stock, futures = ticks.stock_ticks(), ticks.futures_ticks()
    full_stock, full_futures = stock.packet(), futures.packet()
    pushed_stock, _ = stock.step()
    pushed_futures, _ = futures.step()
    return {
        "stock": series(full_stock, pushed_stock, pushed_stock),
        "futures": series(full_futures, pushed_futures, pushed_stock),
        "broken": series(cut(full_stock), struct.pack("<hh", 1050, 0x7FFF), pushed_futures,
                         struct.pack("<hh", 1100, 1) + bytes(40)),
    }


def column_seeds():
    s, _ = stocks.StockFeed().snapshot()
    config = columns.config_packet(s)
    return {
        "config_then_update": series(config, columns.update_packet(s[:2])),
        "pages": series(config, columns.config_packet(s, 2), columns.update_packet(s)),
        "broken": series(cut(config), columns.update_packet(s)[:21], config[:40]),
        "update_first": series(columns.update_packet(s), config),
    }


def main():
    for name, seeds in (("quotes", list_seeds()), ("panels", panel_seeds()),
                        ("ticks", tick_seeds()), ("columns", column_seeds())):
        out = os.path.join(CORPUS, name)
        os.makedirs(out, exist_ok=True)
        for seed, data in seeds.items():
            with open(os.path.join(out, seed), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
