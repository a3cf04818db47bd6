"""The phone, system and speed-test actions in the real client, headless, against the
simulated server: the speed test over two sites of different delay, in its dialog and on its
page from the host chooser, whose faster site the user makes the default; an "sms://" link that writes the outbox; a "tel://" link that writes
the call log; "alert" with its "返"; "exitapp", which saves and ends."""

from __future__ import annotations

import re
import tempfile
import unittest
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess

PAGE = """<qdml><head title="电话服务"/><body>
<text>电话与系统功能</text>
<button caption="测速" onclick="speedtest()"/>
<a href="sms://13800000000.13900000000#你好，行情提醒">发送短信</a>
<a href="tel://10086">拨打电话</a>
<button caption="提醒" onclick="alert(请注意投资风险,1)"/>
<button caption="退出" onclick="exitapp"/>
</body></qdml>
"""


class PhoneActionsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = tempfile.TemporaryDirectory()
        Path(cls.pages.name, "phone.qdml").write_text(PAGE, encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        cls.pages.cleanup()

    def assertCleanRun(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def server(self, probe_delay_ms: int = 0) -> ServerProcess:
        return ServerProcess(pages=[Path(self.pages.name)],
                             extra_args=["--probe-delay", str(probe_delay_ms)])

    def test_speed_test_picks_the_faster_site_and_saves_it(self):
        with self.server(600) as slow, self.server(20) as fast:
            slow_site, fast_site = slow.site_text("慢站"), fast.site_text("快站")
            # The client starts on the slow site (the last choice), so the dialog lists it
            # first and the faster one second.
            settings = server_settings(slow, **{"sys-initpath": "/phone.qdml",
                                                "sys-cm-iplist": f"{slow_site},{fast_site}",
                                                "sys-last-choice": slow_site})
            with Client(settings) as client:
                run = client.run([
                    "until 电话与系统功能 20000",
                    "key enter",  # the focused button: speedtest()
                    "until 默认主站: 5000",
                    f"shot {client.path('dialog.png')}",
                    "key right", "key right", "key enter",  # "测速"
                    "until 测速完成 20000",
                    f"dump {client.path('measured.txt')}",
                    "answer ok",
                    f"shot {client.path('measured.png')}",
                    # The second line, then "设为默认".
                    "key left", "key left", "key down", "key right", "key enter",
                    "until 作为默认主站 5000",
                    "answer yes",
                    "until 默认主站:快站 5000",
                    "key right", "key right", "key enter",  # "退出"
                    "until 电话与系统功能 5000",
                ], timeout=90, env={"QD_BOX_DEFAULT": "wait"})
                self.assertCleanRun(run)
                dump = client.dump_text("measured.txt")
                lines = re.findall(r'^    "(.*)"$', dump, re.M)
                self.assertEqual(len(lines), 2, dump)
                self.assertTrue(lines[0].startswith("当前站点( 慢站 )："), dump)
                self.assertTrue(lines[1].startswith("主站( 快站 )："), dump)
                slow_ms, fast_ms = (int(line.split("：")[1]) for line in lines)
                self.assertGreaterEqual(slow_ms, 550)
                self.assertLess(fast_ms, slow_ms)
                self.assertIn("测速完成", run.box_texts())
                self.assertIn("是否在下次启动时使用 快站 作为默认主站？", run.box_texts())
                self.assertEqual(client.settings()["sys-last-choice"], fast_site)
                for server in (slow, fast):
                    probes = [r for r in server.requests() if r["path"] == "/vela_k1/CheckNetServlet"]
                    self.assertEqual(len(probes), 1)
                    self.assertEqual(probes[0]["transport"], "direct")

    def test_speed_test_page_of_the_host_chooser_picks_the_faster_site_and_saves_it(self):
        with self.server(600) as slow, self.server(20) as fast:
            slow_site, fast_site = slow.site_text("慢站"), fast.site_text("快站")
            # No site address was resolved yet: the probes go out in the configured mode.
            settings = {"sys-hostset-show": "true", "sys-connecttype": "net",
                        "sys-cm-iplist": f"{slow_site},{fast_site}", "sys-ct-iplist": "",
                        "sys-uni-iplist": "", "sys-last-choice": slow_site}
            with Client(settings) as client:
                run = client.run([
                    "until 服务器设置 30000",
                    "key down", "key down", "key down", "key enter",  # "站点测速"
                    "until 默认主站：慢站 5000",
                    "key down", "key down", "key enter",  # "开始"
                    "until 测速完成 20000",
                    "answer ok",
                    f"dump {client.path('measured.txt')}",
                    "key up", "key enter",  # the faster site, the list's second
                    "key down", "key right", "key enter",  # "设置默认"
                    "until 作为默认主站 5000",
                    "answer yes",
                    "until 默认主站：快站 5000",
                ], timeout=90, env={"QD_BOX_DEFAULT": "wait"})
                self.assertCleanRun(run)
                dump = client.dump_text("measured.txt")
                self.assertIn('screen Form "站点测速"', dump)
                results = dict(re.findall(r'ChoiceItem .*text="主站\( (.*) \)：(\d+)"', dump))
                self.assertEqual(sorted(results), ["快站", "慢站"], dump)
                self.assertGreaterEqual(int(results["慢站"]), 550)
                self.assertLess(int(results["快站"]), int(results["慢站"]))
                self.assertIn('ButtonItem id="开始" @', dump)
                self.assertIn('text="测速"', dump)
                self.assertIn("是否在下次启动时使用 快站 作为默认主站？", run.box_texts())
                self.assertEqual(client.settings()["sys-last-choice"], fast_site)
                for server in (slow, fast):
                    probes = [r for r in server.requests() if r["path"] == "/vela_k1/CheckNetServlet"]
                    self.assertEqual([p["transport"] for p in probes], ["direct"])

    def test_speed_test_page_of_the_host_chooser_leads_back_to_it(self):
        # Its right soft key, by the key or by the stylus, shows the host chooser again as
        # it was left (the focus on "站点测速"), whose own right soft key is the exit.
        for way, back in {"keys": "key f2", "stylus": "tap 220 310"}.items():
            with self.subTest(way=way), Client({"sys-hostset-show": "true"}) as client:
                run = client.run([
                    "until 服务器设置 30000",
                    "key down", "key down", "key down", "key enter",  # "站点测速"
                    "until 默认主站 5000",
                    f"dump {client.path('test.txt')}",
                    back,
                    "until 服务器设置 5000",
                    f"dump {client.path('back.txt')}",
                ])
                self.assertCleanRun(run)
                self.assertIn('screen Form "站点测速"', client.dump_text("test.txt"))
                self.assertIn('softkeys "确定选择" "返"', client.dump_text("test.txt"))
                again = client.dump_text("back.txt")
                self.assertIn('softkeys "菜单" "退"', again)
                self.assertIn('ButtonItem @4,139 75x26 focused text="站点测速"', again)

    def test_first_page_after_the_host_chooser_and_its_speed_test_is_the_first_of_the_history(self):
        # The chooser and its speed test belong to the start-up: once connected, the first
        # server page shows the exit on its right soft key, and that key asks "确认退出".
        # "连接" by the action key or by a tap on it.
        for way, connect in {"keys": "key up", "stylus": "tap 40 125"}.items():
            with self.subTest(way=way), self.server() as server:
                settings = server_settings(server, **{"sys-hostset-show": "true",
                                                      "sys-connecttype": "net",
                                                      "sys-initpath": "/phone.qdml"})
                with Client(settings) as client:
                    run = client.run([
                        "until 服务器设置 30000",
                        "key down", "key down", "key down", "key enter",  # "站点测速"
                        "until 默认主站 5000",
                        "key f2",
                        "until 服务器设置 5000",
                        connect, "key enter" if way == "keys" else "wait 100",
                        "until 电话与系统功能 20000",
                        f"dump {client.path('first.txt')}",
                        "key f2",
                        "until 确认退出 5000",
                        "answer no",
                        "wait 300",
                        f"dump {client.path('stays.txt')}",
                    ], env={"QD_BOX_DEFAULT": "wait"})
                    self.assertCleanRun(run)
                    self.assertIn('softkeys "" "退"', client.dump_text("first.txt"))
                    self.assertEqual(run.box_texts(), ["确认退出"])
                    self.assertIn('screen Form "电话服务"', client.dump_text("stays.txt"))

    def test_sms_call_alert_and_exit(self):
        with self.server() as server:
            settings = server_settings(server, **{"sys-initpath": "/phone.qdml"})
            with Client(settings) as client:
                run = client.run([
                    "until 电话与系统功能 20000",
                    "key down", "key enter",  # the SMS link
                    "wait 1500",
                    "key down", "key enter",  # the call link
                    "wait 500",
                    "key down", "key enter",  # alert
                    'until "screen Alert" 5000',
                    f"dump {client.path('alert.txt')}",
                    f"shot {client.path('alert.png')}",
                    "key f2",  # "返"
                    "until 电话与系统功能 5000",
                    "key down", "key enter",  # exitapp
                    "wait 5000",
                ], timeout=60)
                self.assertCleanRun(run)
                boxes = run.box_texts()
                self.assertIn("是否向 13800000000.13900000000 发送短信？\\n你好，行情提醒", boxes)
                self.assertIn("成功发送 2 条短信。", boxes)
                outbox = (client.data_dir / "SmsOutbox.txt").read_text(encoding="utf-8")
                self.assertEqual([line.split("\t")[1:] for line in outbox.splitlines()],
                                 [["13800000000", "你好，行情提醒"], ["13900000000", "你好，行情提醒"]])
                self.assertIn("是否拨打 10086？", boxes)
                calls = (client.data_dir / "CallLog.txt").read_text(encoding="utf-8")
                self.assertEqual([line.split("\t")[1:] for line in calls.splitlines()],
                                 [["10086", ""]])
                alert = client.dump_text("alert.txt")
                self.assertIn('softkeys "" "返"', alert)
                self.assertIn("请注意投资风险", alert)
                # The exit saved the settings and the traffic counters.
                self.assertIn("sys-sentcounth", client.traffic())
                self.assertIn("cli-machine", client.settings())


if __name__ == "__main__":
    unittest.main()
