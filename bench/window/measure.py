#!/usr/bin/env python3
"""The window benchmark: the game's window held against a floor program and a
bare SDL2 program, and the headless hot paths beside them.

The floor (tavik-floor-window) does the same job as the bare program with
the least Xlib and MIT-SHM allow: its window mapped first, the picture
scaled by the whole multiple into an image shared with the server while the
server maps it, and only what changed converted and put. All three run on a private X server (Xvfb) in the same run, driven and
timed by the window probe (tavik-window-probe): keys through XTest, the
window's pixels through DAMAGE and read-backs, compared with the pictures
the real game draws headless for the same keys (tavik-window-reference).
Prints, side by side, the time from start to the first complete frame (also
on a second, larger display), the CPU each program takes while it waits on
each of its screens, the CPU it takes per key over a run of keys (with the
probe reading every change back, so the X server is busy; also on the larger
display, the game on the 25 x 25 puzzle of the fixtures), the time from a
key to changed window pixels, peak memory and threads, and the targets as
ratios with PASS or MISS. Below them, in the same table, the headless hot
paths from the Google Benchmark suite (tavik_bench, when built): the whole
start-up drawing and a key during play in memsets of the screen, and a PNG
shot.

    bench/window/measure.py [--build DIR] [--runs N] [--idle SECONDS] [--keys N]
                            [--screen WxHxD] [--big-screen WxHxD|none]

Exit status 0 when it measured (met targets or not), 1 when a measurement
went wrong, 2 when it cannot run here (no X server, executables missing).
"""

import argparse
import ctypes
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BLINK_CYCLE = 1.9  # seconds: the title prompt's 400 ms shown and 1500 ms hidden
SETTLE = 0.5  # seconds a screen is left alone before its CPU is counted
EXECUTABLES = ("tavik", "tavik-bare-window", "tavik-floor-window", "tavik-window-probe",
               "tavik-window-reference")
# The largest puzzle of the fixtures, which the game plays on the larger display.
BIG_PUZZLE = Path(__file__).resolve().parent.parent.parent / "tests/data/puzzles/grid-25x25.puz"
HOT_PATHS = "tavik_bench"  # optional: its rows are left out when it is not built


class CannotRun(Exception):
    """Nothing measured: this machine lacks what the benchmark needs."""


class Failed(Exception):
    """A program did not do what the measurement relies on."""


def progress(text):
    print(text, file=sys.stderr, flush=True)


