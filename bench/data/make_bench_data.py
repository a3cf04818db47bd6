#!/usr/bin/env python3
"""Writes the fixed inputs of scripts/bench into this folder (standard library only):

    page.qdml      a quote page of about 100 KB of UTF-8: styled and linked texts, buttons,
                   lists, one-line groups, rules, spacers and quote tables (the tables are
                   parsed but build no widget yet), with no pictures
    pictures.qdml  the same page with pictures: images, image links and grid menus whose
                   cells and icons name a few picture files many times
    QD Resource/pictures/*.png   those picture files

The output is deterministic, so the files are committed and the figures stay comparable.
"""

from __future__ import annotations

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
TARGET_BYTES = 100 * 1024

STOCKS = [("600000", "浦发银行", "7.21", "+0.42%"), ("600036", "招商银行", "33.85", "-1.05%"),
          ("601318", "中国平安", "48.02", "+2.31%"), ("000001", "平安银行", "11.36", "+0.09%"),
          ("000858", "五粮液", "152.60", "-0.77%"), ("600519", "贵州茅台", "1688.00", "+1.12%"),
          ("002415", "海康威视", "31.40", "-2.46%"), ("300750", "宁德时代", "201.15", "+3.08%")]

PICTURES = {  # name: (size, colour a, colour b)
    "up.png": (12, (214, 48, 49), (255, 200, 200)),
    "down.png": (12, (39, 174, 96), (200, 255, 200)),
    "star.png": (16, (241, 196, 15), (255, 255, 255)),
    "chart.png": (200, (16, 40, 84), (104, 115, 128)),
    "g1.png": (48, (51, 51, 204), (153, 153, 255)),
    "g2.png": (48, (51, 204, 51), (153, 255, 153)),
    "g3.png": (48, (204, 51, 51), (255, 153, 153)),
    "g4.png": (48, (0, 204, 204), (153, 255, 255)),
}

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<!-- A market page as a quote server sends it. -->
<qdml cache="TRUE" cid="market" pagebase="http://quote.example.com/vela/">
<head title="沪深行情"/>
<style>up { fc: #ff3030; an: left }
down { fc: #30c060 }
name { fc: #ffffff; font-weight: bold }
note { fc: #c0c0c0; font-size: small }
</style>
<body onload="refresh(30)">
"""

TAIL = """<cmd>
<commanditem caption="刷新" action="refresh"/>
<commanditem caption="自选股" action="forward(/vela/mychoose.qdml)"/>
<commanditem caption="退出" action="exitapp"/>
</cmd>
</body>
</qdml>
"""


def block(i: int, pictures: bool) -> str:
    code, name, price, change = STOCKS[i % len(STOCKS)]
    cls = "up" if change.startswith("+") else "down"
    arrow = "up.png" if cls == "up" else "down.png"
    out = [f'<text class="{cls}" id="q{i}">{name} {price} {change}</text>\n',
           f'<a href="/vela/quote.qdml?code={code}&amp;type=1" onclick="" name="l{i}">'
           f'<text class="name">{name} ({code})</text></a>\n',
           f'<nobr><text cl="note">成交 {1200 + i * 7}万手</text>'
           f'<text cl="note">换手 {i % 9}.{i % 7}%</text></nobr>\n',
           f'<table id="t{i}" class="grid"><th><td>代码</td><td>名称</td><td>现价</td></th>'
           f'<td>{code}</td><td>{name}</td><td>{price}</td></table>\n',
           '<ul type="decimal"><li><text>公告：年度报告摘要</text></li>'
           f'<li><a href="/vela/news.qdml?id={i}">研报：维持买入评级</a></li></ul>\n',
           f'<button caption="买入" onclick="forward(/vela/trade.qdml?code={code})" '
           'tip="下单"/>\n',
           '<br height="4"/><hr thickness="1"/>\n']
    if pictures:
        out.append(f'<img src="file://pictures/{arrow}" id="i{i}" tip="{name}"/>\n')
        out.append(f'<a href="/vela/quote.qdml?code={code}"><img src="file://pictures/star.png"'
                   f'>{name}</img></a>\n')
        if i % 8 == 0:
            out.append('<img src="file://pictures/chart.png" class="note"/>\n')
            out.append(f'<grilmenu gid="g{i}" defsel="1">'
                       + "".join(f'<cell img="file://pictures/g{k}.png" '
                                 f'icon="file://pictures/g{5 - k}.png" v="m{k}"/>'
                                 for k in range(1, 5))
                       + "</grilmenu>\n")
    return "".join(out)


def page(pictures: bool) -> str:
    parts = [HEAD]
    size = len(HEAD.encode()) + len(TAIL.encode())
    i = 0
    while size < TARGET_BYTES:
        b = block(i, pictures)
        parts.append(b)
        size += len(b.encode())
        i += 1
    parts.append(TAIL)
    return "".join(parts)


def png(size: int, a: tuple[int, int, int], b: tuple[int, int, int]) -> bytes:
    """An RGB picture split along its diagonal."""
    rows = b"".join(b"\0" + b"".join(bytes(a if x > y else b) for x in range(size))
                    for y in range(size))

    def chunk(kind: bytes, data: bytes) -> bytes:
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def main() -> None:
    (HERE / "page.qdml").write_text(page(False), encoding="utf-8")
    (HERE / "pictures.qdml").write_text(page(True), encoding="utf-8")
    folder = HERE / "QD Resource" / "pictures"
    folder.mkdir(parents=True, exist_ok=True)
    for name, (size, a, b) in PICTURES.items():
        (folder / name).write_bytes(png(size, a, b))


if __name__ == "__main__":
    main()
