"""Measures Tanglepath's performance figures and prints them as one table.

    python3 bench/figures.py --build BUILD_DIR [--windows-build DIR] [--quick] [--log-dir DIR]
                             [--only WORD]

BUILD_DIR is a build with the game and the bench/ programs in it (scripts/bench makes a release
build). The drawing figures come from the Google Benchmark programs, each against a baseline
measured in the same run; the process figures come from the real binary under an Xvfb of its
own, against a program that shows one empty window of the same size on the same layer.

--windows-build names a cross-build of the Windows game: its timer is measured under Wine too.

--quick runs everything once and briefly, to prove the script still works: its figures mean
nothing. Exits 0 when every figure was measured (whether or not it met its goal), 1 otherwise.
"""

import argparse
import json
import os
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import XServer  # noqa: E402

WINDOW_SIZE = (600, 450)
TICK_MS = 150
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Settings:
    def __init__(self, quick):
        self.quick = quick
        self.startup_runs = 1 if quick else 5
        self.idle_seconds = 1.0 if quick else 10.0
        self.playing_seconds = 1.0 if quick else 10.0
        self.timer_run_ms = 200 if quick else 5000
        # The timer runs by turns, medians of five: one run moves by a point of a core or more
        # with what the host does meanwhile.
        self.timer_args = ([] if quick else
                           ["--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"])
        self.bench_args = (["--benchmark_min_time=0.000001"] if quick else
                           ["--benchmark_min_time=0.3", "--benchmark_repetitions=7",
                            "--benchmark_enable_random_interleaving=true"])


class Row:
    def __init__(self, figure, value, baseline="", ratio="", goal="report it", verdict=None):
        self.figure, self.value, self.baseline, self.ratio, self.goal = (figure, value, baseline,
                                                                         ratio, goal)
        self.verdict = verdict if verdict is not None else "reported"


def judged(passed):
    return "met" if passed else "MISSED"


class Failure(Exception):
    """A figure that could not be measured as intended."""


# Google Benchmark programs.

def run_benchmarks(program, args, log_dir, tag, env=None):
    """Runs a benchmark program; returns {name: run} with medians where repeated."""
    out = os.path.join(log_dir, f"{tag}.json")
    log = os.path.join(log_dir, f"{tag}.txt")
    with open(log, "w") as console:
        result = subprocess.run([program, f"--benchmark_out={out}",
                                 "--benchmark_out_format=json", "--benchmark_color=false", *args],
                                stdout=console, stderr=subprocess.STDOUT, env=env)
    if result.returncode != 0:
        raise Failure(f"{os.path.basename(program)} failed; see {log}")
    with open(out) as data:
        report = json.load(data)
    runs = {}
    for run in report["benchmarks"]:
        if run.get("error_occurred"):
            raise Failure(f"{run['name']}: {run.get('error_message')}")
        median = run.get("run_type") == "aggregate" and run.get("aggregate_name") == "median"
        if run.get("run_type") == "aggregate" and not median:
            continue
        name = short_name(run["run_name"])
        if median or name not in runs:
            runs[name] = run
    return runs


def short_name(run_name):
    options = ("manual_time", "real_time", "iterations:", "repeats:", "min_time:")
    return "/".join(p for p in run_name.split("/") if not p.startswith(options))


def microseconds(run, key="real_time"):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run["time_unit"]]
    return run[key] * scale


def baseline_of(runs, run):
    label = run.get("label", "")
    if not label.startswith("baseline "):
        raise Failure(f"{run['run_name']} names no baseline")
    return runs[label[len("baseline "):]]


def drawing_row(figure, runs, name, goal_ratio=None, with_cpu=False):
    run = runs[name]
    base = baseline_of(runs, run)
    value, reference = microseconds(run), microseconds(base)
    ratio = value / reference
    goal = f"at most {goal_ratio:g} x the bare copy" if goal_ratio else "report it"
    verdict = judged(ratio <= goal_ratio) if goal_ratio else None
    # Presenting waits on the X server; the program's own share is its CPU time.
    cpu = f" (CPU {microseconds(run, 'cpu_time'):.0f} µs)" if with_cpu else ""
    return Row(figure, f"{value:.1f} µs{cpu}",
               f"{reference:.1f} µs (bare copy of {int(base['pixels']):,} pixels)",
               f"{ratio:.2f} x", goal, verdict)


