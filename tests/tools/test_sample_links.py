"""Every link of every sample page (tools/pages) leads to a page: a link checker asks the
simulated server for each address a sample page names (links, form and script targets,
quote and chart data addresses, pictures, downloads) and for each address the pages it
gets back name in turn, and finds no "页面不存在" among the answers."""

from __future__ import annotations

import os
import posixpath
import re
import socket
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

TOOLS = Path(os.environ.get("QD_TOOLS", Path(__file__).resolve().parents[2] / "tools"))
sys.path.insert(0, str(TOOLS))

from qdserver import direct, frames  # noqa: E402
from qdserver.pages import DEFAULT_PAGES  # noqa: E402
from qdserver.testing import ServerProcess  # noqa: E402

MISSING = "页面不存在"
# Attributes whose value is an address; every other attribute may hold an action script.
ADDRESS_ATTRIBUTES = {"href", "src", "url", "durl", "murl", "aurl"}
# Script actions whose argument is an address (keyboardinput wraps a forward).
ADDRESS_ACTIONS = re.compile(r"\b(forward|velaforward|getdata|update|gettablerow)\(([^()]*)\)",
                             re.I)
# The client's own files and the phone's services: nothing the server is asked for.
LOCAL = ("tempfile://", "file://", "sms://", "tel://")


def addresses(markup: str) -> list[str]:
    """The addresses a page names, as written."""
    root = ET.fromstring(markup)
    found = []
    for element in root.iter():
        for name, value in element.attrib.items():
            if name in ADDRESS_ATTRIBUTES or (element.tag == "form" and name == "action"):
                found.append(value)
            else:
                found += [m.group(2) for m in ADDRESS_ACTIONS.finditer(value)]
    return [a.strip() for a in found if a.strip()]


def resolve(address: str, page: str) -> str | None:
    """The path and query the client asks the server for, or None for a local address."""
    if address.lower().startswith(LOCAL):
        return None
    # "#system." references and "$name$" variables are filled in by the client.
    address = address.split("#", 1)[0].split("$", 1)[0]
    if "://" in address:
        address = "/" + address.split("://", 1)[1].split("/", 1)[-1]
    path, _, query = address.partition("?")
    if not path.startswith("/"):
        path = posixpath.join(posixpath.dirname(page.partition("?")[0]), path)
    path = posixpath.normpath(path)
    return path + ("?" + query if query else "")


class SampleLinksTest(unittest.TestCase):
    def ask(self, sock: socket.socket, port: int, target: str, number: int) -> frames.DecodedFrame:
        joiner = "&" if "?" in target else "?"
        url = f"http://127.0.0.1:{port}{target}{joiner}pageid={number}&screenid=1"
        direct.send_request(sock, url)
        return frames.decode(direct.read_answer(sock))

    def test_every_link_of_every_sample_page_leads_to_a_page(self):
        pages = sorted(DEFAULT_PAGES.rglob("*.qdml"))
        self.assertGreater(len(pages), 30)
        queue = []  # (address, the page that names it)
        for page in pages:
            name = "/" + page.relative_to(DEFAULT_PAGES).as_posix()
            queue += [(a, name) for a in addresses(page.read_text(encoding="utf-8"))]
        broken, seen = [], set()
        with ServerProcess() as server, \
                socket.create_connection(("127.0.0.1", server.direct_port), 5) as sock:
            while queue:
                address, named_by = queue.pop(0)
                target = resolve(address, named_by)
                if target is None or target in seen:
                    continue
                seen.add(target)
                answer = self.ask(sock, server.direct_port, target, len(seen))
                if answer.channel != frames.CHANNEL_PAGE:
                    continue  # data for a quote table, a chart or a picture
                text = answer.data.decode("utf-8", "replace")
                if MISSING in text:
                    broken.append(f"{named_by}: {address}")
                elif text.lstrip().startswith("<qd"):
                    queue += [(a, target) for a in addresses(text)]
            kinds = {r["path"]: r["answer"] for r in server.requests()}
        self.assertEqual(broken, [])
        self.assertNotIn("error", kinds.values())
        # The checker did reach the pages behind the tables' rows and the generated ones.
        for path in ("/tables2.qdml", "/quote/row.qdml", "/quote/cell.qdml", "/quote/rowinfo",
                     "/quote/price", "/search.jsp", "/login.jsp", "/result.qdml"):
            self.assertIn(path, kinds)

    def test_the_pages_of_a_tables_rows(self):
        # (address, the page's title, a text of its markup), written from the sample tables
        # and the server's securities.
        cases = [
            ("/quote/row.qdml?code=600000", "浦发银行", '<price id="panel" url="/quote/price?code=600000"/>'),
            ("/quote/cell.qdml?code=600519", "贵州茅台", '<price id="panel" url="/quote/price?code=600519"/>'),
            ("/quote/rowinfo?row=name:%E6%8B%9B%E5%95%86%E9%93%B6%E8%A1%8C;code:600036;num:1;",
             "招商银行", 'url="/quote/price?code=600036"'),
            ("/quote/rowinfo?row=name:IF;code:IF2403;num:0;", "沪深300指数2403",
             '<futureprice id="panel" url="/quote/price?code=IF2403"/>'),
            ("/quote/row.qdml", "个股行情", '<a href="/quote/row.qdml?code=600036">招商银行 600036</a>'),
            ("/quote/cell.qdml?code=000001", "个股行情", "没有代码为 000001 的证券，请选择："),
            ("/tables2.qdml", "行情表格", 'onclick="forward(/quote/row.qdml?code=600036)"'),
        ]
        with ServerProcess() as server, \
                socket.create_connection(("127.0.0.1", server.direct_port), 5) as sock:
            for number, (target, title, markup) in enumerate(cases, 1):
                with self.subTest(target):
                    text = self.ask(sock, server.direct_port, target, number).data.decode()
                    self.assertEqual(ET.fromstring(text).find("head").get("title"), title)
                    self.assertIn(markup, text)


if __name__ == "__main__":
    unittest.main()
