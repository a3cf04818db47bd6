"""The client as it runs, for scripts/bench: the real qdpilot, headless, with the real
resource folder, against the simulated quote server of tools/ (in this process), driven by a
script of keys and taps, with quote updates pushed while it runs.

Only the client's own work is counted: callgrind collects inside the message loop's
dispatch of input, its timers, the work posted to the user-interface thread, its painting
and the frames the receive thread hands over, and leaves out the script's polling (its
`until` reads the screen dump every 20 ms) and the exit. A figure is the difference of two runs, one
with N actions and one without them, divided by N, so start-up and exit cancel out.

Idle wake-ups are counted with strace on a client that waits: every return from a call that
blocks (futex, poll, the sleeps) is a wake-up of a thread; the non-blocking reads after a
wait are not counted.
"""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

ROOT = Path(__file__).resolve().parent.parent
TOOLS = ROOT / "tools"
DATA = ROOT / "bench" / "data"

# The functions whose run callgrind counts (each switches collection on for its own run).
# The exit at the script's end (its saving and the deletion of every page held) is left out
# again: a run that visits more pages would pay more for it.
COUNTED = ["plat::MessageLoop::dispatch(*", "plat::MessageLoop::runTimers(*",
           "plat::runPending(*", "plat::MessageLoop::paintAndPresent(*",
           "PageBrowser::onData(*", "CMainFrame::onClose(*"]

FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"


def _server_modules():
    import sys
    if str(TOOLS) not in sys.path:
        sys.path.insert(0, str(TOOLS))
    from qdserver import frames, push, quotes  # noqa: E402
    from qdserver.pages import DEFAULT_PAGES  # noqa: E402
    from qdserver.server import QdServer  # noqa: E402
    return frames, push, quotes, DEFAULT_PAGES, QdServer


@dataclass
class Push:
    """A quote update sent while the script waits: `send(service)` sends it and returns the
    text the screen shows once the update is in."""
    send: Callable[[object], str]


@dataclass
class Scenario:
    """One client run: the page it opens first, the script lines that reach the measured
    screen (`reach`), and the action repeated N times (script lines or a Push)."""
    page: str
    reach: list[str]
    action: list[str] | Push
    screen: str = "240x320"
    pages: dict[str, str] = field(default_factory=dict)  # extra page files by name
    resources: Path | None = None  # a folder copied into the resource folder
    feed: Callable[[object], None] | None = None  # replaces the server's index feed
    settle: list[str] = field(default_factory=list)  # after the actions, before the end
    requests: int = 2  # what the server has answered once the screen is there (SDL runs)


def _settings(server, page: str) -> dict[str, str]:
    p = server.ports
    return {"sys-cm-iplist": f"127.0.0.1:{p['gateway']}:{p['direct']}:本地测试:",
            "sys-ct-iplist": "", "sys-uni-iplist": "",
            "sys-wap-gateway-cm": f"127.0.0.1:{p['gateway']}",
            "sys-wap-gateway-ct": f"127.0.0.1:{p['gateway']}",
            "sys-connecttype": "net", "sys-initpath": page}


def _install(build: Path, folder: Path, scenario: Scenario, settings: dict[str, str]) -> Path:
    program = folder / "program"
    program.mkdir()
    shutil.copy2(build / "qdpilot", program / "qdpilot")
    resources = program / "QD Resource"
    shutil.copytree(build / "QD Resource", resources)
    if scenario.resources:
        shutil.copytree(scenario.resources, resources, dirs_exist_ok=True)
    text = "[info-system]\n" + "".join(f"{k} = {v}\n" for k, v in settings.items())
    (resources / "QDConfig.ini").write_bytes(text.encode("gbk"))
    (folder / "data").mkdir()
    return program / "qdpilot"


def _script(scenario: Scenario, n: int, out: Path) -> tuple[list[str], list[Path]]:
    """The script lines and the marker files at which the bench sends each push."""
    lines = list(scenario.reach)
    marks: list[Path] = []
    for i in range(n):
        if isinstance(scenario.action, Push):
            mark = out / f"mark{i}.txt"
            marks.append(mark)
            # The bench pushes when the dump appears and names the text to wait for.
            lines += [f"dump {mark}", f"@until {i}"]
        else:
            lines += scenario.action
    lines += scenario.settle
    return lines, marks


def _env(folder: Path, scenario: Scenario, script: Path) -> dict[str, str]:
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update({"QD_BACKEND": "headless", "QD_SCRIPT": str(script),
                "QD_DATA": str(folder / "data"), "QD_SCREEN": scenario.screen,
                "QD_CLOCK": "2024-03-05 09:30", "QD_BOX_DEFAULT": "ok"})
    if Path(FONT).exists():
        env["QD_FONT"] = FONT
    return env


