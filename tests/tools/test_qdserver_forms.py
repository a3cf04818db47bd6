"""Self-tests of the simulated server's form answers and its scrambler (tools/qdserver/forms.py)."""

import os
import sys
import unittest
from pathlib import Path
from urllib.parse import quote_plus

TOOLS = Path(os.environ.get("QD_TOOLS", Path(__file__).resolve().parents[2] / "tools"))
sys.path.insert(0, str(TOOLS))

from qdserver.forms import interleave, login_answer, scramble, unscramble  # noqa: E402
from qdserver.request import parse  # noqa: E402


class ScramblerTest(unittest.TestCase):
    def test_interleave(self):
        self.assertEqual(interleave("abcd", "xy"), "axby" + "c2d3")
        self.assertEqual(interleave("ab", "wxyz"), "awbx")
        self.assertEqual(interleave("", "xy"), "")

    def test_unscramble_gives_back_what_scramble_took(self):
        for value in ["123456", "张三丰", "a b&c=d", ""]:
            with self.subTest(value=value):
                text = scramble("12345678", "87654321", "11223344", value)
                self.assertEqual(unscramble(text), value)
                self.assertEqual(unscramble(text.replace("=", "%3D")), value)
        self.assertEqual(unscramble("abc"), "")  # an odd length


class LoginAnswerTest(unittest.TestCase):
    def answer(self, user: str, password: str) -> str:
        pwd = quote_plus(scramble("55667788", "", "24681357", password))
        req = parse(f"http://h:1/login.jsp?user={user}&pwd={pwd}&pageid=3&screenid=2", "direct")
        return login_answer(req).frame.data.decode("utf-8")

    def test_the_answer_says_whether_the_password_matched_and_never_shows_it(self):
        ok = self.answer("test", "123456")
        self.assertIn("登录成功", ok)
        self.assertIn("密码正确", ok)
        self.assertNotIn("123456", ok)
        self.assertIn("登录失败", self.answer("test", "654321"))


if __name__ == "__main__":
    unittest.main()
