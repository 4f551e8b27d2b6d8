#!/usr/bin/env python3
"""Sets each level's moves and star scores from games of the greedy bot.

    python3 tools/balance.py                          # levels 1..3000, build/release's tellimoor-sim
    python3 tools/balance.py --sim ... --from 1 --to 600 --runs 16 --workers 12

For each level the bot plays the shipped file, then copies of it with other move counts, and the
count whose win rate comes nearest levelgen.designed_win_rate(n) is kept. A level the bot never
wins gets more moves until it wins (up to --max-moves): no shipped level may be impossible. The
star scores come from the winning games at the kept count, so one star is what most wins reach
and three stars need one of the better plays.

Each move count is one bot process that lists its games (`--games`), so the star scores come
from the very games that gave the kept count's win rate.

Writes tools/balance.json (merged with the levels already in it) and tools/balance_report.csv,
then regenerates the balanced levels with levelgen.py. Only generated levels are balanced: a
designed one (property "origin", see levelfile.py) is left as it is, unless --designed is given,
which balances it too and sets its moves and star scores in its own file, nothing else.
Every game's seed follows from --seed and the level number, so the same options give the same
files. Standard library only.
"""

import argparse
import concurrent.futures
import csv
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, os.pardir))
sys.path.insert(0, HERE)

import levelfile as lf  # noqa: E402
import levelgen  # noqa: E402

STAR_QUANTILES = (0.20, 0.55, 0.85)
MIN_MOVES = 5


