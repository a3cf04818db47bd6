"""What an idle page costs in the real client, headless: the dump's last line counts the
display's whole-screen paints and single-item repaints. Over 2 s of a static page with the
clock fixed nothing is painted at all; on a page with a marquee and an animated GIF only
those items repaint, never the whole screen. The claims are counts: the 2 s are only how
long the page is watched, and a slower machine watches fewer ticks, never more paints."""

from __future__ import annotations

import socket
import unittest

from qdclient import Client, paints
from test_basic_widgets import REACH_PAGE, basic_page_client


def closed_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class IdleRepaintTest(unittest.TestCase):
    def idle(self, client: Client, reach: list[str]) -> tuple[tuple[int, int], tuple[int, int]]:
        """The paint counts at the start and at the end of 2 s without input (after half a
        second for the page to settle: nothing to await there, the claim is that nothing
        comes)."""
        run = client.run(reach + ["wait 500", f"dump {client.path('a.txt')}", "wait 2000",
                                  f"dump {client.path('b.txt')}"], timeout=90,
                         env={"QD_CLOCK": "2024-03-05 09:30"})
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)
        return paints(client.dump_text("a.txt")), paints(client.dump_text("b.txt"))

    def test_static_page_paints_nothing(self):
        port = closed_port()
        settings = {"sys-cm-iplist": f"127.0.0.1:{port}:{port}:无人:", "sys-ct-iplist": "",
                    "sys-uni-iplist": "", "sys-wap-gateway-cm": f"127.0.0.1:{port}",
                    "cli-timeout": "3"}
        with Client(settings) as client:
            (screen0, items0), (screen1, items1) = self.idle(
                client, ["until 暂时无法连接行情服务器 30000"])
            self.assertGreater(screen0, 0)
            self.assertEqual((screen1, items1), (screen0, items0))

    def test_tickers_repaint_only_their_items(self):
        with basic_page_client() as (client, _server):
            (screen0, items0), (screen1, items1) = self.idle(client, REACH_PAGE)
            self.assertEqual(screen1, screen0)
            # The marquee and the GIF stepped: each step repainted its item alone.
            self.assertGreater(items1, items0)


if __name__ == "__main__":
    unittest.main()
