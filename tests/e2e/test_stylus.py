"""The stylus on every kind of control, in the real client headless at 240x320 and 480x640.

Each control of the page table stands on a page of the simulated server twice: right below
the focused top link, where focusing it scrolls nothing, and low on a longer page, where
the focus move of the tap scrolls the page at once. A tap at the control's place must do
what a tap on it does: open the address of a button, a link, an image link, a grid cell,
a rich-text link, a quote grid's row or cell; choose an option of a group, a check box or
a one-line group; step a combo box, open its drop-down or its list; open a text field's
keypad; turn a tab; unfold a tree node; move a chart's cursor. The screen table taps what
is not a page item or what a focus move does not carry: the two keypads, the drop-down's
options, the quote grid's column buttons, the chart's buttons and indicator pane, the
soft keys and the soft-key menu, the status bar's icons, a message box's buttons, a
tabbed page's tabs and the speed test's buttons.

Every place tapped is read from the screen dump of the same page brought up the same way
(or, for what the dump does not list, taken from the screen's layout rules); every
expected text is written here by hand."""

from __future__ import annotations

import re
import unittest
from typing import Callable

from stylus import (FORM, MONTHS, OPTIONS, SIZES, TOP, Control, Outcome, Tap, content_top,
                    outcomes)

# A grid of two cells of 100 x 60 pictures, one above the other (one column fits).
GRID = ('<grilmenu id="grid" gid="taps"><cell img="file://images/cell.png" '
        'value="forward(/hit/grid1.qdml)"/><cell img="file://images/cell.png" '
        'value="forward(/hit/grid2.qdml)"/></grilmenu>')
# A quote grid of one row whose price cell (beside the name) has a script of its own; its
# last three columns do not fit, so its strip of buttons shows.
TABLE = ('<table id="t" collock="1"><th><td>名称</td><td>现价</td><td>涨幅</td><td>成交量</td>'
         "<td>成交额</td><td>换手</td><td>代码</td></th>"
         '<tr onclick="forward(/hit/row.qdml)"><td>浦发银行</td>'
         '<td onclick="forward(/hit/cell.qdml)">7.23</td><td>+1.12%</td><td>123456</td>'
         "<td>8.9亿</td><td>0.35%</td><td>600000</td></tr></table>")
CHART = '<datakline id="kline" durl="/quote/kline?code=600000" period="16" count="60"/>'
CHART_DATA = ["until records=60 20000"]


def first_of(target: str) -> list[Tap]:
    return [Tap(target)]


PAGE_CONTROLS = [
    Control("button", '<button caption="按钮" onclick="forward(/hit/button.qdml)"/>',
            first_of(r"ButtonItem "), opens="button"),
    Control("link", '<a href="/hit/link.qdml">文字链接</a>',
            first_of(r'HyperlinkItem .*text="文字链接"'), opens="link"),
    Control("image link", '<a name="pic" href="/hit/picture.qdml">'
            '<img src="file://images/cell.png"/></a>', first_of(r'HyperlinkItem id="pic"'),
            opens="picture"),
    # The second cell: a quarter of its width in, 70% down the grid (its lower half).
    Control("grid-menu cell", GRID, [Tap(r"GridMenuItem ", (0.26, 0.7))], opens="grid2",
            lines=2, alone=True),
    Control("radio", FORM.format(f'<choicegroup name="c" caption="市场">{OPTIONS}</choicegroup>'),
            first_of(r'ChoiceItem .*text="深市"'), shows=['selected text="深市"']),
    Control("check box", FORM.format(
        f'<choicegroup name="c" caption="市场" mode="multiple">{OPTIONS}</choicegroup>'),
        first_of(r'ChoiceItem .*text="深市"'), shows=['selected text="深市"']),
    Control("one-line group", FORM.format(
        f'<singlelinechoicegroup name="c" caption="市场">{OPTIONS}</singlelinechoicegroup>'),
        first_of(r'ChoiceItem .*text="深市"'), shows=['selected text="深市"']),
    # The spinner's right arrow, at its right end, steps on.
    Control("combo box arrows", FORM.format(
        '<combobox name="s" caption="排序" value="up"><option caption="涨幅" value="up"/>'
        '<option caption="跌幅" value="down"/></combobox>'),
        [Tap(r"FilteredChoiceGroup ", (0.99, 0.5))], shows=['text="跌幅"']),
    Control("drop-down", FORM.format(
        f'<combobox name="m" caption="月份" mode="implitcit">{MONTHS}</combobox>'),
        first_of(r"FilteredChoiceGroup "), shows=["ScrollPane", 'ChoiceItem', 'text="12月"']),
    Control("multiple combo box", FORM.format(
        f'<combobox name="m" caption="栏目" mode="multiple">{MONTHS}</combobox>'),
        first_of(r"FilteredChoiceGroup "), shows=['screen Form "栏目"']),
    Control("text field", FORM.format('<edit name="t" label="代码"/>'), first_of(r"TextField "),
            shows=['keypad "输入数字/字母:"']),
    Control("tab", '<tab><page caption="沪市"><text>上证指数</text></page>'
            '<page caption="深市"><text>深证成指</text></page></tab>',
            first_of(r'ImageItem .*text="深市"'), shows=["深证成指"], lines=11),
    Control("tree node", '<tree name="行业"><treeitem caption="金融">'
            '<treeitem caption="银行"/></treeitem></tree>',
            [Tap(r'IconItem .*text="金融"', (0.2, 0.3))],
            shows=['text="-"', 'text="银行"'], lines=11),
    # The rich text holds only its link, which starts at its left.
    Control("rich-text link", '<richtext id="para"><a href="/hit/rich.qdml">要闻链接</a>'
            "</richtext>", [Tap(r'RichText id="para"', (0.1, 0.5))], opens="rich"),
    # On the name, which has no script: the row's; on the price beside it: the cell's own.
    Control("quote-grid row", TABLE, [Tap(r"FixTableItem ", (0.1, 0.8))], opens="row"),
    Control("quote-grid cell", TABLE, [Tap(r"FixTableItem ", (0.35, 0.8))], opens="cell"),
    Control("chart area", CHART, [Tap(r"KLine ", (0.5, 0.25))],
            check=lambda before, after: cursor_moved(after), lines=0, alone=True,
            reach=CHART_DATA),
]


