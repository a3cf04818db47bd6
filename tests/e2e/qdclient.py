"""Runs the real client headless for end-to-end tests.

    from qdclient import Client, server_settings
    from qdserver.testing import ServerProcess

    with ServerProcess() as server, Client(server_settings(server)) as client:
        run = client.run(["until SplashScreen", f"shot {client.path('splash.png')}"])
        assert run.returncode == 0, run.stderr
        client.settings()["sys-connecttype"]

Each Client has a temporary program folder (the executable named by $QDPILOT, hard-linked or
copied, with its "QD Resource" folder copied beside it), a "QDConfig.ini" with the given
settings in section "info-system", and a temporary data folder ($QD_DATA, the device's
"\\windows\\"). Both survive several runs of the same client, so a second run reads what the
first one saved. The settings files are in code page 936, as the client writes them.

Importing this module puts the tools folder ($QD_TOOLS) on sys.path, so `qdserver` imports.
"""

from __future__ import annotations

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOLS = Path(os.environ.get("QD_TOOLS", HERE.parents[1] / "tools"))
if str(TOOLS) not in sys.path:
    sys.path.insert(0, str(TOOLS))

ENCODING = "gbk"
RESOURCE_FOLDER = "QD Resource"
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "UndefinedBehaviorSanitizer", "WARNING: ThreadSanitizer")


class SanitizerReport(AssertionError):
    """The client's standard error holds a sanitizer report: the run fails whatever the
    test checks afterwards."""


def executable() -> Path:
    path = os.environ.get("QDPILOT")
    if not path:
        raise RuntimeError("QDPILOT must name the built qdpilot executable")
    return Path(path)


def server_settings(server, name: str = "本地测试", **extra: str) -> dict[str, str]:
    """Settings that point the client's CM site list and CM gateway at a ServerProcess."""
    settings = {
        "sys-cm-iplist": server.site_text(name),
        "sys-ct-iplist": "",
        "sys-uni-iplist": "",
        "sys-wap-gateway-cm": f"127.0.0.1:{server.gateway_port}",
        "sys-wap-gateway-ct": f"127.0.0.1:{server.gateway_port}",
    }
    settings.update(extra)
    return settings


def parse_settings(text: str) -> dict[str, tuple[str, str]]:
    """key -> (value, section) of a settings file's text, as the client reads it."""
    out: dict[str, tuple[str, str]] = {}
    section = ""
    for line in text.splitlines():
        if line.startswith("["):
            section = line[1:].split("]", 1)[0]
            continue
        if "=" not in line:
            continue
        # "key = value"; an empty value leaves "key =" (the line's blanks are trimmed).
        key, _, value = line.partition("=")
        out[key.strip().replace("_", "-")] = (value.strip(), section)
    return out


def paints(dump: str) -> tuple[int, int]:
    """A dump's last line: the display's whole-screen paints and its partial ones."""
    match = re.search(r"^paints screen=(\d+) items=(\d+)$", dump, re.M)
    assert match, dump
    return int(match.group(1)), int(match.group(2))


def kilobytes(text: str) -> float:
    """A traffic counter's value ("12.5K")."""
    assert text.endswith("K"), text
    return float(text[:-1])


