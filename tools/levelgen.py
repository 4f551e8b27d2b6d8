#!/usr/bin/env python3
"""Writes the game's levels: resources/Levels/<n>.json for n = 31..3000 from one seed, and the
hand-made levels (1..30, 31, 61, 76) from tutorial_levels.py.

    python3 tools/levelgen.py                    # every level, default seed
    python3 tools/levelgen.py --from 500 --to 520 --out /tmp/levels
    python3 tools/levelgen.py --balance tools/balance.json

Each level is drawn from its own random stream (seed and level number), so one level can be
written again without the others and the output never depends on the order of writing.

Progression. The 3000 levels lie in six worlds of 500. Levels 1 to 30 introduce every piece,
breaker, obstacle and target kind one at a time (tutorial_levels.py); from 31 the generator takes
the kinds up gradually (each kind from its own first level, its share growing over the next 40
levels), and adds their harder variants later: pass-through cells from 32, two-layer waffles from
41, two-layer chocolate from 50, exits inside the board from 62, three-layer waffles from 77,
thicker chocolate at 120/250/400/600, more collectible kinds and gingerbreads at once further on.
Each world leans on its own kinds (see WORLD_THEMES). Difficulty rises through each world and
from world to world, with a saw-tooth inside every run of ten levels (a harder level at ...5 and
the hardest at ...0, every 50th a little harder still, the first levels of a world easier).

Only generated levels are written: a level file marked designed (property "origin", see
levelfile.py), or saved by Tiled, keeps its layout, its moves and its stars; a missing file is
written afresh. The hand-made levels are designed.

Moves and star scores come from provisional_balance() until the balancer has measured the
levels with the bot. The balancer aims at designed_win_rate(n) and writes what it finds to
tools/balance.json (level number -> moves and the three star scores; see load_balance). This
script reads that file when it exists (or the one --balance names) and its numbers replace the
provisional ones for generated and hand-made levels alike; the layouts stay as they were, since
the balance draws no random numbers.

Standard library only.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelfile as lf  # noqa: E402
from levelfile import (BOMB_BREAKER, CAGE, CHOCOLATE, COLLECTIBLE, COLUMN_ROW_BREAKER, COOKIE,  # noqa: E402
                       GINGERBREAD, MARSHMALLOW, RAINBOW, ROCK_CANDY, WAFFLE, X_BREAKER)

DEFAULT_SEED = "tellimoor-levels-1"
LAST_LEVEL = 3000
WORLD_SIZE = 500
HAND_MADE = set(range(1, 31)) | {31, 61, 76}
DEFAULT_BALANCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balance.json")

# ---------------------------------------------------------------------------------------------
# Progression


def world_of(n):
    return min((n - 1) // WORLD_SIZE, 5)


# Position in a run of ten levels -> extra difficulty: a harder level at ...5, the hardest at ...0.
SAW_TOOTH = (0.0, 0.03, 0.06, 0.09, 0.16, 0.02, 0.05, 0.08, 0.11, 0.24)


def difficulty(n):
    """0 (gentle) .. 1 (hardest) for level n."""
    w = world_of(n)
    p = ((n - 1) % WORLD_SIZE) / (WORLD_SIZE - 1)
    d = 0.10 + 0.11 * w + 0.12 * p + SAW_TOOTH[(n - 1) % 10]
    if n % 50 == 0:
        d += 0.08
    if (n - 1) % WORLD_SIZE < 10:
        d -= 0.06  # a new world opens gently
    return max(0.0, min(1.0, d))


def is_hard(n):
    return (n - 1) % 10 == 9 or n % 50 == 0


def designed_win_rate(n):
    """The share of games a fair player should win at level n: what the balancer tunes moves to.
    Gentle at the start, down with difficulty, never near impossible."""
    if n <= 30:
        return 0.95
    return round(0.92 - 0.5 * difficulty(n), 3)


# Each target kind: first generated level, base weight.
KIND_INTRO = {
    COOKIE: (31, 10), WAFFLE: (31, 10), CAGE: (33, 7), CHOCOLATE: (36, 7), COLUMN_ROW_BREAKER: (38, 3),
    COLLECTIBLE: (41, 6), MARSHMALLOW: (44, 6), BOMB_BREAKER: (47, 2), ROCK_CANDY: (52, 5), X_BREAKER: (56, 2),
    GINGERBREAD: (60, 4), RAINBOW: (70, 1),
}
# Kinds a world leans on (weight x 2.2).
WORLD_THEMES = [
    {WAFFLE, CAGE, CHOCOLATE},
    {MARSHMALLOW, COLLECTIBLE, ROCK_CANDY},
    {GINGERBREAD, CHOCOLATE, WAFFLE},
    {COLLECTIBLE, CAGE, COLUMN_ROW_BREAKER},
    {ROCK_CANDY, GINGERBREAD, MARSHMALLOW},
    {CHOCOLATE, COLLECTIBLE, GINGERBREAD, BOMB_BREAKER},
]

PASS_THROUGH_FROM = 32
WAFFLE_2_FROM = 41
CHOCOLATE_LAYERS_FROM = {2: 50, 3: 120, 4: 250, 5: 400, 6: 600}
NODE_EXITS_FROM = 62
WAFFLE_3_FROM = 77
BLOCKERS_FROM = 90  # obstacles that are no target, in the way


def kind_weights(n):
    w = world_of(n)
    out = {}
    for kind, (intro, weight) in KIND_INTRO.items():
        if n < intro:
            continue
        ramp = min(1.0, (n - intro + 1) / 40.0)
        out[kind] = weight * ramp * (2.2 if kind in WORLD_THEMES[w] else 1.0)
    return out


def max_targets(n):
    return 2 if n < 60 else 3 if n < 200 else 4


def max_chocolate_layers(n):
    return max([1] + [k for k, first in CHOCOLATE_LAYERS_FROM.items() if n >= first])


def max_waffle_layers(n):
    return 3 if n >= WAFFLE_3_FROM else 2 if n >= WAFFLE_2_FROM else 1


def collectible_kinds(n):
    return 1 if n < 100 else 2 if n < 500 else 3


def max_gingerbread(n):
    return 1 if n < 150 else 2 if n < 600 else 3


def colour_count(n, rng):
    d = difficulty(n)
    c = 4 if d < 0.22 else 5 if d < 0.6 else 6
    if is_hard(n) and c < 6 and rng.random() < 0.5:
        c += 1
    if c == 4 and rng.random() < 0.35:
        c = 5
    return c


# ---------------------------------------------------------------------------------------------
# The board


class Board:
    """A level under construction: a level file plus what the generator knows about it."""

    def __init__(self, n, width, height):
        self.n = n
        self.level = lf.Level(width, height)
        self.w, self.h = width, height
        self.d = difficulty(n)
        self.colours = []  # colour codes in play
        self.gingerbread_colours = []
        self.reserved = set()  # cells an obstacle must not take (exits, entries, gingerbread markers)

    # cells
    def cells(self):
        return [(i, j) for i in range(self.h) for j in range(self.w)]

    def o(self, i, j):
        return i * self.w + j

    def inside(self, i, j):
        return 0 <= i < self.h and 0 <= j < self.w

    def tile(self, i, j):
        return self.level.tiles[self.o(i, j)] if self.inside(i, j) else "none_tile"

    def storing(self, i, j):
        return self.inside(i, j) and self.level.storing(self.o(i, j))

    def through(self, i, j):
        return self.inside(i, j) and self.tile(i, j) != "none_tile"

    def item(self, i, j):
        return self.level.items[self.o(i, j)]

    def set_item(self, i, j, name):
        self.level.items[self.o(i, j)] = name

    def mirror(self, j):
        return self.w - 1 - j

    def pair(self, i, j):
        """A cell and its mirror image (one cell on the middle column)."""
        return {(i, j), (i, self.mirror(j))}

    def immovable(self, i, j):
        it = self.item(i, j) or ""
        return (it.startswith("chocolate") or it.endswith("rock_candy")
                or self.level.cages[self.o(i, j)] is not None)

    def free_cookie_cells(self):
        return [(i, j) for i, j in self.cells()
                if self.storing(i, j) and self.item(i, j) == "random_item" and self.level.cages[self.o(i, j)] is None
                and (i, j) not in self.reserved]

    # refills
    def fed(self):
        """Cells that refills reach: a piece can be generated in them, fall or slide into them. A
        cell holding an immovable piece passes nothing on while it stays."""
        fed = set()
        for i in range(self.h):
            for j in range(self.w):
                if not self.through(i, j) or self.immovable(i, j):
                    continue
                if i == 0 or any((i - 1, c) in fed for c in (j - 1, j, j + 1)):
                    fed.add((i, j))
        return fed

    def all_fed(self):
        """Every cell that holds pieces is refilled when emptied, an obstacle's cell included (it
        empties when the obstacle goes)."""
        fed = self.fed()
        return all(i == 0 or any((i - 1, c) in fed for c in (j - 1, j, j + 1))
                   for i, j in self.cells() if self.storing(i, j))

    def storing_count(self):
        return sum(1 for c in self.cells() if self.storing(*c))


# ---------------------------------------------------------------------------------------------
# Board shapes: mirror-symmetric masks of empty (none) and pass-through cells.


def cut(b, cells, kind="none_tile"):
    for i, j in cells:
        for c in b.pair(i, j):
            b.level.tiles[b.o(*c)] = kind
            b.level.items[b.o(*c)] = None


def shape_board(b, rng):
    w, h, n = b.w, b.h, b.n
    families = [("full", 3), ("corners", 4), ("holes", 3), ("notches", 2), ("diamond", 1.5), ("pillar", 1.5),
                ("bottom", 1.5)]
    if n >= PASS_THROUGH_FROM:
        families += [("pass_band", 1.2), ("pass_cells", 1.2)]
    family = weighted(rng, families)
    mid = w // 2
    if family == "corners":
        k = rng.choice([1, 1, 2])
        top, bottom = rng.choice([(True, False), (True, True), (False, True)])
        for r in range(k):
            for c in range(k - r):
                if top:
                    cut(b, [(r, c)])
                if bottom:
                    cut(b, [(h - 1 - r, c)])
    elif family == "holes":
        for _ in range(rng.randint(1, 3)):
            i, j = rng.randint(2, h - 3), rng.randint(1, mid)
            cut(b, [(i, j)])
    elif family == "notches":
        i0 = rng.randint(2, h - 4)
        for i in range(i0, i0 + rng.randint(1, 3)):
            cut(b, [(i, 0)])
    elif family == "diamond":
        k = 2 if min(w, h) >= 8 else 1
        for r in range(k):
            for c in range(k - r):
                cut(b, [(r, c), (h - 1 - r, c)])
    elif family == "pillar":
        j = mid if rng.random() < 0.5 else rng.randint(2, mid)
        i0 = rng.randint(2, h - 4)
        cut(b, [(i, j) for i in range(i0, i0 + rng.randint(2, 3))])
    elif family == "bottom":
        k = rng.randint(1, 2)
        cut(b, [(h - 1 - r, c) for r in range(k) for c in range(mid - 1 + r, mid + 1)])
    elif family == "pass_band":
        i = rng.randint(2, h - 3)
        span = rng.choice([w, w - 2, w - 4])
        c0 = (w - span) // 2
        cut(b, [(i, j) for j in range(c0, c0 + span)], "pass_through_tile")
    elif family == "pass_cells":
        for _ in range(rng.randint(2, 4)):
            cut(b, [(rng.randint(1, h - 2), rng.randint(0, mid))], "pass_through_tile")
    return family


def weighted(rng, pairs):
    total = sum(w for _, w in pairs)
    x = rng.random() * total
    for value, w in pairs:
        x -= w
        if x < 0:
            return value
    return pairs[-1][0]


# ---------------------------------------------------------------------------------------------
# Layers


def symmetric_pick(b, rng, candidates, count):
    """Up to `count` cells from `candidates`, taken in mirror pairs."""
    pool = sorted({(i, min(j, b.mirror(j))) for i, j in candidates})
    rng.shuffle(pool)
    out = []
    for i, j in pool:
        pair = [c for c in b.pair(i, j) if c in candidates]
        if len(out) + len(pair) > count and out:
            continue
        out.extend(c for c in pair if c not in out)
        if len(out) >= count:
            break
    return out


def region(b, rng, style, size):
    """A symmetric set of storing cells of a named style, roughly `size` cells."""
    cells = [c for c in b.cells() if b.storing(*c)]
    ci, cj = (b.h - 1) / 2.0, (b.w - 1) / 2.0
    if style == "block":
        rows = max(2, min(b.h - 1, round(math.sqrt(size * b.h / b.w))))
        cols = max(2, min(b.w, round(size / rows)))
        i0 = rng.randint(max(1, int(ci - rows / 2) - 1), max(1, int(ci - rows / 2) + 1))
        j0 = (b.w - cols) // 2
        sel = [(i, j) for i, j in cells if i0 <= i < i0 + rows and j0 <= j < j0 + cols]
    elif style == "bottom":
        rows = max(1, min(b.h - 2, round(size / b.w)))
        sel = [(i, j) for i, j in cells if i >= b.h - rows]
    elif style == "ring":
        r = max(1.5, math.sqrt(size / 6.0))
        sel = [(i, j) for i, j in cells if abs(max(abs(i - ci), abs(j - cj)) - r) < 0.6]
    elif style == "checker":
        sel = [(i, j) for i, j in cells if (i + j) % 2 == 0 and 1 <= i]
        sel = sorted(sel, key=lambda c: abs(c[0] - ci) + abs(c[1] - cj))[:size]
    elif style == "cross":
        sel = [(i, j) for i, j in cells if abs(i - ci) < 1 or abs(j - cj) < 1]
    elif style == "corners":
        k = max(2, round(math.sqrt(size / 4.0)))
        sel = [(i, j) for i, j in cells
               if (i < k or i >= b.h - k) and (j < k or j >= b.w - k)]
    elif style == "rows":
        i0 = rng.randint(1, b.h - 3)
        sel = [(i, j) for i, j in cells if i0 <= i < i0 + max(1, round(size / b.w))]
    else:  # scatter
        sel = symmetric_pick(b, rng, cells, size)
    # Mirror-close the selection so that it stays symmetric.
    out = set()
    for i, j in sel:
        for c in b.pair(i, j):
            if b.storing(*c):
                out.add(c)
    return sorted(out)


def trim(b, cells, count):
    """The `count` or so cells of a symmetric set nearest its own middle, still symmetric."""
    if len(cells) <= count:
        return list(cells)
    mi = sum(i for i, _ in cells) / len(cells)
    mj = (b.w - 1) / 2.0
    keys = sorted({(i, min(j, b.mirror(j))) for i, j in cells}, key=lambda c: ((c[0] - mi) ** 2 + (c[1] - mj) ** 2, c))
    out = []
    for i, j in keys:
        out.extend(c for c in sorted(b.pair(i, j)) if c in cells and c not in out)
        if len(out) >= count:
            break
    return out


def place_waffles(b, rng, layers_wanted):
    style = weighted(rng, [("block", 3), ("bottom", 2), ("ring", 1.5), ("checker", 1), ("cross", 1),
                           ("corners", 1), ("scatter", 1)])
    top = max_waffle_layers(b.n)
    layered = top > 1 and rng.random() < 0.45 + 0.35 * b.d
    mean = 1.0 if not layered else (1.5 if top == 2 else 2.0)
    cells = trim(b, region(b, rng, style, int(layers_wanted / mean)), max(4, int(layers_wanted / mean)))
    ci, cj = (b.h - 1) / 2.0, (b.w - 1) / 2.0
    total = 0
    for i, j in cells:
        if not layered:
            layers = 1
        else:  # thicker towards the middle
            dist = max(abs(i - ci) / max(1, ci), abs(j - cj) / max(1, cj))
            layers = max(1, min(top, top - int(dist * top)))
        b.level.waffles[b.o(i, j)] = "waffle_%d" % layers
        total += layers
    return total


def place_immovable(b, rng, size, make):
    """Chocolate or rock candy: a symmetric pattern; cells whose loss would leave others unfed are
    given back."""
    style = weighted(rng, [("checker", 3), ("rows", 1.5), ("corners", 1.5), ("bottom", 2), ("scatter", 2)])
    cells = [c for c in region(b, rng, style, size) if b.item(*c) == "random_item"
             and b.level.cages[b.o(*c)] is None and c not in b.reserved]
    placed = []
    keys = sorted({(i, min(j, b.mirror(j))) for i, j in cells})
    rng.shuffle(keys)
    for i, j in keys:
        pair = sorted(b.pair(i, j))
        if any(c in placed or b.item(*c) != "random_item" or c in b.reserved for c in pair):
            continue
        names = [make(c) for c in pair]
        for c, name in zip(pair, names):
            b.set_item(*c, name)
        if not b.all_fed():
            for c in pair:
                b.set_item(*c, "random_item")
            continue
        placed.extend(pair)
        if len(placed) >= size:
            break
    return placed, style


def place_chocolate(b, rng, size):
    top = max_chocolate_layers(b.n)
    layer_of = {}

    def make(c):
        i, j = c
        key = (i, min(j, b.mirror(j)))
        if key not in layer_of:
            layer_of[key] = 1 if top == 1 else rng.randint(1, top) if rng.random() < 0.6 else 1
        return "chocolate_%d" % layer_of[key]

    mean = 0.4 + 0.6 * (top + 1) / 2.0
    placed, style = place_immovable(b, rng, max(2, int(round(size / mean))), make)
    return sum(int(b.item(*c).split("_")[1]) for c in placed)


def place_rock_candy(b, rng, size):
    coloured = rng.random() < 0.35
    colour_of = {}

    def make(c):
        if not coloured:
            return "generic_rock_candy"
        i, j = c
        key = (i, min(j, b.mirror(j)))
        if key not in colour_of:
            colour_of[key] = rng.choice(b.colours)
        return lf.COLOURS[colour_of[key] - 1] + "_rock_candy"

    placed, style = place_immovable(b, rng, size, make)
    return len(placed)


def place_cages(b, rng, size):
    style = weighted(rng, [("scatter", 3), ("ring", 1.5), ("checker", 1.5), ("rows", 1), ("corners", 1)])
    placed = []
    for i, j in region(b, rng, style, size):
        pair = sorted(b.pair(i, j))
        if any(c in placed or b.item(*c) != "random_item" or b.level.cages[b.o(*c)] or c in b.reserved for c in pair):
            continue
        for c in pair:
            b.level.cages[b.o(*c)] = "cage_1"
        if not b.all_fed() or not has_move_room(b):
            for c in pair:
                b.level.cages[b.o(*c)] = None
            continue
        placed.extend(pair)
        if len(placed) >= size:
            break
    return len(placed)


def place_marshmallows(b, rng, size):
    cells = [c for c in b.free_cookie_cells() if c[0] >= 1]
    placed = symmetric_pick(b, rng, cells, size)
    for c in placed:
        b.set_item(*c, "marshmallow")
    return len(placed)


def place_breakers(b, rng, kind, count):
    """A few breakers of the target's kind already on the board."""
    suffix = {COLUMN_ROW_BREAKER: ("_column_breaker", "_row_breaker"), BOMB_BREAKER: ("_bomb_breaker",),
              X_BREAKER: ("_x_breaker",)}.get(kind)
    cells = [c for c in b.free_cookie_cells() if 1 <= c[0] < b.h - 1]
    rng.shuffle(cells)
    for c in cells[:count]:
        if kind == RAINBOW:
            b.set_item(*c, "rainbow")
        else:
            b.set_item(*c, lf.COLOURS[rng.choice(b.colours) - 1] + rng.choice(suffix))