class _ScriptFeeder:
    """Writes the script to a pipe line by line: at each "@until k" it waits for marker k,
    sends push k and writes the "until" line with the text the push shows."""

    def __init__(self, proc: subprocess.Popen, lines: list[str], marks: list[Path],
                 push: Push | None, service):
        self.proc, self.lines, self.marks, self.push, self.service = proc, lines, marks, push, \
            service
        self.error: str | None = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _write(self, line: str) -> None:
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def _run(self) -> None:
        try:
            for line in self.lines:
                m = re.fullmatch(r"@until (\d+)", line)
                if not m:
                    self._write(line)
                    continue
                mark = self.marks[int(m.group(1))]
                end = time.monotonic() + 600
                while not mark.exists() and self.proc.poll() is None:
                    if time.monotonic() > end:
                        raise TimeoutError(f"{mark.name} never appeared")
                    time.sleep(0.02)
                text = self.push.send(self.service)
                self._write(f"until {text} 600000")
            self.proc.stdin.close()
        except Exception as exc:  # noqa: BLE001 - reported by the caller
            self.error = f"{type(exc).__name__}: {exc}"
            try:
                self.proc.stdin.close()
            except OSError:
                pass


def _server(scenario: Scenario, pages: Path):
    _, _, _, default_pages, QdServer = _server_modules()
    for name, text in scenario.pages.items():
        (pages / name).write_text(text, encoding="utf-8")
    server = QdServer(pages=[pages, DATA, default_pages]).start()
    if scenario.feed:
        scenario.feed(server.service)
    return server


def count(build: Path, scenario: Scenario, n: int, keep: Path | None = None,
          name: str = "") -> int:
    """Instructions the client spends in a run of the scenario with n actions."""
    with tempfile.TemporaryDirectory(prefix="bench-client-") as tmp:
        folder = Path(tmp)
        pages = folder / "pages"
        pages.mkdir()
        server = _server(scenario, pages)
        try:
            exe = _install(build, folder, scenario, _settings(server, scenario.page))
            out = folder / "out"
            out.mkdir()
            lines, marks = _script(scenario, n, out)
            callgrind = folder / "callgrind.out"
            cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={callgrind}",
                   "--collect-atstart=no"] + [f"--toggle-collect={f}" for f in COUNTED]
            env = _env(folder, scenario, Path("/dev/stdin"))
            errors = folder / "stderr.txt"
            with open(errors, "wb") as err:
                proc = subprocess.Popen(cmd + [str(exe)], cwd=out, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=err)
                push = scenario.action if isinstance(scenario.action, Push) else None
                feeder = _ScriptFeeder(proc, lines, marks, push, server.service)
                proc.wait(timeout=1800)
            feeder.thread.join(5)
            if feeder.error or proc.returncode != 0:
                raise RuntimeError(f"client run failed ({proc.returncode}, {feeder.error}):\n"
                                   + errors.read_text(errors="replace")[-3000:])
            if keep:
                keep.mkdir(parents=True, exist_ok=True)
                shutil.copy2(callgrind, keep / f"{name or 'client'}-{n}.out")
            for line in callgrind.read_text().splitlines():
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
            return 0
        finally:
            server.stop()


def per_action(build: Path, scenario: Scenario, n: int, keep: Path | None = None,
               name: str = "") -> float:
    """Instructions of one action: (a run with n actions - a run with none) / n."""
    with_actions = count(build, scenario, n, keep, name)
    without = count(build, scenario, 0, keep, name)
    return (with_actions - without) / n


# -- quote feeds -------------------------------------------------------------------------

def sample_push() -> Push:
    """The server's own push: two of the sample index list's rows move."""
    def send(service) -> str:
        _, _, quotes, _, _ = _server_modules()
        answer = service.push_quotes()
        moved = answer["records"][0]
        sec = quotes.Security(moved["code"], moved["name"], moved["reference"],
                              moved["value"], moved["amount"])
        return quotes.index_row(sec)[1][0]
    return Push(send)