def end_with_parent():
    """In a child, before exec: ends it when the benchmark ends, however that happens."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


def stop(proc, grace=5):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# --- What /proc says about a process ------------------------------------------


def threads_cpu(pid):
    """{thread id: (CPU time in ns, context switches)} for every thread."""
    sample = {}
    task_dir = f"/proc/{pid}/task"
    for tid in os.listdir(task_dir):
        try:
            with open(f"{task_dir}/{tid}/schedstat") as f:
                run_ns = int(f.read().split()[0])
            switches = 0
            with open(f"{task_dir}/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue  # the thread ended meanwhile
        sample[tid] = (run_ns, switches)
    return sample


def stat_ticks(pid):
    """utime + stime from /proc/PID/stat, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def status_value(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    raise Failed(f"no {name} in /proc/{pid}/status")


def cpu_ns(pid):
    return sum(run for run, _ in threads_cpu(pid).values())


class Idle:
    """What a process spent while it waited, as % of one core: the run time of all its
    threads, in ns from schedstat, since utime + stime in /proc/PID/stat count whole
    10 ms ticks, too coarse for 0.05 % of 10 s (they are shown beside it)."""

    def __init__(self, pid, seconds, xserver_pid, threads_seen):
        hz = os.sysconf("SC_CLK_TCK")
        start_wall = time.monotonic_ns()
        before = threads_cpu(pid)
        ticks_before = stat_ticks(pid)
        x_before = cpu_ns(xserver_pid)
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            time.sleep(min(1.0, left))
            threads_seen.append(status_value(pid, "Threads"))
        after = threads_cpu(pid)
        ticks = stat_ticks(pid) - ticks_before
        x_ns = cpu_ns(xserver_pid) - x_before
        wall = time.monotonic_ns() - start_wall
        zero = (0, 0)
        self.seconds = wall / 1e9
        self.run_ns = sum(max(0, run - before.get(tid, zero)[0]) for tid, (run, _) in after.items())
        self.percent = 100 * self.run_ns / wall
        self.stat_percent = 100 * (ticks / hz) * 1e9 / wall
        wakeups = sum(max(0, sw - before.get(tid, zero)[1]) for tid, (_, sw) in after.items())
        self.wakeups_per_s = wakeups / self.seconds
        self.x_percent = 100 * x_ns / wall


# --- The X server and the probe -------------------------------------------------


class XServer:
    def __init__(self, work, screen):
        self.log_path = work / f"xvfb-{screen}.log"
        for _ in range(2):  # a display number taken meanwhile: once more
            if self._start(screen):
                return
        said = [line.removeprefix("(EE)").strip()
                for line in self.log_path.read_text(errors="replace").splitlines()]
        said = [line for line in said if line and line != "Fatal server error:"]
        raise CannotRun(f"no X server could be started: {said[-1] if said else 'Xvfb said nothing'}")

    def _start(self, screen):
        read_end, write_end = os.pipe()
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=log, preexec_fn=end_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if number.strip().isdigit():
            self.display = ":" + number.decode().strip()
            return True
        stop(self.proc)
        return False

    @property
    def pid(self):
        return self.proc.pid

    def close(self):
        stop(self.proc)


class Probe:
    """One program started and followed by tavik-window-probe."""

    def __init__(self, probe_exe, expect, argv, cwd, env, timeout=20):
        self.log_path = cwd / "probe.log"
        self.buffer = b""
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(
                [str(probe_exe), "--expect", str(expect), "--timeout-ms", str(timeout * 1000),
                 "--", *map(str, argv)],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, cwd=cwd, env=env,
                preexec_fn=end_with_parent)
        try:
            self.pid = int(self._answer("pid", 5)[0])
            first = self._answer("first", timeout + 5)
        except BaseException:
            self.close()
            raise
        self.first_ms = int(first[0]) / 1000
        self.complete_ms = int(first[1]) / 1000
        self.windows = int(first[2])
        self.size = f"{first[3]}x{first[4]}"

    def _line(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failed("the window probe did not answer in time")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 4096)
                if not chunk:
                    raise Failed("the window probe ended: " + self._log_tail())
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode().split()

    def _log_tail(self):
        lines = self.log_path.read_text(errors="replace").strip().splitlines()
        return lines[-1] if lines else "nothing on its standard error"

    def _answer(self, word, timeout):
        words = self._line(timeout)
        if words[:1] == ["error"]:
            raise Failed(" ".join(words[1:]))
        if words[:1] != [word]:
            raise Failed(f"unexpected answer from the window probe: {' '.join(words)}")
        return words[1:]

    def _ask(self, command, timeout):
        self.proc.stdin.write((command + "\n").encode())
        self.proc.stdin.flush()
        words = self._line(timeout + 5)
        if words[:1] == ["error"]:
            raise Failed(" ".join(words[1:]))
        return words

    def wait(self, reference, timeout=10):
        words = self._ask(f"wait {reference} {timeout * 1000}", timeout)
        if words[0] != "ok":
            raise Failed(f"the window never showed {reference.name} ({words[1]} pixels differ)")

    def key(self, keysym, timeout=2):
        """Milliseconds from the key to changed pixels and the area read back, or None."""
        words = self._ask(f"key {keysym} {int(timeout * 1000)}", timeout)
        return (int(words[1]) / 1000, int(words[2])) if words[0] == "changed" else None

    def press(self, keysym):
        self._ask(f"press {keysym}", 5)

    def exit_status(self, timeout=5):
        words = self._ask(f"exit {timeout * 1000}", timeout)
        if words[0] != "exited":
            raise Failed("the program did not end")
        return int(words[1])

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
                self.proc.stdin.close()
                self.proc.wait(5)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                pass
        stop(self.proc)


# --- The runs -------------------------------------------------------------------


def latency_keys(count):
    """Letters and arrow keys in turn. Up to 52 keys no letter comes twice, so every key
    changes the board; beyond, a letter may meet itself and be counted as changing nothing."""
    arrows = ["Right", "Down", "Left", "Up"]
    keys = []
    for i in range(count):
        if i % 2 == 0:
            keys.append(chr(ord("a") + (i // 2) % 26))
        else:
            keys.append(arrows[(i // 2) % 4])
    return keys


def replay_token(keysym):
    return f"<{keysym}>" if len(keysym) > 1 else keysym


def plain_references(exe, work, name):
    """The bare program's and the floor's first two pictures, each as it draws them."""
    out = work / f"ref-{name}"
    out.mkdir()
    subprocess.run([exe[f"tavik-{name}-window"], "--reference", out], check=True, timeout=60)
    for path in (out / "title.ppm", out / "board.ppm"):
        if not path.is_file():
            raise Failed(f"no reference picture {name}/{path.name}")
    return out


def make_references(exe, work, keys):
    game = work / "ref-game"
    game.mkdir()
    script = (["x", "<shot:board>", "\\", "<shot:solution>", "x", "<shot:back>"]
              + [replay_token(k) for k in keys + keys] + ["<Esc>", "<shot:prompt>", "n"])
    subprocess.run([exe["tavik-window-reference"], "--out", ".", "--", *script], cwd=game,
                   check=True, stdout=subprocess.DEVNULL, timeout=60)
    for path in [game / f"{n}.ppm" for n in ("title", "board", "solution", "back", "prompt",
                                              "final")]:
        if not path.is_file():
            raise Failed(f"no reference picture {path.name}")
    return game, plain_references(exe, work, "bare"), plain_references(exe, work, "floor")


def big_puzzle_references(exe, work):
    """The game's title and board on BIG_PUZZLE, as the window shows them."""
    out = work / "ref-game-big"
    out.mkdir()
    subprocess.run([exe["tavik-window-reference"], "--out", ".", "--puzzle", BIG_PUZZLE, "--",
                    "x", "<shot:board>"], cwd=out, check=True, stdout=subprocess.DEVNULL,
                   timeout=60)
    for path in (out / "title.ppm", out / "board.ppm"):
        if not path.is_file():
            raise Failed(f"no reference picture {path.name} for {BIG_PUZZLE.name}")
    return out


class Program:
    def __init__(self, name, argv, references):
        self.name = name
        self.argv = argv
        self.big_argv = argv  # on the larger display
        self.references = references
        self.starts = []  # (first drawing ms, complete first frame ms, windows mapped)
        self.big_starts = []  # the same on the larger display
        self.big_size = ""
        self.key_cpu_ns = []  # CPU per key over each part of a run of keys, the X server busy
        self.big_key_cpu_ns = []  # the same on the larger display (the game on BIG_PUZZLE)
        self.big_references = references  # what it shows there
        self.key_cpu_idle_ns = []  # the same with nothing else on the X server
        self.key_x_cpu_ns = []  # the X server's CPU per key meanwhile
        self.idle = {}
        self.latencies = []  # (key, ms, area)
        self.unchanged = []
        self.peak_kib = 0
        self.threads_seen = []
        self.sizes = set()  # of the window, as the probe found it


class Bench:
    def __init__(self, exe, xserver, work, args):
        self.exe = exe
        self.xserver = xserver
        self.work = work
        self.args = args
        self.env = self.env_for(xserver)
        self.runs = 0
        self.hot = None  # the headless hot paths' medians, once measured
        # The blinking titles are measured over whole blinks.
        self.title_seconds = max(1, round(args.idle / BLINK_CYCLE)) * BLINK_CYCLE

    @staticmethod
    def env_for(xserver):
        env = dict(os.environ, DISPLAY=xserver.display, SDL_VIDEODRIVER="x11")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def probe(self, program, env=None):
        self.runs += 1
        cwd = self.work / f"run-{self.runs}-{program.name}"
        cwd.mkdir()  # fresh: no save file to restore
        references = program.references if env is None else program.big_references
        argv = program.argv if env is None else program.big_argv
        probe = Probe(self.exe["tavik-window-probe"], references / "title.ppm", argv, cwd,
                      env or self.env)
        if env is None:
            program.sizes.add(probe.size)
        return probe

    def starts(self, programs, xserver=None):
        """Starts of each program in turn; on `xserver` (the larger display) when given."""
        env = self.env_for(xserver) if xserver else None
        for run in range(self.args.runs + 1):  # the first, with cold caches, is not counted
            for program in programs:
                probe = self.probe(program, env)
                probe.close()
                if run > 0:
                    start = (probe.first_ms, probe.complete_ms, probe.windows)
                    if xserver:
                        program.big_starts.append(start)
                        program.big_size = probe.size
                    else:
                        program.starts.append(start)

    def idle(self, program, probe, screen, blinking=False):
        seconds = self.title_seconds if blinking else self.args.idle
        time.sleep(SETTLE)
        program.idle[screen] = Idle(probe.pid, seconds, self.xserver.pid, program.threads_seen)

    def keys(self, program, probe):
        """Two runs of the same keys, each one sent once the last one's pixels have
        changed (the probe reads every change back). The first, with nothing else on the
        X server, times each key; over the second, with the server kept busy by another
        client, the CPU the program takes is counted (a key that meets its own letter
        changes nothing the second time, and costs its CPU all the same)."""
        keys = latency_keys(self.args.keys)
        time.sleep(SETTLE)
        cpu_before, x_before = cpu_ns(probe.pid), cpu_ns(self.xserver.pid)
        for keysym in keys:
            measured = probe.key(keysym)
            if measured:
                program.latencies.append((keysym, *measured))
            else:
                program.unchanged.append(keysym)
            time.sleep(0.05)  # back to waiting before the next key
        time.sleep(SETTLE)  # what a key still costs after its pixels changed
        program.key_cpu_idle_ns.append((cpu_ns(probe.pid) - cpu_before) / len(keys))
        program.key_x_cpu_ns.append((cpu_ns(self.xserver.pid) - x_before) / len(keys))
        program.key_cpu_ns += self.busy_key_cpu(probe, keys, self.env)

    def busy_key_cpu(self, probe, keys, env):
        """The CPU per key the program takes over `keys` while another client keeps the
        X server of `env` busy, in five parts of a fifth of the keys each: their median is
        what a machine shared with other work gives most of the time."""
        load = subprocess.Popen([self.exe["tavik-window-probe"], "--load"],
                                env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, preexec_fn=end_with_parent)
        parts = []
        try:
            time.sleep(SETTLE)
            part = max(1, len(keys) // 5)
            for start in range(0, len(keys), part):
                cpu_before = cpu_ns(probe.pid)
                for keysym in keys[start:start + part]:
                    probe.key(keysym, timeout=0.5)
                    time.sleep(0.05)
                time.sleep(SETTLE)
                parts.append((cpu_ns(probe.pid) - cpu_before) / len(keys[start:start + part]))
        finally:
            stop(load)
        return parts

    def big_keys(self, program, xserver):
        """CPU per key on the larger display, the X server busy: the game on the big
        puzzle, the floor on its board."""
        probe = self.probe(program, self.env_for(xserver))
        try:
            probe.press("x")
            probe.wait(program.big_references / "board.ppm")
            program.big_key_cpu_ns = self.busy_key_cpu(probe, latency_keys(self.args.keys),
                                                       self.env_for(xserver))
        finally:
            probe.close()

    def finish(self, program, probe):
        program.peak_kib = status_value(probe.pid, "VmHWM")
        program.threads_seen.append(status_value(probe.pid, "Threads"))

    def game_session(self, game):
        ref = game.references
        probe = self.probe(game)
        try:
            progress("  title screen")
            self.idle(game, probe, "title", blinking=True)
            probe.press("x")
            probe.wait(ref / "board.ppm")
            progress("  board")
            self.idle(game, probe, "board")
            probe.press("backslash")
            probe.wait(ref / "solution.ppm")
            progress("  solution panel")
            self.idle(game, probe, "solution")
            probe.press("x")
            probe.wait(ref / "back.ppm")
            progress("  keys on the board")
            self.keys(game, probe)
            probe.press("Escape")
            probe.wait(ref / "prompt.ppm")
            progress("  save prompt")
            self.idle(game, probe, "prompt")
            probe.press("n")
            probe.wait(ref / "final.ppm")
            progress("  closing screen")
            self.idle(game, probe, "closing")
            self.finish(game, probe)
            probe.press("space")
            if (status := probe.exit_status()) != 0:
                raise Failed(f"the game ended with status {status}")
        finally:
            probe.close()

    def plain_session(self, plain):
        """The bare program's or the floor's session: both show the same pictures."""
        ref = plain.references
        probe = self.probe(plain)
        try:
            progress("  blinking title")
            self.idle(plain, probe, "title", blinking=True)
            probe.press("x")
            probe.wait(ref / "board.ppm")
            progress("  still board")
            self.idle(plain, probe, "board")
            progress("  keys")
            self.keys(plain, probe)
            self.finish(plain, probe)
            probe.press("Escape")
            if (status := probe.exit_status()) != 0:
                raise Failed(f"the {plain.name} program ended with status {status}")
        finally:
            probe.close()


# --- The headless hot paths ---------------------------------------------------------


def hot_paths(bench_exe, repetitions=5):
    """{benchmark name: median real time in ns} of the hot paths, measured in one run,
    with the memset of the whole screen they are read against."""
    names = ["BM_MemsetScreen", "BM_StartUpDrawing", "BM_ArrowKeyDuringPlay",
             "BM_LetterOverLetterDuringPlay", "BM_PngShotOfTheBoard", "BM_PngShotOfTheTextScreen"]
    out = subprocess.run(
        [bench_exe, f"--benchmark_filter=^({'|'.join(names)})$",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True, timeout=600).stdout
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
    missing = [n for n in names if n not in medians]
    if missing:
        raise Failed(f"the benchmark suite has no {', '.join(missing)}")
    return medians


# --- The table ------------------------------------------------------------------


def median(values):
    return statistics.median(values) if values else float("nan")


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))] if ordered else float("nan")


def percent(value):
    return "0 %" if value == 0 else f"{value:.3f} %"


def report(game, floor, bare, bench):
    args = bench.args
    programs = (game, floor, bare)

    def start_ms(program, big=False):
        return median([c for _, c, _ in (program.big_starts if big else program.starts)])

    def key_ms(program):
        return median([ms for _, ms, _ in program.latencies])

    rows = []

    def ratio(a, b):
        return f"{a / b:.2f} x" if b else ""

    def figure_row(figure, values, fmt, limit, base):
        """A row of three figures (tavik, floor, bare), judged by tavik's ratio to `base`
        (floor or bare), which must be at most `limit`."""
        g, f, b = values
        cells = [fmt(v) if v is not None else "" for v in values]
        against = f if base == "floor" else b
        r = g / against
        rows.append((figure, *cells, ratio(g, f), ratio(g, b) if b is not None else "",
                     f"<= {limit} x {base}", "PASS" if r <= limit else "MISS"))

    def ms(digits):
        return lambda v: f"{v:.{digits}f} ms"

    figure_row("start to complete first frame", [start_ms(p) for p in programs], ms(1), 1.2,
               "floor")
    if game.big_starts:
        figure_row(f"  the same, window {game.big_size}",
                   [start_ms(game, True), start_ms(floor, True), None], ms(1), 1.2, "floor")
    figure_row("CPU per key (X server busy)",
               [median(p.key_cpu_ns) / 1e6 for p in programs], ms(3), 2, "floor")
    if game.big_key_cpu_ns:
        figure_row(f"  the same, {game.big_size}, {BIG_PUZZLE.stem}",
                   [median(game.big_key_cpu_ns) / 1e6, median(floor.big_key_cpu_ns) / 1e6, None],
                   ms(3), 2, "floor")
    figure_row("key to changed pixels, median", [key_ms(p) for p in programs], ms(2), 0.3,
               "bare")
    figure_row("peak memory (VmHWM)", [p.peak_kib / 1024 for p in programs],
               lambda v: f"{v:.1f} MiB", 1.5, "floor")

    def idle_cell(program, screen):
        return percent(program.idle[screen].percent) if screen in program.idle else ""

    title = game.idle["title"].percent
    rows.append(("idle CPU: title (blinking)", *(idle_cell(p, "title") for p in programs), "", "",
                 "< 0.05 %", "PASS" if title < 0.05 else "MISS"))
    names = {"board": "board", "solution": "solution panel", "prompt": "save prompt",
             "closing": "closing screen"}
    for screen, name in names.items():
        rows.append((f"idle CPU: {name}", *(idle_cell(p, screen) for p in programs), "", "", "0",
                     "PASS" if game.idle[screen].run_ns == 0 else "MISS"))
    rows.append(("threads (most seen)", *(str(max(p.threads_seen)) for p in programs), "", "", "",
                 ""))
    if bench.hot:
        memset = bench.hot["BM_MemsetScreen"]

        def memsets_row(figure, name, limit):
            t = bench.hot[name]
            r = t / memset
            rows.append((figure, f"{t / 1e3:.1f} us", "", "", f"{r:.1f} memsets", "",
                         f"<= {limit} memsets", "PASS" if r <= limit else "MISS"))

        rows.append(("headless: memset of the screen", f"{memset / 1e3:.2f} us", "", "", "", "",
                     "", ""))
        memsets_row("headless: start-up drawing", "BM_StartUpDrawing", 100)
        memsets_row("headless: arrow key in play", "BM_ArrowKeyDuringPlay", 2)
        memsets_row("headless: letter over a letter", "BM_LetterOverLetterDuringPlay", 2)
        for figure, name in (("headless: PNG shot, board", "BM_PngShotOfTheBoard"),
                             ("headless: PNG shot, text screen", "BM_PngShotOfTheTextScreen")):
            t = bench.hot[name] / 1e6
            rows.append((figure, f"{t:.2f} ms", "", "", "", "", "<= 1.5 ms",
                         "PASS" if t <= 1.5 else "MISS"))

    header = ("figure", "tavik", "map-first floor", "bare SDL2", "/ floor", "/ bare", "target",
              "result")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]

    def line(cells):
        out = [cells[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(cells[1:7], widths[1:7])]
        return "  ".join(out + [cells[7]]).rstrip()

    sizes = ", ".join(sorted(game.sizes | floor.sizes | bare.sizes))
    big = (f" (and {game.big_size} on Xvfb {args.big_screen})" if game.big_starts else "")
    print(f"Window benchmark: {sizes} window on Xvfb {args.screen}{big}; starts: median of "
          f"{args.runs}; idle: {args.idle:g} s a screen (the titles {bench.title_seconds:g} s, "
          f"whole blinks); keys: {args.keys}"
          + ("; headless: medians of 5 repetitions" if bench.hot else
             "; headless hot paths not measured (no tavik_bench)"))
    print()
    print(line(header))
    print(line(["-" * w for w in widths]))
    for row in rows:
        print(line(row))
    print()
    print("details:")
    for program in programs:
        for label, starts in (("", program.starts), (f" ({program.big_size})", program.big_starts)):
            if not starts:
                continue
            firsts = [f for f, _, _ in starts]
            completes = " ".join(f"{c:.1f}" for _, c, _ in starts)
            windows = sorted({w for _, _, w in starts})
            print(f"  {program.name}{label}: start to first changed pixels, median "
                  f"{median(firsts):.1f} ms; complete first frame in each run (ms): {completes}; "
                  f"windows mapped at start: {', '.join(map(str, windows))}")
    for program in programs:
        times = [m for _, m, _ in program.latencies]
        letters = [m for k, m, _ in program.latencies if len(k) == 1]
        arrows = [m for k, m, _ in program.latencies if len(k) > 1]
        areas = [a for _, _, a in program.latencies]
        print(f"  {program.name}: key to changed pixels: letters {median(letters):.2f} ms, "
              f"arrows {median(arrows):.2f} ms, 90th percentile {percentile(times, 90):.2f} ms, "
              f"most {max(times, default=float('nan')):.2f} ms; first damaged rectangle "
              f"{median(areas):.0f} pixels (median); keys that changed nothing: "
              f"{len(program.unchanged)}; CPU per key with the X server otherwise idle "
              f"{median(program.key_cpu_idle_ns) / 1e6:.3f} ms, the X server's "
              f"{median(program.key_x_cpu_ns) / 1e6:.3f} ms")
    for program in programs:
        for screen, idle in program.idle.items():
            print(f"  {program.name}: idle on {screen}: {idle.run_ns / 1e6:.2f} ms CPU in "
                  f"{idle.seconds:.1f} s, {idle.wakeups_per_s:.2f} wake-ups/s, "
                  f"/proc stat ticks {percent(idle.stat_percent)}, "
                  f"X server meanwhile {percent(idle.x_percent)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    root = Path(__file__).resolve().parent.parent.parent
    parser.add_argument("--build", default=str(root / "build"),
                        help="the build directory with the executables (default: build)")
    parser.add_argument("--runs", type=int, default=5, help="starts of each program (default 5)")
    parser.add_argument("--idle", type=float, default=10,
                        help="seconds of waiting measured on each screen (default 10)")
    parser.add_argument("--keys", type=int, default=50, help="keys timed (default 50)")
    parser.add_argument("--screen", default="1920x1080x24",
                        help="the X server's screen (default 1920x1080x24)")
    parser.add_argument("--big-screen", default="3840x2160x24",
                        help="a second X server's screen, for the starts only, or 'none' "
                             "(default 3840x2160x24)")
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    if args.runs < 1 or args.keys < 2 or args.idle <= 0:
        parser.error("--runs must be at least 1, --keys at least 2, --idle above 0")

    build = Path(args.build).resolve()
    exe = {name: build / name for name in EXECUTABLES}
    missing = [name for name, path in exe.items() if not os.access(path, os.X_OK)]
    if missing:
        raise CannotRun(f"not built in {build}: {', '.join(missing)} (the window probe needs "
                        "the X11, XTest and DAMAGE development files; scripts/setup.sh installs "
                        "them)")
    if not shutil.which("Xvfb"):
        raise CannotRun("Xvfb is not installed")
    if not os.path.exists("/proc/self/schedstat"):
        raise CannotRun("the kernel keeps no per-thread run times (/proc/PID/schedstat)")

    work = Path(tempfile.mkdtemp(prefix="tavik-window-bench-"))
    xserver = big = None
    try:
        xserver = XServer(work, args.screen)
        bench = Bench(exe, xserver, work, args)
        keys = latency_keys(args.keys)
        progress(f"window benchmark on Xvfb {xserver.display}: reference pictures")
        game_refs, bare_refs, floor_refs = make_references(exe, work, keys)
        game = Program("tavik", [exe["tavik"]], game_refs)
        floor = Program("floor", [exe["tavik-floor-window"]], floor_refs)
        bare = Program("bare", [exe["tavik-bare-window"]], bare_refs)
        progress(f"starts ({args.runs} of each, after one more that is not counted)")
        bench.starts([game, floor, bare])
        if args.big_screen != "none":
            big = XServer(work, args.big_screen)
            progress(f"starts on Xvfb {big.display} ({args.big_screen})")
            bench.starts([game, floor], big)
            progress(f"CPU per key on Xvfb {big.display}, the game on {BIG_PUZZLE.name}")
            game.big_argv = [exe["tavik"], BIG_PUZZLE]
            game.big_references = big_puzzle_references(exe, work)
            for program in (game, floor):
                bench.big_keys(program, big)
            big.close()
        progress("tavik, screen by screen")
        bench.game_session(game)
        progress("the floor program")
        bench.plain_session(floor)
        progress("the bare program")
        bench.plain_session(bare)
        hot_exe = build / HOT_PATHS
        if os.access(hot_exe, os.X_OK):
            progress("the headless hot paths")
            bench.hot = hot_paths(hot_exe)
        report(game, floor, bare, bench)
    finally:
        for server in (xserver, big):
            if server:
                server.close()
        if args.keep:
            progress(f"work directory kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 0


def on_signal(number, _frame):
    raise SystemExit(128 + number)


if __name__ == "__main__":
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)
    try:
        sys.exit(main())
    except CannotRun as e:
        print(f"window benchmark: cannot run: {e}", file=sys.stderr)
        sys.exit(2)
    except (Failed, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        print(f"window benchmark: failed: {e}", file=sys.stderr)
        sys.exit(1)