def info_row(w: int, h: int, k: int) -> int:
    """The y of the middle of the row above the soft keys (a line of 19 over the bar of 26,
    in pixels of the 240-pixel screen)."""
    return h - 26 * k - 19 * k // 2


def strip_right(w: int, h: int, k: int) -> tuple[int, int]:
    """The quote grid's "right" button: the fourth of its strip of four buttons of 17 at the
    right of the row above the soft keys, 71 wide in all."""
    return w - 71 * k + (1 + 3 * 17 + 8) * k, info_row(w, h, k)


def chart_zoom_in(w: int, h: int, k: int) -> tuple[int, int]:
    """The chart's first button ("big.png"): its bar of six buttons of 18 is 6 x 16 + 19
    wide at the right of the row above the soft keys; a button begins 2 in."""
    return w - (6 * 16 + 19) * k + 2 * k + 9 * k, info_row(w, h, k)


def left_soft_key(w: int, h: int, k: int) -> tuple[int, int]:
    return 10 * k, h - 13 * k


def right_soft_key(w: int, h: int, k: int) -> tuple[int, int]:
    return w - 10 * k, h - 13 * k


def status_icon(half: str) -> Callable[[int, int, int], tuple[int, int]]:
    """The status bar's right-hand icon (two icons of 20 at the right of the bar of 26): the
    left half minimises, the right half asks to exit."""
    return lambda w, h, k: (w - (35 if half == "left" else 15) * k, 13 * k)


def cursor_moved(after: str) -> bool:
    m = re.search(r"window=(\d+)\.\.(\d+) cursor=(\d+) shown", after)
    return bool(m) and int(m.group(1)) <= int(m.group(3)) < int(m.group(2))


def window_narrowed(before: str, after: str) -> bool:
    """Zoomed in: the chart shows fewer records, up to the same last one."""
    a = re.search(r"window=(\d+)\.\.(\d+)", before)
    b = re.search(r"window=(\d+)\.\.(\d+)", after)
    return bool(a and b) and int(b.group(1)) > int(a.group(1)) and b.group(2) == a.group(2)


HOSTSET = {"sys-hostset-show": "true"}
# From the host chooser to its speed test page.
SPEED_TEST = ["key down", "key down", "key down", "key enter", "until 主站列表 5000"]
SOFT_KEY_MENU = ('<cmd><commanditem caption="行情" action="forward(/hit/menu1.qdml)"/>'
                 '<commanditem caption="资讯" action="forward(/hit/menu2.qdml)"/></cmd>')
FIELD = FORM.format('<edit name="t" label="代码"/>')
# Rows of the character keypad: its title, four rows of keys, then 退格 and 关闭.
KEYPAD_7 = Tap(r"^keypad ", (1 / 6, 3.5 / 6), place=["key down"])