def tick_rows(build, settings, log_dir):
    runs = run_benchmarks(os.path.join(build, "bench", "bench_tick"), settings.bench_args,
                          log_dir, "bench_tick")
    allocations = max(runs[name]["allocs_per_tick"] for name in ("Tick/1998", "Tick/2"))
    return [drawing_row("one tick with its full redraw, snake of 1998", runs, "Tick/1998", 3),
            drawing_row("one tick with its full redraw, snake of 2", runs, "Tick/2", 3),
            Row("allocations per tick, either snake", f"{allocations:g}", "", "", "none",
                judged(allocations == 0))]


def sdl_rows(build, settings, log_dir, server):
    program = os.path.join(build, "bench", "bench_sdl")
    env = server.environment()
    drawing = run_benchmarks(program, ["--benchmark_filter=Present|Repaint|BareCopy",
                                       *settings.bench_args], log_dir, "bench_sdl_present", env)
    timers = {scale: run_benchmarks(program,
                                    ["--benchmark_filter=TimerFidelity|GameAtInterval|SleepFloor",
                                     f"--timer_run_ms={settings.timer_run_ms}", f"--scale={scale}",
                                     *settings.timer_args],
                                    log_dir, f"bench_sdl_timer_scale{scale}", env)
              for scale in (1, 2)}
    bare = timers[1]["TimerFidelity/2"]
    seconds = settings.timer_run_ms / 1000
    rows = [
        drawing_row("window present, whole board, SDL under Xvfb", drawing, "Present",
                    with_cpu=True),
        drawing_row("window present, three cells (a tick's damage)", drawing, "PresentCells",
                    with_cpu=True),
        drawing_row("board invalidated but unchanged: compose, compare", drawing,
                    "RepaintDirtyBoard", with_cpu=True),
        Row(f"timer fidelity, 2 ms timer for {seconds:g} s", f"{bare['ticks_per_s']:.1f} ticks/s",
            f"{bare['nominal_per_s']:.0f} ticks/s nominal", f"{bare['fidelity_pct']:.1f} %",
            "at least 97 %", judged(bare["fidelity_pct"] >= 97)),
        Row("loop CPU meanwhile", f"{bare['cpu_pct']:.2f} % of a core", "", "",
            "report it (sleeps in the wait)"),
        Row("this machine's share: a bare ppoll loop waking every 2 ms",
            f"{timers[1]['SleepFloor/2']['cpu_pct']:.2f} % of a core", "", "",
            "report it (no SDL, no window)"),
    ]
    # The game's own timer at 2 ms, ticking, repainting and presenting only what changed, next
    # to the same loop and windows with a timer that does nothing.
    for scale, most_cpu in ((1, 5), (2, 8)):
        game, idle = timers[scale]["GameAtInterval/2"], timers[scale]["TimerFidelity/2"]
        floor = timers[scale]["SleepFloor/2"]
        fast = game["fidelity_pct"] >= 97
        cheap = game["cpu_pct"] <= most_cpu
        rows.append(Row(f"game at 2 ms for {seconds:g} s, scale {scale}",
                        f"{game['ticks_per_s']:.1f} ticks/s, CPU {game['cpu_pct']:.2f} % of a core",
                        f"bare 2 ms timer: CPU {idle['cpu_pct']:.2f} %; "
                        f"ppoll alone: {floor['cpu_pct']:.2f} %",
                        f"{game['fidelity_pct']:.1f} %",
                        f"at least 97 % of 500 ticks/s; CPU at most {most_cpu} %",
                        judged(fast and cheap)))
    return rows


# The Windows build under Wine.

WINE_PREFIX_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                  "wine", "wine-prefix.sh")


