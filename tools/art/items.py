"""Obstacles and layers: marshmallow, gingerbread, chocolate, rock candy, waffles, cage,
collectible box and the target icons of breaker kinds."""
import math

from . import geom as G
from .palette import CANDY, SHAPE, shape, CHOC, CHOC_DARK, CHOC_LIGHT
from .pieces import glossy, soft_shadow, specular_spot


def capsule(x1, y1, x2, y2, r, n=12):
    """A stadium between two points."""
    a = math.atan2(y2 - y1, x2 - x1)
    pts = []
    for k in range(n + 1):
        t = a + math.pi / 2 + math.pi * k / n
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    for k in range(n + 1):
        t = a - math.pi / 2 + math.pi * k / n
        pts.append((x2 + r * math.cos(t), y2 + r * math.sin(t)))
    return pts


def unified(s, parts, fill, outline, width):
    """Draws several overlapping parts as one figure with one outline: every part's outline
    first, then every part's fill over them."""
    for p in parts:
        s.poly(p, outline, stroke=outline, sw=width)
    for p in parts:
        s.poly(p, fill)


# ---------------------------------------------------------------- marshmallow

def marshmallow():
    s = G.Svg()
    body = G.rounded(G.rect(15, 24, 70, 62), [18, 18, 20, 20], 10)
    soft_shadow(s, body)
    s.poly(body, s.lin(15, 0, 85, 0, [(0, "#ec9fc2"), (0.35, "#ffe6f1"), (0.7, "#ffd3e6"), (1, "#dc86ae")]),
           stroke="#a8467a", sw=3)
    top = G.ellipse(50, 32, 33, 11, 64)
    s.poly(top, s.rad(44, 29, 34, [(0, "#ffffff"), (0.7, "#fff0f6"), (1, "#f4c2d8")]),
           stroke="#d98ab0", sw=1.6)
    # A pink swirl band round the middle tells it from a plain white block at a glance.
    s.path("M17,58 C32,50 42,66 56,58 S78,50 83,56", stroke="#f27aae", sw=5, opacity=0.8)
    # Sugar dusting and a soft sheen down the lit side.
    s.poly(G.rounded(G.rect(24, 44, 9, 34), 4.5, 4), "#ffffff", 0.55)
    for x, y, r in [(56, 52, 1.3), (66, 62, 1.1), (46, 70, 1.2), (72, 48, 1.0), (38, 58, 1.0), (60, 76, 1.2)]:
        s.circle(x, y, r, "#ffffff", 0.9)
    s.ellipse(38, 29, 8, 3, "#ffffff", 0.9, rot=-0.15)
    return s


# ---------------------------------------------------------------- gingerbread

GINGER = ("#c8773a", "#f0b070", "#8d4a1c", "#5a2a0c")


def gingerbread(colour=None):
    """A gingerbread figure; a coloured one wears icing buttons and a badge of its colour's shape."""
    s = G.Svg()
    base, light, shade, rim = GINGER
    parts = [G.circle(50, 24, 15.5, 48), capsule(50, 40, 50, 60, 17),
             capsule(36, 44, 18, 52, 7.5), capsule(64, 44, 82, 52, 7.5),
             capsule(42, 62, 32, 84, 8.5), capsule(58, 62, 68, 84, 8.5)]
    for p in parts:
        soft_shadow(s, p, strength=0.07, layers=2)
    body = s.rad(42, 34, 62, [(0, light), (0.45, base), (1, shade)])
    unified(s, parts, body, rim, 5.5)
    # Raised baked edge inside the outline.
    for p in parts:
        s.poly(G.scale(p, 0.86, *G.centroid(p)), "none", stroke="#f6c48c", sw=1.1, opacity=0.45)
    icing = "#fffaf0"
    # Icing zig-zags on wrists and ankles.
    for (x, y, a) in [(22, 51, 0.45), (78, 51, -0.45), (33, 80, -1.15), (67, 80, 1.15)]:
        zz = [(x - 6 + 3 * k, y + (2.2 if k % 2 else -2.2)) for k in range(5)]
        s.line(G.rotate(zz, a, x, y), icing, 1.9)
    # Face.
    s.circle(44.5, 21.5, 2.4, "#3a1a08")
    s.circle(55.5, 21.5, 2.4, "#3a1a08")
    s.circle(44, 20.8, 0.8, "#ffffff")
    s.circle(55, 20.8, 0.8, "#ffffff")
    s.path("M43.5,28 Q50,33.5 56.5,28", stroke=icing, sw=2.0)
    s.circle(40.5, 27, 2.2, "#ff8c8c", 0.55)
    s.circle(59.5, 27, 2.2, "#ff8c8c", 0.55)
    if colour:
        colours = CANDY[colour]
        badge = shape(SHAPE[colour], 50, 50, 0.3)
        glossy(s, badge, colours, rim_width=1.6, shadow=False, bounce=False)
        s.circle(50, 62.5, 2.8, colours[0], stroke=colours[3], sw=1.0)
        s.circle(49.2, 61.7, 0.9, "#ffffff", 0.8)
    else:
        for y in (44, 52, 60):
            s.circle(50, y, 3, icing, stroke="#d9c7a8", sw=0.8)
    s.ellipse(44, 14, 6, 2.6, "#ffffff", 0.45, rot=-0.3)
    return s


