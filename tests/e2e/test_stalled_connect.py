"""A link to a server that accepts nothing, in the real client headless: the connect runs
on the transport's own thread for its 6 s, so meanwhile the screen keeps painting (the
page with its progress strip) and the loading page's cancel key works; the cancelled load
ends quietly, an uncancelled one with the connection error."""

from __future__ import annotations

import tempfile
import unittest
from pathlib import Path

from qdclient import Client, pixels_of_colour, server_settings
from qdserver.testing import ServerProcess

HOME_TEXT = "连接测试首页"
LOAD_STRIP = (0, 255, 0)  # the progress strip's colour, "sys-progress-bc" below
CONNECT_TIMEOUT_S = 6


def home_page(stalled_port: int) -> str:
    return (f'<qdml><head title="首页"/><body><text>{HOME_TEXT}</text>'
            f'<a href="http://127.0.0.1:{stalled_port}/slow.qdml">慢速行情</a></body></qdml>')


class StalledConnectTest(unittest.TestCase):
    def run_with_stalled_link(self, cancel: bool):
        with tempfile.TemporaryDirectory() as pages, ServerProcess(pages=[Path(pages)]) as server:
            Path(pages, "index.qdml").write_text(home_page(server.stalled_port), encoding="utf-8")
            settings = server_settings(server, **{"sys-connecttype": "net",
                                                  "sys-initpath": "/index.qdml",
                                                  "sys-progress-bc": "#00ff00"})
            with Client(settings) as client:
                after_cancel = ["key f2", "wait 300", f"shot {client.path('cancelled.png')}"]
                run = client.run([
                    f"until {HOME_TEXT} 20000",
                    f"shot {client.path('before.png')}",
                    "key enter",  # the focused link, to the port that accepts nothing
                    # The strip shows while the connect waits: the screen still paints.
                    f'until "progress " {(CONNECT_TIMEOUT_S - 2) * 1000}',
                    f"dump {client.path('during.txt')}",
                    f"shot {client.path('during.png')}",
                    *(after_cancel if cancel else []),
                    f"wait {CONNECT_TIMEOUT_S * 1000 + 1500}",
                    f"dump {client.path('end.txt')}",
                ], timeout=90)
                self.assertFalse(run.timed_out, run.stderr)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertIn(HOME_TEXT, client.dump_text("during.txt"))
                self.assertEqual(pixels_of_colour(client.path("before.png"), LOAD_STRIP), 0)
                self.assertGreater(pixels_of_colour(client.path("during.png"), LOAD_STRIP), 0)
                self.assertIn(HOME_TEXT, client.dump_text("end.txt"))
                self.assertFalse(any("slow.qdml" in r["path"] for r in server.requests()))
                if cancel:
                    self.assertEqual(pixels_of_colour(client.path("cancelled.png"), LOAD_STRIP), 0)
                return run

    def test_cancel_key_ends_the_load_while_the_connect_waits(self):
        run = self.run_with_stalled_link(cancel=True)
        self.assertEqual(run.boxes, [], run.stderr)

    def test_a_connect_that_times_out_reports_the_connection_error(self):
        run = self.run_with_stalled_link(cancel=False)
        self.assertEqual(run.box_texts(), ["由于网络原因，暂时无法完成连接"], run.stderr)
        self.assertIn("[错误号 : 10]", run.boxes[0])


if __name__ == "__main__":
    unittest.main()
