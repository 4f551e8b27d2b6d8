"""Cookies, breakers and the rainbow piece."""
import math

from . import geom as G
from .palette import CANDY, SHAPE, shape, SHADOW, CHOC, CHOC_DARK, CHOC_LIGHT


def soft_shadow(s, poly, dx=0.0, dy=3.5, strength=0.13, layers=3, grow=0.025, colour=SHADOW):
    """A blur-free soft shadow: a few offset copies, each a little larger and fainter."""
    cx, cy = G.centroid(poly)
    for k in range(layers):
        p = G.move(G.scale(poly, 1 + grow * (k + 1), cx, cy), dx, dy + k * 0.6)
        s.poly(p, colour, strength * (1 - 0.25 * k))


def glossy(s, poly, colours, rim_width=3.2, shadow=True, gloss=0.8, bounce=True, specular=True):
    """The game's glossy candy look on any outline: soft shadow, lit body, dark rim, inner
    bevel, top gloss, bottom bounce light and a specular spot."""
    base, light, shade, rim = colours
    x0, y0, x1, y1 = G.bounds(poly)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    w, h = x1 - x0, y1 - y0
    if shadow:
        soft_shadow(s, poly)
    body = s.rad(cx - 0.14 * w, cy - 0.2 * h, 0.78 * max(w, h),
                 [(0, light), (0.38, base), (0.82, shade), (1, G.darken(shade, 0.15))])
    s.poly(poly, body, stroke=rim, sw=rim_width)
    # Inner bevel: a thin lighter ring just inside the rim catches the light from above.
    ring = G.scale(poly, 0.9, cx, cy)
    s.poly(ring, "none", stroke=s.lin(0, y0, 0, y1, [(0, "#ffffff", 0.55), (0.5, "#ffffff", 0.08),
                                                  (1, light, 0.35)]), sw=1.6)
    if bounce:
        low = G.clip(G.scale(poly, 0.8, cx, cy + 0.06 * h), G.half_plane(y=cy + 0.18 * h, above=False))
        s.poly(low, s.lin(0, cy + 0.18 * h, 0, y1, [(0, light, 0), (1, light, 0.55)]))
    if gloss:
        top = G.clip(G.scale(G.move(poly, 0, -0.035 * h), 0.8, cx, cy - 0.06 * h),
                     G.half_plane(y=cy - 0.02 * h, above=True))
        s.poly(top, s.lin(0, y0, 0, cy, [(0, "#ffffff", gloss), (1, "#ffffff", 0.06)]))
    if specular:
        specular_spot(s, poly)


def specular_spot(s, poly, opacity=0.9):
    """The bright spot of the light, upper left, pulled in until it sits on the piece."""
    x0, y0, x1, y1 = G.bounds(poly)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    w, h = x1 - x0, y1 - y0
    safe = G.scale(poly, 0.78, cx, cy)
    x, y = cx - 0.2 * w, cy - 0.3 * h
    for _ in range(20):
        if G.inside(safe, (x, y)):
            break
        x, y = x + (cx - x) * 0.12, y + (cy - y) * 0.12
    s.ellipse(x, y, 0.085 * w, 0.05 * h, "#ffffff", opacity, rot=-0.6)


def cookie(colour, s=None):
    s = s or G.Svg()
    poly = shape(SHAPE[colour])
    glossy(s, poly, CANDY[colour])
    return s


def _stripes(s, poly, colours, bands):
    """White candy stripes cut to the piece's outline, each with a thin dark edge."""
    base, light, shade, rim = colours
    for (bx, by, bw, ang) in bands:
        cx, cy = G.centroid(poly)
        inset = G.scale(poly, 0.9, cx, cy)
        edge = G.clip(inset, G.band(bx, by, bw + 3.2, 140, ang))
        s.poly(edge, G.darken(shade, 0.3), 0.6)
        inner = G.clip(inset, G.band(bx, by, bw, 140, ang))
        s.poly(inner, s.lin(bx - bw, by, bx + bw, by, [(0, "#ffffff"), (0.5, "#fffdf2"), (1, G.lighten(light, 0.4))]))


def striped(colour, direction):
    """Column (vertical stripes), row (horizontal stripes) or X (two diagonal stripes) breaker."""
    s = G.Svg()
    colours = CANDY[colour]
    poly = shape(SHAPE[colour])
    glossy(s, poly, colours, gloss=0, specular=False)
    if direction == "column":
        bands = [(37, 50, 9, 0), (63, 50, 9, 0)]
    elif direction == "row":
        bands = [(50, 37, 9, math.pi / 2), (50, 63, 9, math.pi / 2)]
    else:
        bands = [(50, 50, 10, math.pi / 4), (50, 50, 10, -math.pi / 4)]
    _stripes(s, poly, colours, bands)
    # Gloss and spot over the stripes, so they sit under the same candy shell.
    x0, y0, x1, y1 = G.bounds(poly)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    h, w = y1 - y0, x1 - x0
    top = G.clip(G.scale(G.move(poly, 0, -0.035 * h), 0.8, cx, cy - 0.06 * h), G.half_plane(y=cy - 0.02 * h))
    s.poly(top, s.lin(0, y0, 0, cy, [(0, "#ffffff", 0.65), (1, "#ffffff", 0.04)]))
    specular_spot(s, poly)
    _arrows(s, direction, colours)
    return s


