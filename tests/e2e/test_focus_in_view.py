"""The focus stays in view, in the real client headless at 240x320 and 480x640: after the
keys move it, the focused item (for a rich text, its focused link) lies inside the view
between the title bar and the soft keys, and the action key opens what the user sees. The
cases: up from a link below a rich text taller than the screen into the rich text, whose
last link keeps the focus; up from the last link of a long page to the first one; a tap on
a tab of a tab control low on a page."""

from __future__ import annotations

import re
import unittest

from stylus import SIZES, box, single_page

LONG = "上证综指今日早盘低开随后震荡走高金融板块领涨两市成交额较昨日明显放大北向资金持续净流入" * 8
PAGES = {
    "rich": ('<a href="/hit/top.qdml">顶部链接</a><richtext id="story">'
             '<a href="/hit/first.qdml">首条链接</a>'
             f'<text>{LONG}</text><a href="/hit/last.qdml">末条链接</a></richtext>'
             '<a href="/hit/bottom.qdml">底部链接</a>'),
    "long": ('<a href="/hit/top.qdml">顶部链接</a>' +
             "".join(f"<text>第{i}行说明文字</text>" for i in range(1, 31)) +
             '<a href="/hit/bottom.qdml">底部链接</a>'),
    # A tab control low on the page: its strip shows, its page starts at the view's edge.
    "tab": ('<a href="/hit/top.qdml">顶部链接</a>' +
            "".join(f"<text>第{i}行说明文字</text>" for i in range(1, 12)) +
            '<tab><page caption="沪市"><a href="/hit/sh.qdml">上证指数</a></page>'
            '<page caption="深市"><a href="/hit/sz.qdml">深证成指</a></page></tab>'
            f"<text>{LONG}</text>"),
}


def view(size: str) -> tuple[int, int]:
    """The top and bottom of the content's view: below the title bar of 26 and above the
    soft-key bar of 26 (pixels of the 240-pixel screen; twice that from a short side of
    480)."""
    w, h = map(int, size.split("x"))
    k = 2 if min(w, h) >= 480 else 1
    return 26 * k, h - 26 * k


def focused_band(dump: str) -> tuple[int, int]:
    """Top and bottom of the focused item: a rich text's focus line, else the item."""
    m = re.search(r"^ *focus @-?\d+,(-?\d+) \d+x(\d+)$", dump, re.M)
    if not m:
        m = re.search(r"^ *\w+ (?:id=\"[^\"]*\" )?@-?\d+,(-?\d+) \d+x(\d+) focused", dump, re.M)
    assert m, dump
    return int(m.group(1)), int(m.group(1)) + int(m.group(2))


class FocusInViewTest(unittest.TestCase):
    def assertInView(self, size: str, dump: str):
        top, bottom = view(size)
        first, last = focused_band(dump)
        self.assertGreaterEqual(first, top, dump)
        self.assertLessEqual(last, bottom, dump)

    def check(self, name: str, keys: list[str], opens: str):
        """Goes down to the bottom link with the keys, then up once: the focused item is in
        view, and the action key opens it."""
        for size in SIZES:
            with self.subTest(page=name, size=size):
                dumps, opened = single_page(PAGES[name], size, keys + [
                    "dump OUT/bottom.txt", "key up", "dump OUT/view.txt", "key enter",
                    "until 页面不存在 10000"])
                self.assertIn('focused text="底部链接"', dumps["bottom.txt"])
                self.assertInView(size, dumps["view.txt"])
                self.assertEqual(opened, [f"/hit/{opens}.qdml"])

    def test_up_into_a_tall_rich_text_shows_its_focused_last_link(self):
        # Down to the bottom link (the rich text's two links, its text 30 pixels a key, the
        # link below), then up: the rich text's last link has the focus again, in view.
        self.check("rich", ["key down"] * 20, "last")

    def test_up_from_the_last_link_shows_the_first_link_far_above(self):
        self.check("long", ["key down"], "top")

    def test_a_tapped_tab_keeps_its_control_and_page_in_view(self):
        for size in SIZES:
            with self.subTest(size=size):
                dumps, _ = single_page(PAGES["tab"], size, ["dump OUT/page.txt"])
                dump = dumps["page.txt"]
                x, y, w, h = box(dump, r'ImageItem .*text="深市"')
                dumps, _ = single_page(PAGES["tab"], size, [f"tap {x + w // 2} {y + h // 2}",
                                                       "dump OUT/tapped.txt"])
                tapped = dumps["tapped.txt"]
                self.assertIn('text="深证成指"', tapped)
                self.assertInView(size, tapped)
                # The new page's link lies in the view too.
                link = re.search(r'HyperlinkItem @\d+,(\d+) \d+x(\d+) text="深证成指"', tapped)
                self.assertTrue(link, tapped)
                self.assertLessEqual(int(link.group(1)) + int(link.group(2)), view(size)[1])


if __name__ == "__main__":
    unittest.main()
