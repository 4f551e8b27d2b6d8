#!/usr/bin/env python3
"""Opens every level file in the headless game and checks that its board builds and takes input.

    python3 tools/check_levels.py --sim build/h-levels/app/tellimoor-sim
    python3 tools/check_levels.py --sim ... --from 1 --to 100 --settle 3 --seeds 3
    python3 tools/check_levels.py --sim ... --tiled 20     # also round-trip 20 levels through Tiled

For each level, `tellimoor-sim play --level <file>` runs with no actions and must exit with status
0. The final board must be waiting for a swap with a piece on every cell that holds one.
--settle adds a wait after the board opens, so that the opening sequence and the no-move check
(which recolours a board without a move until it has one) run too; a board that never gets a move
would be caught as stuck. --tiled N exports N of the levels with Tiled (`tiled --export-map`, to
Tiled's own JSON layout) and plays the exported files as well: a level a designer opens and saves
must still load.

Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, os.pardir))


def level_numbers(folder, first, last):
    out = []
    for name in os.listdir(folder):
        m = re.fullmatch(r"(\d+)\.json", name)
        if m and first <= int(m.group(1)) <= last:
            out.append(int(m.group(1)))
    return sorted(out)


def storing_cells(path):
    """Cell orders whose tile holds a piece, read from the file through its own tileset."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    tileset = doc["tilesets"][0]
    first = tileset.get("firstgid", 1)
    tiles = tileset["tiles"]
    if isinstance(tiles, list):  # the layout Tiled saves
        names = {t["id"]: t["image"] for t in tiles}
    else:
        names = {int(k): v["image"] for k, v in tiles.items()}
    layer = next(l for l in doc["layers"] if l["name"] == "tile_layer")
    out = set()
    for order, value in enumerate(layer["data"]):
        image = names.get(value - first, "") if value else ""
        base = image.rsplit("/", 1)[-1].split(".", 1)[0]
        if base in ("light_tile", "dark_tile"):
            out.add(order)
    return out, int(doc["width"])


def check_one(sim, path, number, seed, settle, timeout):
    cmd = [sim, "play", "--level", path, "--seed", str(seed), "--max-seconds", "600"]
    if number is not None:
        cmd += ["--number", str(number)]
    tmp = None
    if settle:
        tmp = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
        json.dump([{"wait": settle}], tmp)
        tmp.close()
        cmd += ["--actions", tmp.name]
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timed out after %d s" % timeout
    finally:
        if tmp:
            os.unlink(tmp.name)
    if p.returncode != 0:
        return "exit status %d: %s" % (p.returncode, p.stderr.strip()[-300:])
    lines = [l for l in p.stdout.splitlines() if l.strip()]
    if not lines:
        return "no trace"
    final = json.loads(lines[-1])
    if final.get("ev") != "final":
        return "no final line"
    if final.get("state") != "WAITING_USER_SWAP":
        return "the board ended in %s" % final.get("state")
    storing, width = storing_cells(path)
    grid = final["grid"]
    empty = [o for o in sorted(storing) if grid[o // width][o % width] == 0]
    if empty:
        return "cells without a piece: %s" % empty[:10]
    return None


def tiled_copies(paths, out, jobs):
    """Exports each level with Tiled into `out` (Tiled's JSON layout): (original, exported or None)."""
    tiled = shutil.which("tiled")
    if not tiled:
        print("tiled is not installed: skipping the Tiled round trip", file=sys.stderr)
        return []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def export(path):
        target = os.path.join(out, os.path.basename(path))
        p = subprocess.run([tiled, "--export-map", "json", path, target], capture_output=True, text=True,
                           env=env, timeout=120)
        if p.returncode != 0 or not os.path.exists(target):
            print("FAIL tiled %s: %s" % (path, (p.stderr or p.stdout).strip()[-300:]))
            return path, None
        return path, target

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(export, paths))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "h-levels", "app", "tellimoor-sim"))
    ap.add_argument("--levels", default=os.path.join(ROOT, "resources", "Levels"))
    ap.add_argument("--from", dest="first", type=int, default=0)
    ap.add_argument("--to", dest="last", type=int, default=10 ** 6)
    ap.add_argument("--seeds", type=int, default=1, help="play each level with seeds 1..N")
    ap.add_argument("--settle", type=float, default=0, help="seconds of play after the board opens")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--tiled", type=int, default=0, help="also round-trip N levels through Tiled")
    args = ap.parse_args(argv)
    if not os.access(args.sim, os.X_OK):
        ap.error("no simulator at %s (build the tellimoor-sim target)" % args.sim)
    numbers = level_numbers(args.levels, args.first, args.last)
    if not numbers:
        ap.error("no level files in %s" % args.levels)
    jobs = [(os.path.join(args.levels, "%d.json" % n), n, seed) for n in numbers for seed in range(1, args.seeds + 1)]
    tmpdir = None
    if args.tiled:
        tmpdir = tempfile.mkdtemp(prefix="tiled-levels-")
        step = max(1, len(numbers) // args.tiled)
        sample = [os.path.join(args.levels, "%d.json" % n) for n in numbers[::step][:args.tiled]]
        exports = tiled_copies(sample, tmpdir, args.jobs)
        tiled_failures = sum(1 for _, e in exports if e is None)
        for original, exported in exports:
            if exported:
                jobs.append((exported, int(os.path.basename(original).split(".")[0]), 1))
    failures = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(check_one, args.sim, path, n, seed, args.settle, args.timeout): (path, seed)
                   for path, n, seed in jobs}
        for future in concurrent.futures.as_completed(futures):
            path, seed = futures[future]
            problem = future.result()
            if problem:
                failures.append((path, seed, problem))
    for path, seed, problem in sorted(failures):
        print("FAIL %s (seed %d): %s" % (os.path.relpath(path, ROOT) if path.startswith(ROOT) else path, seed, problem))
    print("%d of %d runs passed (%d levels)" % (len(jobs) - len(failures), len(jobs), len(numbers)))
    if args.tiled:
        print("%d of %d levels exported by Tiled" % (len(sample) - tiled_failures, len(sample)))
        failures += [None] * tiled_failures
    if tmpdir:
        shutil.rmtree(tmpdir, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
