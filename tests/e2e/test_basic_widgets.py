"""The page of every basic widget tag in the real client, headless: a server page links to
the local page "file://all_basic.qdml" of the resource folder (with its pictures and GIF);
following the link shows it, the dump lists its widgets and the screen is not blank. The
page's two server pictures name a host of their own, so they are left out here; their
requests are checked in-process (tests/page/test_BasicWidgetsPage.cpp), and a server
picture on data channel 3 end to end in test_pictures.py."""

from __future__ import annotations

import re
from contextlib import contextmanager
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

from qdclient import Client, server_settings
from qdserver.testing import ServerProcess

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "fuzz"))
import make_gif_corpus as gifs  # noqa: E402  (the GIF writer of the fuzz corpus)

PAGE = HERE.parent / "data" / "widgets" / "all_basic.qdml"


def png(width: int, height: int, rgb: tuple[int, int, int]) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    row = b"\0" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def install_page(resource: Path) -> None:
    images = resource / "images"
    images.mkdir(exist_ok=True)
    pictures = {"logo.png": (16, 16, (255, 102, 0)), "photo.png": (320, 60, (51, 153, 204)),
                "g1.png": (48, 48, (204, 51, 51)), "g2.png": (48, 48, (51, 204, 51)),
                "g3.png": (48, 48, (51, 51, 204)), "g4.png": (48, 48, (204, 204, 0)),
                "new.png": (12, 12, (255, 0, 0))}
    for name, (w, h, rgb) in pictures.items():
        (images / name).write_bytes(png(w, h, rgb))
    frames = [gifs.solid(24, 24, i % 4, delay=20) for i in range(1, 4)]
    (resource / "anim.gif").write_bytes(gifs.gif(24, 24, frames, global_colours=gifs.RGB))
    text = PAGE.read_text(encoding="utf-8")
    text = re.sub(r'<img src="http://[^>]*/>|<affixImg [^>]*/>', "", text)
    (resource / "all_basic.qdml").write_text(text, encoding="utf-8")


# The server's first page, a link to the local page; the script lines that follow it.
START_PAGE = ('<qdml><head title="起点"/><body><a href="file://all_basic.qdml">本地控件页</a>'
              "</body></qdml>")
REACH_PAGE = ["until 本地控件页 20000", "key enter", "until 基本控件一览 10000"]


def start_settings(server) -> dict[str, str]:
    return server_settings(server, **{"sys-connecttype": "net", "sys-initpath": "/start.qdml"})


@contextmanager
def basic_page_client(**client_args):
    """(client, server): a client with the local page installed and a server of its own
    whose first page links to it."""
    with tempfile.TemporaryDirectory() as pages:
        Path(pages, "start.qdml").write_text(START_PAGE, encoding="utf-8")
        with ServerProcess(pages=[Path(pages)]) as server:
            with Client(start_settings(server), **client_args) as client:
                install_page(client.resource_dir)
                yield client, server


class BasicWidgetsTest(unittest.TestCase):
    def test_local_page_of_every_basic_tag(self):
        with basic_page_client() as (client, server):
            run = client.run(REACH_PAGE + [
                'until text="第二条" 5000',
                f"dump {client.path('page.txt')}",
                f"shot {client.path('page.png')}",
            ])
            self.assertFalse(run.timed_out, run.stderr)
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertEqual(run.returncode, 0, run.stderr)
            dump = client.dump_text("page.txt")
            self.assertIn('screen Form "基本控件"', dump)
            for line in ['StringItem id="intro"', 'HyperlinkItem id="home"',
                         'ButtonItem id="go"', 'ImageItem id="photo"',
                         'GifItem id="anim" ',
                         'ProgressBarItem id="load"', "RuleItem",
                         'GridMenuItem id="menu"', "BulletList", "InlineContainer",
                         "Spacer", 'text="第二条"']:
                self.assertIn(line, dump)
            shot = Path(client.path("page.png"))
            self.assertGreater(shot.stat().st_size, 2000)
            # The local page asked nothing of the server.
            self.assertEqual([r["path"] for r in server.requests()], ["/start.qdml"])


if __name__ == "__main__":
    unittest.main()
