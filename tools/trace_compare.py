#!/usr/bin/env python3
"""Plays the same games on two builds of the simulator and compares their event traces line by line.

    python3 tools/trace_compare.py OLD/tellimoor-sim NEW/tellimoor-sim [--runs 300] [--moves 25]

A change that must not change behaviour (a refactoring, a speed-up) keeps every trace identical.
Each run is a shipped level, a seed and a list of swaps drawn from them (valid and invalid ones,
taps and boosters now and then), so both builds see exactly the same input; the levels are spread
over all worlds. Exits 1 at the first run whose traces differ, printing both lines.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DIRECTIONS = ["LEFT", "RIGHT", "TOP", "BOTTOM"]
BOOSTERS = ["SINGLE_BREAKER", "COLUMN_BREAKER", "ROW_BREAKER", "RAINBOW_BREAKER", "OVEN_BREAKER"]


def level_size(path):
    with open(path, encoding="utf-8") as f:
        level = json.load(f)
    return level["height"], level["width"]


def actions_for(rng, rows, columns, moves):
    actions = []
    for _ in range(moves):
        roll = rng.random()
        if roll < 0.05:
            actions.append({"booster": rng.choice(BOOSTERS)})
            actions.append({"tap": [rng.randrange(rows), rng.randrange(columns)]})
        elif roll < 0.08:
            actions.append({"hint": True})
        elif roll < 0.10:
            actions.append({"wait": round(rng.uniform(0.5, 8), 2)})
        else:
            actions.append({"swap": [rng.randrange(rows), rng.randrange(columns), rng.choice(DIRECTIONS)]})
    actions.append({"skip": True})
    return actions


def run(sim, level, seed, actions_file, data_dir):
    cmd = [sim, "play", "--level", level, "--seed", str(seed), "--actions", actions_file]
    env = dict(os.environ, TELLIMOOR_DATA_DIR=data_dir, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    p = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=600)
    return p.returncode, p.stdout.splitlines(), p.stderr.strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--runs", type=int, default=300)
    ap.add_argument("--moves", type=int, default=80, help="player actions per run")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    levels_dir = os.path.join(ROOT, "resources", "Levels")
    rng = random.Random(args.seed)
    # Every tutorial level, then levels spread over the worlds.
    levels = list(range(1, 31)) + [rng.randrange(31, 3001) for _ in range(max(0, args.runs - 30))]
    lines = 0
    with tempfile.TemporaryDirectory(prefix="trace-compare-") as scratch:
        for k, number in enumerate(levels[: args.runs]):
            level = os.path.join(levels_dir, f"{number}.json")
            rows, columns = level_size(level)
            seed = rng.randrange(1, 1 << 31)
            actions = actions_for(rng, rows, columns, args.moves)
            actions_file = os.path.join(scratch, "actions.json")
            with open(actions_file, "w", encoding="utf-8") as f:
                json.dump(actions, f)
            results = []
            for side in ("old", "new"):
                data_dir = os.path.join(scratch, f"{side}-{k}")
                results.append(run(getattr(args, side), level, seed, actions_file, data_dir))
            (rc_a, out_a, err_a), (rc_b, out_b, err_b) = results
            if rc_a != rc_b or out_a != out_b:
                print(f"run {k}: level {number}, seed {seed}: the traces differ", file=sys.stderr)
                if rc_a != rc_b:
                    print(f"  exit status {rc_a} against {rc_b} ({err_a!r} / {err_b!r})", file=sys.stderr)
                for i, (a, b) in enumerate(zip(out_a, out_b)):
                    if a != b:
                        print(f"  line {i + 1}:\n    old {a}\n    new {b}", file=sys.stderr)
                        break
                else:
                    print(f"  {len(out_a)} lines against {len(out_b)}", file=sys.stderr)
                with open(os.path.join(ROOT, "build", "trace-compare-actions.json"), "w") as f:
                    json.dump(actions, f)
                sys.exit(1)
            lines += len(out_a)
    print(f"{len(levels[: args.runs])} runs, {lines} trace lines: identical")


if __name__ == "__main__":
    main()
