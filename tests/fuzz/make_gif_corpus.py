#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_gif: small GIFs made here with struct, valid and broken."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "gif")


def pack_codes(codes):
    out, buf, bits = bytearray(), 0, 0
    for code, width in codes:
        buf |= code << bits
        bits += width
        while bits >= 8:
            out.append(buf & 0xFF)
            buf >>= 8
            bits -= 8
    if bits:
        out.append(buf & 0xFF)
    return bytes(out)


def literals(m, pixels):
    clear, width = 1 << m, m + 1
    codes, since = [(clear, width)], 0
    for p in pixels:
        if since == clear - 2:
            codes.append((clear, width))
            since = 0
        codes.append((p, width))
        since += 1
    codes.append((clear + 1, width))
    return pack_codes(codes)


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    return bytes(out) + b"\0"


def palette(colours, bits):
    entries = 2 << bits
    colours = colours + [(0, 0, 0)] * (entries - len(colours))
    return b"".join(struct.pack("BBB", *c) for c in colours[:entries])


def gif(w, h, frames, version=b"89a", global_colours=None, tail=b";"):
    out = b"GIF" + version
    flags = 0x70
    if global_colours:
        flags |= 0x80 | 1
    out += struct.pack("<HHBBB", w, h, flags, 0, 0)
    if global_colours:
        out += palette(global_colours, 1)
    for f in frames:
        x, y, fw, fh, pixels = f["x"], f["y"], f["w"], f["h"], f["pixels"]
        if "delay" in f or "transparent" in f:
            t = f.get("transparent")
            out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 1 if t is not None else 0,
                               f.get("delay", 0), t or 0, 0)
        packed = 0x40 if f.get("interlaced") else 0
        local = f.get("local")
        if local:
            packed |= 0x80 | 1
        out += struct.pack("<BHHHHB", 0x2C, x, y, fw, fh, packed)
        if local:
            out += palette(local, 1)
        out += bytes([2]) + blocks(f.get("raw") or literals(2, pixels))
    return out + tail


RGB = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]


def solid(w, h, index, **extra):
    return dict(x=0, y=0, w=w, h=h, pixels=[index] * (w * h), **extra)


def seeds():
    yield "one_frame.gif", gif(4, 4, [solid(4, 4, 1)], global_colours=RGB)
    yield "two_frames_delays.gif", gif(
        6, 3, [solid(6, 3, 1, delay=10), solid(6, 3, 2, delay=20)], global_colours=RGB)
    patch = solid(2, 2, 2, transparent=3)
    patch.update(x=1, y=1)
    patch["pixels"][0] = 3
    yield "transparent_patch.gif", gif(4, 4, [solid(4, 4, 1), patch], global_colours=RGB)
    rows = dict(x=0, y=0, w=2, h=9, interlaced=True, pixels=[i % 4 for i in range(18)])
    yield "interlaced.gif", gif(2, 9, [rows], global_colours=RGB)
    yield "local_palette.gif", gif(3, 1, [solid(3, 1, 1, local=RGB)])
    yield "version_87a.gif", gif(2, 2, [solid(2, 2, 3)], version=b"87a", global_colours=RGB)
    outside = solid(8, 8, 2)
    outside.update(x=2, y=2)
    yield "frame_past_screen.gif", gif(4, 4, [solid(4, 4, 1), outside], global_colours=RGB)
    yield "no_palette.gif", gif(2, 2, [solid(2, 2, 1)])
    yield "version_90a.gif", gif(2, 2, [solid(2, 2, 1)], version=b"90a", global_colours=RGB)
    yield "unknown_label.gif", gif(2, 2, [solid(2, 2, 1)], global_colours=RGB,
                                   tail=b"\x21\x77\x00;")
    yield "comment_and_app.gif", gif(2, 2, [solid(2, 2, 1)], global_colours=RGB,
                                     tail=b"\x21\xFE\x03abc\x00\x21\xFF\x02xy\x00;")
    code_past_next = pack_codes([(4, 3), (2, 3), (7, 3), (3, 3)])
    yield "code_past_next.gif", gif(4, 1, [dict(x=0, y=0, w=4, h=1, pixels=[], raw=code_past_next)],
                                    global_colours=RGB)
    yield "truncated.gif", gif(4, 4, [solid(4, 4, 1), solid(4, 4, 2)], global_colours=RGB)[:-9]
    yield "no_trailer.gif", gif(3, 3, [solid(3, 3, 2)], global_colours=RGB, tail=b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
