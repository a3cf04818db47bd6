"""Forms in the real client, headless, against the simulated server's search and login
pages (tools/pages/search.qdml, login.qdml): a user types with the phone's keys (digits
direct, "*" multi-tap) and on the on-screen keypad, picks options in every kind of choice
group and combo box, and submits; the server must receive exactly the address the form
makes, values encoded and marked fields scrambled as the scrambler does. An invalid field
shows the "提示" box and sends nothing; reset restores the page's values. The password
never shows: not in the dump, not on standard error."""

from __future__ import annotations

import re
import unittest
from urllib.parse import quote_plus

from qdclient import Client, server_settings
from qdserver.forms import scramble, unscramble
from qdserver.testing import ServerProcess

KEYS = {"sys-crypt-key1": "13572468", "sys-crypt-key2": "24681357",
        "sys-crypt-key3": "11223344", "sys-crypt-key4": "55667788"}


def keypad_taps(dump: str, keys: list[tuple[int, int, int]]) -> list[str]:
    """Taps on the open character keypad of the dump: (row, column, columns of that row)."""
    m = re.search(r'^keypad "[^"]*" @(\d+),(\d+) (\d+)x(\d+)$', dump, re.M)
    if not m:
        raise AssertionError(f"no keypad open:\n{dump}")
    x, y, w, h = map(int, m.groups())
    row = h // 6
    return [f"tap {x + w * (2 * c + 1) // (2 * n)} {y + r * row + row // 2}" for r, c, n in keys]


def query(url: str) -> str:
    """The submitted query of a logged request URL, without the engine's own parameters."""
    q = url.split("?", 1)[1]
    return "&".join(p for p in q.split("&") if not p.startswith(("pageid=", "screenid=")))


