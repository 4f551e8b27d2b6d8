"""Cookies, breakers and the rainbow piece.

Every piece is a baked cookie: a golden dough body cut to its colour's own outline, with a
dark baked rim, and a coat of icing (or jam) in its colour on top, topped with sprinkles or
sugar. The dough ring keeps the outline readable whatever the icing's colour, and the icing
covers most of the piece, so the colour reads even at 360p where a cell is some 40 pixels.
"""
import math
import random

from . import geom as G
from .palette import CANDY, SHAPE, shape, SHADOW, CHOC, CHOC_DARK, CHOC_LIGHT, DOUGH

# What sits on each colour's icing. Small, low marks, so a breaker's bold stripes never read as
# decoration and the decoration never reads as a breaker.
TOPPING = {"blue": "sprinkles", "green": "dots", "orange": "rosette", "purple": "pearls",
           "red": "jam", "yellow": "sugar"}

# Sprinkle colours: cream and a warm and a cool one, never the icing's own.
SPRINKLES = ["#fff8e8", "#ff8fc2", "#ffe05a", "#8fe0ff", "#b6f07a"]


def soft_shadow(s, poly, dx=0.0, dy=3.5, strength=0.13, layers=3, grow=0.025, colour=SHADOW):
    """A blur-free soft shadow: a few offset copies, each a little larger and fainter."""
    cx, cy = G.centroid(poly)
    for k in range(layers):
        p = G.move(G.scale(poly, 1 + grow * (k + 1), cx, cy), dx, dy + k * 0.6)
        s.poly(p, colour, strength * (1 - 0.25 * k))


def glossy(s, poly, colours, rim_width=3.2, shadow=True, gloss=0.8, bounce=True, specular=True):
    """A glossy candy shell on any outline (obstacles and the rainbow piece use it): soft
    shadow, lit body, dark rim, inner bevel, top gloss, bottom bounce light and a specular spot."""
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


def specular_spot(s, poly, opacity=0.9, size=1.0):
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
    s.ellipse(x, y, 0.085 * w * size, 0.05 * h * size, "#ffffff", opacity, rot=-0.6)


# ---------------------------------------------------------------- the cookie's layers

def resample(poly, n):
    """The same outline as `n` points evenly spaced along it (for wavy edges)."""
    segs = []
    total = 0.0
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        segs.append((a, b, length))
        total += length
    out, k, walked = [], 0, 0.0
    for a, b, length in segs:
        while k < n and k * total / n <= walked + length:
            t = (k * total / n - walked) / length if length else 0
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            k += 1
        walked += length
    return out


def wavy(poly, amplitude, waves, phase=0.0):
    """The outline pushed in and out along its normals: a poured, hand-iced edge."""
    pts = resample(poly, 180)
    n = len(pts)
    out = []
    for k, (x, y) in enumerate(pts):
        px, py = pts[k - 1]
        nx_, ny_ = pts[(k + 1) % n]
        tx, ty = nx_ - px, ny_ - py
        length = math.hypot(tx, ty) or 1
        # Outward normal of a clockwise-on-screen outline.
        ox, oy = ty / length, -tx / length
        off = amplitude * math.sin(2 * math.pi * waves * k / n + phase)
        out.append((x - ox * off, y - oy * off))
    return out


def dough(s, poly, seed):
    """The baked body: golden in the middle, browner towards the edge, a dark baked rim and a
    few darker speckles of the bake on the ring the icing leaves bare."""
    base, light, shade, rim = DOUGH
    x0, y0, x1, y1 = G.bounds(poly)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    w, h = x1 - x0, y1 - y0
    soft_shadow(s, poly, strength=0.16)
    s.poly(poly, s.rad(cx - 0.12 * w, cy - 0.16 * h, 0.62 * max(w, h),
                       [(0, light), (0.5, base), (0.85, shade), (1, G.darken(shade, 0.12))]),
           stroke=rim, sw=3.0)
    # The lit upper edge of the dough, a thin pale line just inside the rim.
    s.poly(G.scale(poly, 0.94, cx, cy), "none",
           stroke=s.lin(0, y0, 0, y1, [(0, "#fff2cf", 0.75), (0.45, "#fff2cf", 0.0), (1, "#fff2cf", 0.0)]), sw=1.4)
    rnd = random.Random(seed)
    ring = resample(G.scale(poly, 0.9, cx, cy), 40)
    for k in range(0, len(ring), 3):
        x, y = ring[(k + rnd.randrange(3)) % len(ring)]
        s.circle(x, y, rnd.uniform(0.8, 1.3), G.darken(shade, 0.25), 0.55)