def run_wine_timer(program, env, run_ms):
    """(ticks, elapsed ms, CPU seconds of the whole process) of one run of the timer program."""
    process = subprocess.Popen(["wine", program, str(run_ms), "2"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    out = process.stdout.read().decode(errors="replace")
    process.stdout.close()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    words = out.split()
    if process.returncode != 0 or len(words) < 5 or words[0] != "ticks":
        raise Failure(f"{program} under Wine: status {process.returncode}, output {out!r}")
    return int(words[1]), int(words[3]), usage.ru_utime + usage.ru_stime


def wine_timer_rows(windows_build, settings, server):
    env = server.environment({
        "WINEPREFIX": os.path.join(windows_build, "bench-wine-prefix"), "WINEDEBUG": "-all",
        "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=d"})
    program = os.path.join(windows_build, "bench", "bench_win32_timer.exe")
    subprocess.run([WINE_PREFIX_SCRIPT, "start"], env=env, check=True, stdin=subprocess.DEVNULL)
    try:
        # The baseline: the same program's start-up and exit with no time in the loop.
        _, _, start_cpu = run_wine_timer(program, env, 0)
        ticks, elapsed_ms, cpu = run_wine_timer(program, env, settings.timer_run_ms)
    finally:
        subprocess.run([WINE_PREFIX_SCRIPT, "stop"], env=env, stdin=subprocess.DEVNULL)
    rate = ticks * 1000 / elapsed_ms
    fidelity = rate / 500 * 100
    loop_cpu = max(cpu - start_cpu, 0) * 1000 / elapsed_ms * 100
    seconds = settings.timer_run_ms / 1000
    return [
        Row(f"timer fidelity, Win32 backend under Wine, 2 ms for {seconds:g} s",
            f"{rate:.1f} ticks/s", "500 ticks/s nominal", f"{fidelity:.1f} %", "at least 97 %",
            judged(fidelity >= 97)),
        Row("loop CPU meanwhile, under Wine", f"{loop_cpu:.2f} % of a core",
            f"{start_cpu * 1000:.0f} ms CPU (start and exit alone)", "",
            "report it (sleeps in the wait)"),
    ]


# The web build in headless Chromium.

# The timer's rule (Timer::Fire) in bare JavaScript, waiting as the page does (a timer to half a
# millisecond before the deadline, then messages to itself): the best rate this browser gives on
# this machine now, the baseline of the web backend's rate.
BARE_TIMER_LOOP = """new Promise((resolve) => {
    const channel = new MessageChannel();
    const start = performance.now();
    let deadline = Math.floor(start) + 2, ticks = 0;
    function approach() {
        const left = deadline - performance.now();
        if (left >= 1.5) setTimeout(approach, Math.floor(left - 0.5));
        else channel.port2.postMessage(0);
    }
    channel.port1.onmessage = () => {
        const now = Math.floor(performance.now());
        if (now >= deadline) {
            ++ticks;
            deadline += 2;
            if (deadline <= now) deadline = now + 2;
            if (performance.now() - start >= %d) {
                resolve(ticks * 1000 / (performance.now() - start));
                return;
            }
        }
        approach();
    };
    approach();
})"""


def schedstat_seconds(pid):
    """Time on a CPU of one process, summed over its threads."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9


def web_rows(web_build, settings):
    """The timer's rate on the web backend against a bare loop in the same browser, and the
    CPU time of the page's renderer process meanwhile and while the loop has nothing to do,
    against the same page once the program has ended."""
    folder = os.path.join(web_build or "", "bench", "web")
    if not os.path.isfile(os.path.join(folder, "timer.html")):
        raise Failure(f"no web build at {web_build!r} (--web-build)")
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                    "web"))
    import browser
    run_ms = settings.timer_run_ms
    seconds = run_ms / 1000
    timeout = 30 + 3 * seconds
    with browser.Server(folder) as server, browser.Browser() as chromium:
        page = browser.Page.attach(chromium)

        def busy_seconds():
            """Time on a CPU of the renderers, to the nanosecond: the browser's own figure
            counts whole clock ticks, a quarter of the idle goal in a 4 s phase."""
            processes = chromium.send("SystemInfo.getProcessInfo")["processInfo"]
            return sum(schedstat_seconds(p["id"]) for p in processes if p["type"] == "renderer")

        def settle_for(seconds):
            """Collects the garbage left so far, then waits, so that the collection of one
            phase's garbage (the 2 ms timer's messages most of all) is not billed to the next."""
            page.call("HeapProfiler.collectGarbage")
            time.sleep(seconds)

        def cpu_until(line, settle=0.0):
            """Renderer CPU per second from `settle` s into the phase to its console line."""
            if settle:
                settle_for(settle)
            start, began = busy_seconds(), time.monotonic()
            text = page.wait_console(line, timeout)
            return (busy_seconds() - start) / (time.monotonic() - began), text

        page.call("Page.navigate", {"url": f"{server.url}timer.html?ms={run_ms}"})
        page.wait_console("timer start", timeout)
        fast, ended = cpu_until("timer end")
        # A moment to settle after each change.
        settle = min(1.0, seconds / 4)
        slow, _ = cpu_until("slow end", settle)
        idle, _ = cpu_until("idle end", settle)
        settle_for(settle)
        before, began = busy_seconds(), time.monotonic()
        time.sleep(seconds)
        ended_page = (busy_seconds() - before) / (time.monotonic() - began)
        bare = page.evaluate(BARE_TIMER_LOOP % run_ms, await_promise=True)
    ticks, elapsed = (int(word) for word in ended.split() if word.isdigit())
    rate = ticks * 1000 / elapsed
    return [
        Row(f"web: timer fidelity, 2 ms timer for {seconds:g} s in headless Chromium",
            f"{rate:.1f} ticks/s ({rate / 5:.1f} % of 500)",
            f"{bare:.1f} ticks/s (bare JavaScript loop)", f"{rate / bare:.3f} x",
            "at least 97 % of 500", judged(rate >= 0.97 * 500)),
        Row("web: renderer CPU meanwhile", f"{100 * fast:.1f} % of a core", "", "",
            "report it (messages to itself near a deadline)"),
        Row(f"web: renderer CPU, the game's 150 ms timer for {seconds:g} s",
            f"{100 * slow:.2f} % of a core",
            f"{100 * ended_page:.2f} % (the page once the program ended)", "",
            "at most the ended page + 3 %", judged(slow - ended_page < 0.03)),
        Row(f"web: renderer CPU, loop idle for {seconds:g} s", f"{100 * idle:.2f} % of a core",
            f"{100 * ended_page:.2f} % (the page once the program ended)", "",
            "at most the ended page + 0.5 %", judged(idle - ended_page < 0.005)),
    ]


def web_page_rows(web_build, settings):
    """The page's weight and first frame against a trivial canvas page (bench/web_page.py)."""
    import web_page
    found = web_page.rows(web_build, settings, Row, judged)
    if found is None:
        raise Failure(f"no web page at {web_build!r} (--web-build)")
    return found


# The real binary.

def score_file(directory):
    """A table whose every place holds the most points a file can, so no game asks a name."""
    record = b"bench".ljust(10, b"\0") + struct.pack("<H", 65535)
    with open(os.path.join(directory, "hsco.dat"), "wb") as out:
        out.write(record * 8)


class Launched:
    """A program started through bench_map_watch, up once its window has mapped."""

    def __init__(self, build, server, program, directory, env=None):
        watch = os.path.join(build, "bench", "bench_map_watch")
        self._process = subprocess.Popen(
            [watch, str(WINDOW_SIZE[0]), str(WINDOW_SIZE[1]), "20000", program],
            cwd=directory, env={**server.environment(), **(env or {})}, stdout=subprocess.PIPE,
            stdin=subprocess.DEVNULL)
        line = self._first_line(25.0)
        words = line.split()
        if len(words) != 4 or words[0] != "mapped":
            self.stop()
            raise Failure(f"{os.path.basename(program)} did not map its window: {line!r}")
        self.pid, self.window, self.map_ms = int(words[1]), int(words[2]), float(words[3])

    def _first_line(self, timeout):
        line = b""
        deadline = time.monotonic() + timeout
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._process.stdout], [], [], left)[0]:
                break
            part = os.read(self._process.stdout.fileno(), 256)
            if not part:
                break
            line += part
        return line.decode(errors="replace").strip()

    def stop(self):
        """Ends the program as the session's end would (SIGTERM): it writes nothing."""
        if self._process.poll() is None:
            self._process.send_signal(signal.SIGTERM)
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()

    def cpu_seconds(self):
        """utime + stime of the whole process, in the kernel's clock ticks."""
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def run_seconds(self):
        """The same to the nanosecond: time on a CPU, summed over the threads."""
        total = 0
        task_dir = f"/proc/{self.pid}/task"
        for task in os.listdir(task_dir):
            try:
                with open(os.path.join(task_dir, task, "schedstat")) as schedstat:
                    total += int(schedstat.read().split()[0])
            except FileNotFoundError:
                pass
        return total / 1e9

    def peak_rss_mib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        raise Failure("no VmHWM in /proc status")