def has_move_room(b):
    """Somewhere a block of 2 x 3 movable cookies: the no-move check recolours the cookies until a
    move appears, and there it always can."""
    plain = set(["random_item"] + lf.COLOURS)
    free = {(i, j) for i, j in b.cells() if b.storing(i, j) and b.item(i, j) in plain
            and b.level.cages[b.o(i, j)] is None}
    for i, j in free:
        if all((i + di, j + dj) in free for di in range(2) for dj in range(3)):
            return True
        if all((i + di, j + dj) in free for di in range(3) for dj in range(2)):
            return True
    return False


# ---------------------------------------------------------------------------------------------
# Targets


def amount_scale(b):
    return b.storing_count() / 72.0


def choose_targets(b, rng):
    n, d = b.n, b.d
    weights = kind_weights(n)
    count = 1
    r = rng.random()
    top = max_targets(n)
    if top >= 2 and r < 0.45 + 0.3 * d:
        count = 2
    if top >= 3 and r < 0.12 + 0.35 * d:
        count = 3
    if top >= 4 and r < 0.04 + 0.2 * d:
        count = 4
    kinds = []
    pool = dict(weights)
    while len(kinds) < count and pool:
        k = weighted(rng, sorted(pool.items()))
        kinds.append(k)
        if k != COOKIE or kinds.count(COOKIE) >= 2:
            del pool[k]
    # Board layers first (they use the cells), then the kinds that only count what play makes.
    order = [WAFFLE, CHOCOLATE, ROCK_CANDY, CAGE, GINGERBREAD, COLLECTIBLE, MARSHMALLOW,
             COLUMN_ROW_BREAKER, BOMB_BREAKER, X_BREAKER, RAINBOW, COOKIE]
    return sorted(kinds, key=order.index)