class WideFeed:
    """An index list of 50 rows; each push moves the first `moving` of them."""

    def __init__(self, moving: int, rows: int = 50):
        _, _, quotes, _, _ = _server_modules()
        self.quotes = quotes
        self.moving = moving
        self.securities = [quotes.Security(f"{600000 + i:06d}", f"股票{i:02d}",
                                           10000 + 1370 * i, 10000 + 1370 * i + 50, 1e8 + i)
                           for i in range(rows)]
        self.steps = 0

    def install(self, service) -> None:
        feed = self.quotes.QuoteFeed(self.securities)
        service.feed = feed
        service.router.add_route(self.quotes.INDEX_PATH, self.quotes.index_route(feed))

    def push(self) -> Push:
        def send(service) -> str:
            frames, push, quotes, _, _ = _server_modules()
            self.steps += 1
            k = self.steps
            moved = []
            for i in range(self.moving):
                s = self.securities[i]
                # Whole hundredths, a new value at every step, so every cell changes.
                s = quotes.Security(s.code, s.name, s.reference,
                                    s.reference + 10 * ((i + k) % 7 + 1) + 100 * k,
                                    s.amount + 1e6 * k)
                self.securities[i] = s
                moved.append(s)
            packet = quotes.index_update_packet(moved)
            body = push.unsolicited(quotes.CHANNEL_INDEX_LIST, packet).encode(frames.STORED)
            service.subscriptions.send(quotes.CHANNEL_INDEX_LIST, body, push.length_prefixed)
            return quotes.index_row(moved[0])[1][0]
        return Push(send)


# -- idle wake-ups -----------------------------------------------------------------------

BLOCKING = ("futex", "poll", "ppoll", "select", "pselect6", "epoll_wait", "epoll_pwait",
            "nanosleep", "clock_nanosleep", "wait4")


def _thread_ticks(pid: int) -> int:
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            fields = (task / "stat").read_text().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def idle(build: Path, scenario: Scenario, seconds: float = 10.0,
         sdl: bool = False) -> tuple[float, float]:
    """(wake-ups per second, per cent of one CPU) of a client that waits on the scenario's
    screen after reaching it; with sdl, in an SDL window on a virtual X display."""
    with tempfile.TemporaryDirectory(prefix="bench-idle-") as tmp:
        folder = Path(tmp)
        pages = folder / "pages"
        pages.mkdir()
        server = _server(scenario, pages)
        xvfb = None
        try:
            exe = _install(build, folder, scenario, _settings(server, scenario.page))
            out = folder / "out"
            out.mkdir()
            ready = out / "ready.txt"
            script = folder / "script.txt"
            total_ms = int((seconds + 30) * 1000)
            script.write_text("\n".join(scenario.reach + [f"dump {ready}", f"wait {total_ms}"])
                              + "\n", encoding="utf-8")
            env = _env(folder, scenario, script)
            if sdl:
                display = _free_display()
                xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "800x700x24",
                                         "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
                time.sleep(1.0)
                env.update({"QD_BACKEND": "sdl", "DISPLAY": display, "QD_ZOOM": "1"})
                # The SDL window takes no script: it waits until it is closed.
            proc = subprocess.Popen([str(exe)], cwd=out, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            try:
                if sdl:
                    # No dump to wait for: the page is shown once its data was asked for.
                    end = time.monotonic() + 60
                    while server.service.requests < scenario.requests and proc.poll() is None:
                        if time.monotonic() > end:
                            raise RuntimeError("the page never asked for its data")
                        time.sleep(0.05)
                else:
                    end = time.monotonic() + 60
                    while not ready.exists() and time.monotonic() < end:
                        time.sleep(0.05)
                    if not ready.exists():
                        raise RuntimeError("the page never showed")
                time.sleep(2.0)  # the page settles (pictures, first refresh)
                trace = folder / "strace.txt"
                tracer = subprocess.Popen(["strace", "-f", "-qq", "-c", "-o", str(trace),
                                           "-p", str(proc.pid)],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.5)
                ticks0 = _thread_ticks(proc.pid)
                time.sleep(seconds)
                ticks1 = _thread_ticks(proc.pid)
                tracer.terminate()
                tracer.wait(10)
                if proc.poll() is not None:
                    raise RuntimeError("the client ended while it was measured:\n"
                                       + proc.stderr.read().decode(errors="replace")[-2000:])
                calls = _blocking_calls(trace.read_text() if trace.exists() else "")
                hz = os.sysconf("SC_CLK_TCK")
                return calls / seconds, 100.0 * (ticks1 - ticks0) / hz / seconds
            finally:
                proc.kill()
                proc.wait(10)
        finally:
            if xvfb:
                xvfb.kill()
                xvfb.wait(10)
            server.stop()


def _blocking_calls(summary: str) -> int:
    n = 0
    for line in summary.splitlines():
        words = line.split()
        # % time, seconds, usecs/call, calls, [errors], syscall
        if len(words) >= 5 and words[-1] in BLOCKING and words[3].isdigit():
            n += int(words[3])
    return n


def _free_display() -> str:
    for n in range(90, 200):
        if not Path(f"/tmp/.X11-unix/X{n}").exists() and not Path(f"/tmp/.X{n}-lock").exists():
            return f":{n}"
    raise RuntimeError("no free X display number")
