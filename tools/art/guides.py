"""Picture-only tips, 600 x 600: each shows a move on a few board cells with the board's own
pictures (tiles, cookies, specials, waffles, boosters, collectibles) and an arrow to what it makes.
They carry no words, so that one picture serves every language."""
import math

from . import geom as G
from . import board, effects, items, pieces, ui, collectibles
from .ui import rrect

CELL = 96
S = 600


def _panel(s):
    p = rrect(8, 8, S - 16, S - 16, 40)
    s.poly(G.move(p, 0, 6), "#2a1205", 0.25)
    s.poly(p, s.rad(S / 2, S * 0.35, S * 0.8, [(0, "#fffaf0"), (0.7, "#fbeed6"), (1, "#f0d8b0")]),
           stroke="#a8632a", sw=5)
    s.poly(rrect(18, 18, S - 36, S - 36, 32), "none", stroke="#ffffff", sw=2.5, opacity=0.7)


def _board(s, x0, y0, cols, rows, cells=None):
    """A patch of board: tiles in the two shades, with a soft frame round it."""
    w, h = cols * CELL, rows * CELL
    s.poly(rrect(x0 - 10, y0 - 10, w + 20, h + 20, 18), "#8a4a1c", stroke="#5a2a0c", sw=3)
    s.poly(rrect(x0 - 5, y0 - 5, w + 10, h + 10, 14), "#f7b860")
    for i in range(rows):
        for j in range(cols):
            if cells is None or (i, j) in cells:
                s.embed(board.tile((i + j) % 2 == 1), x0 + j * CELL, y0 + i * CELL, CELL / 100)


def _piece(s, svg, cx, cy, size=CELL * 0.9, opacity=1.0):
    s.embed(svg, cx - size / 2, cy - size / 2, size / 100, opacity)


def _at(x0, y0, i, j):
    return x0 + (j + 0.5) * CELL, y0 + (i + 0.5) * CELL


def _glow(s, cx, cy, r, colour="#ffe066"):
    s.circle(cx, cy, r, s.rad(cx, cy, r, [(0, "#ffffff", 0.9), (0.4, colour, 0.55), (1, colour, 0)]))


def _arrow(s, pts, colour="#ff7fb6", rim="#7a1446", width=18, head=30):
    """A candy arrow along a polyline, the head at its last point."""
    (x1, y1), (x2, y2) = pts[-2], pts[-1]
    a = math.atan2(y2 - y1, x2 - x1)
    ux, uy = math.cos(a), math.sin(a)
    base = (x2 - ux * head, y2 - uy * head)
    shaft = pts[:-1] + [base]
    tri = G.rounded([(x2, y2), (base[0] - uy * head * 0.75, base[1] + ux * head * 0.75),
                     (base[0] + uy * head * 0.75, base[1] - ux * head * 0.75)], 4, 3)
    s.line([(x, y + 4) for x, y in shaft], "#2a1205", width + 8, 0.2)
    s.poly(G.move(tri, 0, 4), "#2a1205", 0.2)
    s.line(shaft, rim, width + 7)
    s.poly(tri, rim, stroke=rim, sw=7)
    s.line(shaft, colour, width)
    s.poly(tri, colour)
    s.line([(x - 2, y - width * 0.22) for x, y in shaft], "#ffffff", width * 0.28, 0.6)


def _swap(s, a, b):
    """A double-headed arrow across the edge two neighbouring cookies share: swap these two."""
    (x1, y1), (x2, y2) = a, b
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    ux, uy = (x2 - x1) / CELL, (y2 - y1) / CELL
    half = CELL * 0.42
    p, q = (mx - ux * half, my - uy * half), (mx + ux * half, my + uy * half)
    head, width = 22, 12
    tri = []
    for (hx, hy), sx in ((q, 1), (p, -1)):
        bx, by = hx - sx * ux * head, hy - sx * uy * head
        tri.append(G.rounded([(hx, hy), (bx - uy * head * 0.8, by + ux * head * 0.8),
                              (bx + uy * head * 0.8, by - ux * head * 0.8)], 3, 3))
    shaft = [(p[0] + ux * head * 0.8, p[1] + uy * head * 0.8), (q[0] - ux * head * 0.8, q[1] - uy * head * 0.8)]
    s.line([(x + 2, y + 4) for x, y in shaft], "#2a1205", width + 8, 0.25)
    for t in tri:
        s.poly(G.move(t, 2, 4), "#2a1205", 0.25)
    s.line(shaft, "#0b2e78", width + 7)
    for t in tri:
        s.poly(t, "#0b2e78", stroke="#0b2e78", sw=7)
    s.line(shaft, "#ffffff", width)
    for t in tri:
        s.poly(t, "#ffffff")


def _result_arrow(s, y1, y2):
    _arrow(s, [(S / 2, y1), (S / 2, y2)], "#5fd43a", "#135a0a", width=26, head=40)


def _sparkles(s, pts):
    for x, y, r in pts:
        effects.sparkle(s, x, y, r, 0.95)
        effects.sparkle(s, x, y, r * 0.6, 0.95, "#ffe066")


