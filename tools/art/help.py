"""The tutorial's pictures: the speech bubble its panels are made of, Sunny (the star cookie who talks
the player through the first levels), the gloved hand that shows a swap or a tap, the ring under
a tapped cell, the glowing outline of a highlighted cell, the arrow that points at a button and
the plain square the darkened board is made of.

`INDEX` names each with its size and use (appended to resources/Sprites/UI/README.md).
"""
import math

from . import geom as G
from . import pieces
from .ui import rrect

INDEX = []

CREAM = [(0, "#fffdf6"), (0.6, "#fff3dc"), (1, "#f6ddb4")]
CARAMEL = "#a8632a"
DARK = "#5a2a0c"


def bubble(w=640, h=230):
    """A soft cream speech bubble with a caramel rim, room at the left for Sunny."""
    s = G.Svg(w, h)
    body = rrect(8, 8, w - 16, h - 24, 38)
    s.poly(G.move(body, 0, 8), "#2a1205", 0.28)
    s.poly(body, s.lin(0, 8, 0, h - 16, CREAM), stroke=DARK, sw=5)
    s.poly(rrect(20, 20, w - 40, h - 48, 28), "none", stroke=CARAMEL, sw=2.5, opacity=0.55)
    # Gloss along the top and a row of sugar dots on the rim.
    s.poly(rrect(40, 16, w - 80, 26, 12), s.lin(0, 16, 0, 42, [(0, "#ffffff", 0.8), (1, "#ffffff", 0)]))
    for x in range(60, w - 40, 44):
        s.circle(x, h - 24, 2.6, "#e8b878", 0.8)
    return s


def _face(s, cx, cy, r, wink=False):
    """Big glossy eyes, rosy cheeks and an open smile on a cookie of radius r."""
    for side in (-1, 1):
        ex, ey = cx + side * r * 0.32, cy - r * 0.12
        if wink and side == 1:
            s.line([(ex - r * 0.14, ey + r * 0.02), (ex, ey - r * 0.08), (ex + r * 0.14, ey + r * 0.02)],
                   "#2a1205", r * 0.07)
            continue
        s.ellipse(ex, ey, r * 0.15, r * 0.19, "#ffffff", stroke="#2a1205", sw=r * 0.035)
        s.ellipse(ex + r * 0.02, ey + r * 0.03, r * 0.09, r * 0.12, "#2a1205")
        s.circle(ex + r * 0.05, ey - r * 0.03, r * 0.035, "#ffffff")
    for side in (-1, 1):
        s.ellipse(cx + side * r * 0.55, cy + r * 0.18, r * 0.13, r * 0.08, "#ff7f9a", 0.55)
    mouth = [(cx - r * 0.28, cy + r * 0.16)]
    for k in range(1, 12):
        a = math.pi * k / 12
        mouth.append((cx - r * 0.28 * math.cos(a), cy + r * 0.16 + r * 0.26 * math.sin(a)))
    mouth.append((cx + r * 0.28, cy + r * 0.16))
    s.poly(mouth, "#7a1e1e", stroke="#2a1205", sw=r * 0.035)
    s.ellipse(cx, cy + r * 0.34, r * 0.12, r * 0.06, "#ff8a8a")


def mascot(wink=False):
    """Sunny: a star cookie with a face, a little chef's hat and one waving mitten."""
    size = 200
    s = G.Svg(size, size)
    s.ellipse(100, 186, 62, 10, "#2a1205", 0.25)
    s.embed(pieces.cookie("yellow"), 14, 30, 1.55)
    _face(s, 91.5, 104, 62, wink)
    # Chef's hat, tilted.
    hat = G.rotate([(56, 44), (118, 30), (122, 52), (62, 64)], -0.12, 90, 48)
    puffs = [(62, 30, 20), (86, 18, 24), (112, 22, 20), (128, 38, 15)]
    for x, y, r in puffs:
        s.circle(x, y + 3, r, "#2a1205", 0.15)
    s.poly(hat, s.lin(0, 30, 0, 64, [(0, "#ffffff"), (1, "#e6e0f0")]), stroke="#6a5a78", sw=3)
    for x, y, r in puffs:
        s.circle(x, y, r, s.rad(x - r * 0.3, y - r * 0.3, r * 1.3, [(0, "#ffffff"), (1, "#e4dcee")]),
                 stroke="#6a5a78", sw=3)
    # A waving mitten at the right.
    s.circle(172, 92, 17, s.rad(166, 86, 20, [(0, "#ffffff"), (1, "#e6e0f0")]), stroke="#6a5a78", sw=3)
    s.ellipse(160, 80, 7, 11, "#ffffff", rot=-0.6, stroke="#6a5a78", sw=2.5)
    return s