class CpuMeter:
    """CPU use of a launched program over a stretch of wall time."""

    def __init__(self, launched):
        self._launched = launched
        self._start = (time.monotonic(), launched.cpu_seconds(), launched.run_seconds())

    def percent(self):
        wall = time.monotonic() - self._start[0]
        coarse = 100 * (self._launched.cpu_seconds() - self._start[1]) / wall
        fine = 100 * (self._launched.run_seconds() - self._start[2]) / wall
        return coarse, fine


def cpu_text(coarse, fine):
    return f"{coarse:.2f} % of a core ({fine:.3f} % by schedstat)"


def startup_row(build, server, settings, game, blank):
    times = {game: [], blank: []}
    with tempfile.TemporaryDirectory(prefix="tanglepath-bench-") as directory:
        score_file(directory)
        for _ in range(settings.startup_runs):
            for program in (game, blank):
                launched = Launched(build, server, program, directory)
                launched.stop()
                times[program].append(launched.map_ms)
    value, reference = statistics.median(times[game]), statistics.median(times[blank])
    return Row(f"start-up, exec to main window mapped (median of {settings.startup_runs})",
               f"{value:.1f} ms", f"{reference:.1f} ms (empty window)",
               f"{value / reference:.2f} x", "aim below 100 ms", judged(value < 100))


