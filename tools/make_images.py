#!/usr/bin/env python3
"""Draws the small pictures that the client loads from its resource folder by name: the
status bar's operator and lock icons, the soft-key pictures, the load-cancel button, the
grid-menu cell, the quote table's paging buttons, the chart's button bar and the tree's
node marks. Standard library only; run from anywhere:

    python3 tools/make_images.py [resource folder, default resources/]

Every picture is drawn four times larger and averaged down, so edges are smooth; colours
are white and light grey on transparency, to sit on the blue bars of the default theme.
"""

from __future__ import annotations

import math
import struct
import sys
import zlib
from pathlib import Path

SS = 4  # supersampling factor

WHITE = (255, 255, 255, 255)
FRAME = (255, 255, 255, 90)
GREY = (150, 150, 150, 255)
RED = (200, 40, 40, 255)
CELL = (38, 52, 84, 255)
CELL_EDGE = (90, 120, 170, 255)


class Picture:
    """An RGBA picture drawn on a supersampled grid of coverage-weighted colours."""

    def __init__(self, width: int, height: int):
        self.width, self.height = width, height
        self.w, self.h = width * SS, height * SS
        self.px = [[(0, 0, 0, 0)] * self.w for _ in range(self.h)]

    def _plot(self, x: int, y: int, c) -> None:
        if 0 <= x < self.w and 0 <= y < self.h:
            r, g, b, a = self.px[y][x]
            ca = c[3] / 255.0
            na = ca + a / 255.0 * (1 - ca)
            if na <= 0:
                return
            mix = [(c[i] * ca + self.px[y][x][i] * (a / 255.0) * (1 - ca)) / na for i in range(3)]
            self.px[y][x] = (int(mix[0]), int(mix[1]), int(mix[2]), int(na * 255))

    def polygon(self, points, colour) -> None:
        """Fills an even-odd polygon given in picture pixels."""
        pts = [(x * SS, y * SS) for x, y in points]
        top = max(0, int(min(p[1] for p in pts)))
        bottom = min(self.h, int(math.ceil(max(p[1] for p in pts))))
        for y in range(top, bottom):
            cy = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(round(a))), min(self.w, int(round(b)))):
                    self._plot(x, y, colour)

    def erase(self, x0, y0, x1, y1) -> None:
        for y in range(max(0, int(y0 * SS)), min(self.h, int(y1 * SS))):
            for x in range(max(0, int(x0 * SS)), min(self.w, int(x1 * SS))):
                self.px[y][x] = (0, 0, 0, 0)

    def rect(self, x0, y0, x1, y1, colour) -> None:
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def line(self, x0, y0, x1, y1, width, colour) -> None:
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy),
                      (x0 - ox, y0 - oy)], colour)

    def disc(self, cx, cy, radius, colour, inner: float = 0.0) -> None:
        """A filled circle, or a ring when `inner` is given."""
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot((x + 0.5) / SS - cx, (y + 0.5) / SS - cy)
                if inner <= d <= radius:
                    self._plot(x, y, colour)

    def round_frame(self, x0, y0, x1, y1, radius, width, colour) -> None:
        """The outline of a rounded rectangle, `width` pixels wide, inside the box."""
        def inside(px, py, shrink):
            ax0, ay0, ax1, ay1 = x0 + shrink, y0 + shrink, x1 - shrink, y1 - shrink
            r = max(0.0, radius - shrink)
            qx = min(max(px, ax0 + r), ax1 - r)
            qy = min(max(py, ay0 + r), ay1 - r)
            return ax0 <= px <= ax1 and ay0 <= py <= ay1 and math.hypot(px - qx, py - qy) <= r
        for y in range(self.h):
            for x in range(self.w):
                px, py = (x + 0.5) / SS, (y + 0.5) / SS
                if inside(px, py, 0) and not inside(px, py, width):
                    self._plot(x, y, colour)

    def round_fill(self, x0, y0, x1, y1, radius, colour) -> None:
        self.round_frame(x0, y0, x1, y1, radius, max(x1 - x0, y1 - y0), colour)

    def png(self) -> bytes:
        rows = []
        for y in range(self.height):
            row = bytearray(b"\0")
            for x in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3] / (SS * SS)
                colour = [int(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
                row += bytes(colour + [int(alpha)])
            rows.append(bytes(row))

        def chunk(kind: bytes, data: bytes) -> bytes:
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def soft_key(draw) -> Picture:
    """A soft-key picture: a light rounded frame with a white pictogram in it."""
    p = Picture(36, 20)
    p.round_frame(0.5, 0.5, 35.5, 19.5, 5, 1.2, FRAME)
    draw(p)
    return p


def menu_key(p: Picture) -> None:
    for y in (6, 10, 14):
        p.line(11, y, 25, y, 2, WHITE)


def back_key(p: Picture) -> None:
    p.line(11, 10, 25, 10, 2, WHITE)
    p.line(11, 10, 16, 5, 2, WHITE)
    p.line(11, 10, 16, 15, 2, WHITE)


def quit_key(p: Picture) -> None:
    p.disc(18, 10.5, 6, WHITE, inner=4.4)
    p.erase(15.5, 3, 20.5, 8)  # a gap at the top of the ring for the stroke
    p.line(18, 3, 18, 10, 2, WHITE)


def select_key(p: Picture) -> None:
    p.line(12, 10, 16, 14, 2.2, WHITE)
    p.line(16, 14, 24, 5, 2.2, WHITE)


def operator_icon() -> Picture:
    """Two halves: minimise on the left, exit on the right."""
    p = Picture(36, 18)
    for x0 in (0.5, 18.5):
        p.round_frame(x0, 0.5, x0 + 17, 17.5, 4, 1.2, FRAME)
    p.line(5, 12.5, 13, 12.5, 2, WHITE)
    p.line(23, 5, 31, 13, 2, WHITE)
    p.line(31, 5, 23, 13, 2, WHITE)
    return p


def lock_icon() -> Picture:
    p = Picture(14, 18)
    p.disc(7, 7, 4.6, WHITE, inner=3.0)
    p.rect(2, 8, 12, 16, WHITE)
    p.rect(6.2, 10.5, 7.8, 13.5, (49, 138, 214, 255))
    return p


def remove_icon() -> Picture:
    p = Picture(20, 20)
    p.disc(10, 10, 9, RED)
    p.line(6, 6, 14, 14, 2, WHITE)
    p.line(14, 6, 6, 14, 2, WHITE)
    return p


def grid_cell() -> Picture:
    p = Picture(48, 48)
    p.round_fill(1, 1, 47, 47, 6, CELL)
    p.round_frame(1, 1, 47, 47, 6, 1, CELL_EDGE)
    return p


def arrow(direction: str, colour) -> Picture:
    """A 16x16 button with a triangle pointing up, down, left or right."""
    p = Picture(16, 16)
    p.round_frame(0.5, 0.5, 15.5, 15.5, 3, 1, colour)
    shapes = {"up": [(4, 11), (12, 11), (8, 5)], "down": [(4, 5), (12, 5), (8, 11)],
              "left": [(11, 4), (11, 12), (5, 8)], "right": [(5, 4), (5, 12), (11, 8)]}
    p.polygon(shapes[direction], colour)
    return p


def chart_button(kind: str) -> Picture:
    p = Picture(16, 16)
    p.round_frame(0.5, 0.5, 15.5, 15.5, 3, 1, WHITE)
    if kind in ("big", "small"):
        p.line(4, 8, 12, 8, 2, WHITE)
        if kind == "big":
            p.line(8, 4, 8, 12, 2, WHITE)
    elif kind == "first":
        p.line(4.5, 4, 4.5, 12, 1.6, WHITE)
        p.polygon([(12, 4), (12, 12), (6, 8)], WHITE)
    else:
        p.line(11.5, 4, 11.5, 12, 1.6, WHITE)
        p.polygon([(4, 4), (4, 12), (10, 8)], WHITE)
    return p


def tree_mark(plus: bool) -> Picture:
    p = Picture(11, 11)
    p.rect(0.5, 0.5, 10.5, 10.5, WHITE)
    p.rect(1.5, 1.5, 9.5, 9.5, (60, 60, 60, 255))
    p.line(3, 5.5, 8, 5.5, 1.4, WHITE)
    if plus:
        p.line(5.5, 3, 5.5, 8, 1.4, WHITE)
    return p


def pictures() -> dict[str, Picture]:
    out = {
        "images/oper.png": operator_icon(),
        "images/lock.png": lock_icon(),
        "images/menu.png": soft_key(menu_key),
        "images/back.png": soft_key(back_key),
        "images/quit.png": soft_key(quit_key),
        "images/select.png": soft_key(select_key),
        "images/remove.png": remove_icon(),
        "images/gbg.png": grid_cell(),
        "add.png": tree_mark(True),
        "del.png": tree_mark(False),
    }
    for n, d in enumerate(("up", "down", "left", "right"), start=1):
        out[f"images/contrl{n}.png"] = arrow(d, WHITE)
        out[f"images/contrl{n}_.png"] = arrow(d, GREY)
    for kind in ("big", "small", "first", "last"):
        out[f"images/{kind}.png"] = chart_button(kind)
    return out


def main() -> None:
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1] / "resources"
    for name, picture in pictures().items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(picture.png())
        print(path)


if __name__ == "__main__":
    main()
