"""Colours and outlines shared by every picture, so the whole game has one look."""
from . import geom as G

COLORS = ["blue", "green", "orange", "purple", "red", "yellow"]

# base, light (lit side), shade (away from the light), rim (outline)
CANDY = {
    "blue": ("#2f8ef4", "#9fdcff", "#1550b8", "#0b2e78"),
    "green": ("#3fc84c", "#bff78f", "#178a2c", "#0c531a"),
    "orange": ("#ff9524", "#ffdc8f", "#d65a04", "#8a3400"),
    "purple": ("#a65ee6", "#e6beff", "#6428b0", "#3f1672"),
    "red": ("#f23a40", "#ffa4a0", "#b5121e", "#720812"),
    "yellow": ("#ffd023", "#fff6b0", "#e49600", "#955a00"),
}

# Each colour has its own outline too, so colour is never the only cue.
SHAPE = {"blue": "circle", "green": "square", "orange": "hexagon", "purple": "diamond",
         "red": "heart", "yellow": "star"}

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
        p = G.rounded(G.rect(cx - 37, cy - 37, 74, 74), 15, 10)
    elif kind == "hexagon":
        p = G.rounded(G.regular(cx, cy, 45, 6), 9, 8)
    elif kind == "diamond":
        p = G.rounded([(cx, cy - 45), (cx + 42, cy), (cx, cy + 45), (cx - 42, cy)], 10, 8)
    elif kind == "heart":
        p = G.heart(cx, cy + 1, 88)
    else:
        p = G.rounded(G.star_points(cx, cy + 3, 49, 25, 5), [6, 3] * 5, 8)
    return G.scale(p, size, cx, cy) if size != 1 else p
