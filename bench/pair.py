#!/usr/bin/env python3
"""Side-by-side figures of two builds of the game (an older main against this tree).

Each figure is measured on one pinned core, old and new interleaved run by run, and reported as
min and median of the runs with the ratio of the medians. The machine is shared and noisy: only
figures taken together in one run of this script compare.

  bench/pair.py --old /work/wt/speed-base/build/bench --new build/bench [--runs 5] [--core 3]
                [--only board,scene,bot,idle,first,heavy]

Both build folders must be `bench` preset builds (release). The move and bot figures come from
bench/pair/PairBench.cpp, compiled here against each build's own tree and libraries (the file
uses only what both offer); the frame figures from each build's own tellimoor-bench; the idle
figure from each build's `tellimoor` in an Xvfb display. Every run gets its own temporary data
and cache folders: no player's files are touched.
"""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def tree_of(build: Path) -> Path:
    cache = (build / "CMakeCache.txt").read_text()
    return Path(re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache, re.M).group(1))


def ninja_vars(build: Path, target_prefix: str):
    """The variables of the first build statement in build.ninja whose output starts so."""
    out, inside = {}, False
    for line in (build / "build.ninja").read_text().splitlines():
        if line.startswith("build "):
            if inside:
                break
            inside = line[len("build "):].startswith(target_prefix)
            continue
        if inside and line.startswith("  ") and " = " in line:
            k, v = line.strip().split(" = ", 1)
            out[k] = v
    return out


def build_pair_bench(build: Path) -> Path:
    """Compiles bench/pair/PairBench.cpp (of this tree) against `build`'s tree and libraries."""
    obj = ninja_vars(build, "bench/CMakeFiles/tellimoor-bench.dir/BoardBench.cpp.o")
    link = ninja_vars(build, "bench/tellimoor-bench")
    tree = tree_of(build)
    out_dir = build / "pair"
    out_dir.mkdir(exist_ok=True)
    exe = out_dir / "pair-bench"
    # The pair file is this tree's; everything it includes, the scratch folder too, is the build's.
    sources = [HERE / "pair" / "PairBench.cpp", tree / "bench" / "BenchScratch.cpp"]
    includes = obj["INCLUDES"]
    cxx = ["ccache", "g++"] if subprocess.run(["which", "ccache"], capture_output=True).returncode == 0 else ["g++"]
    objects = []
    for src in sources:
        o = out_dir / (src.stem + ".o")
        cmd = cxx + shlex.split(obj.get("DEFINES", "")) + shlex.split(includes) + shlex.split(obj["FLAGS"]) + ["-c", str(src), "-o", str(o)]
        subprocess.run(cmd, check=True, cwd=build)
        objects.append(str(o))
    libs = [x for x in shlex.split(link["LINK_LIBRARIES"]) if "benchmark_main" not in x]
    lto = ["-flto=auto"] if "-flto" in obj["FLAGS"] else []
    cmd = ["g++", "-O3", "-pthread"] + lto + objects + libs + ["/usr/lib/x86_64-linux-gnu/libbenchmark_main.a", "-o", str(exe)]
    subprocess.run(cmd, check=True, cwd=build)
    return exe


def env_for(build: Path, scratch: str):
    env = dict(os.environ)
    env["TELLIMOOR_RESOURCES"] = str(tree_of(build) / "resources")
    env["TMPDIR"] = scratch
    env["XDG_DATA_HOME"] = os.path.join(scratch, "data")
    env["XDG_CACHE_HOME"] = os.path.join(scratch, "cache")
    env["SDL_AUDIODRIVER"] = "dummy"
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    return env


def run_gbench(exe: Path, build: Path, core: int, filt: str):
    with tempfile.TemporaryDirectory(prefix="tellimoor-pair-") as scratch:
        r = subprocess.run(["taskset", "-c", str(core), str(exe), f"--benchmark_filter={filt}",
                            "--benchmark_format=json"], capture_output=True, text=True,
                           env=env_for(build, scratch))
    if r.returncode != 0:
        sys.exit(f"{exe} {filt}: exit {r.returncode}\n{r.stderr[-2000:]}")
    return json.loads(r.stdout)["benchmarks"]


