"""Self-tests of the simulated quote server (tools/qdserver)."""

import contextlib
import dataclasses
import io
import json
import os
import random
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

TOOLS = Path(os.environ.get("QD_TOOLS", Path(__file__).resolve().parents[2] / "tools"))
sys.path.insert(0, str(TOOLS))

from qdserver import charts, columns, direct, frames, lists, lzss, panels, quotes, relay, stocks, ticks  # noqa: E402
from qdserver.pages import DEFAULT_PAGES, PROBE_PATH, PageStore, Router  # noqa: E402
from qdserver.request import parse  # noqa: E402
from qdserver.server import QdServer  # noqa: E402
from qdserver.testing import ServerProcess  # noqa: E402

HOME = "<qdml><head title='首页'/><body><text>你好</text></body></qdml>"


class LzssTest(unittest.TestCase):
    def test_decoder_reads_the_documented_streams(self):
        cases = [
            (bytes([0xFF]) + b"ABCDEFGH", b"ABCDEFGH"),  # eight literals
            (bytes([0x00, 0x00, 0x00]), b"\0\0\0"),  # match into the zeroed ring
            (bytes([0x01]) + b"A" + bytes([0xEE, 0xF2]), b"A" * 6),  # overlapping match
            (bytes([0x01]) + b"A" + bytes([0xEE]), b"A"),  # match cut off by the end
            (bytes([0x03]) + b"A", b"A"),  # literal missing at the end
        ]
        for stream, expected in cases:
            with self.subTest(stream=stream):
                self.assertEqual(lzss.decode(stream), expected)

    def test_round_trip_of_tricky_inputs(self):
        rng = random.Random(7)
        text = "上证指数 3050.12 深证成指 9876.54 <text>行情</text>\n".encode() * 200
        cases = {
            "empty": b"",
            "one byte": b"x",
            "zero byte": b"\0",
            "long run": b"A" * 5000,
            "zero run": b"\0" * 5000,
            "all byte values": bytes(range(256)) * 20,
            "descending": bytes(range(255, -1, -1)),
            "period two": b"ab" * 3000,
            "period seventeen": bytes(range(17)) * 400,
            "random": rng.randbytes(9000),
            "repeated text beyond the ring": text,
            "run after random": rng.randbytes(300) + b"z" * 300,
        }
        for name, data in cases.items():
            with self.subTest(name):
                stream = lzss.encode(data)
                self.assertEqual(lzss.decode(stream), data)
                self.assertEqual(lzss.decode(lzss.encode(data, literals_only=True)), data)

    def test_encoder_uses_back_references(self):
        # The run copies from the byte it has just written, as in the decoder's example.
        self.assertEqual(lzss.encode(b"A" * 6), bytes([0x01]) + b"A" + bytes([0xEE, 0xF2]))
        self.assertLess(len(lzss.encode(b"A" * 1000)), 130)
        self.assertLess(len(lzss.encode(b"\0" * 1000)), 130)
        text = "<text>沪深行情</text>".encode() * 50
        self.assertLess(len(lzss.encode(text)), len(text) // 4)
        # Literals only: one flag byte per eight bytes.
        self.assertEqual(len(lzss.encode(b"x" * 16, literals_only=True)), 18)

    def test_decoder_respects_capacity_and_magic(self):
        block = lzss.pack_block(b"A" * 100)
        self.assertTrue(block.startswith(b"slh!"))
        self.assertEqual(lzss.unpack_block(block, 100), b"A" * 100)
        with self.assertRaises(ValueError):
            lzss.unpack_block(block, 99)
        with self.assertRaises(ValueError):
            lzss.unpack_block(b"slx!" + block[4:])


class FrameTest(unittest.TestCase):
    def test_header_carries_the_request_ids(self):
        cases = [
            ("http://h:80/p?pageid=7&screenid=3", 7, 3),
            ("http://h:80/p?x=1&pageid=1&screenid=-1", 1, -1),
            ("http://h:80/p", 0, -1),  # unsolicited
            ("http://h:80/p?pageid=40000&screenid=2", -25536, 2),  # 16-bit field
            ("http://h:80/p?pageid=abc&screenid=", 0, -1),
        ]
        for url, rid, sid in cases:
            with self.subTest(url):
                req = parse(url, "direct")
                raw = frames.Frame(1, req.request_id, req.screen_id, b"x").encode()
                channel, got_rid, got_sid = struct.unpack_from("<Bhh", raw)
                self.assertEqual((channel, got_rid, got_sid), (1, rid, sid))
                self.assertEqual(len(raw), frames.HEADER_SIZE + 4 + 1)

    def test_compressions_decode_with_the_smallest_buffer(self):
        data = ("<qdml><body>" + "<text>行情数据</text>" * 80 + "</body></qdml>").encode()
        for name, byte in (("stored", 0), ("lzss", 1), ("zlib", 2)):
            with self.subTest(name):
                raw = frames.Frame(1, 5, 2, data).encode(name)
                self.assertEqual(raw[6], byte)
                self.assertEqual(frames.decode(raw).data, data)
                if name != "stored":
                    self.assertLess(len(raw), len(data))
                    tight = bytearray(raw)
                    tight[7] -= 1  # one step less buffer than the header asks for
                    with self.assertRaises(ValueError):
                        frames.decode(bytes(tight))
        self.assertEqual(frames.Frame(1, data=data).encode("lzss")[10:14], b"slh!")

    def test_payload_beyond_the_factor_range_is_stored(self):
        raw = frames.Frame(1, data=b"\0" * 400000).encode("zlib")
        self.assertEqual(raw[6], 0)

    def test_data_channel_markup_block(self):
        frame = frames.Frame(9, 4, 3, b"\x01\x02", b"<qdml/>", frames.KIND_MARKUP_BLOCK, 2)
        got = frames.decode(frame.encode("zlib"))
        self.assertEqual((got.channel, got.content_kind, got.handler_index), (9, 2, 2))
        self.assertEqual((got.data, got.markup), (b"\x01\x02", b"<qdml/>"))
        # Page channels carry no markup block, whatever the kind byte says.
        page = frames.decode(frames.Frame(1, data=b"a", markup=b"b", content_kind=2).encode())
        self.assertIsNone(page.markup)


class RequestTest(unittest.TestCase):
    def test_parse(self):
        req = parse("http://h:8000/a/b.qdml;sid=x1?code=600000&name=%E6%B5%A6+%E5%8F%91"
                    "&pageid=12&screenid=4", "direct")
        self.assertEqual((req.host, req.port, req.path), ("h", "8000", "/a/b.qdml"))
        self.assertEqual(req.session, {"sid": "x1"})
        self.assertEqual(req.query["name"], "浦 发")
        self.assertEqual((req.request_id, req.screen_id), (12, 4))
        self.assertEqual(parse("http://h:80//x.qdml?pageid=1", "direct").path, "/x.qdml")
        self.assertEqual(parse("http://h:80/a/../%2e%2e/../x", "direct").path, "/x")
        self.assertEqual(parse("", "direct").path, "/")

    def test_page_store_stays_inside_its_folders(self):
        with tempfile.TemporaryDirectory() as tmp:
            inner = Path(tmp, "pages")
            inner.mkdir()
            Path(tmp, "secret.qdml").write_text("secret")
            (inner / "a.qdml").write_bytes(b"\xef\xbb\xbf<qdml/>")
            (inner / "link.qdml").symlink_to(Path(tmp, "secret.qdml"))
            store = PageStore([inner])
            self.assertEqual(store.load("/a.qdml"), b"<qdml/>")  # BOM dropped
            self.assertIsNone(store.load("/../secret.qdml"))
            self.assertIsNone(store.load("/link.qdml"))
            self.assertIsNone(store.load("/missing.qdml"))


    def test_picture_goes_to_channel_3_with_its_controlid(self):
        with tempfile.TemporaryDirectory() as tmp:
            picture = b"\xef\xbb\xbfnot a BOM but picture bytes"
            Path(tmp, "p.png").write_bytes(picture)
            router = Router(PageStore([Path(tmp)]))
            answer = router.answer(parse("http://h:1/p.png?controlid=2&pageid=9&screenid=4",
                                         "direct"))
            self.assertEqual(answer.kind, "data")
            decoded = frames.decode(answer.frame.encode())
            self.assertEqual((decoded.channel, decoded.handler_index), (3, 2))
            self.assertEqual(decoded.data, picture)  # bytes kept whole
            missing = router.answer(parse("http://h:1/none.gif?controlid=1", "direct"))
            self.assertEqual(missing.kind, "error")


class ServerCase(unittest.TestCase):
    """An in-process server on free loopback ports with its own pages and log."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.pages = Path(self.tmp.name, "pages")
        self.pages.mkdir()
        (self.pages / "index.qdml").write_text(HOME, encoding="utf-8")
        self.log = Path(self.tmp.name, "log.jsonl")
        self.server = QdServer(pages=[self.pages], log=self.log, split_delay=0.05, seed=1)
        self.server.start()
        self.url = f"http://127.0.0.1:{self.server.direct.port}"

    def tearDown(self):
        self.server.stop()
        self.tmp.cleanup()

    def connect(self, port=None):
        sock = socket.create_connection(("127.0.0.1", port or self.server.direct.port), 5)
        self.addCleanup(sock.close)
        return sock

    def ask(self, sock, path):
        direct.send_request(sock, self.url + path)
        return frames.decode(direct.read_answer(sock))

    def proxy_get(self, head: bytes) -> tuple[str, bytes]:
        sock = self.connect(self.server.gateway.port)
        sock.sendall(head)
        data = b""
        while chunk := sock.recv(65536):
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        return head.decode(), body

    def logged(self):
        return [json.loads(line) for line in self.log.read_text(encoding="utf-8").splitlines()]


class DirectTest(ServerCase):
    def test_pages_on_one_connection(self):
        sock = self.connect()
        for pageid, compression in ((3, "stored"), (4, "zlib"), (5, "lzss")):
            self.server.service.set_compression(compression)
            got = self.ask(sock, f"/index.qdml?pageid={pageid}&screenid=2")
            self.assertEqual((got.channel, got.request_id, got.screen_id), (1, pageid, 2))
            self.assertEqual(got.data.decode(), HOME)
        self.assertEqual(self.ask(sock, "/?pageid=6&screenid=2").data.decode(), HOME)

    def test_unknown_path_and_probe(self):
        sock = self.connect()
        missing = self.ask(sock, "/nope.qdml?pageid=8&screenid=1")
        self.assertEqual(missing.request_id, 8)
        self.assertIn("页面不存在", missing.data.decode())
        probe = self.ask(sock, PROBE_PATH)
        self.assertEqual(probe.request_id, 0)
        self.assertGreater(len(probe.data), 0)
        self.server.service.router.probe.delay = 0.3
        start = time.monotonic()
        self.ask(sock, PROBE_PATH)
        self.assertGreaterEqual(time.monotonic() - start, 0.29)

    def test_form_result_echoes_the_fields(self):
        sock = self.connect()
        got = self.ask(sock, "/result.qdml?code=600000&name=%3Cb%3E%E9%93%B6&pageid=2&screenid=1")
        page = ET.fromstring(got.data.decode())
        texts = [t.text for t in page.iter("text")]
        self.assertIn("code=600000", texts)
        self.assertIn("name=<b>银", texts)  # escaped in the markup, intact when parsed
        self.assertNotIn("pageid=2", texts)

    def test_answers_fit_the_direct_limit(self):
        rng = random.Random(3)
        noise = "".join(rng.choice("行情数据abc") for _ in range(12000))
        (self.pages / "big.qdml").write_text(f"<qdml><body><text>{noise}</text></body></qdml>")
        (self.pages / "huge.qdml").write_bytes(rng.randbytes(30000))
        sock = self.connect()
        big = self.ask(sock, "/big.qdml?pageid=1&screenid=1")
        self.assertIn(noise, big.data.decode())
        with contextlib.redirect_stderr(io.StringIO()) as warning:
            huge = self.ask(sock, "/huge.qdml?pageid=2&screenid=1")
        self.assertIn("页面过大", huge.data.decode())
        self.assertIn("exceeds 10000 bytes", warning.getvalue())

    def test_bad_request_length_closes(self):
        for length in (0, 10 ** 6):
            sock = self.connect()
            sock.sendall(struct.pack(">I", length))
            self.assertTrue(direct.wait_closed(sock, 2))


class QuoteTest(ServerCase):
    def test_index_list_packets_follow_their_layout(self):
        secs = [quotes.Security("000001", "上证指数", 3041230, 3050120, 2.5e11),
                quotes.Security("600000", "浦发银行", 7150, 0, 0.0)]
        listed = quotes.index_list_packet(secs)
        self.assertEqual(len(listed), 6 + 36 * 2)
        self.assertEqual(struct.unpack_from("<hi", listed), (1040, 2))
        self.assertEqual(listed[6:14].decode("gbk"), "上证指数")
        self.assertEqual(listed[14:22], bytes(8))  # zero-padded to 16 bytes
        self.assertEqual(struct.unpack_from("<i", listed, 22), (3041230,))
        record = listed[6 + 40:6 + 40 + 16]
        self.assertEqual(record[:8], b"\x00\x00" + b"000001")
        as_sent = struct.unpack("<if", struct.pack("<if", 3050120, 2.5e11))  # a 32-bit float
        self.assertEqual(struct.unpack_from("<if", record, 8), as_sent)
        update = quotes.index_update_packet(secs[1:])
        self.assertEqual(len(update), 6 + 16)
        self.assertEqual(struct.unpack_from("<hi", update), (1041, 1))
        # The cells the table shows for them.
        self.assertEqual([t for t, _ in quotes.index_row(secs[0])],
                         ["上证指数", "3050.12", "0.29%", "8.89", "2.50千亿", "000001"])
        self.assertEqual(quotes.index_row(secs[0])[1][1], quotes.RISE)
        self.assertEqual([t for t, _ in quotes.index_row(secs[1])][1:5], ["--"] * 4)
        for amount, text in ((5e3, "0.50万"), (2.5e9, "25.00亿"), (1e-3, "--")):
            self.assertEqual(stocks.amount_text(amount), text)

    def test_updates_are_pushed_to_connections_that_asked(self):
        sock = self.connect()
        listed = self.ask(sock, quotes.INDEX_PATH + "?pageid=4&screenid=2")
        self.assertEqual((listed.channel, listed.request_id, listed.screen_id), (7, 4, 2))
        self.assertEqual(struct.unpack_from("<hi", listed.data),
                         (1040, len(quotes.SAMPLES)))
        idle = self.connect()  # asked for no quotes: gets no pushes
        self.ask(idle, "/index.qdml?pageid=1&screenid=1")
        pushed = self.server.service.push_quotes()
        self.assertEqual(pushed["sent"], 1)
        frame = frames.decode(direct.read_answer(sock))
        self.assertEqual((frame.channel, frame.request_id), (7, 0))
        moved = pushed["records"]
        self.assertEqual(struct.unpack_from("<hi", frame.data), (1041, len(moved)))
        self.assertEqual(frame.data[8:14].decode(), moved[0]["code"])
        # The next list carries the moved values.
        again = self.ask(sock, quotes.INDEX_PATH + "?pageid=5&screenid=2")
        self.assertIn(struct.pack("<i", moved[0]["value"]), again.data)
        idle.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            idle.recv(1)


class QuoteChannelsTest(ServerCase):
    def test_packets_follow_their_layouts(self):
        s, c = stocks.StockFeed().snapshot()
        tl = ticks.stock_ticks()
        cases = [  # (packet, length, header format, header values)
            (lists.favourites_packet(s), 10 + 48 * 5, "<hhhi", (1030, 0, 1, 5)),
            (lists.favourites_packet(s[:2], False), 10 + 28 * 2, "<hhhi", (1031, 0, 1, 2)),
            (lists.recent_packet(s), 14 + (20 + 48) * 5, "<hhhii", (1130, 0, 1, 5, 48)),
            (lists.recent_packet(s[:1], False), 10 + 48, "<hii", (1131, 1, 48)),
            (lists.ranking_packet(s, 10057, 2), 14 + 44 * 2, "<hhhhhi", (0, 0x1101, 2, 10057, 2, 2)),
            (lists.futures_page(c), 22 + (20 + 48) * 4, "<hhhhhii", (1140, 0x4205, 10057, 1, 1, 4, 48)),
            (lists.futures_push(c[:1]), 14 + 48, "<hii", (1141, 1, 48)),
            (panels.depth_packet(s[0]), 22 + 32 + 112, "<h", (1060,)),
            (panels.depth_packet(c[0], False), 2 + 32 + 96, "<h", (1121,)),
            (panels.detail_packet(s[0]), 4 + 56 + 4 + 144, "<hh", (1150, 56)),
            (panels.detail_packet(c[0], False), 2 + 4 + 128, "<hi", (1151, 128)),
            (panels.trust_packet(s[0]), 82, "<hh", (0, 0x1101)),
            (tl.packet(), 12 + 40 + 24 * 9, "<hhhhhh", (1050, 2, 570, 690, 780, 900)),
            (columns.config_packet(s), 2 + 32 + 4 + 24 + 12 + 56 * 3 + 154 * 3, "<hhhh", (2000, 1, 2, 6)),
            (columns.update_packet(s[:1]), 22 + 154, "<hhh", (2001, 1, 10)),
        ]
        for packet, length, head, values in cases:
            with self.subTest(head=values):
                self.assertEqual(len(packet), length)
                self.assertEqual(struct.unpack_from(head, packet), values)
        # A futures record of the full panel has its average at 88, the short panel's at 44.
        full, short = panels.detail_packet(c[0], False), panels.depth_packet(c[0], False)
        self.assertEqual(struct.unpack_from("<i", full, 6 + 32 + 88), (c[0].average,))
        self.assertEqual(struct.unpack_from("<i", short, 2 + 32 + 44), (c[0].average,))

    def test_pushes_follow_the_security_each_connection_asked_for(self):
        moved, other = self.connect(), self.connect()
        self.assertEqual(self.ask(moved, "/quote/price?code=600000&pageid=1&screenid=1").channel, 9)
        self.assertEqual(self.ask(other, "/quote/price?code=600036&pageid=2&screenid=1").channel, 9)
        self.assertEqual(self.server.service.push_quotes()["sent"], 1)
        frame = frames.decode(direct.read_answer(moved))
        self.assertEqual((frame.channel, frame.request_id), (9, 0))
        self.assertEqual(struct.unpack_from("<h", frame.data), (1061,))
        self.assertEqual(frame.data[4:10], b"600000")
        other.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            other.recv(1)


class FeedTest(unittest.TestCase):
    def test_a_move_turns_back_where_it_would_leave_the_days_limits(self):
        # 浦发银行 closed at 7.15: its limits are 6.43 and 7.87.
        cases = [  # (price, size, count of the move, price after): count 0 goes up, 1 down
            (7230, 20, 0, 7250),
            (7230, 20, 1, 7210),
            (7860, 20, 0, 7840),  # up would pass 7.87
            (7870, 10, 0, 7860),
            (6440, 30, 1, 6470),  # down would pass 6.43
            (6430, 10, 1, 6440),
        ]
        for price, size, count, after in cases:
            with self.subTest(price=price, size=size, count=count):
                self.assertEqual(stocks.wander(price, 7150, size, count, 10), after)

    def test_every_price_wanders_both_ways_and_stays_within_the_days_limits(self):
        feed, index = stocks.StockFeed(), quotes.QuoteFeed()
        seen: dict[str, list[int]] = {}
        references = {}
        for _ in range(200):
            moved_stocks, moved_contracts = feed.step()
            for q in moved_stocks + moved_contracts:
                seen.setdefault(q.code, []).append(q.price)
                references[q.code] = q.reference
            for sec in index.step():
                seen.setdefault("index " + sec.code, []).append(sec.value)
                references["index " + sec.code] = sec.reference
        self.assertEqual(len(seen), 4 + 4 + 6)  # the traded stocks, contracts, index rows
        for code, prices in seen.items():
            with self.subTest(code):
                steps = [b - a for a, b in zip(prices, prices[1:])]
                self.assertTrue(any(d > 0 for d in steps) and any(d < 0 for d in steps))
                reference = references[code]
                self.assertGreaterEqual(min(prices), reference * 0.9)
                self.assertLessEqual(max(prices), reference * 1.1)
        # The two the feed used to move one way only.
        self.assertTrue(6430 <= min(seen["600000"]) <= max(seen["600000"]) <= 7870)
        self.assertTrue(28800 <= min(seen["600036"]) <= max(seen["600036"]) <= 35200)

    def test_a_stock_at_its_upper_limit_is_moved_down(self):
        at_limit = dataclasses.replace(stocks.STOCKS[0], price=7870)
        feed = stocks.StockFeed(stocks=[at_limit])
        [moved], _ = feed.step()
        self.assertEqual(moved.price, 7850)


class ChartTest(ServerCase):
    def test_period_pages_end_further_back_and_the_oldest_is_short(self):
        sock = self.connect()
        sec = charts.SECURITIES["600000"]
        records = charts.period_records(sec)
        self.assertEqual(len(records), 150)
        sizes = []
        for pageid, begin in ((3, 0), (4, 60), (5, 120)):
            frame = self.ask(sock, f"/quote/kline?begin={begin}&code=600000&pageid={pageid}")
            self.assertEqual(frame.channel, charts.CHANNEL_PERIODS)
            data = frame.data
            self.assertEqual(struct.unpack_from("<h", data), (1010,))
            self.assertEqual(struct.unpack_from("<h", data, 28), (sec.type_code,))
            n, = struct.unpack_from("<i", data, 36)
            self.assertEqual(len(data), 40 + 32 * n)
            dates = [struct.unpack_from("<i", data, 40 + 32 * i)[0] for i in range(n)]
            end = len(records) - begin
            self.assertEqual(dates, [r[0] for r in records[max(0, end - 60):end]])
            sizes.append(n)
        self.assertEqual(sizes, [60, 60, 30])
        # Every record keeps low <= open, close <= high.
        for _, o, h, lo, c, *_ in records:
            self.assertTrue(lo <= min(o, c) <= max(o, c) <= h)

    def test_minute_packets_grow_as_minutes_are_pushed(self):
        sock = self.connect()
        frame = self.ask(sock, "/quote/minute?code=600000&pageid=3&screenid=1")
        self.assertEqual(frame.channel, charts.CHANNEL_MINUTE)
        data = frame.data
        self.assertEqual(struct.unpack_from("<h", data), (charts.TYPE_STOCK_MINUTE,))
        self.assertEqual(struct.unpack_from("<ib", data, 18), (7150, 1))
        self.assertEqual(struct.unpack_from("<hHHHH", data, 26), (2, 570, 690, 780, 900))
        model = data[28 + 8:]
        self.assertEqual(struct.unpack_from("<ih", model, 16), (120, 119))
        self.assertEqual(len(model), 156 + 8 * 120)
        pushed = self.server.service.push_minutes(3)
        self.assertEqual(pushed, {"sent": 1, "minutes": 123})
        frame = frames.decode(direct.read_answer(sock))
        self.assertEqual((frame.channel, frame.request_id), (charts.CHANNEL_MINUTE, 0))
        self.assertEqual(struct.unpack_from("<i", frame.data, 36 + 16), (123,))
        # Futures carry their own session table; an index uses the extended layout.
        futures = self.ask(sock, "/quote/minute?code=rb2405&pageid=4").data
        self.assertEqual(struct.unpack_from("<hh", futures, 0)[0], charts.TYPE_FUTURES_MINUTE)
        self.assertEqual(struct.unpack_from("<h", futures, 26), (len(charts.FUTURES_DAY),))
        index = self.ask(sock, "/quote/minute?code=000001&pageid=5").data
        self.assertEqual(struct.unpack_from("<h", index, 36), (charts.EXTENDED_LAYOUT,))

    def test_marks_and_fund_values_follow_their_layouts(self):
        sock = self.connect()
        marks = self.ask(sock, "/quote/minutemarks?pageid=3").data
        self.assertEqual(struct.unpack_from("<hi", marks), (1020, len(charts.MINUTE_MARKS)))
        self.assertEqual(len(marks), 14 + 4 * len(charts.MINUTE_MARKS))
        fund = self.ask(sock, "/quote/fund?code=110011&pageid=4")
        self.assertEqual(fund.channel, charts.CHANNEL_FUND)
        n, = struct.unpack_from("<i", fund.data, 117)
        self.assertEqual(len(fund.data), 121 + 16 * n)
        self.assertEqual(fund.data[18:34].rstrip(b"\0").decode("gbk"), "易方达中小盘")


class GatewayTest(ServerCase):
    def test_proxy_get_with_online_host(self):
        head, body = self.proxy_get(
            b"GET /index.qdml?pageid=9&screenid=3 HTTP/1.0\r\nHost: 10.0.0.1:8080\r\n"
            b"X-Online-Host: 10.0.0.1:8080\r\nAccept: */*\r\n\r\n")
        self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"))
        self.assertIn(f"Content-Length: {len(body)}", head)
        got = frames.decode(body)
        self.assertEqual((got.request_id, got.screen_id, got.data.decode()), (9, 3, HOME))
        self.assertEqual(self.logged()[-1]["url"],
                         "http://10.0.0.1:8080/index.qdml?pageid=9&screenid=3")

    def test_absolute_url_and_errors(self):
        _, body = self.proxy_get(b"GET http://h:80/?pageid=4&screenid=1 HTTP/1.0\r\n\r\n")
        self.assertEqual(frames.decode(body).request_id, 4)
        self.assertIn("405", self.proxy_get(b"POST / HTTP/1.0\r\n\r\n")[0])
        self.assertIn("400", self.proxy_get(b"nonsense\r\n\r\n")[0])

    def test_wml_mode_answers_a_carrier_page_once(self):
        self.server.service.faults.set("wml", 1)
        head, _ = self.proxy_get(b"GET /index.qdml HTTP/1.0\r\nHost: h:80\r\n\r\n")
        self.assertIn("text/vnd.wap.wml", head)
        head, body = self.proxy_get(b"GET /index.qdml HTTP/1.0\r\nHost: h:80\r\n\r\n")
        self.assertIn("application/octet-stream", head)
        self.assertEqual(frames.decode(body).data.decode(), HOME)


class FaultTest(ServerCase):
    def test_silent_answers_nothing_but_logs(self):
        self.server.service.faults.set("silent")
        sock = self.connect()
        direct.send_request(sock, self.url + "/index.qdml?pageid=1&screenid=1")
        self.assertFalse(direct.wait_closed(sock, 0.5))
        self.assertEqual(self.logged()[-1]["fault"], "silent")

    def test_once_silent_answers_the_resend(self):
        self.server.service.faults.set("once-silent")
        sock = self.connect()
        direct.send_request(sock, self.url + "/index.qdml?pageid=1&screenid=1")
        got = self.ask(sock, "/index.qdml?pageid=2&screenid=1")
        self.assertEqual(got.request_id, 2)
        self.assertEqual(self.server.service.faults.status()["mode"], "normal")

    def test_drop_closes_both_transports(self):
        self.server.service.faults.set("drop", 2)
        sock = self.connect()
        direct.send_request(sock, self.url + "/index.qdml?pageid=1&screenid=1")
        self.assertTrue(direct.wait_closed(sock, 2))
        self.assertEqual(self.proxy_get(b"GET / HTTP/1.0\r\nHost: h:80\r\n\r\n"), ("", b""))
        self.assertEqual(self.ask(self.connect(), "/?pageid=3&screenid=1").request_id, 3)

    def test_split_arrives_whole_and_late(self):
        self.server.service.faults.set("split")
        start = time.monotonic()
        got = self.ask(self.connect(), "/index.qdml?pageid=5&screenid=1")
        self.assertGreaterEqual(time.monotonic() - start, 0.15)  # three pauses of 0.05 s
        self.assertEqual(got.data.decode(), HOME)
        _, body = self.proxy_get(b"GET /index.qdml HTTP/1.0\r\nHost: h:80\r\n\r\n")
        self.assertEqual(frames.decode(body).data.decode(), HOME)

    def test_garbage_and_badlength(self):
        self.server.service.faults.set("garbage", 1)
        sock = self.connect()
        direct.send_request(sock, self.url + "/index.qdml?pageid=1&screenid=1")
        self.assertGreaterEqual(len(direct.read_answer(sock)), frames.MIN_FRAME)
        self.server.service.faults.set("badlength", 1)
        direct.send_request(sock, self.url + "/index.qdml?pageid=2&screenid=1")
        with self.assertRaises(ValueError):
            direct.read_answer(sock)

    def test_short_answers_fewer_bytes_than_a_frame_on_both_transports(self):
        self.server.service.faults.set("short", 2)
        sock = self.connect()
        direct.send_request(sock, self.url + "/index.qdml?pageid=1&screenid=1")
        self.assertEqual(direct.read_answer(sock), b"short")
        self.assertEqual(self.proxy_get(b"GET /index.qdml HTTP/1.0\r\nHost: h:80\r\n\r\n")[1],
                         b"short")
        self.assertLess(len(b"short"), frames.MIN_FRAME)

    def test_stalled_port_accepts_nothing(self):
        start = time.monotonic()
        with self.assertRaises(socket.timeout):
            socket.create_connection(("127.0.0.1", self.server.stalled.port), 0.5)
        self.assertGreaterEqual(time.monotonic() - start, 0.45)

    def test_control_port(self):
        sock = self.connect(self.server.control.port)
        reader = sock.makefile("rb")

        def command(line):
            sock.sendall(line.encode() + b"\n")
            return reader.readline().decode().strip()

        self.assertEqual(command("mode drop 3"), "ok")
        self.assertEqual(json.loads(command("status"))["remaining"], 3)
        self.assertTrue(command("mode sleepy").startswith("error"))
        self.assertTrue(command("compression gzip").startswith("error"))
        self.assertEqual(command("compression rotate"), "ok")
        self.assertEqual(command("probedelay 250"), "ok")
        self.assertEqual(self.server.service.router.probe.delay, 0.25)
        self.assertTrue(command("probedelay -1").startswith("error"))
        # A bad value is refused with what was wrong, and changes nothing.
        self.assertEqual(command("push every 2"), "ok")
        refused = {
            "push every nan": "error push interval must be a number of seconds, 0 or at least "
                              "0.05, not 'nan'",
            "push every inf": "error push interval must be a number of seconds, 0 or at least "
                              "0.05, not 'inf'",
            "push every -1": "error push interval must be a number of seconds, 0 or at least "
                             "0.05, not '-1'",
            "push every 0.001": "error push interval must be a number of seconds, 0 or at "
                                "least 0.05, not '0.001'",
            "push every soon": "error push interval must be a number of seconds, not 'soon'",
            "probedelay 1e3": "error probe delay must be a whole number, not '1e3'",
            "probedelay 600001": "error probe delay must be from 0 to 600000, not 600001",
            "minute 0": "error minute count must be from 1 to 240, not 0",
            "minute many": "error minute count must be a whole number, not 'many'",
            "mode silent 0": "error mode count must be from 1 to 1000000000, not 0",
            "push twice": "error unknown command 'push twice'",
        }
        for line, answer in refused.items():
            with self.subTest(line):
                self.assertEqual(command(line), answer)
        self.assertEqual(self.server.service.push_timer.interval, 2.0)
        self.assertEqual(self.server.service.minutes.count, 120)
        self.assertEqual(command("push every 0"), "ok")
        self.assertEqual(command("quit"), "ok")
        self.assertTrue(self.server.quit_event.is_set())


class LogTest(ServerCase):
    def test_every_request_is_logged(self):
        sock = self.connect()
        self.ask(sock, "/index.qdml;sid=1?x=%E8%A1%8C&pageid=1&screenid=-1")
        self.proxy_get(b"GET /nope HTTP/1.0\r\nX-Online-Host: h:80\r\n\r\n")
        first, second = self.logged()
        self.assertEqual(first["transport"], "direct")
        self.assertEqual(first["url"], self.url + "/index.qdml;sid=1?x=%E8%A1%8C&pageid=1&screenid=-1")
        self.assertEqual(first["query"], {"x": "行", "pageid": "1", "screenid": "-1"})
        self.assertEqual((first["pageid"], first["screenid"], first["session"]), (1, -1, {"sid": "1"}))
        self.assertAlmostEqual(first["time"], time.time(), delta=30)
        self.assertEqual((second["transport"], second["answer"]), ("gateway", "error"))


class ProcessTest(unittest.TestCase):
    def test_helper_runs_the_command_line_server(self):
        with ServerProcess(compression="rotate", mode="once-silent") as server:
            self.assertEqual(server.site_text("本地"),
                             f"127.0.0.1:{server.gateway_port}:{server.direct_port}:本地:")
            with socket.create_connection(("127.0.0.1", server.direct_port), 5) as sock:
                url = f"http://127.0.0.1:{server.direct_port}/index.qdml?pageid="
                direct.send_request(sock, url + "1&screenid=-1")
                direct.send_request(sock, url + "2&screenid=-1")
                got = frames.decode(direct.read_answer(sock))
            self.assertEqual(got.request_id, 2)
            self.assertIn("行情首页", got.data.decode())
            self.assertEqual(len(server.wait_for_requests(2, path="/index.qdml")), 2)
            server.set_mode("silent", 2)
            self.assertEqual(server.status()["remaining"], 2)


class CommandLineTest(unittest.TestCase):
    def run_server(self, *args: str) -> subprocess.CompletedProcess:
        env = dict(os.environ, PYTHONPATH=str(TOOLS))
        return subprocess.run([sys.executable, "-m", "qdserver", *args], cwd=TOOLS, env=env,
                              capture_output=True, text=True, timeout=30)

    def test_help_lists_the_control_commands_and_the_fault_modes(self):
        done = self.run_server("--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        for text in ["mode NAME [COUNT]", "compression NAME", "probedelay MS", "status",
                     "push every SECONDS", "minute [COUNT]", "quotes", "quit",
                     "normal ", "silent ", "drop ", "garbage ", "split ", "badlength ",
                     "wml ", "once-silent "]:
            self.assertIn("\n    " + text, done.stdout)

    def test_bad_values_are_refused_with_a_message(self):
        cases = {
            ("--push-every", "nan"): "argument --push-every: the interval must be a number of "
                                     "seconds, 0 or at least 0.05, not 'nan'",
            ("--probe-delay", "-5"): "argument --probe-delay: the delay must be from 0 to "
                                     "600000, not -5",
            ("--split-delay", "x"): "argument --split-delay: the delay must be a number of "
                                    "seconds, not 'x'",
            ("--mode-count", "0"): "argument --mode-count: the count must be from 1 to "
                                   "1000000000, not 0",
        }
        for args, message in cases.items():
            with self.subTest(args):
                done = self.run_server(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn("qdserver: error: " + message, done.stderr)


class SamplePagesTest(unittest.TestCase):
    TAGS = {"qdml", "head", "body", "text", "a", "button", "br", "hr", "ul", "li", "img",
            "cmd", "command", "commanditem", "form", "edit", "marquee",
            "tabbody", "page", "tab", "tree", "treeitem", "richtext", "space",
            # the data and state tags
            "session", "save", "memsave", "des", "key", "marqueeUpdate", "add", "addrecent",
            "stockcode", "saveuser", "autodown", "down",
            # the tables
            "table", "simpletable", "th", "tr", "td", "padindex", "mychoose", "recentbrowser",
            "stockTop", "futureindex", "detailed", "futuredetail", "price", "futureprice",
            "trust", "tableconfig",
            # the choice tags and their options (an option may have any tag name)
            "choicegroup", "singlelinechoicegroup", "combobox", "item", "option",
            # the charts
            "datakline", "datafs", "futurefs", "fund"}

    def test_sample_pages_use_known_markup(self):
        pages = sorted(DEFAULT_PAGES.glob("*.qdml"))
        self.assertIn(DEFAULT_PAGES / "index.qdml", pages)
        for page in pages:
            with self.subTest(page.name):
                root = ET.parse(page).getroot()
                self.assertEqual(root.tag, "qdml")
                self.assertLessEqual({e.tag for e in root.iter()}, self.TAGS)
                # Server links and downloads name files of the folder (queries and
                # "#system." parts aside; local "tempfile://" pages are the client's own).
                targets = [link.get("href", "") for link in root.iter("a")]
                targets += [down.get("href", "") for down in root.iter("down")]
                for href in targets:
                    path = href.split("#", 1)[0].split("?", 1)[0]
                    if path and "://" not in path:
                        self.assertTrue((DEFAULT_PAGES / path.lstrip("/")).is_file(), href)


class RelayTest(unittest.TestCase):
    FIXTURE = """## a comment
#case two packets
#channel 12
#path /fx/a
#packet1
0102 ; a comment with hex-like words: abc
  03 04
#packet2
FF
#cells
not read by the relay
#reset
#case no address: not relayed
#channel 9
#packet1
00
#reset
"""

    def test_each_request_gets_the_next_packet_unchanged_then_the_last(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp, "packets.dat")
            path.write_text(self.FIXTURE, encoding="utf-8")
            router = Router(PageStore([Path(tmp)]))
            self.assertEqual(relay.install(router, path), 1)
            got = []
            for request_id in (3, 4, 5):
                answer = router.answer(parse(f"http://h:1/fx/a?begin=2&pageid={request_id}",
                                             "direct"))
                decoded = frames.decode(answer.frame.encode())
                got.append((answer.kind, decoded.channel, decoded.request_id, decoded.data))
        self.assertEqual(got, [("data", 12, 3, b"\x01\x02\x03\x04"), ("data", 12, 4, b"\xff"),
                               ("data", 12, 5, b"\xff")])


if __name__ == "__main__":
    unittest.main()
