#!/usr/bin/python3
"""Runs every performance measure of the game and prints them as one table against the budgets.

Usage: bench/report.py BUILD_DIR [LEVELS] (a release build with the benchmarks, the simulator
and the desktop app's library and jar; LEVELS, 1-2 by default, are the letters of the run in
real time whose every frame is timed: 1-26 takes 20 minutes). In-process figures come from the
Google Benchmark executables in BUILD_DIR/bench, whole runs from /usr/bin/time -v.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

REPETITIONS = 5
# Game time the start-up runs play before they quit
STARTUP_SECONDS = "0.02"
STARTUP_RUNS = 9
AUTOPLAY_RUNS = 3
# /usr/bin/time and /proc count kibibytes; budgets are in megabytes
KIB = 1024
MB = 1000 * 1000


def bench_medians(build, name, *flags):
    """Median aggregates of one benchmark executable, by run name"""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [os.path.join(build, "bench", name), f"--benchmark_repetitions={REPETITIONS}",
             "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json", *flags],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        results = json.load(open(out.name))["benchmarks"]
    return {r["run_name"]: r for r in results if r.get("aggregate_name") == "median"}


def to_ms(result, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[result["time_unit"]]
    return result[key] * scale


def timed_run(command, on_line=None):
    """Runs the command under /usr/bin/time -v: wall seconds, peak RSS in MB, exit code. The wall
    time is this script's, to the microsecond: /usr/bin/time gives hundredths"""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".time") as report:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-v", "-o", report.name, *command],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in process.stdout:
            if on_line:
                on_line(process.pid, line)
        code = process.wait()
        seconds = time.perf_counter() - start
        text = report.read()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    return seconds, peak * KIB / MB, code


