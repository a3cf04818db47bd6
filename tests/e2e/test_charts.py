"""Stock charts in the real client, headless, against the simulated server: the
candlestick chart pages back to older periods as the cursor passes the oldest one it holds,
the intraday chart grows as minute packets are pushed and chooses its model from them, and
the fund chart shows the records of its packet."""

from __future__ import annotations

import re
import threading
import time
import unittest
from pathlib import Path

from qdclient import Client, paints, server_settings
from qdserver.testing import ServerProcess


# The server's daily records of 600000: 150 trading days (weekdays) up to Monday 2024-03-04,
# sent in pages of 60 from the newest. 60 weekdays are 12 weeks: the newest page starts on
# Tuesday 2023-12-12; 120 are 24 weeks, from Tuesday 2023-09-19; all 150 are 30 weeks, from
# Tuesday 2023-08-08 (the third, oldest page holds the remaining 30).
NEWEST, PAGE1_FIRST, PAGE2_FIRST, OLDEST = 20240304, 20231212, 20230919, 20230808


def chart_text(dump: str, kind: str) -> str:
    line = next(l for l in dump.splitlines() if l.lstrip().startswith(kind + " "))
    return re.search(r' text="([^"]*)"', line).group(1)


def fields(text: str) -> dict[str, str]:
    return dict(re.findall(r"(\w+)=(\S+)", text))


class ChartsTest(unittest.TestCase):
    def assertClean(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def settings(self, server, page: str) -> dict[str, str]:
        return server_settings(server, **{"sys-connecttype": "net", "sys-initpath": page})

    def test_the_candlestick_chart_pages_back_to_older_periods(self):
        with ServerProcess() as server, Client(self.settings(server, "/kline.qdml")) as client:
            run = client.run([
                "until records=60 20000",
                f"dump {client.path('first.txt')}",
                # Three presses and eight repeats of 8: the cursor reaches the oldest period.
                "key left 11",
                f"dump {client.path('oldest.txt')}",
                "key left",  # past it: the page before
                "until records=120 10000",
                f"dump {client.path('second.txt')}",
                "key left 20",
                "key left",
                "until records=150 10000",
                "key left 30",
                "key left",
                "wait 1000",
                f"dump {client.path('last.txt')}",
            ])
            self.assertClean(run)
            first = fields(chart_text(client.dump_text("first.txt"), "KLine"))
            self.assertEqual(first["dates"], f"{PAGE1_FIRST}..{NEWEST}")
            self.assertEqual(first["more"], "1")
            self.assertEqual(fields(chart_text(client.dump_text("oldest.txt"), "KLine"))["cursor"],
                             "0")
            second = fields(chart_text(client.dump_text("second.txt"), "KLine"))
            self.assertEqual(second["dates"], f"{PAGE2_FIRST}..{NEWEST}")
            # The cursor took the step left onto the newest period of the older page.
            self.assertEqual(second["cursor"], "59")
            last = fields(chart_text(client.dump_text("last.txt"), "KLine"))
            self.assertEqual(last["records"], "150")
            self.assertEqual(last["dates"], f"{OLDEST}..{NEWEST}")
            self.assertEqual(last["more"], "0")
            requests = server.requests()
        pages = [r["query"].get("begin") for r in requests if r["path"] == "/quote/kline"]
        # The last page was short: a step past its oldest period asks for nothing more.
        self.assertEqual(pages, ["0", "60", "120"])
        self.assertIn("/quote/klinemarks", [r["path"] for r in requests])

    def test_the_intraday_chart_grows_as_minutes_are_pushed(self):
        with ServerProcess() as server, Client(self.settings(server, "/minute.qdml")) as client:
            shown = Path(client.path("shown.txt"))
            result = {}
            runner = threading.Thread(target=lambda: result.update(run=client.run([
                "until minutes=120 20000",
                f"dump {shown}",
                "until minutes=125 10000",
                f"dump {client.path('grown.txt')}",
                "until minutes=135 10000",
            ])))
            runner.start()
            pushes = []
            for ready, count in ((shown, 5), (Path(client.path("grown.txt")), 10)):
                end = time.monotonic() + 30
                while not ready.exists() and time.monotonic() < end and runner.is_alive():
                    time.sleep(0.05)
                if ready.exists():
                    pushes.append(server.push_minutes(count))
            runner.join(60)
            self.assertClean(result["run"])
            self.assertEqual([p["sent"] for p in pushes], [1, 1])
            first = fields(chart_text(client.dump_text("shown.txt"), "MinLine"))
            self.assertEqual((first["model"], first["slots"]), ("stock", "240"))
            # The cursor stays where the first data put it; only the chart was repainted.
            self.assertEqual(fields(chart_text(client.dump_text("grown.txt"), "MinLine"))["cursor"],
                             "119")
            screen0, items0 = paints(client.dump_text("shown.txt"))
            screen1, items1 = paints(client.dump_text("grown.txt"))
            self.assertEqual(screen1, screen0)
            self.assertGreater(items1, items0)

    def test_the_futures_and_fund_charts_show_their_packets(self):
        with ServerProcess() as server:
            with Client(self.settings(server, "/minute_futures.qdml")) as client:
                run = client.run(["until model=futures 20000", f"dump {client.path('f.txt')}"])
                self.assertClean(run)
                futures = fields(chart_text(client.dump_text("f.txt"), "MinLine"))
                # The session table of the packets: 225 minutes.
                self.assertEqual((futures["minutes"], futures["slots"]), ("120", "225"))
            with Client(self.settings(server, "/fund.qdml")) as client:
                run = client.run(["until records=60 20000", "key up", "key left",
                                  f"dump {client.path('fund.txt')}"])
                self.assertClean(run)
                fund = fields(chart_text(client.dump_text("fund.txt"), "FundLine"))
                self.assertEqual((fund["mode"], fund["cursor"], fund["slots"]), ("2", "59", "60"))
            self.assertIn("/quote/fund", [r["path"] for r in server.requests()])


if __name__ == "__main__":
    unittest.main()
