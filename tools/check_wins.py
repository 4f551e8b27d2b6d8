#!/usr/bin/env python3
"""Checks that the greedy bot wins every shipped level at least once.

    python3 tools/check_wins.py                                   # levels 1..3000
    python3 tools/check_wins.py --sim build/release/app/tellimoor-sim --from 1 --to 500 --runs 64

Each level is played by `tellimoor-sim bot --policy greedy --until-win`: game after game, at most
--runs of them, until one is won. The seeds differ from the ones the balancer played (--seed), so
a pass says more than "the balancer's own games were won". Prints the levels never won, the games
played and the bot's throughput, and exits with status 1 if any level was never won or a bot run
failed. Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, os.pardir))


def check(args, n):
    cmd = [args.sim, "bot", "--level", str(n), "--runs", str(args.runs), "--until-win", "--policy", "greedy",
           "--seed", str(args.seed * 1000003 + n * 1000)]
    start = time.monotonic()
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return {"level": n, "error": "took more than %d s" % args.timeout}
    if r.returncode != 0:
        return {"level": n, "error": "bot exited %d: %s" % (r.returncode, r.stderr.strip())}
    s = json.loads(r.stdout)
    return {"level": n, "won": s["wins"] > 0, "games": s["runs"], "stuck": s["stuck"],
            "seconds": time.monotonic() - start}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "app", "tellimoor-sim"))
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=3000)
    ap.add_argument("--runs", type=int, default=64, help="games per level at most")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--workers", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--timeout", type=int, default=300, help="seconds one level may take")
    args = ap.parse_args(argv)
    if not os.access(args.sim, os.X_OK):
        ap.error("no tellimoor-sim at %s (build the release preset first)" % args.sim)

    start = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        futures = [pool.submit(check, args, n) for n in range(args.first, args.last + 1)]
        for done, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            results.append(fut.result())
            if done % 500 == 0:
                print("%d/%d levels, %.0f s" % (done, len(futures), time.monotonic() - start), flush=True)
    elapsed = time.monotonic() - start

    failed = sorted((r for r in results if "error" in r), key=lambda r: r["level"])
    played = [r for r in results if "error" not in r]
    never = sorted(r["level"] for r in played if not r["won"])
    stuck = sum(r["stuck"] for r in played)
    games = sum(r["games"] for r in played)
    first_try = sum(1 for r in played if r["won"] and r["games"] == 1)
    print("%d levels, %d games in %.1f s: %.0f games/s with %d workers; won in the first game: %d"
          % (len(results), games, elapsed, games / elapsed if elapsed else 0, args.workers, first_try))
    if stuck:
        print("games stuck: %d" % stuck)
    for r in failed:
        print("FAILED level %d: %s" % (r["level"], r["error"]))
    if never:
        print("NOT WON in %d games: %s" % (args.runs, never))
    else:
        print("every level won at least once")
    return 1 if never or failed else 0


if __name__ == "__main__":
    sys.exit(main())
