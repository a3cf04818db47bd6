"""The focus stays in view, in the real client headless at 240x320 and 480x640: after the
keys move it, the focused item (for a rich text, its focused link) lies inside the view
between the title bar and the soft keys, and the action key opens what the user sees. The
cases: up from a link below a rich text taller than the screen into the rich text, whose
last link keeps the focus; up from the last link of a long page to the first one; a tap on
a tab of a tab control low on a page. Keys and taps that only scroll (down over the text
below the last link, paging, the scroll bar's arrows) take the focus off a link they carry
wholly out of the view, so the action key opens nothing; the link takes it again by a key
or a tap once it shows."""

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


# The only link of each page stands at its top, above text far taller than the view.
PAST = {
    "link": ('<a href="/hit/top.qdml">顶部链接</a>' +
             "".join(f"<text>第{i}行说明文字</text>" for i in range(1, 31))),
    "rich": ('<richtext id="story"><a href="/hit/first.qdml">首条链接</a>'
             f"<text>{LONG}</text></richtext>"),
}
# The only link stands below text far taller than the view: the page opens with it out of
# view.
PAST["below"] = ("".join(f"<text>第{i}行说明文字</text>" for i in range(1, 31)) +
                 '<a href="/hit/bottom.qdml">底部链接</a>')
OPENS = {"link": "top", "rich": "first", "below": "bottom"}
# The dump line of the link while it has the focus: the link itself, or the rich text's
# focus line under it.
LINK_FOCUSED = {"link": r'HyperlinkItem @.* focused text="顶部链接"', "rich": r"^ *focus @",
                "below": r'HyperlinkItem @.* focused text="底部链接"'}
# Down twice takes the link out of view (the first 30-pixel step already does, 60 from a
# short side of 480); the action key then does nothing; up twice shows it again at the
# top, unfocused: a step that scrolls moves no focus.
OFF_AND_BACK = ["key down", "key down", "key enter", "key up", "key up"]


def view(size: str) -> tuple[int, int]:
    """The top and bottom of the content's view: below the title bar of 26 and above the
    soft-key bar of 26 (pixels of the 240-pixel screen; twice that from a short side of
    480)."""
    w, h = map(int, size.split("x"))
    k = 2 if min(w, h) >= 480 else 1
    return 26 * k, h - 26 * k


def bar_arrow(size: str, lower: bool) -> tuple[int, int]:
    """The middle of the scroll bar's upper or lower arrow button: the bar is 12 wide at the
    screen's right edge over the view, each button 14 high (pixels of the 240-pixel
    screen)."""
    w, _ = map(int, size.split("x"))
    k = 2 if min(w, int(size.split("x")[1])) >= 480 else 1
    top, bottom = view(size)
    return w - 6 * k, bottom - 7 * k if lower else top + 7 * k


def focused_bands(dump: str) -> list[tuple[int, int]]:
    """Top and bottom of every focused item and focus line of the dump."""
    lines = re.findall(r"^ *focus @-?\d+,(-?\d+) \d+x(\d+)$", dump, re.M)
    lines += re.findall(r"^ *\w+ (?:id=\"[^\"]*\" )?@-?\d+,(-?\d+) \d+x(\d+) focused", dump,
                        re.M)
    return [(int(y), int(y) + int(h)) for y, h in lines]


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


class ScrolledOffFocusTest(unittest.TestCase):
    def run_steps(self, page: str, size: str, steps: list[str], last: list[str]):
        """Runs the steps, each followed by a dump, then the last lines; the dumps in order
        and the addresses asked for."""
        lines = []
        for i, step in enumerate(steps):
            lines += [step, f"dump OUT/step{i}.txt"]
        dumps, opened = single_page(PAST[page], size, lines + last)
        return [dumps[f"step{i}.txt"] for i in range(len(steps))], opened

    def check_steps(self, page: str, size: str, steps: list[str], focused: list[bool],
                    dumps: list[str]):
        top, bottom = view(size)
        for step, want, dump in zip(steps, focused, dumps):
            self.assertIn('screen Form "点按"', dump, step)  # nothing opened
            # Whatever has the focus shows, at least in part.
            for first, last in focused_bands(dump):
                self.assertLess(first, bottom, f"{step}\n{dump}")
                self.assertGreater(last, top, f"{step}\n{dump}")
            has = re.search(LINK_FOCUSED[page], dump, re.M) is not None
            self.assertEqual(has, want, f"{step}\n{dump}")
            # The link's command leaves the soft keys with its focus.
            if page in ("link", "below"):
                self.assertIn('softkeys "确定选择"' if want else 'softkeys ""', dump)

    def test_keys_that_only_scroll_take_the_focus_off_a_link_out_of_view(self):
        # After the steps, the key that takes the link back: up (the link in view) or down
        # (after paging back); the action key then opens it, and nothing opened before.
        cases = [
            ("link", OFF_AND_BACK + ["key up"], [False] * 5 + [True]),
            ("rich", OFF_AND_BACK + ["key up"], [False] * 5 + [True]),
            ("link", ["key right", "key enter", "key left", "key down"],
             [False, False, False, True]),
        ]
        for page, steps, focused in cases:
            for size in SIZES:
                with self.subTest(page=page, steps=steps[0], size=size):
                    dumps, opened = self.run_steps(page, size, steps,
                                                   ["key enter", "until 页面不存在 10000"])
                    self.check_steps(page, size, steps, focused, dumps)
                    self.assertEqual(opened, [f"/hit/{OPENS[page]}.qdml"])

    def test_a_page_whose_first_link_lies_below_the_view_opens_without_focus(self):
        # Thirty lines above the link: it has no focus when the page opens, so the action
        # key opens nothing; down, in 30-pixel steps, brings it into the view and focuses
        # it, and the action key then opens it.
        for size in SIZES:
            with self.subTest(size=size):
                steps = ["wait 0", "key enter"] + ["key down"] * 28
                dumps, opened = self.run_steps("below", size, steps,
                                               ["key down", "key enter",
                                                "until 页面不存在 10000"])
                self.check_steps("below", size, steps[:2], [False, False], dumps[:2])
                self.assertEqual(opened, ["/hit/bottom.qdml"])
                self.assertNotRegex(dumps[1], LINK_FOCUSED["below"])

    def test_a_tap_still_opens_the_link_after_scrolling_took_its_focus(self):
        # The link is tapped where it stood at first, once the steps brought it back there:
        # after keys, or after the scroll bar's lower and upper arrows (40 pixels each, 80
        # from a short side of 480).
        for page, how in (("link", "keys"), ("rich", "keys"), ("link", "bar")):
            for size in SIZES:
                with self.subTest(page=page, how=how, size=size):
                    first, _ = single_page(PAST[page], size, ["dump OUT/first.txt"])
                    # Near the left end: a rich text's focus line is as wide as its text.
                    x, y, _, h = box(first["first.txt"], LINK_FOCUSED[page])
                    if how == "keys":
                        steps = OFF_AND_BACK
                    else:
                        steps = [f"tap {p[0]} {p[1]}"
                                 for p in (bar_arrow(size, True), bar_arrow(size, False))]
                    dumps, opened = self.run_steps(
                        page, size, steps,
                        [f"tap {x + h // 2} {y + h // 2}", "until 页面不存在 10000"])
                    self.check_steps(page, size, steps, [False] * len(steps), dumps)
                    self.assertEqual(opened, [f"/hit/{OPENS[page]}.qdml"])


if __name__ == "__main__":
    unittest.main()
