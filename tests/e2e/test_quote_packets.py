"""Quote packets written byte by byte (tests/data/quotes/packets.dat) in the real client,
headless: the simulated server only relays each case's packets (--fixture), a page shows the
case's table, a key asks the table again for the next packet, and every quote table shows
each cell's text and colour and the marks of the cells the last packet changed, as the file
gives them. With "sys-refresh" "0" a table asks again as soon as each answer arrived."""

from __future__ import annotations

import os
import re
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from qdclient import Client, png_rows, server_settings
from qdserver import relay
from qdserver.testing import ServerProcess
from test_quote_pages import grids

HERE = Path(__file__).resolve().parent
FIXTURE = Path(os.environ.get("QD_TEST_DATA", HERE.parent / "data")) / "quotes" / "packets.dat"
CASES = relay.read_cases(FIXTURE)
AGAIN_KEY = "9"  # bound to ctrlrefresh of the case's table
# The grid's colours of the model's values -1 and -2 (the quote tables' style).
TABLE_COLOURS = {"-1": 0x00FFFF, "-2": 0xFFFFFF}
TRADE_COLOURS = {0x5252FF, 0x52FF52}  # rise, fall (BBGGRR)


def expected_rows(text: str) -> list[list[tuple[str, int, bool]]]:
    rows = []
    for line in filter(None, text.splitlines()):
        cells = []
        for cell in line.split(" | "):
            body, colour = cell.rsplit("@", 1)
            changed = colour.endswith("!")
            colour = colour.rstrip("!")
            cells.append((body, TABLE_COLOURS.get(colour) or int(colour, 16), changed))
        rows.append(cells)
    return rows


def shown_row(row: list[tuple[str, int, bool]]) -> str:
    """A row as the screen dump writes it."""
    return " | ".join(f"{t}@{c:06X}{'!' if changed else ''}" for t, c, changed in row)


def markers(case) -> list[str]:
    """What the dump shows once each packet is in: the case's "#untilK", and for a case of
    one packet its last row."""
    count = len(relay.packets_of(case))
    if count == 1 and "until1" not in case:
        return [shown_row(expected_rows(case["cells"][1])[-1])]
    return [case[f"until{k}"][0] for k in range(1, count + 1)]


def painted_trade_colours(dump: str, rows: list[bytes]) -> list[set[int]]:
    """The rise and fall colours painted inside each quote table of the dump."""
    out = []
    for x, y, w, h in re.findall(r'LargeCapIndex (?:id="[^"]*" )?@(\d+),(\d+) (\d+)x(\d+)', dump):
        x, y, w, h = int(x), int(y), int(w), int(h)
        found = set()
        for line in rows[y:y + h]:
            for i in range(3 * x, 3 * (x + w), 3):
                r, g, b = line[i:i + 3]
                colour = (b << 16) | (g << 8) | r
                if colour in TRADE_COLOURS:
                    found.add(colour)
        out.append(found)
    return out


def page_for(index: int, case) -> str:
    return (f'<qdml><head title="用例{index}"/>'
            f'<key keycode="{AGAIN_KEY}" action="ctrlrefresh(t)"/>'
            f'<body>{case["tag"][0]}</body></qdml>')


class QuotePacketsTest(unittest.TestCase):
    def assertClean(self, run):
        self.assertFalse(run.timed_out, run.stderr)
        self.assertEqual(run.sanitizer_errors, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stderr)

    def client(self, server, index: int, **settings) -> Client:
        return Client(server_settings(server, **{"sys-connecttype": "net",
                                                 "sys-initpath": f"/case{index}.qdml"},
                                      **settings))

    def show(self, server, index: int) -> list[str]:
        """The dumps of the page once each packet is in."""
        case = CASES[index]
        with self.client(server, index) as client:
            script = []
            for k, marker in enumerate(markers(case), 1):
                if k > 1:
                    script.append(f"key {AGAIN_KEY}")
                script += [f'until "{marker}" 20000', f"dump {client.path(f'page{k}.txt')}"]
            script.append(f"shot {client.path('last.png')}")
            if "favourites" in case:  # the favourites list shows the user's own codes only
                codes = case["favourites"][0].split(",")
                client.write_data_file("MyStock.ini",
                                       "<10010002>\n[stock]\n" + "".join(c + "\n" for c in codes))
            self.assertClean(client.run(script))
            dumps = [client.dump_text(f"page{k}.txt") for k in range(1, len(markers(case)) + 1)]
            return dumps, painted_trade_colours(dumps[-1], png_rows(client.path("last.png")))

    def test_every_case_shows_the_cells_of_its_packets(self):
        with tempfile.TemporaryDirectory() as folder:
            for index, case in enumerate(CASES):
                Path(folder, f"case{index}.qdml").write_text(page_for(index, case),
                                                             encoding="utf-8")
            with ServerProcess(pages=[Path(folder)],
                               extra_args=["--fixture", str(FIXTURE)]) as server, \
                    ThreadPoolExecutor(max_workers=4) as pool:
                dumps = list(pool.map(lambda i: self.show(server, i), range(len(CASES))))
        for case, (shown, painted) in zip(CASES, dumps):
            with self.subTest(case=case["case"][0], painted="rise and fall colours"):
                # What the screen shows after the last packet, not only what the tables hold:
                # no table shows a rise or fall colour that none of its cells has.
                for table, colours in zip(("cells", "book"), painted):
                    if table in case:
                        used = {c for row in expected_rows(case[table][1]) for _, c, _ in row}
                        self.assertLessEqual(colours, used & TRADE_COLOURS, table)
            for k, dump in enumerate(shown, 1):
                last = k == len(shown)
                suffix = "" if last else str(k)
                if f"cells{suffix}" not in case:
                    continue
                with self.subTest(case=case["case"][0], packet=k):
                    tables = grids(dump)
                    self.assertEqual(tables[0], expected_rows(case[f"cells{suffix}"][1]))
                    if f"book{suffix}" in case:
                        self.assertEqual(tables[1], expected_rows(case[f"book{suffix}"][1]))
                    if last and "head" in case:
                        self.assertIn("\\nhead " + case["head"][1] + "\\n", dump)

    def test_a_refresh_of_zero_seconds_asks_again_once_each_answer_arrived(self):
        index = next(i for i, c in enumerate(CASES) if len(relay.packets_of(c)) > 1 and
                     c["channel"][0] == "7")
        case = CASES[index]
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, f"case{index}.qdml").write_text(page_for(index, case), encoding="utf-8")
            with ServerProcess(pages=[Path(folder)],
                               extra_args=["--fixture", str(FIXTURE)]) as server:
                with self.client(server, index, **{"sys-refresh": "0",
                                                   "sys-refreshtype": "1"}) as client:
                    # No key: the later packets arrive because the table asks by itself.
                    run = client.run([f'until "{markers(case)[-1]}" 20000'])
                    self.assertClean(run)
                asked = server.wait_for_requests(len(relay.packets_of(case)),
                                                 path=case["path"][0])
                self.assertGreaterEqual(len(asked), 2)


if __name__ == "__main__":
    unittest.main()