# ---------------------------------------------------------------- chocolate

def chocolate(layers):
    """A stack of chocolate tablets, one tablet per layer left: the stack is as tall as its
    count and every layer shows as its own edge."""
    s = G.Svg()
    t = 5.2
    face_h = 60
    total = face_h + t * layers
    top = (100 - total) / 2 + 1
    x0, x1 = 13, 87
    outline = G.rounded(G.rect(x0, top, x1 - x0, total), 8, 6)
    soft_shadow(s, outline)
    # Edges of the layers, bottom up, alternating a little in tone.
    for k in range(layers):
        y = top + face_h + t * (layers - 1 - k)
        slab = G.rounded(G.rect(x0, y - 8, x1 - x0, t + 8), [2, 2, 8, 8], 4)
        tone = G.mix(CHOC_DARK, CHOC, 0.55) if k % 2 == 0 else G.mix(CHOC_DARK, CHOC, 0.85)
        s.poly(slab, s.lin(0, y, 0, y + t, [(0, G.lighten(tone, 0.25)), (0.5, tone), (1, G.darken(tone, 0.3))]),
               stroke="#22100a", sw=1.4)
        s.line([(x0 + 5, y + 1.6), (x1 - 5, y + 1.6)], "#c88a5a", 1.0, 0.7)
    face = G.rounded(G.rect(x0, top, x1 - x0, face_h), 8, 6)
    s.poly(face, s.rad(40, top + 15, 70, [(0, CHOC_LIGHT), (0.55, CHOC), (1, G.darken(CHOC, 0.25))]),
           stroke="#22100a", sw=2.2)
    # Three by three moulded squares, each with a lit top-left and a dark bottom-right bevel.
    gap = 3.4
    cw = (x1 - x0 - 8 - 2 * gap) / 3
    ch = (face_h - 8 - 2 * gap) / 3
    for r in range(3):
        for c in range(3):
            cx = x0 + 4 + c * (cw + gap)
            cy = top + 4 + r * (ch + gap)
            sq = G.rounded(G.rect(cx, cy, cw, ch), 3, 4)
            s.poly(sq, s.lin(cx, cy, cx + cw, cy + ch, [(0, "#c07a4a"), (0.5, CHOC_LIGHT), (1, CHOC_DARK)]))
            inner = G.rounded(G.rect(cx + 2.2, cy + 2.2, cw - 4.4, ch - 4.4), 2, 4)
            s.poly(inner, s.lin(cx, cy, cx + cw, cy + ch, [(0, "#a8663c"), (1, "#7a4424")]))
            s.ellipse(cx + cw * 0.34, cy + ch * 0.3, cw * 0.2, ch * 0.1, "#ffffff", 0.22, rot=-0.4)
    return s


# ---------------------------------------------------------------- rock candy