def _arrows(s, direction, colours):
    """Small arrow heads on the piece's edge that point the way the breaker fires."""
    rim = colours[3]
    def tri(x, y, ang):
        pts = G.rotate([(x, y - 5.5), (x + 5, y + 3), (x - 5, y + 3)], ang, x, y)
        s.poly(G.rounded(pts, 1.2, 3), "#ffffff", stroke=rim, sw=1.6)
    if direction == "column":
        tri(50, 7.5, 0)
        tri(50, 92.5, math.pi)
    elif direction == "row":
        tri(7.5, 50, -math.pi / 2)
        tri(92.5, 50, math.pi / 2)


def bomb(colour):
    """The wrapped breaker: a glowing halo, twisted wrapper ends and a sparkling core."""
    s = G.Svg()
    base, light, shade, rim = CANDY[colour]
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#ffffff", 0.9), (0.45, light, 0.75), (0.75, base, 0.35),
                                            (1, base, 0)]))
    # Wrapper twists on both sides, folded paper with a light and a dark face.
    for side in (-1, 1):
        tip = 50 + side * 47
        root = 50 + side * 24
        flap = [(root, 42), (tip, 25), (tip - side * 6, 50), (tip, 75), (root, 58)]
        s.poly(G.rounded(flap, 3, 4), s.lin(root, 0, tip, 0, [(0, shade), (0.5, base), (1, light)]),
               stroke=rim, sw=2.4)
        s.line([(root + side * 4, 47), (tip - side * 2, 32)], "#ffffff", 1.6, 0.6)
        s.line([(root + side * 4, 53), (tip - side * 2, 68)], G.darken(shade, 0.2), 1.6, 0.5)
    poly = shape(SHAPE[colour], size=0.72)
    glossy(s, poly, CANDY[colour], rim_width=2.8, shadow=False)
    # A bright core: the breaker is charged.
    s.poly(G.rounded(G.star_points(50, 52, 11, 4, 4), 1.2, 3), "#ffffff", 0.95)
    s.circle(50, 52, 4, "#ffffff")
    return s


def rainbow():
    """The rainbow piece: a chocolate truffle swirled with all six colours."""
    s = G.Svg()
    soft_shadow(s, G.circle(50, 50, 42))
    s.circle(50, 50, 42, s.rad(44, 42, 50, [(0, CHOC_LIGHT), (0.6, CHOC), (1, CHOC_DARK)]), stroke="#2a1206", sw=3)
    # Six swirled wedges, each edge a spiral from the centre out.
    order = ["red", "orange", "yellow", "green", "blue", "purple"]
    r_out = 36
    for k, c in enumerate(order):
        a0 = 2 * math.pi * k / 6
        a1 = a0 + 2 * math.pi / 6 * 0.78
        twist = 1.3
        pts = []
        steps = 18
        for i in range(steps + 1):
            r = r_out * i / steps
            pts.append((50 + r * math.cos(a0 + twist * r / r_out), 50 + r * math.sin(a0 + twist * r / r_out)))
        for i in range(9):
            a = a0 + twist + (a1 - a0) * i / 8
            pts.append((50 + r_out * math.cos(a), 50 + r_out * math.sin(a)))
        for i in range(steps, -1, -1):
            r = r_out * i / steps
            pts.append((50 + r * math.cos(a1 + twist * r / r_out), 50 + r * math.sin(a1 + twist * r / r_out)))
        base, light, shade, rim = CANDY[c]
        s.poly(pts, s.rad(50, 50, r_out, [(0, light), (0.7, base), (1, shade)]))
    s.circle(50, 50, 9, s.rad(47, 47, 10, [(0, "#ffffff"), (1, "#ffe9c8")]), stroke=CHOC_DARK, sw=1.2)
    # Sugar pearls around the rim.
    for k in range(12):
        a = 2 * math.pi * k / 12 + 0.2
        s.circle(50 + 39 * math.cos(a), 50 + 39 * math.sin(a), 2.1, "#fff4dc", 0.9)
    top = G.clip(G.circle(50, 44, 33), G.half_plane(y=46))
    s.poly(top, s.lin(0, 10, 0, 46, [(0, "#ffffff", 0.7), (1, "#ffffff", 0.03)]))
    s.ellipse(36, 24, 7, 4, "#ffffff", 0.9, rot=-0.6)
    return s
