#!/usr/bin/env python3
"""Draws the splash logos of the resource folder: logo.png (240x320, portrait) and
320_240logo.png (landscape). Standard library only; run from anywhere:

    python3 tools/make_logos.py [output folder, default resources/]

The picture: a dark blue gradient, a row of red and green candlesticks over a price line,
and the letters "QD" in block type. The lower part stays plain for the version text,
status line and progress bar that the splash screen draws over it.
"""

from __future__ import annotations

import struct
import sys
import zlib
from pathlib import Path

# 5x7 block letters.
GLYPHS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
}

TOP = (16, 40, 84)
BOTTOM = (104, 115, 128)  # the splash background colour #687380
UP = (214, 48, 49)        # rising: red, as Chinese quote screens show it
DOWN = (39, 174, 96)      # falling: green
LINE = (241, 196, 15)
WHITE = (255, 255, 255)

# Candles as (open, close, low, high) on a 0..100 scale.
CANDLES = [(40, 52, 35, 55), (52, 47, 44, 58), (47, 60, 45, 63), (60, 66, 56, 70),
           (66, 58, 55, 69), (58, 64, 54, 67), (64, 75, 62, 78), (75, 71, 67, 80),
           (71, 82, 70, 86), (82, 90, 79, 94)]


def blend(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, width: int, height: int):
        self.width, self.height = width, height
        self.rows = [[blend(TOP, BOTTOM, y / (height - 1))] * width for y in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.rows[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def png(self) -> bytes:
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in self.rows)

        def chunk(kind: bytes, data: bytes) -> bytes:
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw_text(c: Canvas, text: str, x: int, y: int, cell: int) -> None:
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.fill(x + col * cell, y + row * cell, x + (col + 1) * cell,
                           y + (row + 1) * cell, WHITE)
        x += 6 * cell


def draw_chart(c: Canvas, left: int, top: int, width: int, height: int) -> None:
    step = width // len(CANDLES)
    body = max(4, step * 3 // 5)

    def ypos(v):
        return top + height - v * height // 100

    for i, (o, cl, lo, hi) in enumerate(CANDLES):
        x = left + i * step + (step - body) // 2
        colour = UP if cl >= o else DOWN
        mid = x + body // 2
        c.fill(mid, ypos(hi), mid + 1, ypos(lo), colour)
        c.fill(x, ypos(max(o, cl)), x + body, ypos(min(o, cl)) + 1, colour)
    for i in range(len(CANDLES) - 1):
        x0, x1 = left + i * step + step // 2, left + (i + 1) * step + step // 2
        y0, y1 = ypos(CANDLES[i][1]), ypos(CANDLES[i + 1][1])
        for x in range(x0, x1):
            y = y0 + (y1 - y0) * (x - x0) // (x1 - x0)
            c.fill(x, y, x + 1, y + 2, LINE)


def logo(width: int, height: int) -> bytes:
    c = Canvas(width, height)
    cell = max(4, min(width, height) // 40)
    text_w = 11 * cell
    draw_text(c, "QD", (width - text_w) // 2, height // 10, cell)
    chart_top = height // 10 + 10 * cell
    chart_h = height * 62 // 100 - chart_top
    draw_chart(c, width // 8, chart_top, width * 3 // 4, max(40, chart_h))
    return c.png()


def main() -> int:
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources"
    out.mkdir(parents=True, exist_ok=True)
    (out / "logo.png").write_bytes(logo(240, 320))
    (out / "320_240logo.png").write_bytes(logo(320, 240))
    return 0


if __name__ == "__main__":
    sys.exit(main())
