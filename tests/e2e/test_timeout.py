"""A server that stops answering, seen from the real client headless. Over the direct socket
the request that outlives the wait time is sent once more under a new page id, and when
that goes unanswered too the user is told "网络超时，请稍后重试！". Through the gateway a
failed GET is given up at once with the same message, without a re-send. The page shown
before stays in both cases. A gateway that stalls (holds the head of its answer, or answers
with a body too short to be a frame) ends in the same message within the wait time, and
the page answers keys and the stylus again."""

from __future__ import annotations

import threading
import unittest

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess


class TimeoutTest(unittest.TestCase):
    def fails_after_home_page(self, connection: str, mode: str) -> list[dict]:
        with ServerProcess() as server:
            settings = server_settings(server, **{"sys-connecttype": connection,
                                                  "sys-waittime": "1",
                                                  "sys-initpath": "/index.qdml"})

            # The home page is answered; every request after it fails.
            def switch():
                server.wait_for_requests(1)
                server.set_mode(mode)

            switcher = threading.Thread(target=switch)
            switcher.start()
            with Client(settings) as client:
                run = client.run([
                    "until 欢迎使用移动行情 20000",
                    "wait 300",
                    "key enter",  # the focused link: "沪深行情"
                    "until 网络超时 10000",
                    "answer ok",
                    f"dump {client.path('after.txt')}",
                ], env={"QD_BOX_DEFAULT": "wait"})
                switcher.join(10)
                self.assertFalse(run.timed_out, run.stderr)
                self.assertEqual(run.sanitizer_errors, [], run.stderr)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.box_texts(), ["网络超时，请稍后重试！"], run.stderr)
                self.assertIn("[信息提示]", run.boxes[0])
                self.assertIn("欢迎使用移动行情", client.dump_text("after.txt"))

                return server.requests()

    def test_silent_direct_socket_resends_once_then_times_out(self):
        requests = self.fails_after_home_page("net", "silent")
        self.assertEqual([r["path"] for r in requests],
                         ["/index.qdml", "/market.qdml", "/market.qdml"])
        first, resent = requests[1], requests[2]
        # One re-send, under a new page id, for the same screen.
        self.assertNotEqual(first["pageid"], resent["pageid"])
        self.assertEqual(first["screenid"], resent["screenid"])

    def test_failed_gateway_get_is_given_up_at_once(self):
        requests = self.fails_after_home_page("wap", "drop")
        self.assertEqual([r["path"] for r in requests], ["/index.qdml", "/market.qdml"])


    def test_gateway_stalls_end_in_the_time_out_and_the_page_answers_again(self):
        # "沪深行情", the home page's first link, focused: the action key or a tap on it.
        follow = {"keys": "key enter", "stylus": "tap 50 83"}
        for mode in ("silent", "short"):
            for way, step in follow.items():
                with self.subTest(mode=mode, way=way), ServerProcess() as server:
                    settings = server_settings(server, **{"sys-connecttype": "wap",
                                                          "sys-waittime": "1",
                                                          "sys-initpath": "/index.qdml"})
                    with Client(settings, env={"QD_BOX_DEFAULT": "wait"}) as client:
                        home = client.path("home.txt")
                        running = client.start(["until 欢迎使用移动行情 20000", f"dump {home}"])
                        running.wait_for_file(home)
                        # The next request stalls, the one after it is answered.
                        server.set_mode(mode, 1)
                        running.send([
                            step,
                            # Well within the gateway's own waits (five of 100 s).
                            "until 网络超时，请稍后重试！ 10000",
                            "answer ok",
                            step,
                            "until 主要指数 10000",
                            f"dump {client.path('after.txt')}",
                            "quit",
                        ])
                        run = running.finish(60)
                        self.assertFalse(run.timed_out, run.stderr)
                        self.assertEqual(run.sanitizer_errors, [], run.stderr)
                        self.assertEqual(run.returncode, 0, run.stderr)
                        self.assertEqual(run.box_texts(), ["网络超时，请稍后重试！"], run.stderr)
                        self.assertIn('screen Form "沪深行情"', client.dump_text("after.txt"))
                    self.assertEqual([r["path"] for r in server.requests()],
                                     ["/index.qdml", "/market.qdml", "/market.qdml"])

if __name__ == "__main__":
    unittest.main()