class FormsTest(unittest.TestCase):
    def run_page(self, page: str, script: list[str], server: ServerProcess):
        settings = server_settings(server, **{"sys-connecttype": "net", "sys-initpath": page},
                                   **KEYS)
        with Client(settings) as client:
            lines = [l.replace("OUT/", client.path("") + "/") for l in script]
            run = client.run(lines, timeout=120)
            self.assertFalse(run.timed_out, run.stderr)
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertEqual(run.returncode, 0, run.stderr)
            dumps = {name: client.dump_text(name) for name in ("a.txt", "b.txt", "c.txt")}
            return run, dumps

    def submitted(self, server: ServerProcess, path: str) -> list[str]:
        return [query(r["url"]) for r in server.requests() if r["path"] == path]

    def test_every_input_widget_reaches_the_server(self):
        with ServerProcess() as server:
            # The keypad's cells on the digits page: "3" is row 1 column 2, "6" row 2 column 2.
            first = ["until 股票搜索 20000", "key 6", "key 0", "key 0", "key 0",
                     "dump OUT/a.txt"]
            with Client(server_settings(server, **{"sys-connecttype": "net",
                                                   "sys-initpath": "/search.qdml"})) as probe:
                probe.run([l.replace("OUT/", probe.path("") + "/") for l in first], timeout=60)
                taps = keypad_taps(probe.dump_text("a.txt"), [(1, 2, 3), (2, 2, 3)])
            script = first + taps + [
                "key down", "key back 2", "char st", "key star", "key star",
                'until text="st," 5000',                    # the multi-tap's time-out
                "key down", "key 2",                        # market: the second option
                "key down", "key right", "key enter",       # kind: B股 as well
                "key down", "key right",                    # sort: the next option
                "key down", "key enter", "key down", "key enter",  # period: 周线
                "key down", "key enter", "key enter", "key down", "key down", "key enter",
                "key f1", "key enter",                      # cols: 最新 and 换手, 确定
                'until text="最新;换手;" 5000', "dump OUT/b.txt",
                "key down", "key enter", "until 提交结果 10000", "dump OUT/c.txt",
            ]
            run, dumps = self.run_page("/search.qdml", script, server)
            self.assertIn('text="600036"', dumps["b.txt"])
            self.assertIn('text="st,"', dumps["b.txt"])
            self.assertIn('label="栏目" text="最新;换手;"', dumps["b.txt"])
            sent = self.submitted(server, "/search.jsp")
            self.assertEqual(sent, ["code=600036&word=st%2C&market=sz&kind=a%2Cb%2C&sort=down"
                                    "&period=week&cols=last%2Cturn"])
            self.assertIn("kind=a,b,", dumps["c.txt"])

    def test_an_invalid_field_sends_nothing_and_reset_restores_the_page(self):
        with ServerProcess() as server:
            script = [
                "until 股票搜索 20000",
                # Each hint box is answered while its key is handled.
                "key f1", 'until "menu open"', "key enter",  # 搜索 with no code
                "key 1", "char a",  # "1a": not a number
                "key f1", "key down", "key down", "key enter",  # past 删除 and 清除
                "key down", "key down", "key 2", "key up", "key up",  # market: 深市
                "key back 2", "char 基金",
                "key f1", "key down", "key down", "key down", "key enter",  # 重填
                'until text="银行" 5000', "dump OUT/a.txt",
                "key up", "key 6", "key 0", "key 0", "key 0", "key 3", "key 6",
                "key f1", "key down", "key down", "key enter", "until 提交结果 10000",
            ]
            run, dumps = self.run_page("/search.qdml", script, server)
            hints = [b for b in run.boxes if b.startswith("MessageBox [提示]")]
            self.assertEqual(len(hints), 2, run.stderr)
            self.assertIn("代码请输入代码", hints[0])
            self.assertIn("代码代码只能是数字", hints[1])
            self.assertIn('label="关键字" text="银行"', dumps["a.txt"])
            self.assertIn('TextField id="code" ', dumps["a.txt"])
            self.assertNotIn('text="1a"', dumps["a.txt"])
            self.assertEqual(self.submitted(server, "/search.jsp"),
                             ["code=600036&word=%E9%93%B6%E8%A1%8C&market=sh&kind=a%2C&sort=up"
                              "&period=&cols="])

    def test_the_stock_code_keypad_opens_the_template_with_the_code(self):
        with ServerProcess() as server:
            # The code field is empty: the menu is 搜索, 重填, 返回 and 代码键盘.
            reach = ["until 股票搜索 20000", "key f1", 'until "menu open"',
                     "key down", "key down", "key down", "key enter",
                     "until codekeypad 5000", "dump OUT/a.txt"]
            with Client(server_settings(server, **{"sys-connecttype": "net",
                                                   "sys-initpath": "/search.qdml"})) as probe:
                probe.run([l.replace("OUT/", probe.path("") + "/") for l in reach], timeout=60)
                dump = probe.dump_text("a.txt")
            m = re.search(r'^codekeypad "输入代码" @(\d+),(\d+) (\d+)x(\d+)$', dump, re.M)
            self.assertIsNotNone(m, dump)
            x, y, w, h = map(int, m.groups())
            row = (h - 9) // 7 + 1  # seven rows of keys, nine pixels of frame

            def tap(r: int, c: int, n: int) -> str:
                return f"tap {x + w * (2 * c + 1) // (2 * n)} {y + r * row + row // 2}"

            # "600", then "0" three times: the sixth character submits at once.
            script = reach + [tap(1, 0, 3)] + [tap(5, 0, 3)] * 3 + ["until 提交结果 10000"]
            self.run_page("/search.qdml", script, server)
            self.assertEqual(self.submitted(server, "/search.jsp"), ["by=keypad&code=600000"])

    def test_login_scrambles_the_marked_fields(self):
        with ServerProcess() as server:
            script = [
                "until 用户登录 20000",
                "char test", "key down", "char 123456", "key down", "char 8888",
                "dump OUT/a.txt",
                "key f1", "key down", "key down", "key enter",  # past 删除 and 清除
                "until 登录成功 10000", "dump OUT/b.txt",
            ]
            run, dumps = self.run_page("/login.qdml", script, server)
            self.assertIn('label="密码" text="******"', dumps["a.txt"])
            self.assertNotIn("123456", dumps["a.txt"])
            self.assertNotIn("123456", run.stderr)
            self.assertIn("密码正确", dumps["b.txt"])
            self.assertIn("资金账号：8888", dumps["b.txt"])
            # Page keys: the "sn" key starts as key 4 on every page, no "dn" key, the form's
            # "encryptcode"; the fixed keys 1 to 3 for "staticcrypt".
            pwd = scramble(KEYS["sys-crypt-key4"], "", "24681357", "123456")
            acct = scramble(KEYS["sys-crypt-key1"], KEYS["sys-crypt-key2"],
                            KEYS["sys-crypt-key3"], "8888")
            self.assertEqual(unscramble(pwd), "123456")
            self.assertEqual(self.submitted(server, "/login.jsp"),
                             [f"user=test&pwd={quote_plus(pwd)}&acct={quote_plus(acct)}"])


if __name__ == "__main__":
    unittest.main()
