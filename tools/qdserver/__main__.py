"""python3 -m qdserver: runs the simulated quote server until "quit", SIGTERM or Ctrl-C.

On start it prints one JSON line with the ports it listens on, for example
{"direct": 8000, "gateway": 8080, "control": 8090, "stalled": 8100, "pid": 1234}.
"""

from __future__ import annotations

import argparse
import json
import os
import signal
import sys
from pathlib import Path

from . import control, faults, frames, relay, values
from .faults import MODES
from .pages import DEFAULT_PAGES
from .server import QdServer
from .service import COMPRESSION_MODES


def checked(check, *args):
    """An argparse type that refuses a bad value with the check's message."""
    def convert(text: str):
        try:
            return check(text, *args)
        except ValueError as exc:
            raise argparse.ArgumentTypeError(str(exc)) from None
    return convert


def epilog() -> str:
    """The control port's commands and the fault modes, from their modules' own lists."""
    def body(doc: str) -> str:
        return doc.split("\n", 1)[1].strip("\n")
    return ("control port: " + control.__doc__.split("\n", 1)[0].split(": ", 1)[1] + "\n"
            + body(control.__doc__) + "\n\nfault modes (--mode, or \"mode\" on the control "
            "port):\n" + body(faults.__doc__) + "\n")


def parse_args(argv: list[str] | None) -> argparse.Namespace:
    p = argparse.ArgumentParser(prog="qdserver", description=__doc__.splitlines()[0],
                                epilog=epilog(),
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--host", default="127.0.0.1", help="address to listen on")
    p.add_argument("--direct-port", type=int, default=0, help="framed TCP port (0: any free)")
    p.add_argument("--gateway-port", type=int, default=0, help="HTTP gateway port (0: any free)")
    p.add_argument("--control-port", type=int, default=0, help="control port (0: any free)")
    p.add_argument("--stalled-port", type=int, default=0,
                   help="port that accepts nothing, connects to it time out (0: any free)")
    p.add_argument("--pages", type=Path, action="append",
                   help=f"page folder, may be repeated, searched in order (default {DEFAULT_PAGES})")
    p.add_argument("--compression", choices=COMPRESSION_MODES, default=frames.STORED)
    p.add_argument("--mode", choices=MODES, default="normal", help="fault mode at start")
    p.add_argument("--mode-count", type=checked(values.whole, "the count", 1, 10**9),
                   help="requests the start mode lasts")
    p.add_argument("--log", type=Path, help="request log, one JSON line per request")
    p.add_argument("--split-delay", type=checked(values.seconds, "the delay"), default=0.2,
                   help="pause between split pieces (s)")
    p.add_argument("--seed", type=int, help="seed of the garbage bytes")
    p.add_argument("--probe-delay", type=checked(values.whole, "the delay", 0,
                                                 values.MAX_DELAY_MS), default=0,
                   help="milliseconds the speed-test probe's answer waits")
    p.add_argument("--push-every", default=0.0,
                   type=checked(values.seconds, "the interval", values.MIN_PUSH_INTERVAL),
                   help="seconds between pushed quote updates (0: only on the control's push)")
    p.add_argument("--fixture", type=Path,
                   help="file of quote packets to relay unchanged, each address its own in turn")
    return p.parse_args(argv)


def main(argv: list[str] | None = None) -> int:
    args = parse_args(argv)
    try:
        server = QdServer(args.host, args.direct_port, args.gateway_port, args.control_port,
                          args.pages, args.compression, args.mode, args.mode_count, args.log,
                          args.split_delay, args.seed, args.stalled_port, args.push_every)
    except (OSError, ValueError) as exc:
        print(f"qdserver: {exc}", file=sys.stderr)
        return 1
    server.service.router.probe.delay = args.probe_delay / 1000.0
    if args.fixture:
        try:
            relay.install(server.service.router, args.fixture)
        except (OSError, ValueError) as exc:
            print(f"qdserver: {exc}", file=sys.stderr)
            return 1
    signal.signal(signal.SIGTERM, lambda *_: server.quit_event.set())
    server.start()
    print(json.dumps(dict(server.ports, pid=os.getpid())), flush=True)
    try:
        while not server.quit_event.wait(0.5):
            pass
    except KeyboardInterrupt:
        pass
    server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
