"""Effect pictures: bursts, shock waves, stripe beams, the rainbow blast, rings and sparks.

The effect objects show one picture each; their motion (growth, sweep, turn, fade) and their
sparks come from the animation and particle settings of their prefabs
(tools/make_board_prefabs.py), so each picture is drawn as the brightest moment of its effect.
"""
import math
import random

from . import geom as G
from .palette import CANDY, SHAPE, shape


def flash(s, cx, cy, r, colour, strength=1.0):
    s.circle(cx, cy, r, s.rad(cx, cy, r, [(0, "#ffffff", 0.95 * strength), (0.25, "#ffffff", 0.7 * strength),
                                          (0.55, colour, 0.45 * strength), (1, colour, 0)]))


def sparkle(s, x, y, r, opacity=1.0, colour="#ffffff"):
    s.poly(G.rounded(G.star_points(x, y, r, r * 0.22, 4), r * 0.08, 2), colour, opacity)


def cookie_explosion(colour, seed):
    """A piece bursting: a flash, shards of its colour and shape flying out, sugar sparks."""
    rnd = random.Random(seed)
    s = G.Svg()
    base, light, shade, rim = CANDY[colour]
    flash(s, 50, 50, 46, light)
    for k in range(9):
        a = 2 * math.pi * k / 9 + rnd.uniform(-0.2, 0.2)
        dist = rnd.uniform(26, 38)
        x, y = 50 + dist * math.cos(a), 50 + dist * math.sin(a)
        size = rnd.uniform(0.11, 0.17)
        shard = G.rotate(shape(SHAPE[colour], x, y, size), rnd.uniform(0, 6.28), x, y)
        s.poly(shard, s.rad(x - 2, y - 2, 8, [(0, light), (0.6, base), (1, shade)]), stroke=rim, sw=0.9)
    for k in range(7):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(12, 42)
        sparkle(s, 50 + dist * math.cos(a), 50 + dist * math.sin(a), rnd.uniform(3, 6), 0.9)
    sparkle(s, 50, 50, 20, 0.95)
    return s


def bomb_explosion(colour, seed):
    """A bomb breaker going off: a glow of its colour, a shock-wave ring with a white-hot edge,
    rays, shards of its shape thrown out and a hot core. Saturated colours and outlined shards,
    so the blast still reads over the board's pale tiles as it fades."""
    rnd = random.Random(seed)
    s = G.Svg()
    base, light, shade, rim = CANDY[colour]
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, base, 0.4), (0.55, base, 0.22), (0.8, base, 0)]))
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#ffffff", 0.0), (0.64, base, 0.0), (0.74, base, 0.8),
                                            (0.82, "#ffffff", 0.95), (0.89, light, 0.75), (1, base, 0)]))
    for k in range(16):
        a = 2 * math.pi * k / 16 + rnd.uniform(-0.08, 0.08)
        length = rnd.uniform(30, 44)
        w = 0.07
        ray = [(50 + 6 * math.cos(a - w * 3), 50 + 6 * math.sin(a - w * 3)),
               (50 + length * math.cos(a), 50 + length * math.sin(a)),
               (50 + 6 * math.cos(a + w * 3), 50 + 6 * math.sin(a + w * 3))]
        s.poly(ray, "#ffffff" if k % 2 else base, 0.7)
    for k in range(10):
        a = 2 * math.pi * (k + 0.5) / 10 + rnd.uniform(-0.15, 0.15)
        dist = rnd.uniform(24, 34)
        x, y = 50 + dist * math.cos(a), 50 + dist * math.sin(a)
        shard = G.rotate(shape(SHAPE[colour], x, y, rnd.uniform(0.06, 0.09)), rnd.uniform(0, 6.28), x, y)
        s.poly(shard, s.rad(x - 1, y - 1, 4, [(0, light), (0.6, base), (1, shade)]), stroke=rim, sw=0.5)
    flash(s, 50, 50, 30, base)
    for k in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(20, 44)
        sparkle(s, 50 + dist * math.cos(a), 50 + dist * math.sin(a), rnd.uniform(2.5, 4.5), 0.9)
    return s


def striped_flash():
    """The flash where a row or column breaker fires."""
    s = G.Svg()
    flash(s, 50, 50, 48, "#9fdcff")
    s.poly(G.rounded(G.star_points(50, 50, 46, 7, 4), 1.5, 3), s.rad(50, 50, 46, [(0, "#ffffff"),
           (0.6, "#e8f8ff", 0.9), (1, "#9fdcff", 0.2)]))
    s.poly(G.rotate(G.rounded(G.star_points(50, 50, 26, 5, 4), 1, 3), math.pi / 4), "#ffffff", 0.7)
    return s


def beam(width_units, length_units, core, glow, glints="#ffffff"):
    """A stripe beam along the picture's long (vertical) side, tapered at both ends."""
    w, h = width_units * 100, length_units * 100
    s = G.Svg(w, h)
    cx = w / 2

    def spindle(half_w, taper):
        return [(cx, 0), (cx + half_w, taper), (cx + half_w, h - taper), (cx, h), (cx - half_w, h - taper),
                (cx - half_w, taper)]

    s.poly(spindle(w / 2, h * 0.18), s.lin(0, 0, w, 0, [(0, glow, 0), (0.5, glow, 0.55), (1, glow, 0)]))
    s.poly(spindle(w * 0.28, h * 0.12), s.lin(0, 0, w, 0, [(0, core, 0), (0.5, core, 0.9), (1, core, 0)]))
    s.poly(spindle(w * 0.1, h * 0.08), "#ffffff", 0.95)
    for k in range(1, 12):
        y = h * k / 12
        s.poly(G.rounded(G.star_points(cx, y, w * 0.32, w * 0.07, 4), 0.5, 2), glints, 0.75)
    return s


