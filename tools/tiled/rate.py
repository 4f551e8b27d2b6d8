#!/usr/bin/env python3
"""Tiled's "Rate with the bot" command: how the open map plays for the greedy bot.

    tools/tiled/rate.py MAP [--runs N] [--seed N]

Runs `tellimoor-sim bot --level-file MAP --runs N --policy greedy` (as the level its file name
gives: 12.json is level 12, another name level 0) and prints the win rate, the moves left on a
win and the stars reached, beside what the balancer would aim at for that level.
"""
import argparse
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import levelfile  # noqa: E402
from programs import level_number, program  # noqa: E402


def report(summary, map_file, number):
    runs = summary["runs"]
    wins = summary["wins"]
    lines = ["%s: %d games of the greedy bot as level %d" % (os.path.basename(map_file), runs, number)]
    rate = "win rate: %.0f%% (%d of %d)" % (100.0 * wins / max(1, runs), wins, runs)
    if 1 <= number:
        import levelgen
        rate += ", the balancer aims at %.0f%% for level %d" % (100 * levelgen.designed_win_rate(number), number)
    lines.append(rate)
    if summary["stuck"]:
        lines.append("STUCK: %d games never came to rest" % summary["stuck"])
    moves = summary["movesLeftOnWin"]
    lines.append("moves left on a win: mean %.1f, median %g" % (moves["mean"], moves["p50"]) if wins
                 else "moves left on a win: no game won")
    stars = summary["stars"]
    lines.append("stars reached: " + ", ".join("%d in %.0f%%" % (k, 100.0 * stars[k] / max(1, runs)) for k in range(4))
                 + " of the games")
    score = summary["score"]
    with open(map_file, encoding="utf-8") as f:
        props = levelfile.read_properties(json.load(f))
    thresholds = " / ".join(props.get("score_%d_star" % k, "?") for k in (1, 2, 3))
    lines.append("score: p10 %g, median %g, p90 %g (stars at %s)" % (score["p10"], score["p50"], score["p90"],
                                                                       thresholds))
    return "\n".join(lines)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    ap.add_argument("map", help="the level file")
    ap.add_argument("--runs", type=int, default=100, help="games to play")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first game")
    args = ap.parse_args(argv)
    map_file = os.path.abspath(args.map)
    number = level_number(map_file)
    sim = program("tellimoor-sim")
    run = subprocess.run([sim, "bot", "--level", str(number), "--level-file", map_file, "--runs", str(args.runs),
                          "--seed", str(args.seed), "--policy", "greedy"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr)
        return run.returncode
    print(report(json.loads(run.stdout), map_file, number))
    return 0


if __name__ == "__main__":
    sys.exit(main())