def wait_for_game_over(server, launched, timeout=20.0):
    deadline = time.monotonic() + timeout
    while server.changes(launched.window, 0.4):
        if time.monotonic() > deadline:
            raise Failure("the game did not end")


def idle_rows(build, server, settings, game, blank):
    # The empty window idles on a display of its own, so that it covers nothing of the game's.
    with tempfile.TemporaryDirectory(prefix="tanglepath-bench-") as directory, \
            XServer() as other:
        score_file(directory)
        playing = Launched(build, server, game, directory)
        empty = None
        try:
            # Up then Left within one tick turns the head onto its neck: the game ends at the
            # next tick instead of at the wall seconds later.
            server.key("Up", "Left")
            empty = Launched(build, other, blank, directory)
            wait_for_game_over(server, playing)
            time.sleep(0.5)
            meters = CpuMeter(playing), CpuMeter(empty)
            time.sleep(settings.idle_seconds)
            (coarse, fine), (base_coarse, base_fine) = (m.percent() for m in meters)
            if server.changes(playing.window, 0.4):
                raise Failure("the board changed while the game was over")
        finally:
            playing.stop()
            if empty is not None:
                empty.stop()
    return Row(f"CPU idle after game over, {settings.idle_seconds:g} s", cpu_text(coarse, fine),
               f"{base_coarse:.2f} % (empty window)", "", "below 0.1 % of a core",
               judged(coarse < 0.1))


