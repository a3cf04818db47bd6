"""Chart labels that a trader can read, in the real client headless against the simulated
server: on every chart kind, at 240x320, 320x240 and 480x640, with the cursor on the newest,
a middle and the oldest record and on every indicator pane, no text lies over another one
and none runs past the chart's area. The chart reports in its dump how many of the texts it
drew clash ("clashes="), measured from the boxes of the texts as the font drew them."""

from __future__ import annotations

import re
import unittest
from concurrent.futures import ThreadPoolExecutor

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess

SIZES = ("240x320", "320x240", "480x640")

# Each page with its chart kind and the states to look at: (name, script lines).
PAGES = [
    ("/kline.qdml", "KLine", [
        ("newest", ["until records=60 20000", "key right"]),
        ("rsi", ["key enter"]),
        ("wr", ["key enter"]),
        ("kdj", ["key enter"]),
        ("psy", ["key enter"]),
        ("middle", ["key enter", "key left 3"]),
        ("oldest", ["key left 8"]),
    ]),
    ("/minute.qdml", "MinLine", [
        ("newest", ["until minutes=120 20000", "key left"]),
        ("first", ["key right"]),
        ("middle", ["key right 2"]),
    ]),
    ("/minute_index.qdml", "MinLine", [("newest", ["until minutes=120 20000", "key left"])]),
    ("/minute_futures.qdml", "MinLine", [("newest", ["until minutes=120 20000", "key left"])]),
    ("/fund.qdml", "FundLine", [
        ("newest", ["until records=60 20000", "key left"]),
        ("growth", ["key down"]),
        ("panel", ["key down"]),
    ]),
    ("/fund_growth.qdml", "FundLine", [("newest", ["until records=60 20000", "key left"])]),
]


def chart_fields(dump: str, kind: str) -> dict[str, str]:
    line = next(l for l in dump.splitlines() if l.lstrip().startswith(kind + " "))
    return dict(re.findall(r"(\w+)=(\S+)", re.search(r' text="([^"]*)"', line).group(1)))


def clashes(server, page: str, kind: str, states, size: str) -> dict[str, str]:
    settings = server_settings(server, **{"sys-connecttype": "net", "sys-initpath": page})
    with Client(settings, screen=size) as client:
        lines = []
        for name, reach in states:
            lines += reach + [f"dump {client.path(name + '.txt')}"]
        run = client.run(lines, timeout=120)
        if run.timed_out or run.sanitizer_errors or run.returncode != 0:
            raise AssertionError(f"{page} at {size}: {run.stderr}")
        return {name: chart_fields(client.dump_text(name + ".txt"), kind)["clashes"]
                for name, _ in states}


class ChartLabelsTest(unittest.TestCase):
    def test_no_chart_text_lies_over_another_or_is_cut(self):
        with ServerProcess() as server:
            jobs = [(page, kind, states, size) for page, kind, states in PAGES for size in SIZES]
            with ThreadPoolExecutor(max_workers=6) as pool:
                results = list(pool.map(lambda job: clashes(server, *job), jobs))
        for (page, _, _, size), found in zip(jobs, results):
            for state, count in found.items():
                with self.subTest(page=page, size=size, state=state):
                    self.assertEqual(count, "0")


if __name__ == "__main__":
    unittest.main()
