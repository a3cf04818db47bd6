"""What pages keep in the client between runs, in the real client headless against the
simulated server: a page that stores a setting, adds a favourite and a recently viewed
stock and binds a key; the files the exit writes; a restart that reads them back, so the
next request carries the favourites, the recent list and the setting as system parameters;
a template downloaded into the program's folder and opened; hostile file names refused
with nothing written outside, and so are the names of the program's own files."""

from __future__ import annotations

import os
import unittest
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess

PAGES = Path(__file__).resolve().parents[2] / "tools" / "pages"
WATCH = "/watch.qdml#system.sys_laststocks;system.sys_stockcode;system.sys_mynote"


def settings(server, initpath: str) -> dict[str, str]:
    return server_settings(server, **{"sys-connecttype": "net", "sys-initpath": initpath})


def restart_on_watch_page(client: Client, server) -> tuple:
    """Starts the client again on the page that shows the system parameters it sends: the
    run and the requests it made, its first one first."""
    client.write_settings({**client.settings(), "sys-initpath": WATCH})
    seen = len(server.requests())
    run = client.run(["until \"浦发银行 600000\" 20000"])
    return run, server.requests()[seen:]


def files_below(folder: Path) -> set[str]:
    return {str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file()}


class StateTest(unittest.TestCase):
    def assertCleanRun(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def requests_to(self, server, path: str) -> list[dict]:
        return [r for r in server.requests() if r["path"] == path]

    def test_setting_favourite_and_recent_stock_survive_a_restart(self):
        with ServerProcess() as server, Client(settings(server, "/mystock.qdml")) as client:
            run = client.run([
                "until 已加入自选 20000",
                f"shot {client.path('mystock.png')}",
                "key f1",  # the menu holds the favourites soft key of the page
                "until 删除自选 5000",
                f"dump {client.path('menu.txt')}",
                "key f2",
                "key 5",  # bound by the page's "key" tag
                "until \"浦发银行 600000\" 10000",
            ])
            self.assertCleanRun(run)
            # The key's request carries the session of the page's host and the parameters.
            [watch] = self.requests_to(server, "/watch.qdml")
            self.assertEqual(watch["session"], {"sid": "s1001"})
            self.assertEqual(watch["query"]["sys_laststocks"], "600000")
            self.assertEqual(watch["query"]["sys_stockcode"], "600000")
            self.assertEqual(watch["query"]["sys_mynote"], "saved-by-page")

            # The exit wrote the favourites, the recent list and the setting.
            self.assertEqual(client.read_file(client.data_dir / "MyStock.ini"),
                             "<10010002>\n[stock]\n600000\n[fund]\n000001\n")
            self.assertEqual(client.read_file(client.data_dir / "MyLastBrowse.ini"),
                             "<600000:浦发银行>")
            self.assertEqual(client.settings()["sys-mynote"], "saved-by-page")

            # A restart: its first request carries what the first run kept.
            run, requests = restart_on_watch_page(client, server)
            self.assertCleanRun(run)
            first = requests[0]
            self.assertEqual(first["path"], "/watch.qdml")
            self.assertEqual(first["query"].get("sys_laststocks"), "600000")
            self.assertEqual(first["query"].get("sys_stockcode"), "600000")
            self.assertEqual(first["query"].get("sys_mynote"), "saved-by-page")
            self.assertIn("删除自选", client.dump_text("menu.txt"))


    def test_a_template_downloads_into_the_program_folder_and_opens(self):
        with ServerProcess() as server, Client(settings(server, "/download.qdml")) as client:
            run = client.run([
                "until 行情模板已更新 20000",
                "key enter",  # the link opens the downloaded file as a template page
                "until 下载的行情模板 10000",
            ])
            self.assertCleanRun(run)
            self.assertEqual((client.resource_dir / "template" / "quote.qdml").read_bytes(),
                             (PAGES / "files" / "quote_template.qdml").read_bytes())
            self.assertEqual(client.traffic()["sys-tempver"], "2")
            self.assertEqual(len(self.requests_to(server, "/files/quote_template.qdml")), 1)

            # A page naming files outside the program's folder: nothing is fetched, nothing
            # written, and the template version stays.
            before = files_below(client.root)
            outside = {p: (p.exists(), p.stat().st_mtime if p.exists() else 0)
                       for p in (client.root / "x", client.root.parent / "x", Path("/etc/x"))}
            client.write_settings({**client.settings(), "sys-initpath": "/hostile_download.qdml"})
            run = client.run(["until 下载的文件名不在程序目录内 20000"])
            self.assertCleanRun(run)
            self.assertEqual(run.stderr.count("download refused"), 2, run.stderr)
            self.assertEqual(len(self.requests_to(server, "/files/quote_template.qdml")), 1)
            self.assertEqual(client.traffic()["sys-tempver"], "2")
            added = files_below(client.root) - before
            self.assertFalse([f for f in added if not f.startswith("out/")], added)
            for path, state in outside.items():
                self.assertEqual((path.exists(), path.stat().st_mtime if path.exists() else 0),
                                 state, path)

    def test_the_programs_own_files_are_no_download_targets(self):
        names = ["QDConfigDefault.ini", "init.qdml", "index_s.qdml", "logo.png",
                 "images/oper.png"]
        with ServerProcess() as server, Client(settings(server, "/protected_download.qdml")) as client:
            kept = {name: (client.resource_dir / name).read_bytes() for name in names}
            run = client.run(["until 下载的文件名是程序自己的文件 20000"])
            self.assertCleanRun(run)
            # All seven, each with the message of a name that leaves the folder.
            self.assertEqual(run.stderr.count("download refused"), 7, run.stderr)
            self.assertEqual(run.stderr.count("leaves the resource folder"), 7, run.stderr)
            self.assertEqual(self.requests_to(server, "/files/quote_template.qdml"), [])
            for name, data in kept.items():
                self.assertEqual((client.resource_dir / name).read_bytes(), data, name)
            self.assertNotIn("<qdml", client.read_file(client.resource_dir / "QDConfig.ini"))
            self.assertFalse((client.resource_dir / "MyRegInfo.ini").exists())


if __name__ == "__main__":
    unittest.main()
