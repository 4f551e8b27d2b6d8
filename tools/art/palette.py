"""Colours and outlines shared by every picture, so the whole game has one look."""
import math

from . import geom as G

COLORS = ["blue", "green", "orange", "purple", "red", "yellow"]

# base, light (lit side), shade (away from the light), rim (outline). The bases are spread in
# lightness as well as hue (yellow, green, orange, blue, red, purple from light to dark), so
# they stay apart under every common colour-vision deficiency (tests/tools/test_piece_art.py).
CANDY = {
    "blue": ("#23a0ff", "#a8e2ff", "#1366c8", "#0a3478"),
    "green": ("#56dc5a", "#c8fa9c", "#21952f", "#0d561a"),
    "orange": ("#ff8418", "#ffd08a", "#cf5000", "#842f00"),
    "purple": ("#7f2fd0", "#d3a6ff", "#52189a", "#320c62"),
    "red": ("#d81e34", "#ff9a98", "#990a1c", "#600510"),
    "yellow": ("#ffdc30", "#fff8b8", "#e8a000", "#945a00"),
}

# Each colour has its own outline too, so colour is never the only cue.
# The outlines are cookie cutters: round, square, a six-petal flower, a diamond, a heart and a star.
SHAPE = {"blue": "circle", "green": "square", "orange": "flower", "purple": "diamond",
         "red": "heart", "yellow": "star"}

# Baked dough: base, light (lit top), shade (the browner edge), rim (the baked outline).
DOUGH = ("#cf8d45", "#efc484", "#9c5a22", "#5a2c0e")

# Chocolate for the rainbow piece, chocolate blocks and panels; the warm dark of every shadow.
CHOC = "#6a3a1e"
CHOC_LIGHT = "#9c5a32"
CHOC_DARK = "#3b1d0c"
SHADOW = "#2a1205"


def shape(kind, cx=50, cy=50, size=1.0):
    """The outline of a colour's piece in a 100 x 100 box, as a polygon."""
    if kind == "circle":
        p = G.circle(cx, cy, 41, 96)
    elif kind == "square":
        p = G.rounded(G.rect(cx - 39, cy - 39, 78, 78), 11, 10)
    elif kind == "hexagon":
        p = G.rounded(G.regular(cx, cy, 45, 6), 9, 8)
    elif kind == "flower":
        # Six round petals: the radius swells and dips six times round the centre.
        p = [(cx + r * math.cos(a), cy + r * math.sin(a))
             for a, r in ((2 * math.pi * k / 144 - math.pi / 2,
                           35 + 12 * abs(math.cos(3 * (2 * math.pi * k / 144)))) for k in range(144))]
    elif kind == "diamond":
        p = G.rounded([(cx, cy - 45), (cx + 42, cy), (cx, cy + 45), (cx - 42, cy)], 10, 8)
    elif kind == "heart":
        p = G.heart(cx, cy + 1, 88)
    else:
        p = G.rounded(G.star_points(cx, cy + 3, 49, 25, 5), [6, 3] * 5, 8)
    return G.scale(p, size, cx, cy) if size != 1 else p