def crystal(s, x, yb, w, h, tilt, colours, tip=0.28):
    base, light, shade, rim = colours
    xl, xcl, xcr, xr = x - w / 2, x - w / 6, x + w / 6, x + w / 2
    yt = yb - h * (1 - tip)
    yp = yb - h
    faces = [
        ([(xl, yt + 3), (xcl, yt), (xcl, yb), (xl, yb - 3)], G.mix(base, shade, 0.45)),
        ([(xcl, yt), (xcr, yt), (xcr, yb), (xcl, yb)], base),
        ([(xcr, yt), (xr, yt + 3), (xr, yb - 3), (xcr, yb)], G.mix(base, light, 0.55)),
        ([(xl, yt + 3), (x, yp), (xcl, yt)], G.mix(base, shade, 0.2)),
        ([(xcl, yt), (x, yp), (xcr, yt)], G.mix(base, light, 0.35)),
        ([(xcr, yt), (x, yp), (xr, yt + 3)], G.mix(base, light, 0.8)),
    ]
    outline = [(xl, yb - 3), (xl, yt + 3), (x, yp), (xr, yt + 3), (xr, yb - 3), (xcr, yb), (xcl, yb)]
    s.poly(G.rotate(outline, tilt, x, yb), rim, stroke=rim, sw=3.2)
    for pts, col in faces:
        s.poly(G.rotate(pts, tilt, x, yb), col)
    # Glints along the lit edges.
    s.line(G.rotate([(xcr + 1, yt + 2), (xcr + 1, yb - 6)], tilt, x, yb), "#ffffff", 1.4, 0.7)
    s.line(G.rotate([(xcl + 1.5, yt - 1), (x - 0.5, yp + 4)], tilt, x, yb), "#ffffff", 1.2, 0.75)


def rock_candy(colour=None):
    """A cluster of sugar crystals; a coloured one carries its colour's shape, cut in sugar."""
    s = G.Svg()
    if colour:
        colours = CANDY[colour]
    else:
        colours = ("#cfe4f4", "#ffffff", "#8fb2cc", "#4f6f8a")
    soft_shadow(s, G.ellipse(50, 86, 38, 8, 32), dy=1, strength=0.16)
    # A sugar-crusted stone base.
    base_poly = G.rounded([(14, 84), (22, 72), (50, 68), (80, 72), (88, 84), (72, 92), (28, 92)], 5, 5)
    s.poly(base_poly, s.lin(0, 68, 0, 92, [(0, "#fbf3e6"), (1, "#cdb89a")]), stroke="#8a7258", sw=2.2)
    crystal(s, 29, 80, 22, 46, -0.42, colours)
    crystal(s, 71, 80, 22, 46, 0.42, colours)
    crystal(s, 50, 82, 30, 72, 0.0, colours)
    for x, y in [(24, 86), (40, 90), (62, 89), (77, 85), (50, 78)]:
        s.circle(x, y, 1.3, "#ffffff", 0.9)
    if colour:
        badge = shape(SHAPE[colour], 50, 58, 0.24)
        glossy(s, badge, colours, rim_width=1.5, shadow=False, bounce=False)
        s.poly(badge, "none", stroke="#ffffff", sw=1.0, opacity=0.7)
    return s


# ---------------------------------------------------------------- waffles

WAFFLE_TONES = {
    1: ("#f6c46a", "#ffe6a8", "#c98a2e", "#8f5714"),
    2: ("#dc9640", "#f6c678", "#a8631c", "#6e3a0a"),
    3: ("#a8622a", "#d08a4c", "#74380e", "#4a2206"),
}


def waffle(layers):
    """A waffle floor under the pieces; each layer left is a darker, thicker-toasted waffle, and
    its corner pips count the layers so the pieces never hide the count."""
    s = G.Svg()
    base, light, shade, rim = WAFFLE_TONES[layers]
    outer = G.rounded(G.rect(2, 2, 96, 96), 10, 6)
    s.poly(outer, s.lin(0, 0, 100, 100, [(0, light), (0.5, base), (1, shade)]), stroke=rim, sw=3)
    # The grid of pockets: recessed squares, dark at the top-left wall, lit at the bottom-right.
    n = 4
    m = 8
    cell = (100 - 2 * m) / n
    for r in range(n):
        for c in range(n):
            x = m + c * cell + 2.2
            y = m + r * cell + 2.2
            w = cell - 4.4
            pocket = G.rounded(G.rect(x, y, w, w), 2.5, 3)
            s.poly(pocket, s.lin(x, y, x + w, y + w, [(0, G.darken(shade, 0.25)), (0.55, shade), (1, base)]))
            s.poly(G.rounded(G.rect(x + 2, y + 2, w - 4, w - 4), 2, 3), G.mix(shade, base, 0.35), 0.8)
    if layers == 3:
        # Icing sugar dusted over the darkest waffle's ridges.
        for k in range(n + 1):
            g = m + k * cell
            for t in range(n * 2 + 1):
                u = m + t * cell / 2
                s.circle(g, u, 1.2, "#fff6e0", 0.8)
                s.circle(u, g, 1.2, "#fff6e0", 0.8)
    elif layers == 2:
        # A syrup sheen across the toasted one.
        s.path("M8,62 C28,48 52,70 92,44", stroke="#ffdf9a", sw=3.2, opacity=0.45)
    s.poly(G.rounded(G.rect(5, 5, 90, 90), 8, 6), "none", stroke="#ffffff", sw=1.4, opacity=0.35)
    # Layer pips in the corners.
    corners = [(9.5, 9.5), (90.5, 9.5), (90.5, 90.5), (9.5, 90.5)]
    for k in range(layers):
        x, y = corners[k]
        s.circle(x, y, 4.4, "#fff4d8", stroke=rim, sw=1.4)
        s.circle(x - 1, y - 1.2, 1.4, "#ffffff", 0.9)
    return s


