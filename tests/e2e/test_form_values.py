"""What a form sends, in the real client headless against the simulated server: values that
hold "(" (typed, and an option's value) go to the form's address like any other value; a
"limit" rule with a stray ")" still stops an empty field with its "提示"; a field at its
maximum size takes a character of two halves whole or not at all; a multiple combo box left
with "返" shows the options it keeps ticked, and sends those."""

from __future__ import annotations

import tempfile
import unittest
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess

ENV = {"QD_BOX_DEFAULT": "wait"}
SENT = '<qdml><head title="已提交"/><body><text>已提交</text></body></qdml>'


def page(form: str) -> str:
    return (f'<qdml><head title="表单"/><body><form name="f" action="/sent.qdml">{form}'
            '<button caption="提交" onclick="submit(f)"/></form></body></qdml>')


class FormValuesTest(unittest.TestCase):
    def submit(self, form: str, keys: list[str], then: tuple[str, ...] = ("until 已提交 10000",)):
        """Runs the page with the keys, then the submit button (the form's last item); the
        submitted queries, the box lines and the dump before submitting."""
        with tempfile.TemporaryDirectory() as pages:
            Path(pages, "form.qdml").write_text(page(form), encoding="utf-8")
            Path(pages, "sent.qdml").write_text(SENT, encoding="utf-8")
            with ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) as server, Client(
                    server_settings(server, **{"sys-connecttype": "net",
                                               "sys-initpath": "/form.qdml"}),
                    env=ENV) as client:
                run = client.run(["until 表单 20000"] + keys +
                                 [f"dump {client.path('form.txt')}", "key down", "key enter",
                                  *then])
                self.assertFalse(run.timed_out, run.stderr)
                self.assertEqual(run.sanitizer_errors, [], run.stderr)
                self.assertEqual(run.returncode, 0, run.stderr)
                sent = [r["url"].split("?", 1)[1].split("&pageid=")[0]
                        for r in server.requests() if r["path"] == "/sent.qdml"]
                return sent, run.boxes, client.dump_text("form.txt")

    def test_brackets_in_a_typed_value_and_in_an_option_value_are_sent(self):
        form = ('<edit name="q" label="名称"/><choicegroup name="op" caption="运营商" '
                'value="中国移动(CM)"><item caption="移动" value="中国移动(CM)"/>'
                '<item caption="电信" value="中国电信(CT)"/></choicegroup>')
        # Down past the group's two options to the button.
        sent, _, dump = self.submit(form, ["char 招商银行(600036)", "key down", "key down"])
        self.assertIn('text="招商银行(600036)"', dump)
        self.assertEqual(sent, ["q=%E6%8B%9B%E5%95%86%E9%93%B6%E8%A1%8C(600036)"
                                "&op=%E4%B8%AD%E5%9B%BD%E7%A7%BB%E5%8A%A8(CM)"])

    def test_a_stray_closing_bracket_keeps_the_rule_of_the_field(self):
        form = '<edit name="code" label="代码" limit="nonull(请输入代码))"/>'
        sent, boxes, _ = self.submit(form, [], then=("until 请输入代码 5000", "answer ok"))
        self.assertEqual(sent, [])
        self.assertEqual(boxes, ["MessageBox [提示] 代码请输入代码 => ok"])
        sent, boxes, _ = self.submit(form, ["char 6"])
        self.assertEqual(sent, ["code=6"])
        self.assertEqual(boxes, [])

    def test_a_field_at_its_maximum_size_never_takes_half_a_surrogate_pair(self):
        # U+1F600 is the pair D83D DE00, sent as its four UTF-8 bytes F0 9F 98 80. Two places
        # left take the pair, one takes nothing.
        for size, query in ((4, "q=ab%F0%9F%98%80"), (3, "q=ab")):
            with self.subTest(maxsize=size):
                form = f'<edit name="q" label="名称" value="ab" maxsize="{size}"/>'
                sent, _, _ = self.submit(form, ["char \U0001F600"])
                self.assertEqual(sent, [query])

    def test_a_multiple_combo_box_left_with_back_shows_and_sends_its_ticks(self):
        form = ('<combobox name="cols" caption="栏目" mode="multiple">'
                '<option caption="最新" value="last"/><option caption="涨跌" value="chg"/>'
                "</combobox>")
        # Open the list, tick its first option, leave it with "返".
        sent, _, dump = self.submit(form, ["key enter", "until 涨跌 5000", "key enter",
                                           "key f2", "until 表单 5000"])
        self.assertIn('label="栏目" text="最新;"', dump)
        self.assertEqual(sent, ["cols=last"])


if __name__ == "__main__":
    unittest.main()
