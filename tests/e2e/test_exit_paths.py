"""How the real client ends, headless against the simulated server, and what it keeps: a
kill, a terminal's Ctrl-C or a logout (SIGTERM, SIGINT, SIGHUP) ends it by its exit path,
which saves the settings, the traffic counters, the favourites and the recent list; a
favourite that a page added is in its file at once, so a SIGKILL right after loses nothing;
a script read from standard input ends the program as soon as the script asks it to
("exitapp", or "退" answered "是"), although standard input stays open; damaged favourites
and recent files are kept as "<name>.damaged" before anything is written over them."""

from __future__ import annotations

import signal
import unittest

from qdclient import Client, kilobytes, server_settings
from qdserver.testing import ServerProcess
from test_state import restart_on_watch_page

# What "mystock.qdml" adds, as the client writes it.
FAVOURITES = "<10010002>\n[stock]\n600000\n[fund]\n000001\n"
RECENT = "<600000:浦发银行>"
# A generous bound for an exit the script asked for: the program ends in well under a second.
EXIT_BOUND_S = 10


class ExitPathsTest(unittest.TestCase):
    def assertEnded(self, run, code=0):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, code, run.stderr)

    def settings(self, server, initpath="/mystock.qdml"):
        return server_settings(server, **{"sys-connecttype": "net", "sys-initpath": initpath})

    def test_termination_signals_end_by_the_exit_path_and_save_everything(self):
        with ServerProcess() as server:
            for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                with self.subTest(signal=sig.name), Client(self.settings(server)) as client:
                    marker = client.path("shown.txt")
                    running = client.start(["until 已加入自选 20000", f"dump {marker}"])
                    running.wait_for_file(marker)
                    running.signal(sig)
                    run = running.finish(EXIT_BOUND_S)
                    self.assertEnded(run)
                    self.assertEqual(client.read_file(client.data_dir / "MyStock.ini"), FAVOURITES)
                    self.assertEqual(client.read_file(client.data_dir / "MyLastBrowse.ini"), RECENT)
                    self.assertEqual(client.settings()["sys-mynote"], "saved-by-page")
                    # The traffic counters are written by the exit path alone.
                    self.assertGreater(kilobytes(client.traffic()["sys-recvcounth"]), 0)

    def test_a_favourite_added_survives_a_sigkill_right_after(self):
        with ServerProcess() as server, Client(self.settings(server)) as client:
            marker = client.path("shown.txt")
            running = client.start(["until 已加入自选 20000", f"dump {marker}"])
            running.wait_for_file(marker)
            running.signal(signal.SIGKILL)
            run = running.finish(EXIT_BOUND_S)
            self.assertEqual(run.returncode, -signal.SIGKILL, run.stderr)
            self.assertEqual(client.read_file(client.data_dir / "MyStock.ini"), FAVOURITES)
            self.assertEqual(client.read_file(client.data_dir / "MyLastBrowse.ini"), RECENT)

            # The next start reads them: its first request carries them.
            run, requests = restart_on_watch_page(client, server)
            self.assertEnded(run)
            first = requests[0]
            self.assertEqual(first["path"], "/watch.qdml")
            self.assertEqual(first["query"].get("sys_stockcode"), "600000")
            self.assertEqual(first["query"].get("sys_laststocks"), "600000")

    def test_a_script_on_standard_input_ends_the_program_when_it_asks_to(self):
        # The host chooser: its menu's third entry is "退出" (exitapp), its right soft key
        # "退", which asks "确认退出".
        menu = ["key f1", "until \"menu open\" 5000"]
        ways = {
            "exitapp by keys": menu + ["key down", "key down", "key enter"],
            "exitapp by the stylus": menu + ["tap 29 281"],
            "退 and 是 by keys": ["key f2", "until 确认退出 5000", "answer yes"],
            "退 by the stylus and 是": ["tap 220 310", "until 确认退出 5000", "answer yes"],
        }
        for way, steps in ways.items():
            with self.subTest(way=way), Client({"sys-hostset-show": "true"}) as client:
                running = client.start(["until 服务器设置 20000"] + steps,
                                       env={"QD_BOX_DEFAULT": "wait"})
                run = running.finish(EXIT_BOUND_S)
                self.assertEnded(run)
                if "是" in way:
                    self.assertEqual(run.box_texts(), ["确认退出"], run.stderr)
                self.assertIn("sys-recvcounth", client.traffic())

    def test_damaged_favourites_and_recent_files_are_kept_aside(self):
        damaged = {
            # A NUL first: nothing reads.
            "MyStock.ini": b"\x00<10010002>\n[stock]\n600036\n",
            # UTF-16 with its byte order mark: nothing reads.
            "MyLastBrowse.ini": "<600036:招商银行>".encode("utf-16"),
        }
        with ServerProcess() as server, Client(self.settings(server)) as client:
            for name, data in damaged.items():
                (client.data_dir / name).write_bytes(data)
            run = client.run(["until 已加入自选 20000"])
            self.assertEnded(run)
            for name, data in damaged.items():
                path, kept = client.data_dir / name, client.data_dir / (name + ".damaged")
                self.assertIn(f"{path} is damaged; it is kept as {kept}", run.stderr)
                self.assertEqual(kept.read_bytes(), data)
            self.assertEqual(client.read_file(client.data_dir / "MyStock.ini"), FAVOURITES)
            # What did not read is an entry of no code and no name, as the format has it.
            self.assertEqual(client.read_file(client.data_dir / "MyLastBrowse.ini"),
                             RECENT + ",<:>")


if __name__ == "__main__":
    unittest.main()
