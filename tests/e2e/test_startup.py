"""Start-up and shutdown of the real client, headless, against the simulated server: the
splash, the connect flow over both transports, the settings and traffic counters saved at
exit and read back by the next run, and the failures of start-up."""

from __future__ import annotations

import socket
import struct
import tempfile
import unittest
from pathlib import Path

from qdclient import Client, kilobytes, png_rows, server_settings
from qdserver.testing import ServerProcess


def png_size(path: str) -> tuple[int, int]:
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", head[16:24])


def png_colours(path: str) -> int:
    """Distinct colours of a screenshot."""
    return len({row[x:x + 3] for row in png_rows(path) for x in range(0, len(row), 3)})


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class StartupTest(unittest.TestCase):
    def assertCleanRun(self, run, code=0):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, code, run.stderr)

    def test_splash_connect_save_and_read_back(self):
        # The first request goes unanswered: the splash stays while the client waits, then
        # the client tries the site through the carrier gateway, which answers.
        with ServerProcess(mode="once-silent") as server:
            site = server.site_text("本地测试")
            settings = server_settings(server, "本地测试", **{
                "sys-connecttype": "net", "sys-waittime": "1", "cli-timeout": "20",
                "sys-initpath": "/index.qdml"})
            with Client(settings) as client:
                run = client.run(["until SplashScreen 10000",
                                  f"shot {client.path('splash.png')}",
                                  "until 行情首页 30000",
                                  f"dump {client.path('page.txt')}"])
                self.assertCleanRun(run)
                self.assertEqual(png_size(client.path("splash.png")), (240, 320))
                self.assertGreater(png_colours(client.path("splash.png")), 20)
                self.assertIn('screen Form "行情首页"', client.dump_text("page.txt"))

                first = server.requests()
                self.assertEqual([r["transport"] for r in first], ["direct", "gateway"])
                self.assertEqual([r["path"] for r in first], ["/index.qdml"] * 2)
                self.assertEqual(first[0]["query"], {"pageid": "1", "screenid": "-1"})
                saved = client.settings()
                self.assertEqual(saved["sys-connecttype"], "wap")
                self.assertEqual(saved["sys-curhost"], site)
                self.assertIn("cli-machine", saved)
                traffic = client.traffic()
                sent, received = kilobytes(traffic["sys-sentcounth"]), kilobytes(
                    traffic["sys-recvcounth"])
                self.assertGreater(received, 0)
                self.assertNotIn("sys-sentcounth", saved)  # counters live in their own file

                # The second run starts in the mode that worked and adds to the counters.
                run = client.run(["until 行情首页 20000"])
                self.assertCleanRun(run)
                self.assertEqual([r["transport"] for r in server.requests()[len(first):]],
                                 ["gateway"])
                traffic = client.traffic()
                self.assertGreater(kilobytes(traffic["sys-recvcounth"]), received)
                self.assertGreaterEqual(kilobytes(traffic["sys-sentcounth"]), sent)

    def test_a_first_page_of_plain_text_shows_the_error_then_the_local_index(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "plain.txt").write_text("Service unavailable, try later.\n")
            with ServerProcess(pages=[Path(folder)]) as server:
                settings = server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": "/plain.txt"})
                with Client(settings) as client:
                    run = client.run(["until 接收数据内容异常 20000",
                                      f"dump {client.path('error.txt')}",
                                      "answer ok",
                                      "until 暂时无法连接行情服务器 20000",
                                      f"dump {client.path('local.txt')}",
                                      # The local index answers: its exit soft key asks.
                                      "key f2", "until 确认退出 5000"],
                                     env={"QD_BOX_DEFAULT": "wait"})
                    self.assertCleanRun(run)
                    self.assertEqual(run.boxes[0],
                                     "MessageBox [错误号 : 3] 接收数据内容异常，请稍后重试。 => ok")
                    # The box over the splash, then the local index.
                    self.assertIn("screen SplashScreen", client.dump_text("error.txt"))
                    self.assertIn('screen Form "移动行情"', client.dump_text("local.txt"))
                    self.assertIn('softkeys "菜单" "退"', client.dump_text("local.txt"))
                    self.assertEqual([r["path"] for r in server.requests()], ["/plain.txt"])

    def test_no_site_answers_and_no_local_page(self):
        closed = free_port()
        settings = {"sys-cm-iplist": f"127.0.0.1:{closed}:{closed}:无人:",
                    "sys-wap-gateway-cm": f"127.0.0.1:{closed}",
                    "sys-index": "file://missing.qdml", "cli-timeout": "3"}
        with Client(settings) as client:
            # The program ends itself, long before the script would.
            run = client.run(["wait 80000"], timeout=90)
            self.assertCleanRun(run)
            self.assertIn("网络连接失败，将退出程序", run.box_texts())
            self.assertIn("sys-sentcounth", client.traffic())

    def test_damaged_settings_file_gives_the_defaults(self):
        with Client() as client:
            damaged = b"\x00\xff[info-system\x00junk="
            (client.resource_dir / "QDConfig.ini").write_bytes(damaged)
            run = client.run(["until SplashScreen 10000"])
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            # Named by the path the user can open, not the device's.
            self.assertIn(f"{client.resource_dir / 'QDConfig.ini'} is damaged", run.stderr)
            self.assertEqual(client.settings()["sys-initpath"], "/index.qdml")
            # The user's file is kept whole beside the new one, and the message says where.
            kept = client.resource_dir / "QDConfig.ini.damaged"
            self.assertIn(f"kept as {kept}", run.stderr)
            self.assertEqual(kept.read_bytes(), damaged)

    def test_missing_defaults_file_loads_nothing_and_keeps_the_users_files(self):
        with Client({"sys-version": "mine"}) as client:
            (client.resource_dir / "QDConfigDefault.ini").unlink()
            before = (client.resource_dir / "QDConfig.ini").read_bytes()
            run = client.run(["until SplashScreen 10000"])
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertIn(f"{client.resource_dir / 'QDConfigDefault.ini'} is missing", run.stderr)
            self.assertEqual((client.resource_dir / "QDConfig.ini").read_bytes(), before)

    def test_socket_library_failure_ends_the_program(self):
        with Client() as client:
            run = client.run([], env={"QD_SOCKET_STARTUP_FAIL": "1"})
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertEqual(run.returncode, 1)
            self.assertIn("MessageBox [错误] 初始化socket失败 => ok", run.boxes)


if __name__ == "__main__":
    unittest.main()
