"""A key that moves the focus or a chart's cursor repaints what it changed, never the whole
screen: the dump's last line counts the display's whole-screen paints and its partial ones,
and after each key the first stays where it was while the second grows. (That the window
then shows what a whole repaint shows is test_repaint_invariant.py's part.)"""

from __future__ import annotations

import re
import unittest

from qdclient import Client, paints, server_settings
from qdserver.testing import ServerProcess

ENV = {"QD_CLOCK": "2024-03-05 09:30", "QD_ANIMATION": "off"}


def focused(dump: str) -> str:
    return next(line.strip() for line in dump.splitlines() if " focused" in line)


class PartialRepaintTest(unittest.TestCase):
    def keys(self, page: str, reach: str, keys: list[str], screen: str) -> list[str]:
        """The dumps after the first key on the page and after each further key (the first
        lets what showing the page left to do run, its last whole paint among it)."""
        with ServerProcess() as server:
            settings = server_settings(server, **{"sys-connecttype": "net",
                                                  "sys-initpath": page})
            with Client(settings, screen=screen, env=ENV) as client:
                lines = [reach]
                for i, key in enumerate(keys):
                    lines += [key, f"dump {client.path(f'd{i}.txt')}"]
                run = client.run(lines, timeout=90)
                self.assertEqual(run.sanitizer_errors, [], run.stderr)
                self.assertEqual(run.returncode, 0, run.stderr)
                return [client.dump_text(f"d{i}.txt") for i in range(len(keys))]

    def test_a_focus_move_paints_no_whole_screen(self):
        for screen in ("240x320", "480x640"):
            dumps = self.keys("/index.qdml", "until 欢迎使用移动行情 20000",
                              ["key down", "key down", "key down", "key up"], screen)
            # From 沪深行情, the first of the page's links: 财经新闻, 股票查询, 分类行情, back.
            self.assertEqual([re.search(r'text="([^"]*)"', focused(d)).group(1) for d in dumps],
                             ["财经新闻", "股票查询", "分类行情", "股票查询"], screen)
            counts = [paints(d) for d in dumps]
            for (screen0, items0), (screen1, items1) in zip(counts, counts[1:]):
                self.assertEqual(screen1, screen0, (screen, counts))
                self.assertGreater(items1, items0, (screen, counts))

    def test_a_cursor_move_paints_no_whole_screen(self):
        dumps = self.keys("/kline.qdml", "until records=60 20000",
                          ["key left", "key left", "key right"], "240x320")
        cursors = [re.search(r"cursor=(-?\d+)", d).group(1) for d in dumps]
        self.assertEqual(cursors, ["59", "58", "59"])  # the newest of 60, one back, forward
        counts = [paints(d) for d in dumps]
        for (screen0, items0), (screen1, items1) in zip(counts, counts[1:]):
            self.assertEqual(screen1, screen0, counts)
            self.assertGreater(items1, items0, counts)


if __name__ == "__main__":
    unittest.main()