def png_rows(path: str) -> list[bytes]:
    """The pixel rows (R, G, B bytes) of an 8-bit RGB PNG as the headless backend writes it."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    assert (depth, kind) == (8, 2), f"{path} is not 8-bit RGB"
    pos, idat = 8, b""
    while pos < len(data):
        n, chunk = struct.unpack(">I4s", data[pos:pos + 8])
        if chunk == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw, stride, rows = zlib.decompress(idat), width * 3, []
    prior = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prior[i], prior[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prior = line
    return rows


def pixels_of_colour(path: str, rgb: tuple[int, int, int]) -> int:
    """How many pixels of a screenshot have exactly that colour."""
    want = bytes(rgb)
    return sum(1 for row in png_rows(path) for x in range(0, len(row), 3) if row[x:x + 3] == want)


@dataclass
class RunResult:
    returncode: int
    stdout: str
    stderr: str
    timed_out: bool = False
    # "MessageBox [caption] text => answer" lines the headless backend wrote.
    boxes: list[str] = field(default_factory=list)
    sanitizer_errors: list[str] = field(default_factory=list)

    def box_texts(self) -> list[str]:
        return [re.sub(r"^MessageBox \[[^\]]*\] ", "", b).rsplit(" => ", 1)[0] for b in self.boxes]


def run_result(code: int, out: bytes, err: bytes, timed_out: bool) -> RunResult:
    stderr = err.decode("utf-8", errors="replace")
    if any(m in stderr for m in SANITIZER_MARKERS):
        raise SanitizerReport(f"sanitizer report from the client:\n{stderr}")
    return RunResult(
        returncode=code, stdout=out.decode("utf-8", errors="replace"), stderr=stderr,
        timed_out=timed_out,
        boxes=[l for l in stderr.splitlines() if l.startswith("MessageBox [")],
        sanitizer_errors=[l for l in stderr.splitlines()
                          if any(m in l for m in SANITIZER_MARKERS)])


class Running:
    """A client started by Client.start, its script fed through standard input."""

    def __init__(self, proc: subprocess.Popen, out, err):
        self.proc, self._out, self._err = proc, out, err

    def send(self, lines: list[str]) -> None:
        """More script lines; standard input stays open."""
        self.proc.stdin.write(("\n".join(lines) + "\n").encode("utf-8"))
        self.proc.stdin.flush()

    def wait_for_file(self, path: str, timeout: float = 30.0) -> None:
        """Until the file exists (a script's "dump" or "shot" says the program got there).
        When the program ended or the time ran out first, it is ended and an AssertionError
        shows its standard error."""
        deadline = time.monotonic() + timeout
        while not Path(path).exists():
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError(self.finish().stderr)
            time.sleep(0.02)

    def signal(self, sig: int) -> None:
        self.proc.send_signal(sig)

    def finish(self, timeout: float = 30.0) -> RunResult:
        """Waits for the program's end (killed when it has not ended in time)."""
        try:
            code, timed_out = self.proc.wait(timeout), False
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code, timed_out = self.proc.wait(), True
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        outputs = []
        for f in (self._out, self._err):
            f.seek(0)
            outputs.append(f.read())
            f.close()
        return run_result(code, outputs[0], outputs[1], timed_out)


class Client:
    def __init__(self, settings: dict[str, str] | None = None, *, screen: str = "240x320",
                 env: dict[str, str] | None = None, keep: bool = False):
        self.root = Path(tempfile.mkdtemp(prefix="qdclient-"))
        self.program_dir = self.root / "program"
        self.data_dir = self.root / "data"
        self.out_dir = self.root / "out"
        for d in (self.program_dir, self.data_dir, self.out_dir):
            d.mkdir()
        self.keep = keep
        self.screen = screen
        self.extra_env = dict(env or {})
        self.runs = 0
        self._install()
        if settings is not None:
            self.write_settings(settings)

    # -- folders and files --------------------------------------------------------

    def _install(self) -> None:
        exe = executable()
        target = self.program_dir / exe.name
        try:
            os.link(exe, target)
        except OSError:
            shutil.copy2(exe, target)
        self.exe = target
        shutil.copytree(exe.parent / RESOURCE_FOLDER, self.resource_dir)

    @property
    def resource_dir(self) -> Path:
        return self.program_dir / RESOURCE_FOLDER

    def path(self, name: str) -> str:
        """A file in the client's output folder (for "shot" and "dump" in scripts)."""
        return str(self.out_dir / name)

    def write_settings(self, settings: dict[str, str], sections: dict[str, dict] | None = None,
                       name: str = "QDConfig.ini") -> None:
        """The user settings file: `settings` in "info-system", then any further sections."""
        blocks = {"info-system": settings, **(sections or {})}
        text = "".join(f"[{sec}]\n" + "".join(f"{k} = {v}\n" for k, v in values.items())
                       for sec, values in blocks.items())
        (self.resource_dir / name).write_bytes(text.encode(ENCODING))

    def write_data_file(self, name: str, text: str) -> None:
        (self.data_dir / name).write_bytes(text.encode(ENCODING))

    def read_file(self, path: Path) -> str:
        return path.read_bytes().decode(ENCODING, errors="replace") if path.exists() else ""

    def settings(self, name: str = "QDConfig.ini") -> dict[str, str]:
        """key -> value of a settings file of the resource folder."""
        return {k: v for k, (v, _) in parse_settings(self.read_file(self.resource_dir / name)).items()}

    def traffic(self, name: str = "MyRegInfo.ini") -> dict[str, str]:
        """key -> value of the traffic file in the data folder."""
        return {k: v for k, (v, _) in parse_settings(self.read_file(self.data_dir / name)).items()}

    def dump_text(self, name: str) -> str:
        p = self.out_dir / name
        return p.read_text(encoding="utf-8", errors="replace") if p.exists() else ""

    # -- running ------------------------------------------------------------------

    def run(self, script: str | list[str], timeout: float = 60.0,
            env: dict[str, str] | None = None) -> RunResult:
        """Runs the client headless with the script (lines); its end closes the program."""
        self.runs += 1
        lines = script if isinstance(script, list) else script.splitlines()
        script_path = self.out_dir / f"script{self.runs}.txt"
        script_path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        try:
            proc = subprocess.run([str(self.exe)], cwd=self.out_dir,
                                  env=self._run_env(str(script_path), env),
                                  capture_output=True, timeout=timeout)
            code, out, err, timed_out = proc.returncode, proc.stdout, proc.stderr, False
        except subprocess.TimeoutExpired as exc:
            code, out, err, timed_out = -1, exc.stdout or b"", exc.stderr or b"", True
        return run_result(code, out, err, timed_out)

    def start(self, script: list[str] | None = None,
              env: dict[str, str] | None = None) -> "Running":
        """Starts the client headless with its script read from standard input, which stays
        open: the script goes on with Running.send, and the program ends only by itself or
        by a signal."""
        self.runs += 1
        out = open(self.out_dir / f"stdout{self.runs}.txt", "w+b")
        err = open(self.out_dir / f"stderr{self.runs}.txt", "w+b")
        proc = subprocess.Popen([str(self.exe)], cwd=self.out_dir, env=self._run_env("-", env),
                                stdin=subprocess.PIPE, stdout=out, stderr=err)
        running = Running(proc, out, err)
        if script:
            running.send(script)
        return running

    def _run_env(self, script: str, env: dict[str, str] | None) -> dict[str, str]:
        run_env = dict(os.environ)
        run_env.update({"QD_BACKEND": "headless", "QD_SCRIPT": script,
                        "QD_DATA": str(self.data_dir), "QD_SCREEN": self.screen})
        run_env.pop("DISPLAY", None)
        run_env.pop("WAYLAND_DISPLAY", None)
        run_env.update(self.extra_env)
        run_env.update(env or {})
        return run_env

    # -- life cycle ---------------------------------------------------------------

    def close(self) -> None:
        if not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self) -> "Client":
        return self

    def __exit__(self, *exc) -> None:
        self.close()
