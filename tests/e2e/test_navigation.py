"""Following links and going back in the real client, headless, against the simulated
server: every page arrives as a response frame (stored, zlib or LZSS, over the direct
socket or through the gateway), a link's request carries the page ids, the back soft key
returns to the page kept in the history without asking the server again."""

from __future__ import annotations

import unittest

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess


class NavigationTest(unittest.TestCase):
    def assertCleanRun(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def follow_and_return(self, compression: str, connection: str) -> None:
        with ServerProcess(compression=compression) as server:
            settings = server_settings(server, **{"sys-connecttype": connection,
                                                  "sys-initpath": "/index.qdml"})
            with Client(settings) as client:
                run = client.run([
                    # Texts that only the page in question shows (titles are also links).
                    "until 欢迎使用移动行情 20000",
                    f"dump {client.path('index.txt')}",
                    "key enter",  # the first link is focused
                    "until 主要指数 10000",
                    f"dump {client.path('market.txt')}",
                    "key f2",  # "返"
                    "until 欢迎使用移动行情 10000",
                    "key down",
                    "key enter",
                    "until 央行公开市场操作 10000",
                ])
                self.assertCleanRun(run)
                index = client.dump_text("index.txt")
                self.assertIn('softkeys "菜单" "退"', index)
                screen = int(index.split(" id=", 1)[1].split()[0])
                self.assertIn('softkeys "菜单" "返"', client.dump_text("market.txt"))

                requests = server.requests()
                self.assertEqual([r["path"] for r in requests],
                                 ["/index.qdml", "/market.qdml", "/news.qdml"])
                # Each request carries its own id and the screen it was made from; going
                # back asked nothing of the server.
                self.assertEqual([r["pageid"] for r in requests], [1, 2, 3])
                self.assertEqual({r["compression"] for r in requests}, {compression})
                self.assertEqual(requests[1]["screenid"], screen)
                self.assertEqual(requests[2]["screenid"], screen)

    def test_stored_frames_over_the_direct_socket(self):
        self.follow_and_return("stored", "net")

    def test_lzss_frames_over_the_direct_socket(self):
        self.follow_and_return("lzss", "net")

    def test_zlib_frames_through_the_gateway(self):
        self.follow_and_return("zlib", "wap")


if __name__ == "__main__":
    unittest.main()