def hand():
    """A white cartoon glove pointing up and a little to the left, drawn upright and turned;
    the fingertip is near the picture's point (30, 6) of 100 x 120."""
    s = G.Svg(100, 120)
    turn = -0.35

    def t(poly):
        return G.rotate(poly, turn, 56, 70)

    outline, shade = "#3a3048", "#2a1205"
    fill = s.lin(0, 0, 0, 120, [(0, "#ffffff"), (1, "#e3dcec")])
    palm = t(rrect(30, 48, 50, 54, 18))
    finger = t(rrect(31, 4, 19, 60, 9.5))
    folded = [t(G.circle(x, 55, 10.5, 24)) for x in (58, 69, 78)]
    thumb = t(G.ellipse(30, 78, 9, 15, 24, 0.5))
    cuff = t(rrect(34, 98, 44, 16, 7))
    for poly in [palm, finger, thumb] + folded:
        s.poly(G.move(poly, 3, 5), shade, 0.22)
    s.poly(thumb, fill, stroke=outline, sw=3.5)
    s.poly(palm, fill, stroke=outline, sw=3.5)
    for poly in folded:
        s.poly(poly, fill, stroke=outline, sw=3.5)
    s.poly(finger, fill, stroke=outline, sw=3.5)
    s.poly(cuff, s.lin(0, 96, 0, 116, [(0, "#ff9ac8"), (1, "#d23a7c")]), stroke="#7a1446", sw=3)
    s.line(t([(37, 14), (37, 40)]), "#ffffff", 3.5, 0.9)
    return s


def tap_ring():
    """A bright ring with a soft inner glow: where to tap."""
    s = G.Svg(100, 100)
    s.circle(50, 50, 44, s.rad(50, 50, 46, [(0, "#fff7c0", 0), (0.6, "#ffe066", 0.25), (1, "#ffe066", 0)]))
    s.circle(50, 50, 36, "none", stroke="#ffffff", sw=7)
    s.circle(50, 50, 36, "none", stroke="#ffc928", sw=4)
    return s


def tile_outline():
    """The outline of a highlighted cell: a candy-gold rim with a glow outside it."""
    s = G.Svg(100, 100)
    s.poly(rrect(1, 1, 98, 98, 18), "none", stroke="#fff1a0", sw=4, opacity=0.45)
    s.poly(rrect(5, 5, 90, 90, 15), "none", stroke="#ffd24a", sw=5)
    s.poly(rrect(8, 8, 84, 84, 13), "none", stroke="#ffffff", sw=1.6, opacity=0.9)
    return s


def arrow_down():
    """A fat candy arrow pointing down, at the button a panel talks about."""
    s = G.Svg(80, 100)
    pts = [(26, 4), (54, 4), (54, 50), (74, 50), (40, 94), (6, 50), (26, 50)]
    shape = G.rounded(pts, 6, 4)
    s.poly(G.move(shape, 0, 5), "#2a1205", 0.25)
    s.poly(shape, s.lin(0, 4, 0, 94, [(0, "#ffd3e6"), (0.5, "#ff7fb6"), (1, "#d23a7c")]), stroke="#7a1446", sw=4)
    s.line([(33, 12), (33, 46)], "#ffffff", 4, 0.6)
    return s


def shadow():
    """A plain square: the darkened board, tinted and stretched over the view by the game."""
    s = G.Svg(100, 100)
    s.poly(G.rect(0, 0, 100, 100), "#000000")
    return s


def catalogue():
    INDEX.clear()
    out = {}

    def put(path, svg, use):
        out[path] = svg
        INDEX.append((path, svg.px_w, svg.px_h, use))

    h = "Sprites/Help/"
    put(h + "bubble", bubble(), "tutorial panel: speech bubble behind the words")
    put(h + "mascot", mascot(), "Sunny, the star cookie who speaks the tutorial")
    put(h + "mascot_wink", mascot(True), "Sunny winking (a step well done)")
    put(h + "hand", hand(), "guide hand; fingertip near (30, 6)")
    put(h + "tap_ring", tap_ring(), "ring under the cell to tap")
    put(h + "tile_outline", tile_outline(), "outline of a highlighted cell")
    put(h + "arrow_down", arrow_down(), "arrow pointing down at a button")
    put(h + "shadow", shadow(), "the darkened board (tinted, stretched over the view)")
    return out


def index_markdown():
    lines = ["", "## Tutorial", "", "| Path | Size | Use |", "|---|---|---|"]
    for path, w, h, use in INDEX:
        lines.append(f"| `{path}` | {w:g} x {h:g} | {use} |")
    return "\n".join(lines) + "\n"