# Amount of each target kind at difficulty 0 and 1, on a board of 72 storing cells, when it is the
# level's only target (several targets share the work: TARGET_SHARE).
AMOUNTS = {
    WAFFLE: (16, 40), CHOCOLATE: (8, 22), ROCK_CANDY: (6, 16), CAGE: (6, 16), MARSHMALLOW: (8, 24),
    GINGERBREAD: (2, 6), COLLECTIBLE: (2, 6), COLUMN_ROW_BREAKER: (3, 8), BOMB_BREAKER: (2, 5),
    X_BREAKER: (2, 4), RAINBOW: (1, 2), COOKIE: (18, 42),
}
TARGET_SHARE = {1: 1.0, 2: 0.75, 3: 0.6, 4: 0.5}


class Underfilled(Exception):
    pass


def add_targets(b, rng, kinds):
    d = b.d
    s = amount_scale(b) * TARGET_SHARE[len(kinds)]
    targets = []
    used_cookie_colours = []

    def enough(got, want):
        # A pattern the board has no room for is tried again on another board.
        if got < max(2, int(want * 0.5)):
            raise Underfilled
        return got

    def amount(kind, scaled=True):
        lo, hi = AMOUNTS[kind]
        x = min(1.0, max(0.0, d + rng.uniform(-0.15, 0.15)))
        return max(1, int(round((lo + (hi - lo) * x) * (s if scaled else TARGET_SHARE[len(kinds)] ** 0.5))))

    for kind in kinds:
        if kind == WAFFLE:
            want = amount(WAFFLE)
            targets.append((WAFFLE, enough(place_waffles(b, rng, want), want), 0))
        elif kind == CHOCOLATE:
            want = amount(CHOCOLATE)
            targets.append((CHOCOLATE, enough(place_chocolate(b, rng, want), want), 0))
        elif kind == ROCK_CANDY:
            want = amount(ROCK_CANDY)
            targets.append((ROCK_CANDY, enough(place_rock_candy(b, rng, want), want), 0))
        elif kind == CAGE:
            want = amount(CAGE)
            targets.append((CAGE, enough(place_cages(b, rng, want), want), 0))
        elif kind == MARSHMALLOW:
            want = amount(MARSHMALLOW)
            placed = place_marshmallows(b, rng, max(2, want // 2))
            # More come in from the top while fewer than the target (plus this) are on the board.
            b.level.props["marshmallow_more_than_target"] = rng.randint(1, 3)
            targets.append((MARSHMALLOW, max(placed, want), 0))
        elif kind == GINGERBREAD:
            got = add_gingerbread(b, rng, amount(GINGERBREAD, scaled=False))
            if got:
                targets.append((GINGERBREAD, got, 0))
        elif kind == COLLECTIBLE:
            targets.extend(add_collectibles(b, rng, amount(COLLECTIBLE, scaled=False)))
        elif kind in (COLUMN_ROW_BREAKER, BOMB_BREAKER, X_BREAKER, RAINBOW):
            if rng.random() < 0.4:
                place_breakers(b, rng, kind, 1 if kind != COLUMN_ROW_BREAKER else rng.randint(1, 2))
            targets.append((kind, amount(kind, scaled=False), 0))
        elif kind == COOKIE:
            colour = rng.choice([c for c in b.colours if c not in used_cookie_colours])
            used_cookie_colours.append(colour)
            got = int(round(amount(COOKIE) * 5.0 / len(b.colours)))
            targets.append((COOKIE, got, colour))
    return targets[:4]


def add_gingerbread(b, rng, amount):
    bottom = b.h - 1
    columns = [j for j in range(b.w) if b.storing(bottom, j) and not b.immovable(bottom, j)
               and b.item(bottom, j) == "random_item"]
    if not columns:
        return 0
    pick = sorted({j for j in columns if rng.random() < 0.5} or {columns[len(columns) // 2]})
    pick = sorted({c for j in pick for c in (j, b.mirror(j)) if c in columns})
    b.level.props["gingerbread_generate_marker"] = ",".join(str(j) for j in pick)
    b.reserved |= {(bottom, j) for j in pick}
    b.level.props["gingerbread_max_on_board"] = max_gingerbread(b.n)
    ginger = b.colours if rng.random() < 0.7 else rng.sample(b.colours, max(2, len(b.colours) - 2))
    b.gingerbread_colours = sorted(ginger)
    if rng.random() < 0.4:  # one already on its way up
        j = rng.choice(pick)
        b.set_item(bottom, j, "generic_gingerbread")
    return max(1, amount)


def landing_row(b, j):
    """The row where a collectible entering column j comes to rest when nothing is in its way: the
    lowest storing cell of the column's unbroken run of cells from the top."""
    i = 0
    while b.through(i + 1, j):
        i += 1
    while i > 0 and not b.storing(i, j):
        i -= 1
    return i


def add_collectibles(b, rng, total):
    top = [j for j in range(b.w) if b.storing(0, j) and not b.immovable(0, j)]
    bottom = b.h - 1
    exits = [j for j in range(b.w) if b.storing(bottom, j) and not b.immovable(bottom, j)]
    if not top or not exits:
        return []
    # Entry columns: the middle, or the sides, or all of them.
    style = rng.choice(["all", "middle", "sides", "pairs"])
    mid = b.w // 2
    if style == "middle":
        gen = [j for j in top if abs(j - mid) <= 1]
    elif style == "sides":
        gen = [j for j in top if j <= 1 or j >= b.w - 2]
    elif style == "pairs":
        gen = sorted({c for j in top if j % 3 == 1 for c in (j, b.mirror(j))} & set(top))
    else:
        gen = list(top)
    gen = gen or list(top)
    exit_style = rng.choice(["all", "all", "middle", "sides"])
    if exit_style == "middle":
        ex = [j for j in exits if abs(j - mid) <= 2]
    elif exit_style == "sides":
        ex = [j for j in exits if j <= 2 or j >= b.w - 3]
    else:
        ex = list(exits)
    ex = ex or list(exits)
    node_exits = []
    if b.n >= NODE_EXITS_FROM and rng.random() < 0.35:
        # A ledge: a storing cell with no cell under it keeps what falls into it.
        for i, j in b.cells():
            if i < bottom and b.storing(i, j) and not b.through(i + 1, j) and i >= 2:
                node_exits.append(b.o(i, j))
    # A collectible falls straight down its entry column and must be able to leave where it lands.
    # Where it comes to rest above a hole it could only leave by swaps in a cramped corner, so that
    # cell collects.
    for j in gen:
        i = landing_row(b, j)
        if i < bottom and b.storing(i, j) and b.o(i, j) not in node_exits:
            node_exits.append(b.o(i, j))
        elif i == bottom and b.storing(bottom, j) and j not in ex:
            # Sideways steps along the bottom row to an exit need swaps that form a line there,
            # which few games find: the entry column collects too (once an obstacle at its
            # bottom is cleared, if it has one).
            ex.append(j)
    node_exits.sort()
    ex.sort()
    b.reserved |= {(0, j) for j in gen} | {(bottom, j) for j in ex}
    b.level.props["collectible_generate_marker"] = ",".join(str(j) for j in gen)
    b.level.props["collectible_collect_marker"] = ",".join(str(j) for j in ex)
    if node_exits:
        b.level.props["collectible_collect_node_marker"] = ",".join(str(o) for o in node_exits)
    kinds = rng.sample(range(1, 21), collectible_kinds(b.n) if rng.random() < 0.6 else 1)
    b.level.props["collectible_max_on_board"] = rng.randint(2, 3) + (len(kinds) > 1)
    targets = []
    for k in kinds:
        targets.append((COLLECTIBLE, max(1, int(round(total / len(kinds) + rng.random() * 0.8))), k))
    # Sometimes one is already on the board, at the top of an entry column.
    if rng.random() < 0.5:
        j = rng.choice(gen)
        if b.item(0, j) == "random_item" and b.level.cages[b.o(0, j)] is None:
            b.set_item(0, j, "collectible_%d" % kinds[0])
    return targets


def add_blockers(b, rng, kinds):
    """From BLOCKERS_FROM, harder levels put an obstacle that is no target in the way."""
    if b.n < BLOCKERS_FROM or rng.random() > 0.15 + 0.5 * b.d:
        return
    choice = weighted(rng, [("chocolate", 3), ("cage", 2), ("rock", 1.5)])
    size = int(4 + 8 * b.d * amount_scale(b))
    if choice == "chocolate" and CHOCOLATE not in kinds:
        place_chocolate(b, rng, size)
    elif choice == "cage" and CAGE not in kinds:
        place_cages(b, rng, size)
    elif choice == "rock" and ROCK_CANDY not in kinds:
        place_rock_candy(b, rng, size)


# ---------------------------------------------------------------------------------------------
# Moves and star scores


# Moves a player needs per unit of each target kind, on a standard board with five colours.
MOVES_PER_UNIT = {
    COOKIE: 0.55, WAFFLE: 0.6, CAGE: 1.0, CHOCOLATE: 0.6, ROCK_CANDY: 0.9, MARSHMALLOW: 0.6,
    GINGERBREAD: 3.0, COLLECTIBLE: 4.5, COLUMN_ROW_BREAKER: 3.2, BOMB_BREAKER: 4.5, X_BREAKER: 5.0,
    RAINBOW: 8.0,
}


def provisional_balance(targets, colours, d):
    """Moves and the three star scores of a level, estimated from its targets until the balancer
    has measured the level with the bot. The balancer's results replace these (load_balance).

    `targets`: (kind, amount, colour) list; `colours`: number of colours in play; `d`: 0..1."""
    efforts = []
    for kind, amount, _ in targets:
        per = MOVES_PER_UNIT[kind]
        if kind == COOKIE:
            per *= colours / 5.0
        efforts.append(amount * per)
    if not efforts:
        efforts = [10]
    # Targets progress together: the largest counts in full, the others in part.
    effort = max(efforts) + 0.55 * (sum(efforts) - max(efforts))
    slack = 1.55 - 0.5 * d
    moves = int(round(effort * slack + 4))
    moves = max(15, min(40, moves))
    # About 60 points a move, more with the bonus play of the moves left.
    s1 = max(100, int(round(moves * 35, -2)))
    s2 = max(s1 + 100, int(round(moves * 60, -2)))
    s3 = max(s2 + 100, int(round(moves * 90, -2)))
    return moves, (s1, s2, s3)


def load_balance(path):
    """The balancer's results: {"<level>": {"moves": m, "stars": [s1, s2, s3], "board": k}}, where
    "board" (optional) is how many boards the balancer rejected for that level. A rejected level
    may have no moves and stars yet."""
    if not path:
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    for key, value in data.items():
        if "moves" not in value:
            continue
        moves = int(value["moves"])
        stars = [int(s) for s in value["stars"]]
        if moves < 1 or len(stars) != 3 or not stars[0] < stars[1] < stars[2]:
            raise ValueError("%s: level %s: bad balance %r" % (path, key, value))
        out[int(key)] = (moves, tuple(stars))
    return out


def load_rejected(path):
    """Level -> boards the balancer rejected (the greedy bot never won them)."""
    if not path:
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return {int(k): int(v["board"]) for k, v in data.items() if int(v.get("board", 0)) > 0}


def apply_balance(level, n, provisional, overrides):
    moves, stars = overrides.get(n, provisional)
    level.props["moves"] = moves
    level.props["score_1_star"], level.props["score_2_star"], level.props["score_3_star"] = stars


# ---------------------------------------------------------------------------------------------
# Putting a level together


def target_text(targets):
    parts = []
    for kind, amount, colour in targets:
        if kind == COOKIE:
            parts.append("collect %d %s cookies" % (amount, lf.COLOURS[colour - 1]))
        elif kind == COLLECTIBLE:
            parts.append("bring down %d of collectible %d" % (amount, colour))
        elif kind in (WAFFLE, CHOCOLATE):
            parts.append("clear %d %s" % (amount, lf.TARGET_NAMES[kind]))
        elif kind in (CAGE,):
            parts.append("break %d cages" % amount)
        elif kind in (GINGERBREAD, MARSHMALLOW, ROCK_CANDY):
            parts.append("destroy %d %s" % (amount, lf.TARGET_NAMES[kind]))
        else:
            parts.append("use %d %s" % (amount, lf.TARGET_NAMES[kind]))
    text = ", ".join(parts)
    return text[:1].upper() + text[1:]


def colour_props(b, rng):
    flags = ["0"] * 6
    weights = ["0"] * 6
    uneven = b.n >= 100 and rng.random() < 0.25
    for c in b.colours:
        flags[c - 1] = "1"
        weights[c - 1] = str(rng.choice([6, 8, 10, 12, 14]) if uneven else 10)
    b.level.props["cookies"] = ",".join(flags)
    b.level.props["cookies_weight"] = ",".join(weights)
    gflags = ["0"] * 6
    gweights = ["0"] * 6
    for c in b.gingerbread_colours:
        gflags[c - 1] = "1"
        gweights[c - 1] = "10"
    b.level.props["gingerbread"] = ",".join(gflags)
    b.level.props["gingerbread_weight"] = ",".join(gweights)


def build(n, seed, attempt):
    rng = random.Random("%s:%d:%d" % (seed, n, attempt))
    d = difficulty(n)
    big = d + rng.uniform(-0.3, 0.3)
    w = rng.choice([7, 8, 9] if big < 0.3 else [8, 9, 9] if big < 0.6 else [9])
    h = rng.choice([7, 8, 9] if big < 0.3 else [8, 9] if big < 0.6 else [9])
    b = Board(n, w, h)
    b.colours = sorted(rng.sample(range(1, 7), colour_count(n, rng)))
    shape_board(b, rng)
    b.level.checker()
    if not b.all_fed() or b.storing_count() < 40:
        return None, "shape leaves cells without refill"
    kinds = choose_targets(b, rng)
    try:
        targets = add_targets(b, rng, kinds)
    except Underfilled:
        return None, "no room for the obstacles of a target"
    if not targets:
        return None, "no target could be placed"
    add_blockers(b, rng, {k for k, _, _ in targets})
    b.level.targets = targets
    colour_props(b, rng)
    b.level.props["cake"] = (n - 1) // 10 % 6 + 1
    b.level.props["target_text"] = target_text(targets)
    problems = check_level(b.level)
    if problems:
        return None, "; ".join(problems)
    return b, None


def generate(n, seed=DEFAULT_SEED, overrides=None, rejected=0):
    """Level n: the first playable board of its attempts, or the next one after `rejected` boards
    the balancer turned down."""
    skip, why = rejected, "every board was rejected"
    for attempt in range(50 + rejected * 10):
        b, why = build(n, seed, attempt)
        if b and skip > 0:
            skip -= 1
            continue
        if b:
            moves, stars = provisional_balance(b.level.targets, len(b.colours), b.d)
            apply_balance(b.level, n, (moves, stars), overrides or {})
            b.level.props[lf.ORIGIN] = lf.GENERATED
            return b.level
    raise RuntimeError("level %d: no playable board in %d attempts (%s)" % (n, 50 + rejected * 10, why))


# ---------------------------------------------------------------------------------------------
# The checks every written level passes (the hand-made ones too)


def check_level(level):
    """Problems that would make a level unplayable or its targets unreachable; empty when fine."""
    b = Board(1, level.width, level.height)
    b.level = level
    p = []
    props = level.props
    flags = [int(x) for x in str(props.get("cookies", "")).split(",")]
    weights = [int(x) for x in str(props.get("cookies_weight", "")).split(",")]
    colours = [k + 1 for k, f in enumerate(flags) if f == 1]
    if len(flags) != 6 or len(weights) < 6:
        p.append("cookies and cookies_weight need six entries")
    if not any(flags[k] == 1 and weights[k] > 0 for k in range(min(len(flags), len(weights)))):
        p.append("no colour in play with a positive weight")
    if not b.all_fed():
        p.append("cells that refills never reach")
    if not has_move_room(b):
        p.append("no room for a move")
    for o, name in enumerate(level.items):
        storing = level.storing(o)
        if name and not storing:
            p.append("a piece on a cell that cannot hold one (%d)" % o)
        if storing and not name:
            p.append("an empty storing cell (%d)" % o)
        if level.waffles[o] and not storing:
            p.append("a waffle on a cell that cannot hold a piece (%d)" % o)
        if level.cages[o] and (not storing or not name or "collectible" in name):
            p.append("a cage on a cell without a piece (%d)" % o)
        if name and name.endswith("rock_candy") and name != "generic_rock_candy":
            if lf.colour_code(name.split("_")[0]) not in colours:
                p.append("rock candy of a colour not in play (%d)" % o)
    count = lambda pred: sum(1 for x in level.items if x and pred(x))  # noqa: E731
    for kind, amount, colour in level.targets:
        if amount < 1:
            p.append("target %d with amount %d" % (kind, amount))
        if kind == COOKIE and colour not in colours:
            p.append("cookie target of a colour not in play")
        if kind == WAFFLE:
            layers = sum(int(w[-1]) for w in level.waffles if w)
            if amount > layers:
                p.append("waffle target %d > %d layers" % (amount, layers))
        if kind == CAGE and amount > sum(1 for c in level.cages if c):
            p.append("cage target above the cages")
        if kind == CHOCOLATE:
            layers = sum(int(x.split("_")[1]) for x in level.items if x and x.startswith("chocolate"))
            if amount > layers:
                p.append("chocolate target %d > %d layers" % (amount, layers))
        if kind == ROCK_CANDY and amount > count(lambda x: x.endswith("rock_candy")):
            p.append("rock candy target above the rock candy")
        if kind == GINGERBREAD:
            gflags = [int(x) for x in str(props.get("gingerbread", "0,0,0,0,0,0")).split(",")]
            gweights = [int(x) for x in str(props.get("gingerbread_weight", "0,0,0,0,0,0")).split(",")]
            if not any(gflags[k] == 1 and gweights[k] > 0 and k + 1 in colours for k in range(6)):
                p.append("gingerbread target with no gingerbread colour in play")
            markers = [int(x) for x in str(props.get("gingerbread_generate_marker", "")).split(",") if x]
            if not markers or any(not b.storing(level.height - 1, j) or b.immovable(level.height - 1, j)
                                  or not (b.item(level.height - 1, j) in ["random_item"] + lf.COLOURS
                                          or str(b.item(level.height - 1, j)).endswith("gingerbread"))
                                  for j in markers):
                p.append("gingerbread markers need bottom cells with a cookie")
            if int(props.get("gingerbread_max_on_board", 0)) < 1:
                p.append("gingerbread target with gingerbread_max_on_board < 1")
        if kind == COLLECTIBLE:
            if not 1 <= colour <= 20:
                p.append("collectible target without a collectible number")
            gen = [int(x) for x in str(props.get("collectible_generate_marker", "")).split(",") if x]
            on_board = count(lambda x: x == "collectible_%d" % colour)
            entries = [j for j in (gen or range(level.width)) if b.storing(0, j) and not b.immovable(0, j)]
            if not entries and on_board < amount:
                p.append("collectibles cannot enter")
            exits = [int(x) for x in str(props.get("collectible_collect_marker", "")).split(",") if x]
            nodes = [int(x) for x in str(props.get("collectible_collect_node_marker", "")).split(",") if x]
            if (not any(b.storing(level.height - 1, j) and not b.immovable(level.height - 1, j) for j in exits)
                    and not any(level.storing(o) for o in nodes)):
                p.append("collectibles have no exit")
            if int(props.get("collectible_max_on_board", 0)) < 1:
                p.append("collectible target with collectible_max_on_board < 1")
            for j in gen:
                if not b.storing(0, j):
                    continue
                i = landing_row(b, j)
                if not (i == level.height - 1 and j in exits) and b.o(i, j) not in nodes:
                    p.append("collectibles entering column %d cannot leave where they land" % j)
    if not level.targets:
        p.append("no target")
    return p


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seed", default=DEFAULT_SEED)
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=LAST_LEVEL)
    ap.add_argument("--out", default=lf.levels_dir())
    ap.add_argument("--balance", default=DEFAULT_BALANCE if os.path.exists(DEFAULT_BALANCE) else None,
                    help="JSON file of measured moves and star scores by level (default: tools/balance.json if present)")
    ap.add_argument("--no-hand", action="store_true", help="leave the hand-made levels out")
    args = ap.parse_args(argv)
    overrides = load_balance(args.balance)
    rejected = load_rejected(args.balance)
    os.makedirs(args.out, exist_ok=True)
    first = max(1, args.first)
    written, kept = 0, []
    for n in range(first, args.last + 1):
        if n in HAND_MADE:
            continue
        path = os.path.join(args.out, "%d.json" % n)
        why = lf.why_kept(path)
        if why:
            kept.append((n, why))
            continue
        lf.write_level(path, generate(n, args.seed, overrides, rejected.get(n, 0)))
        written += 1
    if not args.no_hand:
        import tutorial_levels
        w, k = tutorial_levels.write(args.out, [n for n in sorted(HAND_MADE) if first <= n <= args.last],
                                     overrides)
        written, kept = written + w, kept + k
    report_kept(kept)
    print("wrote %d levels to %s" % (written, os.path.normpath(args.out)))


def report_kept(kept):
    """One line for the designed levels left alone, one line each for the others (a level that
    may be a designer's unmarked work)."""
    designed = sorted(n for n, why in kept if why == "is designed")
    if designed:
        print("left %d designed levels alone: %s" % (len(designed), spans(designed)))
    for n, why in sorted(kept):
        if why != "is designed":
            print("left level %d alone: it %s" % (n, why), file=sys.stderr)


def spans(numbers):
    """1-30, 61, 76"""
    out = []
    for n in numbers:
        if out and out[-1][1] == n - 1:
            out[-1][1] = n
        else:
            out.append([n, n])
    return ", ".join("%d" % a if a == b else "%d-%d" % (a, b) for a, b in out)


if __name__ == "__main__":
    main()