# ---------------------------------------------------------------- cage

def cage():
    """Candy-cane bars over the piece, with a padlock; the piece stays visible between them."""
    s = G.Svg()
    metal = ("#c9d3de", "#ffffff", "#7d8b9a", "#3c4754")
    frame_out = G.rounded(G.rect(3, 3, 94, 94), 11, 6)
    frame_in = G.rounded(G.rect(11, 11, 78, 78), 6, 6)
    s.path(G.d(frame_out) + " " + G.d(list(reversed(frame_in))), s.lin(0, 0, 100, 100, [(0, metal[1]),
           (0.4, metal[0]), (1, metal[2])]), stroke=metal[3], sw=2.2)
    for x in (31, 50, 69):
        bar = G.rounded(G.rect(x - 3.8, 8, 7.6, 84), 3.8, 4)
        s.poly(G.move(bar, 1.2, 1.5), "#000000", 0.25)
        s.poly(bar, s.lin(x - 4, 0, x + 4, 0, [(0, metal[2]), (0.35, metal[1]), (0.6, metal[0]), (1, metal[2])]),
               stroke=metal[3], sw=1.6)
        # Red candy-cane bands spiralling round each bar.
        for k in range(7):
            y = 14 + k * 11.5
            s.poly([(x - 3.6, y), (x + 3.6, y - 4), (x + 3.6, y + 0.5), (x - 3.6, y + 4.5)], "#e83a3a", 0.85)
    bar = G.rounded(G.rect(8, 46.2, 84, 7.6), 3.8, 4)
    s.poly(bar, s.lin(0, 46, 0, 54, [(0, metal[1]), (0.5, metal[0]), (1, metal[2])]), stroke=metal[3], sw=1.6)
    # Padlock.
    s.path("M43,78 L43,71 A7,7 0 0 1 57,71 L57,78", stroke="#7a5a12", sw=3.6)
    s.path("M43,78 L43,71 A7,7 0 0 1 57,71 L57,78", stroke="#f4d36a", sw=1.6)
    lock = G.rounded(G.rect(39, 76, 22, 17), 4, 4)
    s.poly(lock, s.lin(0, 76, 0, 93, [(0, "#ffe27a"), (0.5, "#f2b928"), (1, "#b27a0c")]), stroke="#6e4a08", sw=1.6)
    s.circle(50, 83, 2.2, "#5a3a06")
    s.poly([(49, 83), (51, 83), (51.8, 89), (48.2, 89)], "#5a3a06")
    s.ellipse(44, 79, 3, 1.3, "#ffffff", 0.7)
    s.ellipse(24, 14, 8, 2.2, "#ffffff", 0.6, rot=-0.1)
    return s


# ---------------------------------------------------------------- collectible box