def guide_1():
    """Swap two cookies to line up three of a kind."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 108, 60
    _board(s, x0, y0, 4, 2)
    grid = [["red", "red", "green", "yellow"], ["blue", "purple", "red", "purple"]]
    for i in range(2):
        for j in range(4):
            _piece(s, pieces.cookie(grid[i][j]), *_at(x0, y0, i, j))
    _swap(s, _at(x0, y0, 0, 2), _at(x0, y0, 1, 2))
    _result_arrow(s, 282, 372)
    _glow(s, 300, 470, 190)
    for k in range(3):
        _piece(s, pieces.cookie("red"), 300 + (k - 1) * 120, 470, 110)
    _sparkles(s, [(150, 400, 16), (460, 408, 14), (300, 552, 12)])
    return s


def guide_2():
    """Four in a line makes a striped cookie."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 108, 50
    _board(s, x0, y0, 4, 2)
    grid = [["red", "red", "blue", "red"], ["green", "yellow", "red", "purple"]]
    for i in range(2):
        for j in range(4):
            _piece(s, pieces.cookie(grid[i][j]), *_at(x0, y0, i, j))
    _swap(s, _at(x0, y0, 0, 2), _at(x0, y0, 1, 2))
    _result_arrow(s, 272, 352)
    _glow(s, 300, 462, 160)
    _piece(s, pieces.striped("red", "row"), 300, 462, 190)
    _sparkles(s, [(170, 400, 16), (440, 520, 14), (430, 390, 11)])
    return s


def _patch(cols, rows, pieces_at, glow_cells=(), glow_colour="#ffb0a0"):
    """A board patch as its own picture, to be embedded smaller."""
    s = G.Svg(cols * CELL + 20, rows * CELL + 20)
    _board(s, 10, 10, cols, rows)
    for i, j in glow_cells:
        _glow(s, *_at(10, 10, i, j), 60, glow_colour)
    for (i, j), svg in pieces_at.items():
        _piece(s, svg, *_at(10, 10, i, j))
    return s


def guide_3():
    """Five cookies in a T or an L make a bomb cookie."""
    s = G.Svg(S, S)
    _panel(s)
    other = ["blue", "green", "purple", "red"]
    for k, (cells, y) in enumerate(((((0, 0), (0, 1), (0, 2), (1, 1), (2, 1)), 36),
                                    (((0, 0), (1, 0), (2, 0), (2, 1), (2, 2)), 318))):
        at = {}
        n = 0
        for i in range(3):
            for j in range(3):
                if (i, j) in cells:
                    at[(i, j)] = pieces.cookie("yellow")
                else:
                    at[(i, j)] = pieces.cookie(other[(n + k) % 4])
                    n += 1
        s.embed(_patch(3, 3, at, cells), 40, y, 0.84)
        ey = y + 0.84 * (3 * CELL + 20) / 2
        _arrow(s, [(306, ey), (350, ey + (300 - ey) * 0.35), (400, 300 + (ey - 300) * 0.3)], "#5fd43a", "#135a0a",
               width=22, head=34)
    _glow(s, 480, 300, 120)
    _piece(s, pieces.bomb("yellow"), 480, 300, 160)
    _sparkles(s, [(520, 180, 14), (540, 420, 12), (420, 210, 10)])
    return s


def guide_4():
    """Five in a straight line make a rainbow cookie."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 60, 70
    _board(s, x0, y0, 5, 1)
    for j in range(5):
        cx, cy = _at(x0, y0, 0, j)
        _glow(s, cx, cy, 56, "#c8e8ff")
        _piece(s, pieces.cookie("blue"), cx, cy)
    _result_arrow(s, 196, 286)
    _glow(s, 300, 430, 200, "#ffd0f0")
    _piece(s, pieces.rainbow(), 300, 430, 220)
    _sparkles(s, [(140, 330, 18), (470, 320, 16), (460, 540, 12), (150, 520, 13)])
    return s


def guide_5():
    """Swap two special cookies for a combination."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 204, 70
    _board(s, x0, y0, 2, 1)
    a, b = _at(x0, y0, 0, 0), _at(x0, y0, 0, 1)
    _piece(s, pieces.striped("blue", "column"), *a)
    _piece(s, pieces.bomb("red"), *b)
    _swap(s, a, b)
    _result_arrow(s, 250, 320)
    s.embed(effects.bomb_explosion("orange", 7), 300 - 140, 440 - 140, 2.8)
    for sx, sy in ((1, 0), (0, 1)):
        beam = G.rounded(G.rect(300 - 240 * sx - 20 * sy, 440 - 20 * sx - 120 * sy, 480 * sx + 40 * sy,
                                40 * sx + 240 * sy), 20, 6)
        s.poly(beam, "#ffffff", 0.6)
    _piece(s, pieces.striped("blue", "column"), 252, 440, 104)
    _piece(s, pieces.bomb("red"), 348, 440, 104)
    _sparkles(s, [(120, 330, 16), (480, 540, 14), (500, 330, 12)])
    return s


