"""The two local pages of the resource folder in the real client, headless: the host chooser
"init.qdml" when "sys-hostset-show" is "true" (a carrier and a site chosen there are stored
and connected to), and the local index "index_s.qdml" when no server site answers at start.
Both are built from resources/ as shipped."""

from __future__ import annotations

import socket
import unittest

from qdclient import Client
from qdserver.testing import ServerProcess


def closed_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LocalPagesTest(unittest.TestCase):
    def show(self, settings: dict[str, str], until: str) -> str:
        with Client(settings) as client:
            run = client.run([f"until {until} 30000", f"shot {client.path('page.png')}",
                              f"dump {client.path('page.txt')}"], timeout=90)
            self.assertFalse(run.timed_out, run.stderr)
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(client.path("page.png"), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            return client.dump_text("page.txt")

    def test_host_chooser(self):
        dump = self.show({"sys-hostset-show": "true"}, "服务器设置")
        self.assertIn('screen Form "服务器设置"', dump)
        self.assertIn("请选择运营商和服务器站点", dump)
        self.assertIn('ButtonItem', dump)
        self.assertIn('text="连接"', dump)

    def test_the_site_chosen_in_the_host_chooser_is_stored_and_connected_to(self):
        with ServerProcess() as cm, ServerProcess() as uni:
            chosen = uni.site_text("联通乙")
            settings = {"sys-hostset-show": "true", "sys-cm-iplist": cm.site_text("移动站"),
                        "sys-ct-iplist": "",
                        "sys-uni-iplist": f"{uni.site_text('联通甲')},{chosen}"}
            with Client(settings) as client:
                run = client.run([
                    "until 服务器设置 30000",
                    # The carrier's drop-down, its third entry.
                    "key enter", "key down", "key down", "key enter",
                    "until 联通站点 5000",
                    # The carrier's site list, its second entry.
                    "key down", "key enter", "key down", "key enter",
                    f"dump {client.path('chosen.txt')}",
                    "key down", "key enter",  # "连接"
                    "until 行情首页 20000",
                ], timeout=90)
                self.assertFalse(run.timed_out, run.stderr)
                self.assertEqual(run.returncode, 0, run.stderr)
                dump = client.dump_text("chosen.txt")
                self.assertIn('label="运营商" text="中国联通(UNI)"', dump)
                self.assertRegex(dump, r'id="中国移动\(CM\)" .* hidden')
                self.assertIn('label="联通站点:" text="联通乙"', dump)
                self.assertEqual(client.settings()["sys-last-choice"], chosen)
                self.assertEqual([r["path"] for r in cm.requests()], [])
                self.assertIn("/index.qdml", [r["path"] for r in uni.requests()])

    def test_local_index_when_no_site_answers(self):
        port = closed_port()
        dump = self.show({"sys-cm-iplist": f"127.0.0.1:{port}:{port}:无人:",
                          "sys-ct-iplist": "", "sys-uni-iplist": "",
                          "sys-wap-gateway-cm": f"127.0.0.1:{port}", "cli-timeout": "3"},
                         "暂时无法连接行情服务器")
        self.assertIn('screen Form "移动行情"', dump)
        self.assertIn('text="站点测速"', dump)


if __name__ == "__main__":
    unittest.main()
