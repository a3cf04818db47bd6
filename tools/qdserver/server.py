"""The whole simulated quote server: direct, gateway and control ports on one service, and
a stalled port that accepts nothing (for clients whose connect must run into its time-out)."""

from __future__ import annotations

import threading
from pathlib import Path

from . import frames
from .control import ControlServer
from .direct import DirectServer
from .faults import FaultState
from .gateway import GatewayServer
from .pages import DEFAULT_PAGES
from .service import RequestLog, Service
from .tcp import StalledListener


class QdServer:
    def __init__(self, host: str = "127.0.0.1", direct_port: int = 0, gateway_port: int = 0,
                 control_port: int = 0, pages: list[Path] | None = None,
                 compression: str = frames.STORED, mode: str = "normal",
                 mode_count: int | None = None, log: Path | None = None,
                 split_delay: float = 0.2, seed: int | None = None, stalled_port: int = 0,
                 push_every: float = 0.0):
        self.quit_event = threading.Event()
        self.service = Service(pages or [DEFAULT_PAGES], compression,
                               FaultState(mode, mode_count), RequestLog(log), seed)
        self.direct = DirectServer(host, direct_port, self.service, split_delay)
        self.gateway = GatewayServer(host, gateway_port, self.service, split_delay)
        self.control = ControlServer(host, control_port, self.service, self.quit_event)
        self.stalled = StalledListener(host, stalled_port)
        self._parts = (self.direct, self.gateway, self.control, self.stalled)
        self.push_every = push_every

    @property
    def ports(self) -> dict[str, int]:
        return {"direct": self.direct.port, "gateway": self.gateway.port,
                "control": self.control.port, "stalled": self.stalled.port}

    def start(self) -> "QdServer":
        for part in self._parts:
            part.start()
        self.service.push_timer.set_interval(self.push_every)
        return self

    def stop(self) -> None:
        self.service.push_timer.stop()
        for part in self._parts:
            part.stop()
        self.service.log.close()

    def __enter__(self) -> "QdServer":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()
