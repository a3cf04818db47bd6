"""Helpers for end-to-end tests: run the server as a child process and talk to it.

    from qdserver.testing import ServerProcess
    with ServerProcess(compression="rotate") as server:
        settings = {"sys-cm-iplist": server.site_text("本地")}
        ...  # start the client
        server.wait_for_requests(1, path="/index.qdml")
        server.set_mode("once-silent")

The tools folder must be importable (sys.path or PYTHONPATH); the child process gets it.
"""

from __future__ import annotations

import json
import os
import selectors
import shutil
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
START_TIMEOUT = 10.0


class ServerError(RuntimeError):
    pass


class ServerProcess:
    def __init__(self, *, pages: list[Path] | None = None, compression: str = "stored",
                 mode: str | None = None, mode_count: int | None = None,
                 split_delay: float | None = None, extra_args: list[str] | None = None,
                 keep_dir: bool = False):
        self.dir = Path(tempfile.mkdtemp(prefix="qdserver-"))
        self.log_path = self.dir / "requests.jsonl"
        self.keep_dir = keep_dir
        args = ["--log", str(self.log_path), "--compression", compression]
        for folder in pages or []:
            args += ["--pages", str(folder)]
        if mode:
            args += ["--mode", mode]
        if mode_count is not None:
            args += ["--mode-count", str(mode_count)]
        if split_delay is not None:
            args += ["--split-delay", str(split_delay)]
        self.args = args + list(extra_args or [])
        self.ports: dict[str, int] = {}
        self.process: subprocess.Popen | None = None

    # -- life cycle --------------------------------------------------------------

    def start(self) -> "ServerProcess":
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [str(TOOLS), env.get("PYTHONPATH")]))
        self._stderr = open(self.dir / "server.err", "wb")
        self.process = subprocess.Popen([sys.executable, "-m", "qdserver", *self.args],
                                        cwd=TOOLS, env=env, stdout=subprocess.PIPE,
                                        stderr=self._stderr)
        self.ports = json.loads(self._first_line())
        return self

    def _first_line(self) -> str:
        assert self.process and self.process.stdout
        with selectors.DefaultSelector() as sel:
            sel.register(self.process.stdout, selectors.EVENT_READ)
            if not sel.select(START_TIMEOUT):
                self.stop()
                raise ServerError("server did not report its ports")
        line = self.process.stdout.readline().decode()
        if not line:
            self.stop()
            raise ServerError(f"server failed to start: {self.stderr_text()}")
        return line

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            try:
                self.control("quit")
                self.process.wait(5)
            except (OSError, subprocess.TimeoutExpired, ServerError):
                self.process.kill()
                self.process.wait()
        if self.process and self.process.stdout:
            self.process.stdout.close()
        if getattr(self, "_stderr", None):
            self._stderr.close()
        if not self.keep_dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self) -> "ServerProcess":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()

    def stderr_text(self) -> str:
        path = self.dir / "server.err"
        return path.read_text(errors="replace") if path.exists() else ""

    # -- addresses ---------------------------------------------------------------

    @property
    def direct_port(self) -> int:
        return self.ports["direct"]

    @property
    def gateway_port(self) -> int:
        return self.ports["gateway"]

    @property
    def stalled_port(self) -> int:
        """A port that accepts nothing: a client's connect to it runs into its time-out."""
        return self.ports["stalled"]

    def site_text(self, name: str = "本地测试", host: str = "127.0.0.1") -> str:
        """A site for the client's site lists: host:HTTP port:socket port:name:extra."""
        return f"{host}:{self.gateway_port}:{self.direct_port}:{name}:"

    # -- control -----------------------------------------------------------------

    def control(self, line: str) -> str:
        with socket.create_connection(("127.0.0.1", self.ports["control"]), 5) as sock:
            sock.sendall(line.encode() + b"\n")
            answer = sock.makefile("rb").readline().decode().strip()
        if answer.startswith("error"):
            raise ServerError(answer)
        return answer

    def set_mode(self, mode: str, count: int | None = None) -> None:
        self.control(f"mode {mode}" + ("" if count is None else f" {count}"))

    def set_probe_delay(self, ms: int) -> None:
        """The speed-test probe of this server answers after ms milliseconds."""
        self.control(f"probedelay {ms}")

    def set_compression(self, name: str) -> None:
        self.control(f"compression {name}")

    def status(self) -> dict:
        return json.loads(self.control("status"))

    def push(self) -> dict:
        """One pushed quote update: {"sent": connections, "records": the moved quotes}."""
        return json.loads(self.control("push"))

    def push_minutes(self, count: int = 1) -> dict:
        """Adds minutes to the intraday feed and pushes its packet; {"sent", "minutes"}."""
        return json.loads(self.control(f"minute {count}"))

    def quotes(self) -> list[dict]:
        return json.loads(self.control("quotes"))

    # -- request log -------------------------------------------------------------

    def requests(self) -> list[dict]:
        if not self.log_path.exists():
            return []
        # Only lines with their line feed: one being written is read next time.
        lines = self.log_path.read_bytes().split(b"\n")[:-1]
        return [json.loads(line.decode("utf-8")) for line in lines]

    def wait_for_requests(self, count: int = 1, timeout: float = 15.0, **match) -> list[dict]:
        """The logged requests whose fields equal match, once there are at least count."""
        end = time.monotonic() + timeout
        while True:
            found = [r for r in self.requests() if all(r.get(k) == v for k, v in match.items())]
            if len(found) >= count:
                return found
            if time.monotonic() > end:
                raise ServerError(f"{len(found)} of {count} requests matching {match} "
                                  f"after {timeout} s")
            time.sleep(0.05)
