#!/usr/bin/env python3
"""The hand-made levels: 1 to 30, which teach the game one thing at a time, and 31, 61 and 76,
whose tutorial panels point at cells of the board.

    python3 tools/tutorial_levels.py            # writes them into resources/Levels
    python3 tools/tutorial_levels.py --out DIR

Each level is drawn as pictures of its cells, one token per cell:
    .            a random cookie               B G O P R Y   a cookie of that colour
    Bc Br Bb Bx  column, row, bomb, X breaker  Bg Bk         gingerbread, rock candy of a colour
    g k          gingerbread, rock candy of a random colour
    *            rainbow     M  marshmallow    C1..C6  chocolate of 1..6 layers   L1..L20 collectible
    #            no cell     T  pass-through cell (pieces fall through it; it holds none)
Waffle pictures give the layers (0-3, '.' for none), cage pictures 'c' for a cage.

What each level teaches, and why its cells are where they are:
  1  a line of three: the guided swap lifts the red cookie at 14 into the top row beside 6 and 7
  2  a line of four makes a column breaker (the swap at 22/31 lines 30..33 up, the breaker
     appears at 31); the next guided swap (42 up to 33) lines it up with 32, which fell from 23
  3  an L makes a bomb (14 down to 22 joins 20, 21 and 30, 38; the bomb falls to 38), the bomb
     fired by a line (38 down to 46 between 45 and 47); a T makes an X breaker (26 up to 18
     under 2 and 10, between 17 and 19); and one more line (26 down to 34 between 33 and 35)
  4  five in a column make a rainbow (36 right to 37 fills 21..53), which falls to 53 and is
     swapped with the cookie at 52: every cookie of that colour goes
  5  two breakers swapped together: the column breaker at 42 and the row breaker at 43 clear
     their row and column at once
  6  the hint button                         7  cages, and the single booster (a caged cookie at 30)
  8  holes in the board                      9  waffles (the 5 x 5 waffle block the panel shows)
 10  the five extra moves offered before the level: a level short of moves
 11  two-layer waffles                      12  chocolate, and the row booster (the chocolate row)
 13  collectibles: they start in the top row at 1, 2, 6 and 7 and leave at the bottom row
 14  collectibles that come in from the top  15  rock candy, and the column booster (column 1)
 16  marshmallows (the band of rows 3 to 6)  17  waffles and marshmallows together
 18  six colours, and the rainbow booster (the blue cookie at 40)
 19  chocolate and cages together            20  the rainbow offered before the level: wide waffles
 21  gingerbread                             22  gingerbread climbing on a shaped board
 23  the bomb offered before the level: chocolate clusters
 24  cages and marshmallows                  25  the oven booster: the collectible at 3 to the exit at 66
 26  two-layer chocolate                     27  rock candy of given colours, with gingerbread
 28  collectibles around a hole              29  waffles, cages and chocolate
 30  four targets at once
 31  pass-through cells: row 5 holds nothing; the waffles above and below it are highlighted
 61  exits inside the board: collectibles stop on the ledges at 14, 17 and 20 over the holes,
     and leave at the bottom row
 76  three-layer waffles: the highlighted cells of rows 3 and 7

Moves and star scores are provisional (levelgen.provisional_balance) unless the balancer's
overrides are passed; the layouts never change with them.

These levels are designed (property "origin"): once a level's file exists, the file is the level,
and a designer may go on with it in Tiled. A missing file is written from its picture here; an
existing one only with --replace, which loses what was changed in the file.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelfile as lf  # noqa: E402
import levelgen  # noqa: E402
from levelfile import (BOMB_BREAKER, CAGE, CHOCOLATE, COLLECTIBLE, COLUMN_ROW_BREAKER, COOKIE,  # noqa: E402
                       GINGERBREAD, MARSHMALLOW, RAINBOW, ROCK_CANDY, WAFFLE, X_BREAKER)

LETTERS = {"B": "blue", "G": "green", "O": "orange", "P": "purple", "R": "red", "Y": "yellow"}
CODE = {k: lf.colour_code(v) for k, v in LETTERS.items()}
SUFFIX = {"c": "_column_breaker", "r": "_row_breaker", "b": "_bomb_breaker", "x": "_x_breaker",
          "g": "_gingerbread", "k": "_rock_candy"}


def token_cell(token):
    """(tile, item) of a picture token."""
    if token == "#":
        return "none_tile", None
    if token == "T":
        return "pass_through_tile", None
    if token == ".":
        return "light_tile", "random_item"
    if token == "*":
        return "light_tile", "rainbow"
    if token == "M":
        return "light_tile", "marshmallow"
    if token == "g":
        return "light_tile", "generic_gingerbread"
    if token == "k":
        return "light_tile", "generic_rock_candy"
    if token in LETTERS:
        return "light_tile", LETTERS[token]
    if len(token) == 2 and token[0] in LETTERS and token[1] in SUFFIX:
        return "light_tile", LETTERS[token[0]] + SUFFIX[token[1]]
    if token[0] == "C" and token[1:].isdigit() and 1 <= int(token[1:]) <= 6:
        return "light_tile", "chocolate_" + token[1:]
    if token[0] == "L" and token[1:].isdigit() and 1 <= int(token[1:]) <= 20:
        return "light_tile", "collectible_" + token[1:]
    raise ValueError("unknown cell token %r" % token)


def build(n, design):
    rows = [r.split() for r in design["items"]]
    h, w = len(rows), len(rows[0])
    if any(len(r) != w for r in rows):
        raise ValueError("level %d: rows of different widths" % n)
    level = lf.Level(w, h)
    for i, row in enumerate(rows):
        for j, token in enumerate(row):
            level.tiles[level.order(i, j)], level.items[level.order(i, j)] = token_cell(token)
    level.checker()
    for i, row in enumerate(design.get("waffles", [])):
        for j, ch in enumerate(row.replace(" ", "")):
            if ch not in ".0":
                level.waffles[level.order(i, j)] = "waffle_" + ch
    for i, row in enumerate(design.get("cages", [])):
        for j, ch in enumerate(row.replace(" ", "")):
            if ch == "c":
                level.cages[level.order(i, j)] = "cage_1"
    colours = design["colours"]
    level.props["cookies"] = ",".join("1" if c in colours else "0" for c in "BGOPRY")
    level.props["cookies_weight"] = ",".join("10" if c in colours else "0" for c in "BGOPRY")
    ginger = design.get("gingerbread", "")
    level.props["gingerbread"] = ",".join("1" if c in ginger else "0" for c in "BGOPRY")
    level.props["gingerbread_weight"] = ",".join("10" if c in ginger else "0" for c in "BGOPRY")
    for key, value in design.get("props", {}).items():
        level.props[key] = value
    level.targets = [(kind, amount, CODE[colour] if isinstance(colour, str) else colour)
                     for kind, amount, colour in design["targets"]]
    level.props["cake"] = (n - 1) // 10 % 6 + 1
    level.props["target_text"] = design.get("text") or levelgen.target_text(level.targets)
    level.props[lf.ORIGIN] = lf.DESIGNED
    return level


def balance(n, level, design, overrides):
    provisional = design.get("balance") or levelgen.provisional_balance(
        level.targets, level.props["cookies"].count("1"), levelgen.difficulty(n) * 0.6)
    levelgen.apply_balance(level, n, provisional, overrides)


def write(out, numbers=None, overrides=None, replace=False):
    """Writes the levels whose file is missing (all of them with `replace`): (levels written,
    [(level, why it was left alone)])."""
    written, kept = 0, []
    for n in sorted(LEVELS if numbers is None else numbers):
        path = os.path.join(out, "%d.json" % n)
        why = None if replace else lf.why_kept(path)
        if why:
            kept.append((n, why))
            continue
        design = LEVELS[n]
        level = build(n, design)
        balance(n, level, design, overrides or {})
        problems = levelgen.check_level(level)
        if problems:
            raise ValueError("level %d: %s" % (n, "; ".join(problems)))
        lf.write_level(path, level)
        written += 1
    return written, kept


# ---------------------------------------------------------------------------------------------
# The levels. The boards of 1 to 5 are fixed to the last cookie: the guided swaps need exactly
# these pieces, and the colours around them are chosen so that the refills after one step are
# unlikely to disturb the pieces of the next.

LEVELS = {}

LEVELS[1] = dict(
    colours="BGOPR", targets=[(COOKIE, 15, "R")], balance=(20, (600, 1200, 1800)),
    text="Line up three cookies of one colour: collect 15 red cookies",
    items=[
        "P O B G B G R R B",
        "G R P B P R O O G",
        "O B O P P G P G B",
        "P B B P B O G O R",
        "P R R G P P O G B",
        "R R P B B G O G G",
        "R P B B R G R P G",
        "P R O P R B R R P",
    ])

LEVELS[2] = dict(
    colours="BGOPR", targets=[(COLUMN_ROW_BREAKER, 3, 0)], balance=(22, (700, 1400, 2100)),
    text="Four in a line make a breaker: use 3 column or row breakers",
    items=[
        "B O P O R O R P B",
        "P R O R B P O R P",
        "R B R B G G B P B",
        "O P O G O G G R P",
        "G P B B O O G B B",
        "B B O P R R P P B",
        "P R P R P R O P R",
        "B O R P P G R B P",
        "O R B O R O P B P",
    ])

LEVELS[3] = dict(
    colours="BGOPR", targets=[(BOMB_BREAKER, 2, 0), (COOKIE, 20, "G")], balance=(24, (800, 1600, 2400)),
    text="L and T shapes make bombs and X breakers: use 2 bombs and collect 20 green cookies",
    items=[
        "P O B G O G B O",
        "O R B P P O R G",
        "R B G B R R G B",
        "O O B O P P R O",
        "R G R G O B R P",
        "P O P P O R P R",
        "B R B P B B G P",
        "P G O B O B O P",
        "B R G P B O O G",
    ])

LEVELS[4] = dict(
    colours="BGOPR", targets=[(RAINBOW, 2, 0), (COOKIE, 25, "B")], balance=(22, (800, 1600, 2400)),
    text="Five in a line make a rainbow: use 2 rainbows and collect 25 blue cookies",
    items=[
        "G G B R O R R G",
        "G P G B R B O R",
        "B R O R B P G G",
        "P P B O R P R O",
        "O P R R P B O G",
        "G B G G R P R G",
        "G G O O R P G R",
        "B P O R O R R G",
        "* P B R R G O R",
    ])

LEVELS[5] = dict(
    colours="BGOPR", targets=[(X_BREAKER, 2, 0), (COOKIE, 30, "R")], balance=(24, (800, 1600, 2400)),
    text="Swap two breakers together: fire the 2 X breakers and collect 30 red cookies",
    items=[
        "O G R G R B P R",
        "Rx R B B R G R Ox",
        "G R B P P G O O",
        "R B G B R B P B",
        "R B R P P O B G",
        "O G Oc Br P O B R",
        "B B P G R R P R",
        "R P R P G B R B",
        "G O R O O B P P",
    ])

FULL9 = [". . . . . . . . ."] * 9

LEVELS[6] = dict(colours="BGOPR", targets=[(COOKIE, 20, "G"), (COOKIE, 20, "O")], items=FULL9)

LEVELS[7] = dict(
    colours="BGOPR", targets=[(CAGE, 8, 0)], items=FULL9,
    cages=[
        ".........",
        ".........",
        "....c....",
        "...c.c...",
        "..c...c..",
        "...c.c...",
        "....c....",
        ".........",
        ".........",
    ])

LEVELS[8] = dict(
    colours="BGOPR", targets=[(COOKIE, 22, "B"), (COOKIE, 22, "R")],
    items=[
        "# # . . . . . # #",
        "# . . . . . . . #",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . # . # . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
        "# # . . . . . # #",
    ])

LEVELS[9] = dict(
    colours="BGOPR", targets=[(WAFFLE, 25, 0)], items=[". . . . . . ."] * 9,
    waffles=[
        ".......",
        ".......",
        ".11111.",
        ".11111.",
        ".11111.",
        ".11111.",
        ".11111.",
        ".......",
        ".......",
    ])

LEVELS[10] = dict(
    colours="BGOPR", targets=[(WAFFLE, 18, 0), (COOKIE, 24, "P")], items=FULL9,
    balance=(18, (700, 1300, 1900)),
    waffles=[
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        "111...111",
        "111...111",
        "111...111",
    ])

LEVELS[11] = dict(
    colours="BGOPR", targets=[(WAFFLE, 34, 0)], items=FULL9,
    waffles=[
        ".........",
        ".........",
        "..11111..",
        "..12221..",
        "..12221..",
        "..12221..",
        "..11111..",
        ".........",
        ".........",
    ])

LEVELS[12] = dict(
    colours="BGOPR", targets=[(CHOCOLATE, 10, 0)],
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        "C1 . . . . . . . C1",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "C1 C1 C1 C1 C1 C1 C1 C1 #",
    ])

LEVELS[13] = dict(
    colours="BGOPR", targets=[(COLLECTIBLE, 4, 1)],
    props={"collectible_generate_marker": "1,2,6,7", "collectible_collect_marker": "0,1,2,3,4,5,6,7,8",
           "collectible_max_on_board": 4},
    items=[". L1 L1 . . . L1 L1 ."] + [". . . . . . . . ."] * 7)

LEVELS[14] = dict(
    colours="BGOPR", targets=[(COLLECTIBLE, 3, 2), (COLLECTIBLE, 3, 3)],
    props={"collectible_generate_marker": "3,4,5", "collectible_collect_marker": "0,1,2,3,4,5,6,7,8",
           "collectible_max_on_board": 2},
    items=FULL9)

LEVELS[15] = dict(
    colours="BGOPR", targets=[(ROCK_CANDY, 16, 0)],
    items=[". k . . . k ."] * 8)

LEVELS[16] = dict(
    colours="BGOPR", targets=[(MARSHMALLOW, 16, 0)],
    items=[
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". M . M . M . M",
        "M . M . M . M .",
        ". M . M . M . M",
        "M . M . M . M .",
        ". . . . . . . .",
        ". . . . . . . .",
    ])

LEVELS[17] = dict(
    colours="BGOPR", targets=[(WAFFLE, 27, 0), (MARSHMALLOW, 10, 0)],
    props={"marshmallow_more_than_target": 2},
    items=[
        ". . . . . . . . .",
        ". . M . . . M . .",
        ". . . . . . . . .",
        "M . . . M . . . M",
        ". . . . . . . . .",
        ". . M . . . M . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ],
    waffles=[".........", ".........", ".........", ".........", ".........", ".........",
             "111111111", "111111111", "111111111"])

LEVELS[18] = dict(
    colours="BGOPRY", targets=[(COOKIE, 30, "B"), (COOKIE, 30, "Y")],
    items=[". . . . . . . . ."] * 4 + [". . . . B . . . ."] + [". . . . . . . . ."] * 4)

LEVELS[19] = dict(
    colours="BGOPR", targets=[(CHOCOLATE, 6, 0), (CAGE, 5, 0)],
    items=[". . . . . . . . ."] * 7 + ["C1 . . . . . . . C1", "C1 C1 . . . . . C1 C1"],
    cages=[".........", ".........", ".........", "..c...c..", "....c....", "..c...c..", ".........",
           ".........", "........."])

LEVELS[20] = dict(
    colours="BGOPR", targets=[(WAFFLE, 45, 0)], items=FULL9,
    waffles=[".........", ".........", ".........", ".........", "111111111", "111111111", "111111111",
             "111111111", "111111111"])

LEVELS[21] = dict(
    colours="BGOPR", gingerbread="BGOPR", targets=[(GINGERBREAD, 3, 0)],
    props={"gingerbread_generate_marker": "2,4,6", "gingerbread_max_on_board": 1},
    items=[". . . . . . . . ."] * 8 + [". . . . g . . . ."])

LEVELS[22] = dict(
    colours="BGOPR", gingerbread="BGOPR", targets=[(GINGERBREAD, 4, 0), (COOKIE, 25, "R")],
    props={"gingerbread_generate_marker": "1,4,7", "gingerbread_max_on_board": 2},
    items=[
        "# . . . . . . . #",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ])

LEVELS[23] = dict(
    colours="BGOPR", targets=[(CHOCOLATE, 12, 0)],
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". C1 C1 . . . C1 C1 .",
        ". C1 C1 . . . C1 C1 .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . C1 . . . .",
        ". . . C1 C1 C1 . . .",
    ])

LEVELS[24] = dict(
    colours="BGOPR", targets=[(CAGE, 8, 0), (MARSHMALLOW, 8, 0)],
    props={"marshmallow_more_than_target": 2},
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . M . . . M . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . M . . . .",
        ". . . . . . . . .",
        ". . . . M . . . .",
        ". . . . . . . . .",
    ],
    cages=[".........", ".........", ".........", ".........", ".c.c.c.c.", ".........", "c.c...c.c",
           ".........", "........."])

LEVELS[25] = dict(
    colours="BGOPR", targets=[(COLLECTIBLE, 3, 2)],
    props={"collectible_generate_marker": "3,5", "collectible_collect_marker": "0,1,2,3,4,5,6,7,8",
           "collectible_max_on_board": 2},
    items=[". . . L2 . . . . ."] + [". . . . . . . . ."] * 7)

LEVELS[26] = dict(
    colours="BGOPR", targets=[(CHOCOLATE, 13, 0)],
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". C2 . C2 . C2 . C2 .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "C1 . C1 . C1 . C1 . C1",
        ". . . . . . . . .",
    ])

LEVELS[27] = dict(
    colours="BGOPR", gingerbread="BGOPR", targets=[(ROCK_CANDY, 4, 0), (GINGERBREAD, 3, 0)],
    props={"gingerbread_generate_marker": "0,8", "gingerbread_max_on_board": 1},
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". Bk . Ok . Ok . Bk .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ])

LEVELS[28] = dict(
    colours="BGOPR", targets=[(COLLECTIBLE, 3, 4)],
    props={"collectible_generate_marker": "1,7", "collectible_collect_marker": "0,1,2,3,4,5,6,7,8",
           "collectible_max_on_board": 2},
    items=[
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . # . . . .",
        ". . . . # . . . .",
        ". . . . # . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ])

LEVELS[29] = dict(
    colours="BGOPR", targets=[(WAFFLE, 15, 0), (CAGE, 4, 0), (CHOCOLATE, 3, 0)],
    items=[". . . . . . . . ."] * 8 + ["C1 . . . C1 . . . C1"],
    waffles=[".........", ".........", ".........", "..11111..", "..11111..", "..11111..", ".........",
             ".........", "........."],
    cages=[".........", ".........", ".........", "..c...c..", ".........", "..c...c..", ".........",
           ".........", "........."])

LEVELS[30] = dict(
    colours="BGOPR", targets=[(WAFFLE, 24, 0), (MARSHMALLOW, 6, 0), (COOKIE, 20, "O"), (COLUMN_ROW_BREAKER, 2, 0)],
    props={"marshmallow_more_than_target": 1},
    items=[
        "# . . . . . . . #",
        ". . . . . . . . .",
        ". . M . . . M . .",
        ". . . . . . . . .",
        ". . . . M . . . .",
        ". . . . . . . . .",
        ". . M . . . M . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ],
    waffles=[".........", ".........", "..22222..", "..2...2..", "..2...2..", "..2...2..", "..22222..",
             ".........", "........."])

LEVELS[31] = dict(
    colours="BGOPR", targets=[(WAFFLE, 35, 0)],
    items=[". . . . . . ."] * 5 + ["T T T T T T T"] + [". . . . . . ."] * 3,
    waffles=[".......", ".......", ".......", "1111111", "1111111", ".......", "1111111", "1111111",
             "1111111"])

LEVELS[61] = dict(
    colours="BGOPR", targets=[(COLLECTIBLE, 5, 6)],
    props={"collectible_collect_marker": "0,1,2,3,4,5,6", "collectible_collect_node_marker": "14,17,20",
           "collectible_max_on_board": 3},
    items=[
        ". . . . . . .",
        ". . . . . . .",
        ". . . . . . .",
        "# . . # . . #",
        "# . . # . . #",
        ". . . . . . .",
        ". . . . . . .",
    ])

LEVELS[76] = dict(
    colours="BGOPR", targets=[(WAFFLE, 30, 0)], items=[". . . . . . . ."] * 8,
    waffles=["........", "........", "........", "..3333..", "........", "........", "........", ".333333."])


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=lf.levels_dir())
    ap.add_argument("--balance", default=levelgen.DEFAULT_BALANCE if os.path.exists(levelgen.DEFAULT_BALANCE) else None,
                    help="JSON file of measured moves and star scores by level (default: tools/balance.json if present)")
    ap.add_argument("--replace", metavar="N,N-M",
                    help="write these levels from their pictures even over their files, designed or not")
    args = ap.parse_args(argv)
    numbers = None
    if args.replace:
        numbers = parse_numbers(args.replace)
        unknown = sorted(set(numbers) - set(LEVELS))
        if unknown:
            ap.error("no hand-made level %s" % ", ".join(map(str, unknown)))
    n, kept = write(args.out, numbers, levelgen.load_balance(args.balance), replace=bool(numbers))
    levelgen.report_kept(kept)
    print("wrote %d hand-made levels to %s" % (n, os.path.normpath(args.out)))


def parse_numbers(text):
    """"1-5,13" -> [1, 2, 3, 4, 5, 13]"""
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


if __name__ == "__main__":
    main()
