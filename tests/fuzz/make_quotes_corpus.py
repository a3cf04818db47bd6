#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_quotes: series of table packets built by the simulated
server's packet builders (tools/qdserver/quotes.py), valid and broken."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from qdserver import quotes  # noqa: E402

OUT = os.path.join(HERE, "corpus", "quotes")


def series(shape, *packets):
    return bytes([shape]) + b"".join(struct.pack("<H", len(p)) + p for p in packets)


def main():
    samples = list(quotes.SAMPLES)
    listed = quotes.index_list_packet(samples)
    feed = quotes.QuoteFeed()
    moved = [quotes.index_update_packet(feed.step()) for _ in range(3)]
    unknown = quotes.index_update_packet([quotes.Security("399005", "中小板指", 1, 2, 3.0)])
    seeds = {
        "list": series(1, listed),
        "list_then_updates": series(1, listed, *moved),
        "updates_before_list": series(1, moved[0], listed, moved[1]),
        "unknown_code": series(1, listed, unknown),
        "wrong_shape": series(0, listed, moved[0]),
        "empty_list": series(1, listed, quotes.index_list_packet([])),
        "cut_short": series(1, listed[:-3], moved[0][:7]),
        "negative_count": series(1, struct.pack("<hi", 1040, -1)),
        "huge_count": series(1, struct.pack("<hi", 1041, 0x10000001) + bytes(16)),
        "unterminated_names": series(1, struct.pack("<hi", 1040, 1) + b"\xb0" * 16 +
                                     struct.pack("<i", 1) + b"\0\0" + b"\xb0" * 6 +
                                     struct.pack("<if", 5, float("nan"))),
    }
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
