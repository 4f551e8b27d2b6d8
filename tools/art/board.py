"""Tiles, the cell mask and the board's frame.

A frame piece runs along one outer side of a tile: 0.96 long and 0.14 thick in world units,
centred 0.55 out from the tile's centre, so it lies just outside the tile's edge. Each of its
two ends is one of three kinds, named by the board from the neighbouring cells:
  straight  the frame goes on along the next tile: the end is flush with the tile's edge;
  bevel     the frame turns inwards round a diagonal neighbour (concave corner): the end is
            mitred at 45 degrees, meeting the neighbour's own bevel end;
  corner    the frame turns outwards round this tile's corner (convex): the end carries half
            of a rounded corner, the other half being the end of the side piece it meets.
The convex corner lies outside the 0.96 run, so every frame piece is drawn 1.24 long (0.14 of
padding at each end) and only a corner end paints into that padding.

All frame geometry is built in a local frame (u along the side from its start end, v outwards
from the tile edge, both in hundredths of a world unit) and mapped onto each side's picture.
"""
import math

from . import geom as G

HALF = 48.0      # half a tile
THICK = 14.0     # frame thickness
PAD = 14.0       # padding for the convex corners
RUN = HALF + PAD  # half the picture's length
OVERLAP = 0.7    # each end reaches this far past its seam so no background shows through

# Caramel frame, across its thickness from the tile edge outwards.
FRAME_STOPS = [(0.0, "#4a2208"), (0.1, "#7a3e16"), (0.2, "#c8782e"), (0.42, "#ffd28a"),
               (0.58, "#f7b860"), (0.8, "#b86a26"), (0.92, "#7a3a12"), (1.0, "#4a2208")]

SIDES = {
    # side: (picture width, height, (u, v) -> (x, y))
    "top": (2 * RUN, THICK, lambda u, v: (u + RUN, THICK - v)),
    "bottom": (2 * RUN, THICK, lambda u, v: (u + RUN, v)),
    "left": (THICK, 2 * RUN, lambda u, v: (THICK - v, u + RUN)),
    "right": (THICK, 2 * RUN, lambda u, v: (v, u + RUN)),
}

# The words the board uses for each side's two ends (start = left or top end).
END_WORDS = {
    "top": ("left", "right"), "bottom": ("left", "right"),
    "left": ("top", "bottom"), "right": ("top", "bottom"),
}


def piece_names(side):
    """Every frame piece name the board can ask for on a side, with its two end kinds."""
    start_word, end_word = END_WORDS[side]
    out = []
    for sk, sname in (("bevel", f"{start_word}_bevel_"), ("straight", f"{side}_"), ("corner", f"{start_word}_corner_")):
        for ek, ename in (("bevel", f"{end_word}_bevel"), ("straight", side), ("corner", f"{end_word}_corner")):
            out.append((f"{side}_{sname}{ename}", sk, ek))
    return out


def frame_piece(side, start, end):
    w, h, to_xy = SIDES[side]
    s = G.Svg(w, h)

    def xy(pts):
        return [to_xy(u, v) for u, v in pts]

    def end_points(kind, sign):
        # Inner point first, outer second; sign -1 for the start end, +1 for the far end.
        if kind == "bevel":
            return (sign * (HALF + OVERLAP), 0.0), (sign * (HALF - THICK + OVERLAP), THICK)
        return (sign * (HALF + OVERLAP), 0.0), (sign * (HALF + OVERLAP), THICK)

    si, so = end_points(start, -1)
    ei, eo = end_points(end, 1)
    band = [si, ei, eo, so]
    ax0, ay0 = to_xy(0, 0)
    ax1, ay1 = to_xy(0, THICK)
    s.poly(xy(band), s.lin(ax0, ay0, ax1, ay1, FRAME_STOPS))
    for kind, sign in ((start, -1), (end, 1)):
        if kind != "corner":
            continue
        cu = sign * HALF
        sector = [(cu - sign * 0.8, 0.0), (cu - sign * 0.8, THICK)]
        steps = 12
        for k in range(steps + 1):
            th = math.radians(-2 + (47 + 2) * k / steps)
            sector.append((cu + sign * THICK * math.sin(th), THICK * math.cos(th)))
        cx, cy = to_xy(cu, 0)
        s.poly(xy(sector), s.rad(cx, cy, THICK, FRAME_STOPS))
    # Sugar glints along the highlight, on the straight part only.
    lo = -HALF + (THICK if start == "bevel" else 4)
    hi = HALF - (THICK if end == "bevel" else 4)
    u = lo + 6
    k = 0
    while u < hi - 3:
        x, y = to_xy(u, THICK * 0.48)
        s.circle(x, y, 0.9 if k % 2 else 0.6, "#fff6dc", 0.8)
        u += 11
        k += 1
    return s


def tile(dark):
    s = G.Svg()
    if dark:
        top, mid, bottom = "#f1d9b4", "#ebcfa6", "#e2c392"
    else:
        top, mid, bottom = "#fff4e2", "#fbebd2", "#f4dfbf"
    s.add(f'<rect x="0" y="0" width="100" height="100" fill="{s.lin(0, 0, 100, 100, [(0, top), (0.5, mid), (1, bottom)])}"/>')
    # A soft inner bevel keeps neighbouring cells apart without drawing a grid.
    s.poly(G.rounded(G.rect(3, 3, 94, 94), 10, 6), "none", stroke="#ffffff", sw=1.6, opacity=0.55)
    s.poly(G.rounded(G.rect(1, 1, 98, 98), 11, 6), "none", stroke="#c89a6a", sw=1.2, opacity=0.25)
    return s


def mask():
    s = G.Svg()
    s.add('<rect x="0" y="0" width="100" height="100" fill="#ffffff"/>')
    return s
