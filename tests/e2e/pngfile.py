"""PNG pictures as lists of RGB rows, for the screenshot tests (standard library only).

    picture = read_png(path)           # Picture(width, height, rows of (r, g, b) tuples)
    write_png(path, picture)

Reads 8-bit greyscale, RGB, palette and RGBA pictures without interlacing (what the client
and the drawing scripts write); alpha is composed over the given background (black).
"""

from __future__ import annotations

import struct
import zlib
from dataclasses import dataclass
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


@dataclass
class Picture:
    width: int
    height: int
    rows: list[list[tuple[int, int, int]]]

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        return self.rows[y][x]


def _unfilter(data: bytes, width: int, height: int, bpp: int) -> list[bytearray]:
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = data[pos], bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown PNG filter {kind}")
        rows.append(line)
        prev = line
    return rows


def read_png(path: str | Path, background: tuple[int, int, int] = (0, 0, 0)) -> Picture:
    blob = Path(path).read_bytes()
    if not blob.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, palette = 8, b"", []
    width = height = depth = colour = interlace = 0
    while pos < len(blob):
        (length,) = struct.unpack(">I", blob[pos:pos + 4])
        kind, body = blob[pos + 4:pos + 8], blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit pictures without interlacing are read")
    bpp = CHANNELS[colour]
    lines = _unfilter(zlib.decompress(idat), width, height, bpp)
    rows = []
    for line in lines:
        px = [tuple(line[i:i + bpp]) for i in range(0, len(line), bpp)]
        if colour == 0:
            rows.append([(v[0],) * 3 for v in px])
        elif colour == 4:
            rows.append([(v[0] * v[1] // 255,) * 3 for v in px])
        elif colour == 3:
            rows.append([palette[v[0]] for v in px])
        elif colour == 6:
            rows.append([tuple((v[i] * v[3] + background[i] * (255 - v[3])) // 255
                               for i in range(3)) for v in px])
        else:
            rows.append(px)
    return Picture(width, height, rows)


def write_png(path: str | Path, picture: Picture) -> None:
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in picture.rows)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    head = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(SIGNATURE + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 6))
                           + chunk(b"IEND", b""))