def guide_6():
    """Waffles under cookies are cleared by matching on them."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 156, 50
    _board(s, x0, y0, 3, 2)
    for j in range(3):
        cx, cy = _at(x0, y0, 0, j)
        s.embed(items.waffle(1), cx - CELL / 2, cy - CELL / 2, CELL / 100)
        _piece(s, pieces.cookie("green"), cx, cy)
    for j, c in enumerate(("purple", "orange", "blue")):
        _piece(s, pieces.cookie(c), *_at(x0, y0, 1, j))
    _result_arrow(s, 262, 332)
    x1, y1 = 156, 386
    _board(s, x1, y1, 3, 1)
    for j in range(3):
        cx, cy = _at(x1, y1, 0, j)
        _glow(s, cx, cy, 60)
        # Waffle crumbs flying off the cleared cells.
        for k, (dx, dy) in enumerate(((-28, -34), (24, -40), (34, 8))):
            s.poly(G.rotate(rrect(cx + dx - 7, cy + dy - 7, 14, 14, 3), k + j, cx + dx, cy + dy), "#e8a858",
                   stroke="#8a4a1a", sw=1.6)
    _sparkles(s, [(140, 380, 16), (470, 480, 16), (300, 540, 12)])
    return s


def guide_7():
    """Boosters from the bar below act on the board."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 108, 52
    _board(s, x0, y0, 4, 2)
    grid = [["yellow", "blue", "green", "red"], ["purple", "gingerbread", "orange", "blue"]]
    for i in range(2):
        for j in range(4):
            c = grid[i][j]
            svg = items.gingerbread() if c == "gingerbread" else pieces.cookie(c)
            _piece(s, svg, *_at(x0, y0, i, j))
    target = _at(x0, y0, 1, 1)
    _glow(s, target[0], target[1], 70, "#ffb0a0")
    # The bar with four boosters; the hammer is lifted.
    s.poly(rrect(50, 430, 500, 130, 40), "#2a1205", 0.25)
    s.poly(rrect(50, 424, 500, 130, 40), s.lin(0, 424, 0, 554, [(0, "#6a3a1e"), (1, "#3b1d0c")]),
           stroke="#f7b860", sw=4)
    for k, icon in enumerate((ui.booster_single, lambda: ui.booster_line(True), lambda: ui.booster_line(False),
                              ui.booster_rainbow)):
        x = 110 + k * 127
        y = 489 if k else 470
        s.embed(ui.booster_backdrop(), x - 50, y - 50, 1.0)
        s.embed(icon(), x - 44, y - 44, 0.88)
    _glow(s, 110, 470, 70, "#fff6a0")
    _arrow(s, [(140, 400), (170, 340), (200, 300), (230, 280)], "#ffffff", "#0b2e78", width=16, head=28)
    s.embed(ui.booster_single(), target[0] - 20, target[1] - 100, 0.9)
    _sparkles(s, [(target[0] + 60, target[1] - 40, 14), (target[0] - 50, target[1] + 30, 12)])
    return s


def guide_8():
    """Collectibles fall to the exit at the bottom."""
    s = G.Svg(S, S)
    _panel(s)
    x0, y0 = 156, 40
    rows = 4
    _board(s, x0, y0, 3, rows)
    cols = [["blue", "green", "red"], ["yellow", None, "purple"], ["orange", "red", "blue"], ["green", None, "yellow"]]
    cx0 = _at(x0, y0, 0, 1)[0]
    s.embed(items.collectible_box(), cx0 - CELL / 2, y0 + (rows - 1) * CELL, CELL / 100)
    for i in range(rows):
        for j in range(3):
            c = cols[i][j]
            if c:
                _piece(s, pieces.cookie(c), *_at(x0, y0, i, j))
    # The acorn on its way down: ghost copies above show where it fell from.
    for i, op in ((0.4, 0.25), (1.0, 0.5)):
        _piece(s, collectibles.acorn(), cx0, y0 + (i + 0.5) * CELL, CELL * 0.9, op)
    _piece(s, collectibles.acorn(), cx0, y0 + (1.8 + 0.5) * CELL, CELL * 0.95)
    ex, ey = cx0, y0 + rows * CELL + 14
    _arrow(s, [(ex, ey), (ex, ey + 86)], "#ffd24a", "#8a3400", width=24, head=38)
    _glow(s, ex, ey + 60, 80, "#fff6a0")
    _sparkles(s, [(ex - 80, ey + 50, 14), (ex + 84, ey + 40, 12)])
    return s


ALL = [guide_1, guide_2, guide_3, guide_4, guide_5, guide_6, guide_7, guide_8]
USES = [
    "tip: swap two cookies to make a line of three",
    "tip: a line of four makes a striped cookie",
    "tip: five in an L or a T make a bomb cookie",
    "tip: five in a line make a rainbow cookie",
    "tip: swap two special cookies for a combination",
    "tip: matching on waffles clears them",
    "tip: boosters in the bar below act on the board",
    "tip: collectibles fall to the exit at the bottom",
]