def collectible_box():
    """Marks a cell where collectibles leave the board: a glowing basket rim and arrows down."""
    s = G.Svg()
    glow = G.rounded(G.rect(3, 3, 94, 94), 12, 6)
    s.poly(glow, s.rad(50, 60, 70, [(0, "#fff1a8", 0.0), (0.6, "#ffd84a", 0.25), (1, "#ff9a1e", 0.6)]))
    s.poly(glow, "none", stroke="#ffd24a", sw=3.5, opacity=0.9)
    s.poly(G.rounded(G.rect(7, 7, 86, 86), 9, 6), "none", stroke="#ffffff", sw=1.4, opacity=0.6)
    # Woven basket front along the bottom edge.
    basket = G.rounded([(6, 74), (94, 74), (88, 96), (12, 96)], 4, 4)
    s.poly(basket, s.lin(0, 74, 0, 96, [(0, "#e6a45a"), (1, "#9a5a22")]), stroke="#5e3210", sw=2)
    for k in range(8):
        x = 14 + k * 10.5
        s.line([(x, 77), (x - 1, 93)], "#6e3c14", 1.3, 0.7)
    s.line([(9, 83), (91, 83)], "#f7cf8f", 1.4, 0.7)
    s.line([(8, 75.5), (92, 75.5)], "#ffe2b0", 1.6, 0.9)
    for k, y in enumerate((8, 22)):
        ch = [(40, y), (50, y + 8), (60, y)]
        s.line(ch, "#ffffff", 4.5, 0.9 - 0.25 * k)
        s.line(ch, "#ff9a1e", 2.2, 0.9 - 0.25 * k)
    return s


# ---------------------------------------------------------------- breaker-kind target icons

def column_row_icon():
    """Target icon for row and column breakers: a piece with a cross of stripes."""
    s = G.Svg()
    colours = ("#ff7fb6", "#ffd3e6", "#d23a7c", "#7a1446")
    poly = G.rounded(G.rect(14, 14, 72, 72), 16, 8)
    glossy(s, poly, colours, gloss=0, specular=False)
    inset = G.scale(poly, 0.9)
    for ang in (0, math.pi / 2):
        s.poly(G.clip(inset, G.band(50, 50, 15, 140, ang)), "#8a1a50", 0.5)
        s.poly(G.clip(inset, G.band(50, 50, 11, 140, ang)), "#ffffff")
    arrows = [(50, 6, 0), (50, 94, math.pi), (6, 50, -math.pi / 2), (94, 50, math.pi / 2)]
    for x, y, a in arrows:
        s.poly(G.rounded(G.rotate([(x, y - 6), (x + 6, y + 3.5), (x - 6, y + 3.5)], a, x, y), 1.2, 3),
               "#ffffff", stroke=colours[3], sw=1.8)
    top = G.clip(G.scale(poly, 0.8, 50, 44), G.half_plane(y=49))
    s.poly(top, s.lin(0, 14, 0, 49, [(0, "#ffffff", 0.6), (1, "#ffffff", 0.04)]))
    specular_spot(s, poly)
    return s


def bomb_icon():
    """Target icon for bomb breakers: a wrapped candy with a bright core."""
    s = G.Svg()
    colours = ("#ff7fb6", "#ffd3e6", "#d23a7c", "#7a1446")
    base, light, shade, rim = colours
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#ffffff", 0.9), (0.5, light, 0.6), (1, base, 0)]))
    for side in (-1, 1):
        tip = 50 + side * 47
        root = 50 + side * 24
        flap = [(root, 42), (tip, 25), (tip - side * 6, 50), (tip, 75), (root, 58)]
        s.poly(G.rounded(flap, 3, 4), s.lin(root, 0, tip, 0, [(0, shade), (0.5, base), (1, light)]),
               stroke=rim, sw=2.4)
    glossy(s, G.circle(50, 50, 29, 72), colours, rim_width=2.8, shadow=False)
    s.poly(G.rounded(G.star_points(50, 52, 12, 4.5, 4), 1.2, 3), "#ffffff", 0.95)
    return s


def x_icon():
    """Target icon for X breakers: a piece with two diagonal stripes."""
    s = G.Svg()
    colours = ("#ff7fb6", "#ffd3e6", "#d23a7c", "#7a1446")
    poly = G.circle(50, 50, 41, 96)
    glossy(s, poly, colours, gloss=0, specular=False)
    inset = G.scale(poly, 0.9)
    for ang in (math.pi / 4, -math.pi / 4):
        s.poly(G.clip(inset, G.band(50, 50, 15, 140, ang)), "#8a1a50", 0.5)
        s.poly(G.clip(inset, G.band(50, 50, 11, 140, ang)), "#ffffff")
    top = G.clip(G.scale(poly, 0.8, 50, 44), G.half_plane(y=49))
    s.poly(top, s.lin(0, 9, 0, 49, [(0, "#ffffff", 0.6), (1, "#ffffff", 0.04)]))
    specular_spot(s, poly)
    return s