def icing(s, poly, colour, inset, seed, wave=1.1):
    """The coat in the piece's colour: a slightly wavy edge, lit from the upper left, a darker
    lip where it meets the dough, a broad gloss over the top and a bright spot."""
    base, light, shade, rim = CANDY[colour]
    cx, cy = G.centroid(poly)
    coat = wavy(G.scale(poly, inset, cx, cy), wave, 9, seed * 0.7)
    x0, y0, x1, y1 = G.bounds(coat)
    w, h = x1 - x0, y1 - y0
    # A thin shadow under the coat's lower lip: the icing stands up off the dough.
    s.poly(G.move(coat, 0, 1.6), G.darken(DOUGH[3], 0.2), 0.45)
    s.poly(coat, s.rad(cx - 0.18 * w, cy - 0.24 * h, 0.8 * max(w, h),
                       [(0, light), (0.34, base), (0.8, shade), (1, G.darken(shade, 0.1))]),
           stroke=G.darken(shade, 0.2), sw=1.5)
    top = G.clip(G.scale(G.move(coat, 0, -0.03 * h), 0.84, cx, cy - 0.05 * h),
                 G.half_plane(y=cy - 0.04 * h, above=True))
    s.poly(top, s.lin(0, y0, 0, cy, [(0, "#ffffff", 0.6), (1, "#ffffff", 0.04)]))
    return coat


def topping(s, coat, colour, seed):
    """Sprinkles, sugar or filling on the icing, by colour (TOPPING)."""
    kind = TOPPING[colour]
    base, light, shade, rim = CANDY[colour]
    rnd = random.Random(seed)
    cx, cy = G.centroid(coat)
    inner = G.scale(coat, 0.72, cx, cy)

    def spots(n, min_gap):
        pts, tries = [], 0
        while len(pts) < n and tries < 400:
            tries += 1
            x0, y0, x1, y1 = G.bounds(inner)
            p = (rnd.uniform(x0, x1), rnd.uniform(y0, y1))
            # Keep the upper-left gloss spot clear.
            if not G.inside(inner, p) or math.hypot(p[0] - (cx - 12), p[1] - (cy - 16)) < 8:
                continue
            if all(math.hypot(p[0] - q[0], p[1] - q[1]) >= min_gap for q in pts):
                pts.append(p)
        return pts

    if kind == "sprinkles":
        for k, (x, y) in enumerate(spots(9, 9.5)):
            a = rnd.uniform(0, math.pi)
            dx, dy = 3.4 * math.cos(a), 3.4 * math.sin(a)
            c = SPRINKLES[k % len(SPRINKLES)]
            s.line([(x - dx, y - dy + 0.8), (x + dx, y + dy + 0.8)], G.darken(shade, 0.35), 3.4, 0.35)
            s.line([(x - dx, y - dy), (x + dx, y + dy)], c, 3.2)
    elif kind == "dots":
        # Piped white dots in a loose grid, each with a tiny shine.
        for x, y in spots(8, 11):
            s.circle(x, y + 0.7, 3.0, G.darken(shade, 0.3), 0.35)
            s.circle(x, y, 2.9, "#fffaf0")
            s.circle(x - 0.9, y - 0.9, 0.9, "#ffffff")
    elif kind == "rosette":
        # A piped cream swirl in the middle of the flower.
        for k in range(6):
            a = 2 * math.pi * k / 6 + 0.3
            x, y = cx + 8.5 * math.cos(a), cy + 8.5 * math.sin(a)
            s.circle(x, y + 0.8, 5.0, G.darken(shade, 0.3), 0.3)
            s.circle(x, y, 4.8, s.rad(x - 1.5, y - 1.5, 5.5, [(0, "#ffffff"), (1, "#ffe6c4")]))
        s.circle(cx, cy, 5.2, s.rad(cx - 1.5, cy - 1.5, 6, [(0, "#fff6b8"), (1, "#ffc93c")]), stroke="#d98a10",
                 sw=1.0)
    elif kind == "pearls":
        # Sugar pearls set in a ring just inside the icing's edge.
        ring = resample(G.scale(coat, 0.8, cx, cy), 12)
        for x, y in ring:
            s.circle(x, y + 0.7, 2.6, G.darken(shade, 0.35), 0.35)
            s.circle(x, y, 2.5, s.rad(x - 0.8, y - 0.8, 2.8, [(0, "#ffffff"), (1, "#f1dcff")]))
        s.circle(cx, cy + 2, 3.6, s.rad(cx - 1, cy + 1, 4, [(0, "#ffffff"), (1, "#f1dcff")]))
    elif kind == "jam":
        # Powdered sugar dusted over the dough ring and the jam's edge.
        ring = resample(G.scale(coat, 1.1, cx, cy), 60)
        for k in range(0, len(ring), 2):
            x, y = ring[k]
            s.circle(x + rnd.uniform(-1.2, 1.2), y + rnd.uniform(-1.2, 1.2), rnd.uniform(0.6, 1.2), "#ffffff", 0.75)
        for x, y in spots(5, 10):
            s.circle(x, y, 1.1, "#ffffff", 0.7)
    elif kind == "sugar":
        # Coarse sugar crystals that catch the light.
        for x, y in spots(10, 8):
            r = rnd.uniform(1.4, 2.1)
            s.poly(G.rotate(G.rect(x - r, y - r, 2 * r, 2 * r), rnd.uniform(0, 1.5), x, y), "#fffdf0", 0.95,
                   stroke=G.darken(shade, 0.1), sw=0.5)


