"""The favourites and table actions in the real client, headless, against the simulated
server: a row chosen in the favourites list sends its keyed cells to the server; moving and
deleting a favourite changes the table and the favourites file the exit writes; a stock
that a page adds to the favourites shows in the favourites list after a restart."""

from __future__ import annotations

import tempfile
import unittest
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.pages import DEFAULT_PAGES
from qdserver.testing import ServerProcess
from test_quote_pages import FAV_600000, grids, plain

ACTIONS_PAGE = """<qdml><head title="自选操作"/>
<key keycode="1" action="moveup(stock,code)"/>
<key keycode="3" action="movedown(stock,code)"/>
<key keycode="7" action="delmystocklist(stock,code)"/>
<body>
<mychoose id="mine" url="/quote/mystock#system.sys_stockcode"
 onrowclick="gettablerow(/quote/rowinfo?from=list)"/>
</body></qdml>"""

# The best bid of 600000 (price 7.23) in the order-entry quote is one cent below the price.
BEST_BID = "7.22"


def codes_shown(dump: str) -> list[str]:
    return [row[-1][0] for row in grids(dump)[0]]


class TableActionsTest(unittest.TestCase):
    def assertClean(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_rows_are_sent_moved_and_deleted(self):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "actions.qdml").write_text(ACTIONS_PAGE, encoding="utf-8")
            with ServerProcess(pages=[Path(folder), DEFAULT_PAGES]) as server:
                settings = server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": "/actions.qdml"})
                with Client(settings) as client:
                    client.write_data_file("MyStock.ini",
                                           "<10010002>\n[stock]\n600000\n600036\n000002\n")
                    run = client.run([
                        "until 浦发银行 20000",
                        "key enter",  # the first row's script: gettablerow
                        "until 委比 10000",  # the row's stock page: its quote panel
                        "key f2",
                        "until 浦发银行 10000",
                        "wait 500",   # the list asked again on its showing: its answer first
                        "key down",
                        "key 1",      # 招商银行 up
                        f"dump {client.path('moved.txt')}",
                        "answer yes",
                        "key 7",      # and deleted
                        'until "1 万科Ａ@" 5000',  # the last row moved up
                        f"dump {client.path('deleted.txt')}",
                    ])
                    self.assertClean(run)
                    self.assertEqual(codes_shown(client.dump_text("moved.txt")),
                                     ["600036", "600000", "000002"])
                    self.assertEqual(codes_shown(client.dump_text("deleted.txt")),
                                     ["600000", "000002"])
                    self.assertIn("删除自选股：招商银行(600036)", " ".join(run.box_texts()))
                    self.assertEqual(client.read_file(client.data_dir / "MyStock.ini"),
                                     "<10010002>\n[stock]\n600000\n000002\n")
                [sent] = [r for r in server.requests() if r["path"] == "/quote/rowinfo"]
                self.assertEqual(sent["query"]["from"], "list")
                self.assertEqual(sent["query"]["row"], "name:浦发银行;code:600000;num:0;")

    def test_a_price_of_the_order_entry_quote_goes_into_the_order_field(self):
        with ServerProcess() as server:
            settings = server_settings(server, **{"sys-connecttype": "net",
                                                  "sys-initpath": "/trust.qdml"})
            with Client(settings) as client:
                run = client.run([
                    "until 浦发银行 20000",
                    "key down", "key down",  # the row of the best bid and ask
                    "key enter",             # its cell script: gettablevaluetoid(1,2)
                    f'until text="{BEST_BID}" 5000',
                    f"dump {client.path('filled.txt')}",
                ])
                self.assertClean(run)
                field = next(l for l in client.dump_text("filled.txt").splitlines()
                             if l.lstrip().startswith('TextField id="2"'))
                self.assertIn(f'text="{BEST_BID}"', field)

    def test_a_favourite_added_by_a_page_is_listed_after_a_restart(self):
        with ServerProcess() as server:
            def settings(path):
                return server_settings(server, **{"sys-connecttype": "net", "sys-initpath": path})

            with Client(settings("/mystock.qdml")) as client:
                self.assertClean(client.run(["until 已加入自选 20000"]))
                client.write_settings(settings("/myquotes.qdml"))
                run = client.run(["until 浦发银行 20000", "until 600000@ 5000",
                                  f"dump {client.path('list.txt')}"])
                self.assertClean(run)
                self.assertEqual([plain(g) for g in grids(client.dump_text("list.txt"))],
                                 [[FAV_600000]])
            [asked] = [r for r in server.requests() if r["path"] == "/quote/mystock"]
            self.assertEqual(asked["query"]["sys_stockcode"], "600000")


if __name__ == "__main__":
    unittest.main()