def idle_cpu(build: Path, core: int, display: int, seconds: float):
    """Share of a core `tellimoor --level 12` takes at rest, after a settling time."""
    exe = build / "app" / "tellimoor"
    with tempfile.TemporaryDirectory(prefix="tellimoor-pair-") as scratch:
        env = env_for(build, scratch)
        env.pop("SDL_VIDEODRIVER", None)
        env["DISPLAY"] = f":{display}"
        p = subprocess.Popen(["taskset", "-c", str(core), str(exe), "--level", "12",
                              "--data-dir", os.path.join(scratch, "data")], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(12)  # the opening popup, the first hint and the first frames
            def cpu():
                f = open(f"/proc/{p.pid}/stat").read().rsplit(")", 1)[1].split()
                return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")
            c0, t0 = cpu(), time.monotonic()
            time.sleep(seconds)
            return 100.0 * (cpu() - c0) / (time.monotonic() - t0)
        finally:
            p.kill()
            p.wait()


FIGURES = {
    # name: (source, filter, counter, unit, better)
    "board": ("pair", "PairMoves/board_only", "moves_per_cpu_s", "moves per CPU s", "higher"),
    "scene": ("pair", "PairMoves/play_scene", "moves_per_cpu_s", "moves per CPU s", "higher"),
    "bot": ("pair", "PairBotGames", "games_per_cpu_s", "games per CPU s", "higher"),
    "first": ("bench", "BM_OpenPlaySceneAndFirstFrame", "cpu_time", "ms of CPU", "lower"),
    "heavy": ("bench", "BM_Frame9x9TwoRainbowsSwapped", "worst_frame_ms", "ms, worst frame", "lower"),
    "idle": ("idle", None, None, "% of a core at rest", "lower"),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", type=Path, default=Path("/work/wt/speed-base/build/bench"))
    ap.add_argument("--new", type=Path, default=HERE.parent / "build" / "bench")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--core", type=int, default=3)
    ap.add_argument("--display", type=int, default=101, help="Xvfb display number for the idle figure")
    ap.add_argument("--only", default="board,scene,bot,first,heavy,idle")
    a = ap.parse_args()
    names = [n for n in a.only.split(",") if n]
    sides = {"old": a.old.resolve(), "new": a.new.resolve()}
    pair_exe = {}
    if any(FIGURES[n][0] == "pair" for n in names):
        for side, build in sides.items():
            pair_exe[side] = build_pair_bench(build)
    xvfb = None
    if "idle" in names:
        xvfb = subprocess.Popen(["Xvfb", f":{a.display}", "-screen", "0", "1280x1400x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    results = {n: {"old": [], "new": []} for n in names}
    try:
        for run in range(a.runs):
            for n in names:
                source, filt, counter, _, _ = FIGURES[n]
                for side in ("old", "new") if run % 2 == 0 else ("new", "old"):
                    build = sides[side]
                    if source == "idle":
                        v = idle_cpu(build, a.core, a.display, 5.0)
                    else:
                        exe = pair_exe[side] if source == "pair" else build / "bench" / "tellimoor-bench"
                        b = run_gbench(exe, build, a.core, filt)[0]
                        if b.get("error_occurred"):
                            sys.exit(f"{side} {filt}: {b.get('error_message')}")
                        v = b[counter] if counter in b else b.get(counter)
                        if counter == "cpu_time" and b.get("time_unit") == "ns":
                            v /= 1e6
                    results[n][side].append(v)
            print(f"run {run + 1}/{a.runs} done", file=sys.stderr)
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
    print(f"{'figure':<8} {'unit':<22} {'old min':>10} {'old med':>10} {'new min':>10} {'new med':>10} {'ratio':>7}")
    for n in names:
        _, _, _, unit, better = FIGURES[n]
        o, w = results[n]["old"], results[n]["new"]
        om, nm = statistics.median(o), statistics.median(w)
        ratio = (nm / om) if better == "higher" else (om / nm if nm else float("inf"))
        print(f"{n:<8} {unit:<22} {min(o):>10.4g} {om:>10.4g} {min(w):>10.4g} {nm:>10.4g} {ratio:>6.2f}x")
    print(f"({a.runs} runs each, interleaved, pinned to core {a.core}; ratio: new over old, "
          "higher is better)")


if __name__ == "__main__":
    main()