def candy_beam(colour, width_units, length_units=12):
    """The beam of a breaker of one colour: its colour round a white-hot core, so the line that
    goes off can be told from a neighbouring one of another colour."""
    base, light, shade, rim = CANDY[colour]
    return beam(width_units, length_units, light, base, G.mix(light, "#ffffff", 0.6))


def spark():
    """One sugar spark for particle bursts: white, so a burst tints it to its colour; a solid
    round core, so a small spark still shows over the pale tiles."""
    s = G.Svg()
    s.circle(50, 50, 48, s.rad(50, 50, 48, [(0, "#ffffff", 1), (0.45, "#ffffff", 0.9), (0.6, "#ffffff", 0.35),
                                            (1, "#ffffff", 0)]))
    s.poly(G.rounded(G.star_points(50, 50, 48, 10, 4), 2, 3), "#ffffff", 0.9)
    return s


def rainbow_blast(seed):
    rnd = random.Random(seed)
    s = G.Svg()
    order = ["red", "orange", "yellow", "green", "blue", "purple"]
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#ffffff", 0.0), (0.5, "#ffffff", 0.25), (1, "#ffffff", 0)]))
    for k, c in enumerate(order):
        r = 45 - k * 5
        s.circle(50, 50, r, "none", 0.8 - 0.07 * k, stroke=CANDY[c][1], sw=5.5)
        s.circle(50, 50, r, "none", 0.9 - 0.07 * k, stroke=CANDY[c][0], sw=2.8)
    flash(s, 50, 50, 26, "#fff6b0")
    for k in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(10, 46)
        c = CANDY[order[k % 6]][1]
        sparkle(s, 50 + dist * math.cos(a), 50 + dist * math.sin(a), rnd.uniform(2.5, 5), 0.95, c if k % 3 else "#ffffff")
    return s


def chunks(seed, colours, puff=False):
    """Pieces of marshmallow or chocolate flying apart."""
    rnd = random.Random(seed)
    s = G.Svg()
    base, light, shade, rim = colours
    flash(s, 50, 50, 40, light, 0.8)
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.25, 0.25)
        dist = rnd.uniform(22, 36)
        x, y = 50 + dist * math.cos(a), 50 + dist * math.sin(a)
        if puff:
            p = G.ellipse(x, y, rnd.uniform(6, 9), rnd.uniform(5, 7), 24, rnd.uniform(0, 3))
        else:
            p = G.rotate(G.rounded(G.rect(x - 6, y - 5, 12, 10), 2, 2), rnd.uniform(0, 6.28), x, y)
        s.poly(p, s.rad(x - 2, y - 3, 10, [(0, light), (0.6, base), (1, shade)]), stroke=rim, sw=1.1)
    for k in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(8, 44)
        s.circle(50 + dist * math.cos(a), 50 + dist * math.sin(a), rnd.uniform(1, 2.2), light, 0.9)
    return s


def moves_ring():
    s = G.Svg()
    s.circle(50, 50, 48, s.rad(50, 50, 48, [(0, "#ffffff", 0), (0.7, "#fff2b0", 0), (0.8, "#ffe066", 0.8),
                                            (0.88, "#ffffff", 0.95), (0.95, "#ffc928", 0.5), (1, "#ffc928", 0)]))
    for k in range(8):
        a = 2 * math.pi * k / 8
        sparkle(s, 50 + 41 * math.cos(a), 50 + 41 * math.sin(a), 5, 0.9)
    return s


def booster_active():
    """A cell marked by the oven booster: a warm glow with a bright rim."""
    s = G.Svg()
    cell = G.rounded(G.rect(3, 3, 94, 94), 12, 6)
    s.poly(cell, s.rad(50, 50, 66, [(0, "#fff6b0", 0.15), (0.6, "#ffd24a", 0.35), (1, "#ff8a1e", 0.7)]))
    s.poly(cell, "none", stroke="#fff2a0", sw=4)
    s.poly(G.rounded(G.rect(8, 8, 84, 84), 8, 6), "none", stroke="#ffffff", sw=1.6, opacity=0.8)
    for x, y in ((12, 12), (88, 12), (88, 88), (12, 88)):
        sparkle(s, x, y, 7, 0.95)
    return s


def hint_glow():
    """The warm light behind a hinted piece: bright round the piece, fading out at its cell's edge.
    Drawn under the pieces, so it shows round the hinted piece's outline."""
    s = G.Svg()
    s.circle(50, 50, 49, s.rad(50, 50, 49, [(0, "#fff8c0", 0.95), (0.55, "#ffe45c", 0.95), (0.8, "#ffb21e", 0.85),
                                            (1, "#ff8a1e", 0)]))
    return s


def hint_ring():
    """The frame round a hinted cell: a thick golden ring with a dark edge, so it stands out on
    the pale tiles and on any piece's colour, and four sparkles at its corners."""
    s = G.Svg()
    outer = G.rounded(G.rect(4, 4, 92, 92), 22, 8)
    inner = G.rounded(G.rect(11, 11, 78, 78), 16, 8)
    s.poly(outer, "none", stroke="#7a3a00", sw=9, opacity=0.75)
    s.poly(outer, "none", stroke=s.lin(0, 4, 0, 96, [(0, "#fffbe0"), (0.45, "#ffd93c"), (1, "#ff9a12")]), sw=5.5)
    s.poly(inner, "none", stroke="#ffffff", sw=1.4, opacity=0.7)
    for x, y in ((14, 14), (86, 14), (86, 86), (14, 86)):
        sparkle(s, x, y, 9, 1.0)
    return s