INSET = {"blue": 0.8, "green": 0.8, "orange": 0.78, "purple": 0.76, "red": 0.62, "yellow": 0.77}


def cookie_layers(s, colour, size=1.0, shadow_only=False, toppings=True):
    """Dough, icing and topping of one colour's cookie; returns the icing's outline."""
    seed = 11 + ["blue", "green", "orange", "purple", "red", "yellow"].index(colour)
    poly = shape(SHAPE[colour], size=size)
    dough(s, poly, seed)
    if colour == "red":
        coat = jam(s, poly, seed)
    else:
        coat = icing(s, poly, colour, INSET[colour], seed)
    if toppings:
        topping(s, coat, colour, seed)
    specular_spot(s, coat, 0.85, 0.9)
    return coat


def jam(s, poly, seed):
    """A jammy heart: the filling shows through a heart cut out of the top cookie, sunk a little
    into the dough, glossier and darker than icing."""
    base, light, shade, rim = CANDY["red"]
    cx, cy = G.centroid(poly)
    hole = G.scale(poly, INSET["red"], cx, cy + 1)
    s.poly(G.scale(hole, 1.08, cx, cy + 1), G.darken(DOUGH[2], 0.25), 0.7)
    x0, y0, x1, y1 = G.bounds(hole)
    w, h = x1 - x0, y1 - y0
    s.poly(hole, s.rad(cx - 0.1 * w, cy - 0.2 * h, 0.75 * max(w, h),
                       [(0, light), (0.3, base), (0.85, shade), (1, G.darken(shade, 0.2))]),
           stroke=G.darken(shade, 0.3), sw=1.4)
    top = G.clip(G.scale(hole, 0.8, cx, cy - 0.06 * h), G.half_plane(y=cy - 0.02 * h, above=True))
    s.poly(top, s.lin(0, y0, 0, cy, [(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)]))
    return hole


def cookie(colour, s=None):
    s = s or G.Svg()
    cookie_layers(s, colour)
    return s


# ---------------------------------------------------------------- breakers

