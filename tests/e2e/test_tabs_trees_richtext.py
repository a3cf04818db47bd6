"""Tabbed pages, trees and rich text from the simulated server in the real client, headless:
the tabbody page of tools/pages turns pages by keys and by a tap on a tab, the tree page
expands two levels by keys, collapses by a tap on a head and follows a link inside it, and
a rich-text paragraph follows the link tapped on its wrapped lines, completing the second
link's address against the first one's directory."""

from __future__ import annotations

import re
import tempfile
import unittest
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess

LONG = "上证综指今日早盘低开随后震荡走高金融板块领涨两市成交额较昨日明显放大北向资金持续净流入"
RICH_PAGE = ('<qdml><head title="段落"/><body><richtext id="para">'
             f'<a href="/story/first.qdml">{LONG}</a><br/><a href="second.qdml">{LONG}</a>'
             "</richtext></body></qdml>")


def box(dump: str, pattern: str) -> tuple[int, int, int, int]:
    """x, y, width, height of the first dump line matching the pattern."""
    for line in dump.splitlines():
        if re.search(pattern, line):
            x, y, w, h = map(int, re.search(r"@(-?\d+),(-?\d+) (\d+)x(\d+)", line).groups())
            return x, y, w, h
    raise AssertionError(f"no line matching {pattern!r} in\n{dump}")


class TabsTreesRichTextTest(unittest.TestCase):
    def run_page(self, server, path: str, lines: list[str], client: Client | None = None):
        settings = server_settings(server, **{"sys-connecttype": "net", "sys-initpath": path})
        owner = client or Client(settings)
        run = owner.run(lines)
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)
        return owner

    def test_tabbed_page_turns_pages_by_keys_and_by_a_tap_on_a_tab(self):
        with ServerProcess() as server, Client(server_settings(
                server, **{"sys-connecttype": "net", "sys-initpath": "/tabs.qdml"})) as client:
            out = client.path
            self.run_page(server, "/tabs.qdml", [
                "until TabbedForm 20000",
                f"dump {out('first.txt')}",    # the page named by selectedpageid="SZ"
                "key right", f"dump {out('right.txt')}",
                "key left", "key left", "key left", f"dump {out('left.txt')}",
                "key down", "key down", f"dump {out('down.txt')}", "key enter",
                "until 沪深行情 10000",
            ], client)
            self.assertIn('text="深证成指 9876.54 -0.32%"', client.dump_text("first.txt"))
            self.assertRegex(client.dump_text("first.txt"), r"TabBar @\S+ \S+ focused")
            self.assertIn("创业板指", client.dump_text("right.txt"))
            left = client.dump_text("left.txt")
            self.assertIn("上证指数", left)  # no page before the first
            self.assertRegex(client.dump_text("down.txt"),
                             r'HyperlinkItem .* focused text="招商银行 600036"')
            opened = server.wait_for_requests(1, path="/market.qdml")
            self.assertEqual(opened[0]["query"].get("code"), "600036")

            x, y, w, h = box(left, r'ImageItem .*text="基金"')
            self.run_page(server, "/tabs.qdml", [
                "until TabbedForm 20000", f"tap {x + w // 2} {y + h // 2}",
                "until 今日基金净值更新中 5000", f"dump {out('tapped.txt')}",
            ], client)
            self.assertIn("基金公告", client.dump_text("tapped.txt"))

    def test_tree_expands_two_levels_collapses_by_a_tap_and_follows_its_link(self):
        with ServerProcess() as server, Client(server_settings(
                server, **{"sys-connecttype": "net", "sys-initpath": "/tree.qdml"})) as client:
            out = client.path
            self.run_page(server, "/tree.qdml", [
                "until Tree 20000", f"dump {out('collapsed.txt')}",
                "key enter", "key down", "key enter", f"dump {out('expanded.txt')}",
                "key down", f"dump {out('link.txt')}", "key enter",
                "until 沪深行情 10000",
            ], client)
            collapsed = client.dump_text("collapsed.txt")
            self.assertRegex(collapsed, r'NodeItem .* focused text="\+"\n *IconItem .*text="金融"')
            self.assertNotIn("银行", collapsed)
            expanded = client.dump_text("expanded.txt")
            self.assertEqual(expanded.count('text="-"'), 2)  # 金融 and 银行 below it
            self.assertIn('text="工商银行 601398"', expanded)
            self.assertIn('focused text="工商银行 601398"', client.dump_text("link.txt"))
            opened = server.wait_for_requests(1, path="/market.qdml")
            self.assertEqual(opened[0]["query"].get("code"), "601398")

            x, y, w, h = box(collapsed, r'IconItem .*text="金融"')
            self.run_page(server, "/tree.qdml", [
                "until Tree 20000", "key enter", "key down", "key enter",
                # A tap is handled before the script's next line runs: nothing to await.
                "until 工商银行 5000", f"tap {x + 20} {y + h // 2}", f"dump {out('tapped.txt')}",
            ], client)
            tapped = client.dump_text("tapped.txt")
            self.assertNotIn("银行", tapped)  # collapsed, with the node below it
            self.assertIn('text="+"', tapped)

    def test_a_tap_on_a_wrapped_rich_text_link_follows_that_link(self):
        with tempfile.TemporaryDirectory() as pages:
            Path(pages, "para.qdml").write_text(RICH_PAGE, encoding="utf-8")
            with ServerProcess(pages=[Path(pages), DEFAULT_PAGES]) as server, Client(
                    server_settings(server, **{"sys-connecttype": "net",
                                               "sys-initpath": "/para.qdml"})) as client:
                out = client.path
                self.run_page(server, "/para.qdml", [
                    "until RichText 20000", f"dump {out('para.txt')}"], client)
                x, y, w, h = box(client.dump_text("para.txt"), r'RichText id="para"')
                # Each link fills lines of its own: a quarter down lies on the first one's
                # second line, three quarters down on the second one's.
                for name, fraction in (("first", 1), ("second", 3)):
                    self.run_page(server, "/para.qdml", [
                        "until RichText 20000", f"tap {x + w // 2} {y + h * fraction // 4}",
                        "until 页面不存在 10000"], client)
                paths = [r["path"] for r in server.requests() if r["path"] != "/para.qdml"]
                self.assertEqual(paths, ["/story/first.qdml", "/story/second.qdml"])


if __name__ == "__main__":
    unittest.main()
