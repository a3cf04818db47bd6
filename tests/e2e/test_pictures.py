"""A server picture in the real client, headless: the page's "img" with an http address asks
for it with its "controlid", the server answers on data channel 3 with that handler index,
and the image item shows the picture in place of its placeholder."""

from __future__ import annotations

import re
import struct
import tempfile
import unittest
import zlib
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess


def png(width: int, height: int, rgb: tuple[int, int, int]) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    rows = (b"\0" + bytes(rgb) * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


class PicturesTest(unittest.TestCase):
    def test_server_picture_reaches_its_image_item(self):
        with tempfile.TemporaryDirectory() as pages:
            Path(pages, "pic.png").write_bytes(png(40, 30, (255, 0, 0)))
            with ServerProcess(pages=[Path(pages)], compression="zlib") as server:
                Path(pages, "start.qdml").write_text(
                    '<qdml><head title="图片"/><body><text>看图</text>'
                    f'<img id="pic" src="http://127.0.0.1:{server.direct_port}/pic.png"/>'
                    "</body></qdml>", encoding="utf-8")
                settings = server_settings(server, **{"sys-connecttype": "net",
                                                      "sys-initpath": "/start.qdml"})
                with Client(settings) as client:
                    run = client.run(["until 看图 20000", "wait 1500",
                                      f"dump {client.path('page.txt')}"])
                    self.assertFalse(run.timed_out, run.stderr)
                    self.assertEqual(run.sanitizer_errors, [], run.stderr)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    line = next(l for l in client.dump_text("page.txt").splitlines()
                                if 'ImageItem id="pic"' in l)
                    width, height = map(int, re.search(r" (\d+)x(\d+)", line).groups())
                    # The item holds the 40x30 picture (and its paddings), not the text.
                    self.assertGreaterEqual(width, 40)
                    self.assertGreaterEqual(height, 30)
                    self.assertNotIn("text=", line)

                picture = [r for r in server.requests() if r["path"] == "/pic.png"]
                self.assertEqual(len(picture), 1)
                self.assertEqual(picture[0]["query"]["controlid"], "0")
                self.assertEqual(picture[0]["answer"], "data")


if __name__ == "__main__":
    unittest.main()