SCREEN_CONTROLS = [
    Control("character keypad", FIELD, [Tap(r"TextField "), KEYPAD_7], shows=['text="7"']),
    Control("stock-code keypad",
            '<button caption="键盘" onclick="keyboardinput(forward(/hit/code.qdml))"/>',
            # Its rows: the input line, "600 000 002", three rows of digits, "0 . 退格", and
            # "确定 关闭": "600", then "0" three times fills six places and sends the code.
            [Tap(r"ButtonItem "), Tap(r"^codekeypad ", (1 / 6, 1.5 / 7),
                                      place=["key down", "key enter"])] +
            [Tap(r"^codekeypad ", (1 / 6, 5.5 / 7), place=["key down", "key enter"])] * 3,
            opens="code"),
    Control("drop-down option", FORM.format(
        f'<combobox name="m" caption="月份" mode="implitcit">{MONTHS}</combobox>'),
        [Tap(r"FilteredChoiceGroup "),
         Tap(r'ChoiceItem .*text="3月"', place=["key down", "key enter"])],
        shows=['FilteredChoiceGroup @', 'label="月份" text="3月"']),
    # The grid focused first: "right" takes its focus to the first column that does not fit.
    Control("quote-grid column button", TABLE, [Tap(point=strip_right)],
            check=lambda before, after: "focus 4,0" in after and "focus 4,0" not in before,
            alone=True),
    Control("chart button", CHART, [Tap(point=chart_zoom_in)], check=window_narrowed,
            alone=True, reach=CHART_DATA),
    Control("chart indicator pane", CHART, [Tap(r"KLine ", (0.5, 0.6))],
            shows=["indicator=RSI"], alone=True, reach=CHART_DATA),
    Control("left soft key", TOP, [Tap(point=left_soft_key)], opens="top"),
    Control("soft-key menu entry", TOP + SOFT_KEY_MENU,
            [Tap(point=left_soft_key), Tap(r'CommandItem .*text="资讯"', place=["key f1"])],
            opens="menu2"),
    Control("right soft key", TOP, [Tap(point=right_soft_key)],
            shows=["MessageBox [] 确认退出"]),
    Control("status bar exit icon", TOP, [Tap(point=status_icon("right"))],
            shows=["MessageBox [] 确认退出"]),
    Control("status bar minimise icon", TOP, [Tap(point=status_icon("left"))],
            shows=["Notification [激活] 是否激活程序"]),
    Control("message box 否", TOP, [Tap(point=right_soft_key),
                                    Tap(r'button "否"', place=["key f2"])],
            shows=['HyperlinkItem @'], boxes=["MessageBox [] 确认退出 => no"]),
    Control("message box 是", TOP, [Tap(point=right_soft_key),
                                    Tap(r'button "是"', place=["key f2"])],
            boxes=["MessageBox [] 确认退出 => yes"]),
    Control("tabbed page tab", path="/tabs.qdml", title="TabbedForm",
            taps=first_of(r'ImageItem .*text="基金"'), shows=["基金公告"]),
    Control("speed test 开始", path="/index.qdml", title="服务器设置", settings=HOSTSET,
            reach=SPEED_TEST, taps=[Tap(r'ButtonItem id="开始"', then=["until 测速完成 10000"])],
            shows=["MessageBox [提示] 测速完成"]),
    Control("speed test 设置默认", path="/index.qdml", title="服务器设置", settings=HOSTSET,
            reach=SPEED_TEST,
            taps=[Tap(r'ButtonItem id="设置默认"', then=["until 请先选择一个站点 5000"])],
            shows=["MessageBox [信息提示] 请先选择一个站点"]),
]


class StylusTest(unittest.TestCase):
    def assertDid(self, control: Control, out: Outcome):
        self.assertEqual(out.error, "")
        if control.opens:
            self.assertEqual(out.opened, [f"/hit/{control.opens}.qdml"], out.after)
        for text in control.shows:
            self.assertIn(text, out.after)
        for text in control.boxes:
            self.assertTrue(any(b.startswith(text) for b in out.boxes), out.boxes)
        if control.check:
            self.assertTrue(control.check(out.before, out.after), out.after)

    def test_a_tap_on_a_page_item_acts_whether_or_not_its_focus_scrolls_the_page(self):
        jobs = [(c, size, scrolls) for c in PAGE_CONTROLS for size in SIZES
                for scrolls in (False, True)]
        for (control, size, scrolls), out in zip(jobs, outcomes(jobs, True)):
            with self.subTest(control=control.name, size=size, scrolls=scrolls):
                self.assertEqual(out.error, "")
                # A press alone focuses the control: it scrolls the page in one variant only.
                moved = content_top(out.pressed) != content_top(out.before)
                self.assertEqual(moved, scrolls, out.pressed)
                self.assertDid(control, out)

    def test_a_tap_on_the_screens_other_controls_acts(self):
        jobs = [(c, size, False) for c in SCREEN_CONTROLS for size in SIZES]
        for (control, size, _), out in zip(jobs, outcomes(jobs, False)):
            with self.subTest(control=control.name, size=size):
                self.assertDid(control, out)


if __name__ == "__main__":
    unittest.main()
