"""Stylus faults, in the real client headless at 240x320 and 480x640: the scroll thumb of
a combo box's drop-down follows a drag beside the box's caption; after "#" the character
keypad's digits and letters type what they show."""

from __future__ import annotations

import unittest

from stylus import FORM, MONTHS, SIZES, box, single_page


class StylusFaultsTest(unittest.TestCase):
    def test_the_drop_down_thumb_drags_beside_a_caption(self):
        combo = FORM.format(f'<combobox name="m" caption="月份" mode="implitcit">{MONTHS}'
                            "</combobox>")
        for size in SIZES:
            with self.subTest(size=size):
                k = 2 if size == "480x640" else 1
                dumps, _ = single_page(combo, size, ["key enter", "dump OUT/open.txt"])
                open_ = dumps["open.txt"]
                px, py, pw, ph = box(open_, r"ScrollPane ")
                cx, cy, cw, ch = box(open_, r"^      ChoiceGroup ")
                # The pane: its list beside a bar of 10 with arrow boxes of 14 at both ends;
                # the thumb (at the top of the track) is track x view / list high, and a
                # drag of d pixels moves the list by d x list / track. A drag of 7 pixels is
                # one stylus move of the headless drag.
                visible = ph - 2 * (cy - py)
                track = visible - 2 * 14 * k
                thumb = track * visible // ch
                x, y = cx + cw + 10 * k // 2, cy + 14 * k + thumb // 2
                shift = int(-7 * ch / track)
                dumps, _ = single_page(combo, size, ["key enter", f"drag {x} {y} {x} {y + 7}",
                                                     "dump OUT/dragged.txt"])
                first = box(open_, r'ChoiceItem .*text="1月"')[1]
                moved = box(dumps["dragged.txt"], r'ChoiceItem .*text="1月"')[1]
                self.assertEqual(moved, first + shift, dumps["dragged.txt"])

    def test_keypad_cells_type_what_they_show_after_the_hash_key(self):
        # One "#" makes the field's mode abc, three ABC: the digits page's "7" (row 3, the
        # first of three), and after "切换" (the title row's right third) the letters page's
        # "b" (row 1, the second of seven; lower case) still type.
        field = FORM.format('<edit name="t" label="代码"/>')
        for size in SIZES:
            for hashes, keys, typed in ((1, [(1 / 6, 3.5 / 6)], "7"),
                                        (3, [(5 / 6, 0.5 / 6), (1.5 / 7, 1.5 / 6)], "b")):
                with self.subTest(size=size, hashes=hashes):
                    reach = ["key hash"] * hashes + ["dump OUT/keypad.txt"]
                    dumps, _ = single_page(field, size, reach)
                    x, y, w, h = box(dumps["keypad.txt"], r"^keypad ")
                    taps = [f"tap {x + int(w * fx)} {y + int(h * fy)}" for fx, fy in keys]
                    dumps, _ = single_page(field, size, reach + taps + ["dump OUT/typed.txt"])
                    self.assertIn(f'label="代码" text="{typed}"', dumps["typed.txt"])


if __name__ == "__main__":
    unittest.main()
