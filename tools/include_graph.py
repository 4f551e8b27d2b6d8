#!/usr/bin/env python3
"""The include graph between the code's folders, and the check that it only goes the allowed ways.

    python3 tools/include_graph.py            print the graph (the block ARCHITECTURE.md holds)
    python3 tools/include_graph.py --write    rewrite that block in ARCHITECTURE.md
    python3 tools/include_graph.py --check    fail on an include against the allowed directions,
                                              or when ARCHITECTURE.md shows another graph

A folder is a top-level source folder, except that the engine and the board are split into the
parts that have rules of their own (the engine's layers and backends, the level model).
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "ARCHITECTURE.md"
BEGIN, END = "<!-- include-graph:begin -->", "<!-- include-graph:end -->"

# The parts, most specific first: a file belongs to the first prefix that holds it.
PARTS = [
    "engine/core", "engine/input", "engine/render", "engine/audio", "engine/platform",
    "engine/backend/headless", "engine/backend/sdl",
    "board/level", "board",
    "config", "data", "audio", "economy/ads", "scenes/flow", "ui", "online", "social", "scenes", "economy",
    "setup", "sim", "server", "app", "bench", "tests",
]

ENGINE = {"engine/core", "engine/input", "engine/render", "engine/audio", "engine/platform"}
GAME_BASE = ENGINE | {"config", "data"}

# What each part may include besides itself. The engine knows nothing of the game; a game folder
# builds on the folders below it; only the programs, the simulator, tests and benchmarks see a
# backend.
ALLOWED = {
    "engine/core": set(),
    "engine/input": {"engine/core"},
    "engine/render": {"engine/core", "engine/input"},
    "engine/audio": {"engine/core"},
    "engine/platform": {"engine/core"},
    "engine/backend/headless": ENGINE,
    "engine/backend/sdl": ENGINE,
    "config": ENGINE,
    "data": ENGINE | {"config"},
    "audio": GAME_BASE,
    # The advert controller, our advert networks and analytics: start-up services every screen calls.
    "economy/ads": GAME_BASE | {"audio"},
    "board/level": GAME_BASE,
    # The fade between scenes and the screen fitting: the play scene's popups lead through them.
    "scenes/flow": GAME_BASE | {"audio", "board/level"},
    "ui": GAME_BASE | {"audio", "board/level", "scenes/flow", "economy/ads"},
    # The level end posts its result to the score server.
    "board": GAME_BASE | {"audio", "ui", "board/level", "scenes/flow", "online", "economy/ads"},
    # The online services and their screens (login, more games, update prompt), built of the
    # interface's buttons.
    "online": GAME_BASE | {"audio", "ui", "board/level", "scenes/flow"},
    # The social screens; the level leaderboard reads the level being played.
    "social": GAME_BASE | {"audio", "ui", "board/level", "online"},
    "scenes": GAME_BASE | {"audio", "ui", "board", "board/level", "scenes/flow", "online", "social", "economy/ads"},
    # Coins, adverts and retention: reached from the map and the board, so above both.
    "economy": GAME_BASE | {"audio", "ui", "board", "board/level", "scenes/flow", "scenes", "online", "economy/ads"},
    # The game put together for both programs: every game folder, but no backend.
    "setup": GAME_BASE | {"audio", "ui", "board", "board/level", "online", "social", "scenes", "scenes/flow", "economy",
                          "economy/ads"},
    "sim": None,  # anything
    "server": {"engine/core", "engine/platform"},
    "app": None,
    "bench": None,
    "tests": None,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def part_of(path):
    text = path.as_posix()
    for p in PARTS:
        if text == p or text.startswith(p + "/"):
            return p
    return None


def edges():
    """{(from, to): [(file, included), ...]} over every C++ file of the parts."""
    found = {}
    for file in sorted(ROOT.rglob("*")):
        if file.suffix not in (".h", ".cpp") or "build" in file.relative_to(ROOT).parts[:1]:
            continue
        rel = file.relative_to(ROOT)
        src = part_of(rel)
        if src is None:
            continue
        for inc in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            dst = part_of(pathlib.PurePosixPath(inc))
            if dst is None or dst == src:
                continue
            found.setdefault((src, dst), []).append((rel.as_posix(), inc))
    return found


def graph_text(found):
    lines = ["```", "folder                     includes"]
    for src in PARTS:
        targets = sorted({d for (s, d) in found if s == src}, key=PARTS.index)
        if targets or (ROOT / src).is_dir():
            lines.append(f"{src:<26} {', '.join(targets) if targets else '-'}")
    lines.append("```")
    return "\n".join(lines)


def violations(found):
    bad = []
    for (src, dst), where in sorted(found.items()):
        allowed = ALLOWED[src]
        if allowed is not None and dst not in allowed:
            file, inc = where[0]
            bad.append(f"{file} includes \"{inc}\": {src} may not include {dst}")
    return bad


def documented():
    if not DOC.exists():
        return None
    text = DOC.read_text(encoding="utf-8")
    if BEGIN not in text or END not in text:
        return None
    return text.split(BEGIN, 1)[1].split(END, 1)[0].strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    found = edges()
    graph = graph_text(found)
    if args.write:
        text = DOC.read_text(encoding="utf-8")
        if BEGIN not in text:
            sys.exit(f"include graph: {DOC.name} has no {BEGIN} ... {END} block")
        head, rest = text.split(BEGIN, 1)
        DOC.write_text(head + BEGIN + "\n" + graph + "\n" + END + rest.split(END, 1)[1], encoding="utf-8")
        return
    if args.check:
        bad = violations(found)
        for line in bad:
            print(f"include graph: {line}", file=sys.stderr)
        if documented() != graph:
            print(f"include graph: {DOC.name} shows another graph; run python3 tools/include_graph.py --write",
                  file=sys.stderr)
            bad.append("stale")
        sys.exit(1 if bad else 0)
    print(graph)


if __name__ == "__main__":
    main()