class VirtualPad:
    """A pad for the game, which this machine lacks: bench_virtual_pad, preloaded, attaches an
    SDL virtual game controller when told through a pipe (tests/e2e/virtual_pad.c)."""

    def __init__(self, build, directory):
        self.library = os.path.join(build, "bench", "libbench_virtual_pad.so")
        self.path = os.path.join(directory, "pads")
        os.mkfifo(self.path)
        self.pipe = None

    def environment(self):
        return {"LD_PRELOAD": self.library, "TANGLEPATH_E2E_PAD_PIPE": self.path}

    def attach(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while self.pipe is None:
            try:
                self.pipe = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                if time.monotonic() > deadline:
                    raise Failure("the game never started its game controllers")
                time.sleep(0.05)
        os.write(self.pipe, b"attach 1\n")

    def close(self):
        if self.pipe is not None:
            os.close(self.pipe)


def pad_idle_rows(build, server, settings, game, blank):
    """The game over with a pad plugged in, beside the same game with none, each on a display
    of its own: what reading the pad costs while nothing else runs."""
    del blank
    with tempfile.TemporaryDirectory(prefix="tanglepath-bench-") as directory, \
            XServer() as other:
        score_file(directory)
        pad = VirtualPad(build, directory)
        with_pad = without = None
        try:
            without = Launched(build, server, game, directory)
            with_pad = Launched(build, other, game, directory, pad.environment())
            pad.attach()
            for display, launched in ((server, without), (other, with_pad)):
                display.key("Up", "Left")  # onto its neck: the game ends at the next tick
                wait_for_game_over(display, launched)
            time.sleep(0.5)
            meters = CpuMeter(with_pad), CpuMeter(without)
            time.sleep(settings.idle_seconds)
            (coarse, fine), (base_coarse, base_fine) = (m.percent() for m in meters)
        finally:
            for launched in (with_pad, without):
                if launched is not None:
                    launched.stop()
            pad.close()
    return [
        Row(f"CPU idle after game over, no pad, {settings.idle_seconds:g} s",
            cpu_text(base_coarse, base_fine), "", "", "0 % of a core (below 0.01 %)",
            judged(base_coarse < 0.01)),
        Row(f"CPU idle after game over, a pad plugged in, {settings.idle_seconds:g} s",
            cpu_text(coarse, fine), f"{base_fine:.3f} % (no pad, by schedstat)", "",
            "at most 0.5 % of a core", judged(coarse <= 0.5)),
    ]


def steering_plan(seconds):
    """Key presses that drive the snake round a 30 x 20 rectangle from its start at (10, 10)
    heading right: (time after the map, key). Only turns, never reversals, and the rectangle
    keeps 9 cells from every wall, so timing drift and growth are harmless."""
    legs = [(30, "Down"), (20, "Left"), (30, "Up"), (20, "Right")]
    plan, ticks = [], 0
    while True:
        for length, key in legs:
            ticks += length
            at = ticks * TICK_MS / 1000
            if at >= seconds:
                return plan
            plan.append((at, key))


def playing_rows(build, server, settings, game, blank):
    with tempfile.TemporaryDirectory(prefix="tanglepath-bench-") as directory:
        score_file(directory)
        playing = Launched(build, server, game, directory)
        try:
            meter = CpuMeter(playing)
            mapped = time.monotonic()
            for at, key in steering_plan(settings.playing_seconds):
                time.sleep(max(0.0, mapped + at - time.monotonic()))
                server.key(key)
            time.sleep(max(0.0, mapped + settings.playing_seconds - time.monotonic()))
            coarse, fine = meter.percent()
            if not server.changes(playing.window, 0.4):
                raise Failure("the game ended while CPU was measured during play")
            peak = playing.peak_rss_mib()
        finally:
            playing.stop()
        empty = Launched(build, server, blank, directory)
        try:
            time.sleep(0.5)
            base_peak = empty.peak_rss_mib()
        finally:
            empty.stop()
    return [
        Row(f"CPU playing at {TICK_MS} ms, {settings.playing_seconds:g} s", cpu_text(coarse, fine),
            "", "", "below 1 % of a core", judged(coarse < 1)),
        Row("memory, peak resident set during a game", f"{peak:.1f} MiB",
            f"{base_peak:.1f} MiB (empty window)", f"{peak / base_peak:.2f} x",
            "aim below 35 MiB", judged(peak < 35)),
    ]


def print_table(rows):
    head = ("figure", "value", "baseline", "ratio", "goal", "verdict")
    cells = [head] + [(r.figure, r.value, r.baseline, r.ratio, r.goal, r.verdict) for r in rows]
    widths = [max(len(row[i]) for row in cells) for i in range(len(head))]

    def line(row):
        return "| " + " | ".join(c.ljust(w) for c, w in zip(row, widths)) + " |"

    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in cells[1:]:
        print(line(row))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--windows-build")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--log-dir")
    parser.add_argument("--web-build", help="the emcmake build, for the browser figures")
    parser.add_argument("--only", help="measure only the steps whose name holds this word, "
                                       "such as idle (pad_idle_rows, idle_rows) or web")
    options = parser.parse_args()
    settings = Settings(options.quick)
    build = os.path.abspath(options.build)
    log_dir = options.log_dir or os.path.join(build, "bench-results")
    os.makedirs(log_dir, exist_ok=True)
    game = os.path.join(build, "ui", "tanglepath")
    blank = os.path.join(build, "bench", "bench_blank_window")

    rows, failures = [], []

    def measure(step, *args):
        if options.only and options.only not in step.__name__:
            return
        try:
            result = step(*args)
            rows.extend(result if isinstance(result, list) else [result])
        except Failure as failure:
            failures.append(f"{step.__name__}: {failure}")

    measure(tick_rows, build, settings, log_dir)
    with XServer() as server:
        measure(sdl_rows, build, settings, log_dir, server)
        measure(startup_row, build, server, settings, game, blank)
        measure(idle_rows, build, server, settings, game, blank)
        measure(pad_idle_rows, build, server, settings, game, blank)
        measure(playing_rows, build, server, settings, game, blank)
        if options.windows_build:
            measure(wine_timer_rows, os.path.abspath(options.windows_build), settings, server)
    measure(web_rows, options.web_build, settings)
    measure(web_page_rows, options.web_build, settings)

    if settings.quick:
        for row in rows:
            row.verdict = "(quick run)"
    print_table(rows)
    print(f"\n{len(os.sched_getaffinity(0))} cores (nproc); benchmark output in {log_dir}")
    for failure in failures:
        print(f"not measured: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
