"""The row above the soft keys takes its room from the page, in the real client headless at
320x240: a quote grid whose button strip turns that row on while the page is measured
leaves the page less height, so a page that fits only without the row scrolls, and its
last lines come out from under the strip by the scroll bar's lower arrow or by the keys.

The sample pages "行情表格" (a paged grid over a simple table) and "大盘指数" (the live index
list, wider than the screen) are both a few pixels taller than the room left between the
title bar (26) and the row (19) over the soft-key bar (26)."""

from __future__ import annotations

import re
import unittest

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess
from stylus import ENV, box

SIZE, W, H = "320x240", 320, 240
ROW_TOP = H - 26 - 19  # the strip's row above the soft-key bar
SCROLL_BAR = 12
# The scroll bar's lower arrow button: 14 high at the bottom of the bar, which ends where
# the row begins.
LOWER_ARROW = f"tap {W - SCROLL_BAR // 2} {ROW_TOP - 7}"

CASES = [
    # page, text it shows once up, the dump line of its last item, the lines that scroll
    ("/tables.qdml", "今日涨幅", r"^  TableItem ", [LOWER_ARROW]),
    ("/quotes.qdml", "万科", r"LargeCapIndex ", [LOWER_ARROW]),
    ("/quotes.qdml", "万科", r"LargeCapIndex ", ["key down 6"]),
]


class BarRowRoomTest(unittest.TestCase):
    def test_a_page_scrolls_out_from_under_the_strip(self):
        for path, shown, last, lines in CASES:
            with self.subTest(path=path, lines=lines), ServerProcess() as server, Client(
                    server_settings(server, **{"sys-connecttype": "net", "sys-initpath": path}),
                    screen=SIZE, env=ENV) as client:
                script = [f"until {shown} 20000", f"dump {client.path('up.txt')}", *lines,
                          f"dump {client.path('scrolled.txt')}"]
                run = client.run(script)
                self.assertEqual(run.returncode, 0, run.stderr)
                up, scrolled = client.dump_text("up.txt"), client.dump_text("scrolled.txt")
                # The page overflows: the scroll bar takes its width off the content.
                width = int(re.search(r"^Container @0,26 (\d+)x", up, re.M).group(1))
                self.assertEqual(width, W - SCROLL_BAR, up)
                _, y, _, h = box(scrolled, last)
                self.assertLessEqual(y + h, ROW_TOP, scrolled)


if __name__ == "__main__":
    unittest.main()