def _stripes(s, coat, colours, bands):
    """Two bold lines of white piped icing across the coat, each with a shadow and a coloured
    edge, so the breaker's direction reads at a glance."""
    base, light, shade, rim = colours
    cx, cy = G.centroid(coat)
    inset = G.scale(coat, 1.04, cx, cy)
    for (bx, by, bw, ang) in bands:
        shadow = G.clip(G.move(inset, 0, 1.4), G.band(bx, by + 1.4, bw + 4.5, 160, ang))
        s.poly(shadow, G.darken(shade, 0.45), 0.55)
        edge = G.clip(inset, G.band(bx, by, bw + 3.0, 160, ang))
        s.poly(edge, rim, 0.9)
        inner = G.clip(inset, G.band(bx, by, bw, 160, ang))
        c, sn = math.cos(ang), math.sin(ang)
        s.poly(inner, s.lin(bx - bw * c, by - bw * sn, bx + bw * c, by + bw * sn,
                            [(0, "#fff4e0"), (0.35, "#ffffff"), (1, "#ffe9cf")]))


def _arrows(s, direction, colours):
    """Arrow heads just outside the cookie's rim that point the way the breaker fires."""
    rim = colours[3]

    def tri(x, y, ang):
        pts = G.rotate([(x, y - 7), (x + 6.5, y + 3.5), (x - 6.5, y + 3.5)], ang, x, y)
        s.poly(G.rounded(pts, 1.4, 3), "#ffffff", stroke=rim, sw=2.0)

    if direction == "column":
        tri(50, 7.0, 0)
        tri(50, 93.0, math.pi)
    elif direction == "row":
        tri(7.0, 50, -math.pi / 2)
        tri(93.0, 50, math.pi / 2)


def striped(colour, direction):
    """Column (vertical stripes), row (horizontal stripes) or X (two diagonal stripes) breaker:
    the colour's cookie with bold white icing lines piped across, and arrow heads."""
    s = G.Svg()
    colours = CANDY[colour]
    coat = cookie_layers(s, colour, toppings=False)
    cx, cy = G.centroid(coat)
    if direction == "column":
        bands = [(cx - 11, cy, 9, 0), (cx + 11, cy, 9, 0)]
    elif direction == "row":
        bands = [(cx, cy - 11, 9, math.pi / 2), (cx, cy + 11, 9, math.pi / 2)]
    else:
        bands = [(cx, cy, 10, math.pi / 4), (cx, cy, 10, -math.pi / 4)]
    _stripes(s, coat, colours, bands)
    specular_spot(s, coat, 0.8, 0.8)
    _arrows(s, direction, colours)
    return s


def bomb(colour):
    """The wrapped breaker: the colour's cookie in a twist of its colour's wrapping paper,
    glowing, with a bright sugar star on top: it is charged."""
    s = G.Svg()
    base, light, shade, rim = CANDY[colour]
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#ffffff", 0.9), (0.45, light, 0.75), (0.75, base, 0.35),
                                            (1, base, 0)]))
    # Wrapper twists on both sides, folded paper with a light and a dark face and a white stripe.
    for side in (-1, 1):
        tip = 50 + side * 48
        root = 50 + side * 22
        flap = [(root, 40), (tip, 22), (tip - side * 7, 50), (tip, 78), (root, 60)]
        s.poly(G.rounded(flap, 3, 4), s.lin(root, 0, tip, 0, [(0, shade), (0.5, base), (1, light)]),
               stroke=rim, sw=2.4)
        s.line([(root + side * 5, 46), (tip - side * 3, 30)], "#ffffff", 2.2, 0.85)
        s.line([(root + side * 5, 54), (tip - side * 3, 70)], G.darken(shade, 0.2), 1.8, 0.6)
    # The knot where the paper gathers.
    for side in (-1, 1):
        x = 50 + side * 22
        s.ellipse(x, 50, 4.2, 10, s.lin(x - 4, 0, x + 4, 0, [(0, shade), (0.5, light), (1, shade)]),
                  stroke=rim, sw=1.6)
    cookie_layers(s, colour, size=0.68, toppings=False)
    s.poly(G.rounded(G.star_points(50, 51, 12, 4.5, 4), 1.2, 3), "#ffffff", 0.95, stroke=rim, sw=1.0)
    s.circle(50, 51, 3.6, "#fffbe6")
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