def resident_mb(time_pid):
    """Resident memory of the program that /usr/bin/time runs"""
    children = open(f"/proc/{time_pid}/task/{time_pid}/children").read().split()
    for line in open(f"/proc/{children[0]}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) * KIB / MB
    return 0.0


class Table:
    def __init__(self):
        self.rows = []

    def section(self, title):
        # Drawn frames and whole runs slow down when other work holds the cores
        load = os.getloadavg()[0]
        self.rows.append((f"{title} [load {load:.1f}]", None, None, None))

    def add(self, what, figure, budget="", met=None):
        verdict = "" if met is None else ("met" if met else "MISSED")
        self.rows.append((what, figure, budget, verdict))

    def print(self):
        width = max(len(r[0]) for r in self.rows if r[1] is not None) + 2
        # Long figures without a budget, such as the memory after each level, run past the column
        figure_width = max(len(r[1]) for r in self.rows if r[2]) + 2
        for what, figure, budget, verdict in self.rows:
            if figure is None:
                print(f"\n{what}")
            elif budget:
                print(f"  {what:<{width}}{figure:<{figure_width}}{budget:<16}{verdict}")
            else:
                print(f"  {what:<{width}}{figure}")


def frames(build, table):
    results = bench_medians(build, "frame_bench")
    table.section("1. Frame at the busiest moment (median of 120-frame runs; draw: wall, "
                  "with all threads' CPU)")
    for run, result in results.items():
        _, screen, kind = run.split("/")[:3]
        play = screen.startswith("play_")
        if kind == "update":
            cpu = to_ms(result, "cpu_time")
            table.add(f"{screen} update", f"{cpu * 1000:.1f} us CPU", "< 1 ms" if play else "",
                      cpu < 1 if play else None)
        else:
            wall, cpu = to_ms(result, "real_time"), to_ms(result, "cpu_time")
            table.add(f"{screen} update + draw", f"{wall:.2f} ms ({cpu:.1f} ms CPU)",
                      "< 4 ms" if play else "", wall < 4 if play else None)


def builds(build, table):
    results = bench_medians(build, "scene_build_bench", "--benchmark_min_time=0.1")
    table.section("2. Scene build, caches cold / warm (median)")
    names = [run.split("/")[1] for run in results if run.endswith("/cold")]
    for name in names:
        cold = to_ms(results[f"BM_BuildScene/{name}/cold"], "real_time")
        warm = to_ms(results[f"BM_BuildScene/{name}/warm"], "real_time")
        play = name.startswith("play_")
        table.add(name, f"{cold:.1f} / {warm:.2f} ms", "warm < 5 ms" if play else "",
                  warm < 5 if play else None)


def autoplay(build, table):
    runs = []
    for _ in range(AUTOPLAY_RUNS):
        data = tempfile.mkdtemp(prefix="abc-autoplay-")
        memory = []

        def on_line(pid, line):
            if re.match(r"level \d+ \w+ done", line):
                memory.append(resident_mb(pid))

        # Drawing nothing, as the budget was set for: a drawn frame's pictures live in the driver
        wall, peak, code = timed_run(
            [os.path.join(build, "apps", "alphabet-sim"), "--headless", "--autoplay", "--seed",
             "1", "--draw-every", "0", "--data-dir", data], on_line)
        # The analytics log stamps every record with the game time
        game = json.loads(open(os.path.join(data, "analytics.jsonl")).readlines()[-1])["time"]
        runs.append((wall, peak, code, game, memory))
    wall = statistics.median(r[0] for r in runs)
    peak = statistics.median(r[1] for r in runs)
    _, _, code, game, memory = runs[0]
    table.section(f"3. Autoplay of all 26 levels, --seed 1 (median of {AUTOPLAY_RUNS} runs)")
    table.add("levels finished", f"{len(memory)} of 26, exit {code}", "26, exit 0",
              len(memory) == 26 and code == 0)
    table.add("wall time / game time", f"{wall:.2f} s / {game:.0f} s")
    table.add("speed-up", f"{game / wall:.0f} x", ">= 300 x", game / wall >= 300)
    table.add("peak memory", f"{peak:.0f} MB ({min(r[1] for r in runs):.0f}-"
              f"{max(r[1] for r in runs):.0f})", "<= 150 MB", peak <= 150)
    table.add("memory after each level", " ".join(f"{m:.0f}" for m in memory) + " MB")
    # Letters differ in what they hold, so flat means no trend: the least-squares line through
    # the levels after the first (which also fills the caches of what comes back every level)
    # must not climb over them
    later = memory[1:]
    trend = 0.0
    if len(later) > 1:
        mean_x, mean_y = (len(later) - 1) / 2, statistics.mean(later)
        slope = sum((x - mean_x) * (y - mean_y) for x, y in enumerate(later)) / sum(
            (x - mean_x) ** 2 for x in range(len(later)))
        trend = slope * (len(later) - 1)
    table.add("trend, level 2 to 26", f"{trend:+.1f} MB", "none (< 2 MB)", trend < 2)


def startup(build, table):
    table.section(f"4. Start-up, --headless --seconds {STARTUP_SECONDS} (median of "
                  f"{STARTUP_RUNS}; headless runs draw only screenshots)")
    game = ["--headless", "--draw-every", "0", "--seconds", STARTUP_SECONDS]
    apps = {
        "simulator": [os.path.join(build, "apps", "alphabet-sim"), *game],
        "plain SDL program": [os.path.join(build, "bench", "plain_sdl_startup")],
        "desktop app with its JVM": [
            "java", f"-Djava.library.path={os.path.join(build, 'bridge')}", "-cp",
            os.path.join(build, "host", "host.jar"), "org.abchatch.app.AppActivity", *game],
    }
    # In turn, so a busy machine slows them alike
    runs = {name: [] for name in apps}
    for _ in range(STARTUP_RUNS):
        for name, command in apps.items():
            data = [] if "plain" in name else ["--data-dir", tempfile.mkdtemp(prefix="abc-")]
            runs[name].append(timed_run([*command, *data]))
    walls = {name: statistics.median(r[0] for r in results) for name, results in runs.items()}
    for name, results in runs.items():
        peak = statistics.median(r[1] for r in results)
        table.add(name, f"{walls[name] * 1000:.0f} ms, {peak:.0f} MB")
    ratio = walls["simulator"] / walls["plain SDL program"]
    table.add("simulator against plain SDL", f"{ratio:.3f}", "<= 1.05", ratio <= 1.05)


def rendering(build, table):
    results = bench_medians(build, "sdl_render_bench")
    table.section("5. Engine against plain SDL_RenderGeometry of the same pictures as whole "
                  "rectangles (median); pixels filled with outlines against whole rectangles")
    for run, result in results.items():
        frame = {"BM_EngineAndPlainSdlPlayFrame/5": "captured ELEPHANT frame",
                 "BM_EngineAndPlainSdlPlayFrame/15": "captured OCTOPUS frame",
                 "BM_EngineAndPlainSdlFrame/1": "400 sprites, 1 picture",
                 "BM_EngineAndPlainSdlFrame/8": "400 sprites, 8 pictures"}.get(run, run)
        play = "PlayFrame" in run
        ratio = result["engine_vs_plain_sdl"]
        limit = 0.7 if play else 1.25
        table.add(frame, f"{result['engine_ms']:.2f} vs {result['plain_sdl_ms']:.2f} ms = "
                  f"{ratio:.3f}", f"<= {limit}", ratio <= limit)
        pixels = result["pixels_vs_rectangles"]
        table.add(f"  pixels", f"{result['engine_pixels'] / 1e6:.2f} M vs "
                  f"{result['engine_pixels_as_rectangles'] / 1e6:.2f} M = {pixels:.3f}",
                  "<= 0.8" if play else "", pixels <= 0.8 if play else None)


def scene_changes(build, table):
    results = bench_medians(build, "scene_change_bench")
    table.section("6. The frame a screen comes in, build and first draw, cold / prepared / "
                  "uploaded (median; game thread CPU, wall with the rasteriser's finish)")
    names = [run.split("/")[1] for run in results if run.endswith("/cold")]
    for name in names:
        runs = [results[f"BM_SceneChange/{name}/{ahead}"]
                for ahead in ("cold", "prepared", "uploaded")]

        def figures(clock):
            return " / ".join(f"{to_ms(run, clock):.1f}" for run in runs)

        ready = runs[1]
        table.add(name, f"{figures('cpu_time')} ms CPU, {figures('real_time')} ms wall",
                  "prepared < 16.7", to_ms(ready, "cpu_time") < 16.7)


def frame_report(build, table, levels):
    data = tempfile.mkdtemp(prefix="abc-frames-")
    output = subprocess.run(
        [os.path.join(build, "apps", "alphabet-sim"), "--headless", "--autoplay", "--real-time",
         "--frame-report", "--draw-every", "0", "--seed", "1", "--levels", levels, "--data-dir",
         data],
        check=True, capture_output=True, text=True).stdout
    table.section(f"7. Every frame of a run in real time, --levels {levels}, from the opening "
                  "screen with cold caches")
    for kind in ("game thread CPU", "wall"):
        line = re.search(rf"frame report: {kind} per frame: worst ([\d.]+) ms \(frame \d+, "
                         rf"([\w-]+)\), 99th percentile ([\d.]+) ms, median ([\d.]+) ms, "
                         rf"(\d+) over", output)
        worst = float(line.group(1))
        table.add(f"{kind}, worst", f"{worst:.2f} ms ({line.group(2)})", "<= 16.7 ms",
                  worst <= 16.7)
        table.add(f"{kind}, 99th percentile / median",
                  f"{line.group(3)} / {line.group(4)} ms, {line.group(5)} frames over 16.7 ms")


def machine():
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                  if line.startswith("model name")), "unknown CPU")
    return f"{os.cpu_count()} CPUs, {model}, load average {os.getloadavg()[0]:.1f}"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    levels = sys.argv[2] if len(sys.argv) == 3 else "1-2"
    print(f"Machine: {machine()} at the start")
    table = Table()
    for measure in (frames, builds, autoplay, startup, rendering, scene_changes):
        measure(build, table)
    frame_report(build, table, levels)
    table.print()
    print(f"\nMachine: load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
