"""The two local pages of the resource folder in the real client, headless: the host chooser
"init.qdml" when "sys-hostset-show" is "true", and the local index "index_s.qdml" when no
server site answers at start. Both are built from resources/ as shipped."""

from __future__ import annotations

import socket
import unittest

from qdclient import Client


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