def percentile(values, q):
    v = sorted(values)
    if not v:
        return 0.0
    pos = q * (len(v) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (pos - lo)


def star_scores(win_scores):
    """Three strictly increasing scores, in hundreds, from the final scores of the winning games."""
    stars = []
    for q in STAR_QUANTILES:
        s = max(100, int(round(percentile(win_scores, q) / 100.0)) * 100)
        if stars and s <= stars[-1]:
            s = stars[-1] + 100
        stars.append(s)
    return stars


def read_moves(doc):
    props = doc.get("properties", {})
    if isinstance(props, list):  # the layout Tiled saves
        return int(next(p["value"] for p in props if p["name"] == "moves"))
    return int(props["moves"])


def with_moves(doc, moves):
    out = json.loads(json.dumps(doc))
    props = out["properties"]
    if isinstance(props, list):
        for p in props:
            if p["name"] == "moves":
                p["value"] = str(moves)
    else:
        props["moves"] = str(moves)
    return out


class Level:
    def __init__(self, args, n, tmp):
        self.args = args
        self.n = n
        self.path = os.path.join(args.levels, "%d.json" % n)
        with open(self.path, encoding="utf-8") as f:
            self.doc = json.load(f)
        self.base_moves = read_moves(self.doc)
        self.tmp = tmp
        self.seed = args.seed * 1000003 + n * 1000

    def file_for(self, moves):
        if moves == self.base_moves:
            return self.path
        p = os.path.join(self.tmp, "%d_%d.json" % (self.n, moves))
        if not os.path.exists(p):
            with open(p, "w", encoding="utf-8") as f:
                json.dump(with_moves(self.doc, moves), f)
        return p

    def bot(self, moves, runs, seed):
        cmd = [self.args.sim, "bot", "--level", str(self.n), "--runs", str(runs), "--seed", str(seed),
               "--policy", "greedy", "--games", "--level-file", self.file_for(moves)]
        try:
            r = subprocess.run(cmd, capture_output=True, text=True, timeout=self.args.timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError("level %d, %d moves: %d games took more than %d s" % (self.n, moves, runs,
                                                                                  self.args.timeout))
        if r.returncode != 0:
            raise RuntimeError("level %d, %d moves: bot exited %d: %s" % (self.n, moves, r.returncode,
                                                                           r.stderr.strip()))
        return json.loads(r.stdout)

    def play(self, moves):
        """Win rate and (won, score) of each game at this move count."""
        s = self.bot(moves, self.args.runs, self.seed)
        if s.get("stuck", 0):
            raise RuntimeError("level %d, %d moves: %d games stuck" % (self.n, moves, s["stuck"]))
        return s["winRate"], [(g["won"], g["score"]) for g in s["games"]]


def balance_level(args, n):
    try:
        return measure_level(args, n)
    except (RuntimeError, ValueError, OSError) as e:
        # One bad level must not lose the others' results: it keeps its values and is listed.
        return {"level": n, "error": str(e)}


def measure_level(args, n):
    with tempfile.TemporaryDirectory(prefix="tellimoor-balance-") as tmp:
        lv = Level(args, n, tmp)
        target = levelgen.designed_win_rate(n)
        tried, played = {}, {}
        m = lv.base_moves
        for _ in range(args.tries):
            w, played[m] = lv.play(m)
            tried[m] = w
            if abs(w - target) <= args.tolerance:
                break
            # Known counts either side of the target: look between them.
            above = [k for k, v in tried.items() if v > target]
            below = [k for k, v in tried.items() if v < target]
            # A win rate of 0 or 1 says nothing of how far the target is: take long steps there.
            far = 2 * args.max_step if w in (0.0, 1.0) else args.max_step
            if w < target:
                step = max(1, min(far, int(round((target - w) / args.rate_per_move))))
                nxt = m + step
                if above:
                    nxt = min(nxt, min(above) - 1)
            else:
                step = max(1, min(far, int(round((w - target) / args.rate_per_move))))
                if w == 1.0:
                    step = far
                nxt = max(MIN_MOVES, m - step)
                if below:
                    nxt = max(nxt, max(below) + 1)
            if nxt in tried or nxt < MIN_MOVES or nxt > args.max_moves:
                break
            m = nxt
        won = {k: v for k, v in tried.items() if v > 0}
        if not won:
            # Never impossible: more moves until the greedy bot wins a game.
            m = max(tried)
            while m < args.max_moves and not won:
                m = min(args.max_moves, m + args.rescue_step)
                w, played[m] = lv.play(m)
                tried[m] = w
                if w > 0:
                    won[m] = w
        if won:
            # Nearest the target; on a tie the more generous count.
            moves = min(won, key=lambda k: (abs(won[k] - target), -k))
        else:
            moves = max(tried)
        games = played[moves]
        wins = [s for ok, s in games if ok]
        rate = len(wins) / len(games)
        stars = star_scores(wins if wins else [s for _, s in games])
        return {"level": n, "moves": moves, "baseMoves": lv.base_moves, "target": target, "winRate": rate,
                "tries": len(tried), "games": len(tried) * args.runs,
                "stars": stars, "won": bool(wins)}


def measure(args, numbers, start):
    """Balances the levels in parallel: ({level: result}, {level: error})."""
    results, failed = {}, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        futures = {pool.submit(balance_level, args, n): n for n in numbers}
        for done, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            r = fut.result()
            if "error" in r:
                failed[r["level"]] = r["error"]
            else:
                results[r["level"]] = r
            if done % 100 == 0 or done == len(numbers):
                print("%d/%d levels, %.0f s" % (done, len(numbers), time.monotonic() - start), flush=True)
    return results, failed


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "app", "tellimoor-sim"))
    ap.add_argument("--levels", default=os.path.join(ROOT, "resources", "Levels"))
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=levelgen.LAST_LEVEL)
    ap.add_argument("--runs", type=int, default=16, help="games per move count")
    ap.add_argument("--tries", type=int, default=8, help="move counts tried per level before the rescue")
    ap.add_argument("--tolerance", type=float, default=0.04, help="win rate this near the target ends the search")
    ap.add_argument("--rate-per-move", type=float, default=0.06, help="assumed win rate one move adds")
    ap.add_argument("--max-step", type=int, default=8)
    ap.add_argument("--max-moves", type=int, default=80)
    ap.add_argument("--rescue-step", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--workers", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--timeout", type=int, default=90, help="seconds one bot process may take")
    ap.add_argument("--new-boards", type=int, default=3, help="other boards a too hard level may try")
    ap.add_argument("--hard-gap", type=float, default=0.2,
                    help="a level this far below the curve near the most moves is too hard")
    ap.add_argument("--out", default=levelgen.DEFAULT_BALANCE)
    ap.add_argument("--report", default=os.path.join(HERE, "balance_report.csv"))
    ap.add_argument("--no-regenerate", action="store_true", help="write balance.json and the report only")
    ap.add_argument("--designed", action="store_true",
                    help="balance the designed levels too: their moves and star scores are set in their files, "
                         "their layout stays")
    args = ap.parse_args(argv)
    if not os.access(args.sim, os.X_OK):
        ap.error("no tellimoor-sim at %s (build the release preset first)" % args.sim)
    numbers = [n for n in range(max(1, args.first), args.last + 1)
               if os.path.exists(os.path.join(args.levels, "%d.json" % n))]
    if not numbers:
        ap.error("no level files in %s for %d..%d" % (args.levels, args.first, args.last))
    # What levelgen would not write again is balanced only on request, in its own file.
    designed = {n for n in numbers if lf.why_kept(os.path.join(args.levels, "%d.json" % n))}
    if designed and not args.designed:
        numbers = [n for n in numbers if n not in designed]
        print("left %d designed levels alone (--designed balances them too): %s"
              % (len(designed), levelgen.spans(sorted(designed))), flush=True)
        if not numbers:
            return 0

    start = time.monotonic()
    results, failed = measure(args, numbers, start)

    balance = {}
    if os.path.exists(args.out):
        with open(args.out, encoding="utf-8") as f:
            balance = json.load(f)
    # A generated level the bot never wins, or wins far less often than the curve wants even near
    # the most moves, gets other boards; the board nearest the curve is kept. The count of
    # rejected boards stays in balance.json so that levelgen rebuilds the same files.
    def too_hard(r):
        return not r["won"] or (r["moves"] >= args.max_moves - 10 and r["target"] - r["winRate"] > args.hard_gap)

    def fit(r):
        return (not r["won"], abs(r["winRate"] - r["target"]))

    overrides = levelgen.load_balance(args.out) if os.path.exists(args.out) else {}
    boards = {n: {int(balance.get(str(n), {}).get("board", 0)): r} for n, r in results.items()
              if too_hard(r) and n not in designed}
    for _ in range(args.new_boards):
        again = [n for n, tried in boards.items() if too_hard(tried[max(tried)])]
        if not again:
            break
        print("new boards for %d levels: %s" % (len(again), again), flush=True)
        for n in again:
            board = max(boards[n]) + 1
            overrides.pop(n, None)
            lf.write_level(os.path.join(args.levels, "%d.json" % n),
                           levelgen.generate(n, overrides=overrides, rejected=board))
            boards[n][board] = None
        measured, failed_again = measure(args, again, start)
        failed.update(failed_again)
        for n in again:
            if n in measured:
                boards[n][max(boards[n])] = measured[n]
            else:
                del boards[n][max(boards[n])]
    for n, tried in boards.items():
        best = min((k for k in tried if tried[k]), key=lambda k: fit(tried[k]))
        results[n] = tried[best]
        balance[str(n)] = {"board": best} if best else {}
        if best != max(tried):
            lf.write_level(os.path.join(args.levels, "%d.json" % n),
                           levelgen.generate(n, overrides=overrides, rejected=best))
    elapsed = time.monotonic() - start

    for n, r in results.items():
        entry = {"moves": r["moves"], "stars": r["stars"]}
        if int(balance.get(str(n), {}).get("board", 0)) > 0:
            entry["board"] = int(balance[str(n)]["board"])
        balance[str(n)] = entry
    balance = dict(sorted(balance.items(), key=lambda kv: int(kv[0])))
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(balance, f, indent=1)
        f.write("\n")
    for n in sorted(designed & set(results)):
        r = results[n]
        lf.set_properties(os.path.join(args.levels, "%d.json" % n),
                          {"moves": r["moves"], "score_1_star": r["stars"][0], "score_2_star": r["stars"][1],
                           "score_3_star": r["stars"][2]})

    # The report keeps earlier rows of levels not balanced this time.
    rows = {}
    fields = ["level", "moves", "baseMoves", "target", "winRate", "star1", "star2", "star3", "tries", "won"]
    if os.path.exists(args.report):
        with open(args.report, newline="", encoding="utf-8") as f:
            for row in csv.DictReader(f):
                rows[int(row["level"])] = row
    for n, r in results.items():
        rows[n] = {"level": n, "moves": r["moves"], "baseMoves": r["baseMoves"], "target": r["target"],
                   "winRate": "%.4f" % r["winRate"], "star1": r["stars"][0], "star2": r["stars"][1],
                   "star3": r["stars"][2], "tries": r["tries"], "won": int(r["won"])}
    with open(args.report, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        for n in sorted(rows):
            w.writerow({k: rows[n][k] for k in fields})

    games = sum(r["games"] for r in results.values())
    never = sorted(n for n, r in results.items() if not r["won"])
    off = sum(1 for r in results.values() if abs(r["winRate"] - r["target"]) > 0.15)
    if not results:
        print("no level balanced")
        return 1
    print("balanced %d levels (%d..%d) in %.1f s: %d games, %.0f games/s with %d workers"
          % (len(results), numbers[0], numbers[-1], elapsed, games, games / elapsed, args.workers))
    print("win rate more than 0.15 from the target: %d levels" % off)
    for n in sorted(failed):
        print("NOT BALANCED, keeps its values: level %d: %s" % (n, failed[n]))
    if never:
        print("NOT WON by the greedy bot even at %d moves: %s" % (args.max_moves, never))

    if not args.no_regenerate:
        subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "--balance", args.out,
                        "--from", str(numbers[0]), "--to", str(numbers[-1]), "--out", args.levels], check=True)
    print("total time %.1f s" % (time.monotonic() - start))
    return 1 if never or failed else 0


if __name__ == "__main__":
    sys.exit(main())
