"""The quote pages' data answers and their pushed updates, on the channels of the lists and
panels (the index list of channel 7 is quotes.py's):

    /quote/mystock  ?sys_stockcode=a,b    favourites of those codes (all without), channel 8
    /quote/recent   ?sys_laststocks=a,b   recently viewed stocks, channel 40
    /quote/top      ?sortType=&begin=     a ranking page, channel 12
    /quote/futures  ?cp=                  a futures list page, channel 20
    /quote/ticks    ?code=                the trades of a stock or contract, channel 10
    /quote/price    ?code=                the short quote panel, channel 9
    /quote/detail   ?code=                the full quote panel, channel 51
    /quote/trust    ?code=                the order-entry quote, channel 11
    /quote/columns  ?begin=               the configurable table, channel 50

A connection that asked gets each push of that channel, made for the code it asked for.
"""

from __future__ import annotations

from typing import Callable

from . import columns, frames, lists, panels, ticks
from .pages import Answer
from .request import Request
from .stocks import StockFeed

FUTURES_PAGE = 3


def _int(text: str | None, default: int) -> int:
    try:
        return int(text) if text else default
    except ValueError:
        return default


class QuoteChannels:
    def __init__(self):
        self.feed = StockFeed()
        self.stock_ticks = ticks.stock_ticks()
        self.futures_ticks = ticks.futures_ticks()

    def install(self, add_route: Callable[[str, Callable[[Request], Answer]], None]) -> None:
        routes = {
            "/quote/mystock": (8, self.favourites), "/quote/recent": (40, self.recent),
            "/quote/top": (12, self.ranking), "/quote/futures": (20, self.futures),
            "/quote/ticks": (10, self.tick_list), "/quote/price": (9, self.depth),
            "/quote/detail": (51, self.detail), "/quote/trust": (11, self.trust),
            "/quote/columns": (50, self.columns),
        }
        for path, (channel, build) in routes.items():
            add_route(path, self._route(channel, build))

    @staticmethod
    def _route(channel: int, build: Callable[[Request], bytes]):
        def answer(req: Request) -> Answer:
            frame = frames.Frame(channel, req.request_id, req.screen_id, build(req))
            return Answer("data", frame, push_channel=channel,
                          push_key=req.query.get("code", ""))
        return answer

    # -- answers ---------------------------------------------------------------------------

    def _stocks(self, req: Request, parameter: str):
        stocks, _ = self.feed.snapshot()
        wanted = [c for c in req.query.get(parameter, "").split(",") if c]
        if not wanted:
            return stocks
        by_code = {s.code: s for s in stocks}
        return [by_code[c] for c in wanted if c in by_code]

    def favourites(self, req: Request) -> bytes:
        return lists.favourites_packet(self._stocks(req, "sys_stockcode"))

    def recent(self, req: Request) -> bytes:
        return lists.recent_packet(self._stocks(req, "sys_laststocks"))

    def ranking(self, req: Request) -> bytes:
        stocks, _ = self.feed.snapshot()
        return lists.ranking_packet(stocks, _int(req.query.get("sortType"), lists.SORT_RISE),
                                    max(1, _int(req.query.get("begin"), 1)))

    def futures(self, req: Request) -> bytes:
        _, contracts = self.feed.snapshot()
        pages = (len(contracts) + FUTURES_PAGE - 1) // FUTURES_PAGE
        page = min(max(1, _int(req.query.get("cp"), 1)), pages)
        shown = contracts[(page - 1) * FUTURES_PAGE: page * FUTURES_PAGE]
        return lists.futures_page(shown, page=page, pages=pages)

    def tick_list(self, req: Request) -> bytes:
        return self._ticks(req.query.get("code", "")).packet()

    def _ticks(self, code: str) -> ticks.TickList:
        return self.futures_ticks if code == self.futures_ticks.code else self.stock_ticks

    def security(self, code: str):
        stocks, contracts = self.feed.snapshot()
        for s in list(stocks) + list(contracts):
            if s.code == code:
                return s
        return stocks[0]

    def depth(self, req: Request) -> bytes:
        return panels.depth_packet(self.security(req.query.get("code", "")))

    def detail(self, req: Request) -> bytes:
        return panels.detail_packet(self.security(req.query.get("code", "")))

    def trust(self, req: Request) -> bytes:
        stocks, _ = self.feed.snapshot()
        code = req.query.get("code", "")
        return panels.trust_packet(next((s for s in stocks if s.code == code), stocks[0]))

    def columns(self, req: Request) -> bytes:
        stocks, _ = self.feed.snapshot()
        return columns.config_packet(stocks, max(1, _int(req.query.get("begin"), 1)))

    # -- pushes ----------------------------------------------------------------------------

    def step(self) -> dict[int, Callable[[str], bytes | None]]:
        """Moves the quotes one step: per channel, the pushed packet for a subscriber's code
        (None: nothing for it)."""
        stocks, contracts = self.feed.step()
        stock_push, _ = self.stock_ticks.step()
        futures_push, _ = self.futures_ticks.step()
        moved = {s.code: s for s in stocks + contracts}

        def for_code(build):
            return lambda code: build(moved[code]) if code in moved else None

        return {
            8: lambda code: lists.favourites_packet(stocks, full=False),
            40: lambda code: lists.recent_packet(stocks, full=False),
            20: lambda code: lists.futures_push(contracts),
            50: lambda code: columns.update_packet(stocks),
            10: lambda code: futures_push if code == self.futures_ticks.code else stock_push,
            9: for_code(lambda s: panels.depth_packet(s, full=False)),
            51: for_code(lambda s: panels.detail_packet(s, with_init=False)),
            11: for_code(panels.trust_packet),
        }
