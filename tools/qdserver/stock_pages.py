"""The page of one security, where the sample tables' rows and code cells lead:

    /quote/row.qdml   ?code=      from a row (the index list's rows carry no code)
    /quote/cell.qdml  ?code=      from a code cell
    /quote/rowinfo    ?row=       from a list's row sent whole ("name:..;code:..;num:..;")

A stock or a futures contract of the feed gets its quote panel, which the client fills
from channel 9; any other code (or none) gets the list of the securities the server has,
each a link to its page.
"""

from __future__ import annotations

from typing import Callable
from xml.sax.saxutils import escape, quoteattr

from .pages import Answer, page_answer
from .request import Request
from .stocks import Contract, Stock

PATHS = ("/quote/row.qdml", "/quote/cell.qdml", "/quote/rowinfo")
BACK = '<cmd><commanditem caption="返回" action="back(1)"/></cmd>'


def row_code(row: str) -> str:
    """The "code" entry of a row sent by gettablerow."""
    for entry in row.split(";"):
        key, _, value = entry.partition(":")
        if key == "code":
            return value
    return ""


def panel_page(security: Stock | Contract) -> str:
    tag = "futureprice" if isinstance(security, Contract) else "price"
    return (f"<qdml><head title={quoteattr(security.name)}/><body>"
            f"<{tag} id=\"panel\" url=\"/quote/price?code={security.code}\"/>{BACK}"
            "</body></qdml>")


def chooser_page(code: str, securities: list) -> str:
    lead = f"没有代码为 {code} 的证券，请选择：" if code else "请选择证券："
    links = "".join(f'<a href="/quote/row.qdml?code={s.code}">{escape(s.name)} {s.code}</a>'
                    for s in securities)
    return (f'<qdml><head title="个股行情"/><body><text>{escape(lead)}</text>{links}{BACK}'
            "</body></qdml>")


def route(snapshot: Callable[[], tuple[list[Stock], list[Contract]]]):
    """The answer of the three paths, from the feed's current securities."""
    def answer(req: Request) -> Answer:
        code = req.query.get("code") or row_code(req.query.get("row", ""))
        stocks, contracts = snapshot()
        securities = list(stocks) + list(contracts)
        for security in securities:
            if security.code == code:
                return page_answer(req, panel_page(security))
        return page_answer(req, chooser_page(code, securities))
    return answer


def add_routes(router, snapshot) -> None:
    for path in PATHS:
        router.add_route(path, route(snapshot))
