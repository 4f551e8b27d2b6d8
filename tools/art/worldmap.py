"""The world map: level buttons, the path, stars, the player's avatar and pin, the top strip,
the round icon buttons, and for each of the six worlds a background segment and three props.

A world's background is one 720 x 1280 segment that the map repeats upwards as far as the
world's levels reach, so everything in it is drawn periodic in y: gradients run from a colour
back to the same colour, winding features follow sines of the segment's height, and every
scattered shape near an edge is drawn again one segment higher or lower, so the part that leaves
at the bottom comes back in at the top.
"""
import math
import random

from . import geom as G
from .palette import CANDY, CHOC, CHOC_DARK, CHOC_LIGHT
from .pieces import glossy, soft_shadow, specular_spot
from . import ui
from .ui import GOLD, GREEN, ORANGE, RED, BLUE, PINK, GREY, rrect, star_poly

W, H = 720, 1280
PURPLE = ("#b06ae8", "#e6c8ff", "#6a2aa8", "#3f1672")
TEAL = ("#2ec8b8", "#b8fff0", "#108a80", "#064a44")
BISCUIT = ("#f0b35a", "#ffe6a8", "#b86e24", "#6e3a10")


def _px(svg, w, h=None):
    """Shows a picture drawn in a 100-unit box at another natural size."""
    svg.px_w, svg.px_h = w, h or w
    return svg


# ---------------------------------------------------------------- path and level buttons

def path_dot():
    s = G.Svg(28, 28)
    s.circle(14, 16, 10, "#2a1205", 0.25)
    s.circle(14, 14, 10, s.rad(11, 10, 13, [(0, "#fffaf0"), (0.6, "#ffe2b0"), (1, "#e0a860")]),
             stroke="#8a4a1a", sw=2.2)
    s.ellipse(11, 10, 3.4, 2, "#ffffff", 0.9, rot=-0.6)
    return s


def _scalloped(cx, cy, r, bumps=14, depth=0.045, n=168):
    """A baked cookie's wavy edge."""
    return [(cx + r * (1 + depth * math.cos(bumps * a)) * math.cos(a), cy + r * (1 + depth * math.cos(bumps * a)) * math.sin(a))
            for a in (2 * math.pi * k / n for k in range(n))]


def _chips(s, cx, cy, r, seed, count=7, colour=CHOC):
    """Chocolate chips round the rim of a cookie, leaving its centre free for the level number."""
    rnd = random.Random(seed)
    for k in range(count):
        a = 2 * math.pi * k / count + rnd.uniform(-0.2, 0.2) + 0.3
        rr = r * rnd.uniform(0.78, 0.86)
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        chip = G.rounded(G.regular(x, y, r * 0.09, 5, rnd.uniform(0, 6)), r * 0.03, 3)
        s.poly(chip, colour, stroke=CHOC_DARK, sw=r * 0.015)
        s.circle(x - r * 0.025, y - r * 0.03, r * 0.025, "#ffffff", 0.35)


def level_button(kind):
    """A round cookie for a level on the map: golden for a won level, strawberry-glazed and
    glowing for the current one, grey and locked for one not reached. The middle stays plain
    for the level number the game draws on it."""
    s = G.Svg(100, 100, 110, 110)
    cx, cy, r = 50, 48, 40
    if kind == "current":
        s.circle(50, 49, 50, s.rad(50, 49, 50, [(0, "#fff6b0", 0.9), (0.7, "#ffd24a", 0.55), (1, "#ffb030", 0)]))
        for k in range(8):
            a = 2 * math.pi * k / 8 + 0.2
            x, y = 50 + 44 * math.cos(a), 49 + 44 * math.sin(a)
            s.poly(G.rounded(G.star_points(x, y, 4.2, 1.0, 4), 0.3, 2), "#ffffff", 0.85)
    outline = _scalloped(cx, cy, r)
    soft_shadow(s, outline, dy=4)
    s.poly(G.move(outline, 0, 4), {"opened": "#7a3e10", "current": "#a0144a", "locked": "#4a4254"}[kind])
    if kind == "opened":
        colours, centre, rim = BISCUIT, [(0, "#fff4d8"), (0.7, "#ffdc9a"), (1, "#e8a858")], "#a8632a"
    elif kind == "current":
        colours, centre, rim = PINK, [(0, "#ffffff"), (0.6, "#ffe0ee"), (1, "#ff9cc8")], "#c23a76"
    else:
        colours, centre, rim = GREY, [(0, "#f4f0f6"), (0.7, "#d4ccdc"), (1, "#a89eb4")], "#6a6078"
    glossy(s, outline, colours, rim_width=3.2, shadow=False, specular=False)
    if kind != "locked":
        _chips(s, cx, cy, r, 11 if kind == "opened" else 12)
    if kind == "current":
        # Sprinkles on the glaze.
        rnd = random.Random(5)
        cols = ["#ffffff", "#ffe040", "#6ae0ff", "#7ae07a"]
        for k in range(10):
            a = 2 * math.pi * k / 10 + 0.5
            x, y = cx + 32 * math.cos(a), cy + 32 * math.sin(a)
            t = rnd.uniform(0, math.pi)
            s.line([(x - 2.6 * math.cos(t), y - 2.6 * math.sin(t)), (x + 2.6 * math.cos(t), y + 2.6 * math.sin(t))],
                   cols[k % 4], 2)
    # The plate for the number: a lighter inset disc.
    s.circle(cx, cy + 1, 25, "#2a1205", 0.18)
    s.circle(cx, cy, 24, s.rad(cx - 6, cy - 8, 30, centre), stroke=rim, sw=2.2)
    top = G.clip(G.circle(cx, cy - 3, 20), G.half_plane(y=cy - 2))
    s.poly(top, s.lin(0, cy - 23, 0, cy - 2, [(0, "#ffffff", 0.75), (1, "#ffffff", 0.05)]))
    s.ellipse(31, 24, 7, 3.6, "#ffffff", 0.9, rot=-0.7)
    if kind == "locked":
        s.embed(ui.lock(), 60, 58, 0.36)
    return s


def small_star(earned):
    return _px(ui.star(earned), 40)


# ---------------------------------------------------------------- avatar

def _ring(s, cx, cy, r_out, r_in):
    """A golden ring with a transparent hole (the avatar shows through it)."""
    outer = G.circle(cx, cy, r_out, 96)
    hole = list(reversed(G.circle(cx, cy, r_in, 96)))
    s.path(G.d(G.move(outer, 0, 3)) + " " + G.d(G.move(hole, 0, 3)), "#2a1205", 0.3)
    s.path(G.d(outer) + " " + G.d(hole), s.lin(0, cy - r_out, 0, cy + r_out, [(0, "#fff3a0"), (0.35, "#ffc928"),
                                                                            (0.7, "#d08a00"), (1, "#ffd85a")]),
           stroke="#7a4a00", sw=2.6)
    s.circle(cx, cy, r_in, "none", stroke="#7a4a00", sw=2.6)
    mid = (r_out + r_in) / 2
    s.circle(cx, cy, mid, "none", stroke="#fff6c0", sw=1.6, opacity=0.6)
    # Highlight along the upper left of the ring.
    arc = [(cx + mid * math.cos(a), cy + mid * math.sin(a)) for a in
           (math.radians(190 + 70 * k / 16) for k in range(17))]
    s.line(arc, "#ffffff", (r_out - r_in) * 0.35, 0.7)


def avatar_frame():
    s = G.Svg(120, 120)
    _ring(s, 60, 60, 58, 48)
    return s


def cookie_face(s, cx, cy, r, seed=3):
    """A friendly chocolate-chip cookie face."""
    outline = _scalloped(cx, cy, r, 12, 0.035, 144)
    soft_shadow(s, outline)
    glossy(s, outline, BISCUIT, rim_width=r * 0.06, shadow=False, specular=False, gloss=0.45)
    rnd = random.Random(seed)
    for x, y in ((-0.55, -0.35), (0.5, -0.5), (0.62, 0.3), (-0.62, 0.35), (0.05, -0.72), (-0.2, 0.72), (0.32, 0.66)):
        chip = G.rounded(G.regular(cx + x * r, cy + y * r, r * 0.1, 5, rnd.uniform(0, 6)), r * 0.03, 3)
        s.poly(chip, CHOC, stroke=CHOC_DARK, sw=r * 0.02)
    for side in (-1, 1):
        ex, ey = cx + side * r * 0.3, cy - r * 0.08
        s.ellipse(ex, ey, r * 0.12, r * 0.16, "#3b1d0c")
        s.circle(ex - r * 0.04, ey - r * 0.06, r * 0.05, "#ffffff")
        s.ellipse(cx + side * r * 0.5, cy + r * 0.2, r * 0.12, r * 0.08, "#ff7a8a", 0.55)
    s.path(f"M{cx - r * 0.28:.2f},{cy + r * 0.2:.2f} Q{cx:.2f},{cy + r * 0.56:.2f} {cx + r * 0.28:.2f},{cy + r * 0.2:.2f}",
           "#7a1a1a", stroke="#3b1d0c", sw=r * 0.06)
    s.ellipse(cx - r * 0.42, cy - r * 0.55, r * 0.16, r * 0.08, "#ffffff", 0.8, rot=-0.6)


def avatar_default():
    s = G.Svg(100, 100)
    s.circle(50, 50, 50, s.rad(40, 30, 70, [(0, "#bfefff"), (0.7, "#6ac4f0"), (1, "#3a8ad0")]))
    cookie_face(s, 50, 53, 36)
    return s


# The built-in avatars: the cookie face on twenty backdrops, light, middle and dark stops of a hue
# each, so players tell each other apart on the map at a glance.
AVATAR_HUES = [200, 20, 130, 280, 50, 340, 170, 0, 230, 90, 310, 35, 190, 260, 110, 355, 65, 215, 150, 295]


def _hsl(h, s, l):
    import colorsys
    r, g, b = colorsys.hls_to_rgb(h / 360.0, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def avatar(k):
    hue = AVATAR_HUES[k % len(AVATAR_HUES)]
    s = G.Svg(100, 100)
    s.circle(50, 50, 50, s.rad(40, 30, 70, [(0, _hsl(hue, 0.8, 0.85)), (0.7, _hsl(hue, 0.65, 0.6)),
                                              (1, _hsl(hue, 0.6, 0.42))]))
    cookie_face(s, 50, 53, 36, seed=10 + k)
    return s


def avatar_pin():
    s = G.Svg(120, 150)
    # The tip: a rounded triangle below the ring, pointing at the level.
    tip = G.rounded([(26, 92), (94, 92), (60, 147)], [6, 6, 5], 6)
    s.poly(G.move(tip, 0, 2), "#2a1205", 0.3)
    s.poly(tip, s.lin(0, 90, 0, 148, [(0, "#ffc928"), (1, "#d08a00")]), stroke="#7a4a00", sw=2.6)
    s.line([(60, 104), (60, 136)], "#fff3a0", 3, 0.6)
    _ring(s, 60, 60, 58, 48)
    return s


# ---------------------------------------------------------------- interface

def top_panel():
    """A translucent chocolate strip across the map's top for the lives, stars and coins."""
    s = G.Svg(W, 150)
    body = G.rounded([(-20, -20), (W + 20, -20), (W + 20, 118), (W - 30, 138), (30, 138), (-20, 118)],
                     [0, 0, 24, 30, 30, 24], 10)
    s.poly(G.move(body, 0, 6), "#2a1205", 0.25)
    s.poly(body, s.lin(0, 0, 0, 140, [(0, "#3b1d0c", 0.92), (1, CHOC, 0.82)]), stroke="#f7b860", sw=4)
    s.poly(G.scale(body, 0.985, W / 2, 60), "none", stroke="#ffffff", sw=1.5, opacity=0.18)
    s.poly(rrect(24, 8, W - 48, 40, 18), s.lin(0, 8, 0, 48, [(0, "#ffffff", 0.22), (1, "#ffffff", 0)]))
    for x in range(60, W - 40, 60):
        s.circle(x, 128, 2.6, "#fff6dc", 0.7)
    return s


def star_bar():
    w, h = 260, 72
    s = G.Svg(w, h)
    ui.panel(s, 30, 10, w - 40, h - 20, (h - 20) / 2, [(0, "#6a3a1e"), (1, "#3b1d0c")], "#f7b860", rim_w=3, gloss=0.25)
    s.embed(ui.star(True), -2, -2, 0.76)
    return s


def _white(s, poly, rim, sw=3):
    """An icon shape in the buttons' white with its rim colour outline and a drop under it."""
    s.poly(G.move(poly, 0, 2.5), rim, 0.45)
    s.poly(poly, s.lin(0, G.bounds(poly)[1], 0, G.bounds(poly)[3], [(0, "#ffffff"), (1, "#e4ecf8")]),
           stroke=rim, sw=sw)


def icon_button(colours, draw, px=100):
    return _px(ui.round_button(colours, draw), px)


def found_target(s):
    rim = "#064a44"
    for r, c in ((30, "#ffffff"), (22, "#f23a40"), (14, "#ffffff"), (7, "#f23a40")):
        s.circle(50, 49, r, c, stroke=rim if r == 30 else None, sw=3)
    # An arrow stuck in the bullseye, flying in from the upper right.
    shaft = G.band(62, 37, 5, 34, math.pi / 4)
    s.poly(shaft, "#ffd24a", stroke="#7a4a00", sw=2)
    s.poly(G.rounded([(73, 19), (86, 16), (82, 29)], 2, 3), "#ff7fb6", stroke="#7a1446", sw=2)
    s.circle(51, 48, 3.2, "#7a4a00")


def _arrow(s, up, rim):
    pts = [(50, 20), (78, 50), (61, 50), (61, 80), (39, 80), (39, 50), (22, 50)]
    if not up:
        pts = [(x, 99 - y) for x, y in pts]
    _white(s, G.rounded(pts, [4, 4, 2, 4, 4, 2, 4], 4), rim, 3.4)


def free_coins(s):
    s.embed(ui.coin(), 12, 14, 0.62)
    tri = G.rounded([(60, 52), (86, 67), (60, 82)], 4, 4)
    s.circle(70, 67, 17, "#d23a3a", stroke="#720812", sw=2.6)
    s.poly(tri, "#ffffff")
    s.poly(G.move(tri, -2, 0), "#ffffff")


def gift(s):
    rim = "#720812"
    box = rrect(22, 44, 56, 38, 5)
    lid = rrect(18, 32, 64, 16, 5)
    s.poly(G.move(box, 0, 2.5), rim, 0.4)
    s.poly(box, s.lin(0, 44, 0, 82, [(0, "#ff6a78"), (1, "#c81e34")]), stroke=rim, sw=2.8)
    s.poly(lid, s.lin(0, 32, 0, 48, [(0, "#ff9aa4"), (1, "#e8303e")]), stroke=rim, sw=2.8)
    s.poly(G.rect(44, 32, 12, 50), "#ffe040", stroke="#955a00", sw=2)
    for side in (-1, 1):
        loop = G.rounded([(50, 32), (50 + side * 22, 16), (50 + side * 26, 30)], 6, 5)
        s.poly(loop, "#ffe040", stroke="#955a00", sw=2.4)
    s.circle(50, 31, 5, "#ffd024", stroke="#955a00", sw=2)
    s.poly(rrect(22, 34, 22, 5, 2.5), "#ffffff", 0.5)


def wheel(s):
    cx, cy, r = 50, 50, 31
    cols = ["#f23a40", "#ffd023", "#3fc84c", "#2f8ef4", "#a65ee6", "#ff9524"]
    s.circle(cx, cy + 2, r + 4, "#2a1205", 0.3)
    s.circle(cx, cy, r + 4, "#ffffff", stroke="#3f1672", sw=2.8)
    for k in range(12):
        a0 = 2 * math.pi * k / 12
        a1 = a0 + 2 * math.pi / 12
        wedge = [(cx, cy)] + [(cx + r * math.cos(a0 + (a1 - a0) * i / 6), cy + r * math.sin(a0 + (a1 - a0) * i / 6))
                              for i in range(7)]
        s.poly(wedge, cols[k % 6])
    s.circle(cx, cy, r, "none", stroke="#3f1672", sw=2)
    for k in range(12):
        a = 2 * math.pi * k / 12
        s.circle(cx + (r + 2) * math.cos(a), cy + (r + 2) * math.sin(a), 1.6, "#ffe040")
    top = G.clip(G.circle(cx, cy - 2, r - 3), G.half_plane(y=cy - 2))
    s.poly(top, s.lin(0, cy - r, 0, cy, [(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    s.circle(cx, cy, 7, "#ffe040", stroke="#955a00", sw=2)
    s.poly(G.rounded([(cx - 7, 10), (cx + 7, 10), (cx, 26)], 2, 3), "#ffffff", stroke="#3f1672", sw=2.4)


def chest(s):
    rim = "#4a2410"
    body = rrect(18, 46, 64, 36, 5)
    lid = G.rounded([(18, 48), (18, 34), (30, 22), (70, 22), (82, 34), (82, 48)], [2, 6, 10, 10, 6, 2], 6)
    s.poly(G.move(body, 0, 2.5), rim, 0.4)
    s.poly(body, s.lin(0, 46, 0, 82, [(0, "#c8773a"), (1, "#7a3e14")]), stroke=rim, sw=2.8)
    s.poly(lid, s.lin(0, 22, 0, 48, [(0, "#f0a860"), (1, "#a85a22")]), stroke=rim, sw=2.8)
    for x in (28, 72):
        s.poly(G.rect(x - 4, 24, 8, 58), "#ffd024", stroke="#955a00", sw=1.6)
    s.poly(G.rect(18, 44, 64, 6), "#ffd024", stroke="#955a00", sw=1.6)
    s.poly(rrect(42, 40, 16, 20, 4), "#ffe040", stroke="#955a00", sw=2)
    s.circle(50, 49, 2.6, "#5a3a06")
    s.poly(rrect(32, 26, 34, 5, 2.5), "#ffffff", 0.4)
    for x, y, r in ((20, 18, 5), (84, 20, 4)):
        s.poly(G.rounded(G.star_points(x, y, r, r * 0.25, 4), 0.4, 2), "#ffffff", 0.95)


def _person(s, cx, cy, k, rim, fill=None):
    head = G.circle(cx, cy - 16 * k, 12 * k, 48)
    body = G.rounded([(cx - 22 * k, cy + 26 * k), (cx - 20 * k, cy + 8 * k), (cx - 10 * k, cy + 1 * k),
                      (cx + 10 * k, cy + 1 * k), (cx + 20 * k, cy + 8 * k), (cx + 22 * k, cy + 26 * k)],
                     [4 * k, 8 * k, 6 * k, 6 * k, 8 * k, 4 * k], 5)
    for p in (body, head):
        _white(s, p, rim, 3)


def profile(s):
    _person(s, 50, 50, 1.15, "#0b2e78")


def friends(s):
    _person(s, 64, 48, 0.92, "#135a0a")
    _person(s, 38, 54, 1.0, "#135a0a")


def trophy(s):
    rim = "#7a4a00"
    for side in (-1, 1):
        s.path(f"M{50 + side * 20},30 C{50 + side * 36},30 {50 + side * 36},52 {50 + side * 14},56",
               stroke=rim, sw=8)
        s.path(f"M{50 + side * 20},30 C{50 + side * 36},30 {50 + side * 36},52 {50 + side * 14},56",
               stroke="#ffd024", sw=4)
    cup = G.rounded([(28, 22), (72, 22), (70, 42), (58, 60), (42, 60), (30, 42)], [3, 3, 10, 6, 6, 10], 6)
    glossy(s, cup, GOLD, rim_width=2.8, shadow=False)
    s.poly(rrect(45, 58, 10, 12, 2), "#e0a000", stroke=rim, sw=2)
    s.poly(rrect(32, 68, 36, 12, 4), s.lin(0, 68, 0, 80, [(0, "#a8632a"), (1, "#6e3a10")]), stroke=rim, sw=2.4)
    s.poly(G.rounded(G.star_points(50, 39, 9, 4, 5), 1, 2), "#fff6c0")


def heart_icon(s):
    glossy(s, G.heart(50, 51, 62), RED, rim_width=3, shadow=False)


def gear(s):
    teeth = []
    for k in range(8):
        a = 2 * math.pi * k / 8
        for da, r in ((-0.2, 31), (0.2, 31), (0.26, 22), (0.52, 22)):
            teeth.append((50 + r * math.cos(a + da), 49 + r * math.sin(a + da)))
    g = G.rounded(teeth, 1.6, 3)
    hole = list(reversed(G.circle(50, 49, 9, 36)))
    s.path(G.d(G.move(g, 0, 2.5)) + " " + G.d(G.move(hole, 0, 2.5)), "#3a3446", 0.45)
    s.path(G.d(g) + " " + G.d(hole), "#ffffff", stroke="#3a3446", sw=3)


# ---------------------------------------------------------------- world backgrounds

def _wrapped(draw, y, reach):
    """Draws a shape at y, and again a segment up or down when it crosses an edge."""
    draw(0)
    if y - reach < 0:
        draw(H)
    if y + reach > H:
        draw(-H)


def _periodic_x(y, x0, amps, seed):
    """A winding line's x at height y; sines of the segment height make it tile."""
    x = x0
    for k, a in enumerate(amps, 1):
        x += a * math.sin(2 * math.pi * k * y / H + seed * (k + 1.3))
    return x


def _ribbon(s, x0, amps, width, fill, seed, stroke=None, sw=0, opacity=1.0, wobble=0.0):
    ys = [H * k / 80 for k in range(-2, 83)]
    left = [(_periodic_x(y, x0, amps, seed) - width / 2 * (1 + wobble * math.sin(4 * math.pi * y / H)), y) for y in ys]
    right = [(_periodic_x(y, x0, amps, seed) + width / 2 * (1 + wobble * math.sin(4 * math.pi * y / H)), y)
             for y in reversed(ys)]
    s.poly(left + right, fill, opacity, stroke, sw)
    return left, right


def _base(s, c_edge, c_mid):
    """A flat base with a gradient that comes back to its starting colour at the segment's end."""
    s.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{s.lin(0, 0, 0, H, [(0, c_edge), (0.5, c_mid), (1, c_edge)])}"/>')


def _patches(s, rnd, count, colours, rmin, rmax, opacity):
    for k in range(count):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(rmin, rmax)
        c = colours[k % len(colours)]
        sy = rnd.uniform(0.5, 0.8)

        def draw(dy, x=x, y=y, r=r, c=c, sy=sy):
            s.ellipse(x, y + dy, r, r * sy, s.rad(x, y + dy, r, [(0, c, opacity), (0.6, c, opacity * 0.6), (1, c, 0)]))
        _wrapped(draw, y, r)


def _scatter(s, rnd, count, draw_one, reach=30, margin=0):
    for k in range(count):
        x, y = rnd.uniform(margin, W - margin), rnd.uniform(0, H)
        v = rnd.random()
        _wrapped(lambda dy, x=x, y=y, v=v, k=k: draw_one(x, y + dy, v, k), y, reach)


def _flower(s, x, y, v, k):
    cols = ["#ffffff", "#ffe040", "#ff8ac4", "#b8a0ff"]
    c = cols[k % 4]
    r = 4 + 3 * v
    for i in range(5):
        a = 2 * math.pi * i / 5 + v
        s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.7, c)
    s.circle(x, y, r * 0.55, "#ff9a24" if c != "#ffe040" else "#ff6a3a")


def _tuft(s, x, y, v, k, colour="#4aa83a"):
    sz = 10 + 8 * v
    s.path(f"M{x - sz:.1f},{y:.1f} Q{x - sz * 0.5:.1f},{y - sz * 0.4:.1f} {x - sz * 0.6:.1f},{y - sz * 1.1:.1f} "
           f"Q{x - sz * 0.1:.1f},{y - sz * 0.5:.1f} {x:.1f},{y - sz * 1.4:.1f} Q{x + sz * 0.2:.1f},{y - sz * 0.5:.1f} "
           f"{x + sz * 0.7:.1f},{y - sz * 1.0:.1f} Q{x + sz * 0.6:.1f},{y - sz * 0.3:.1f} {x + sz:.1f},{y:.1f} Z",
           colour, opacity=0.8)


def meadow_bg():
    s = G.Svg(W, H)
    _base(s, "#86cf5a", "#9ede66")
    rnd = random.Random(101)
    _patches(s, rnd, 18, ["#c8f07a", "#5aa83a", "#b8e86a"], 90, 220, 0.55)
    # A milk stream winds down the left side, a biscuit-crumb track down the right.
    _ribbon(s, 110, (40, 16), 96, "#5aa83a", 1.0, opacity=0.45)
    _ribbon(s, 110, (40, 16), 70, s.lin(0, 0, 200, 0, [(0, "#dff4ff"), (0.5, "#ffffff"), (1, "#cde8fa")]), 1.0,
            stroke="#7ab8d8", sw=4, wobble=0.12)
    _ribbon(s, 100, (40, 16), 12, "#ffffff", 1.0, opacity=0.7)
    _ribbon(s, 630, (30, 12), 44, "#e8c080", 2.0, opacity=0.55, wobble=0.2)
    _scatter(s, rnd, 60, lambda x, y, v, k: _tuft(s, x, y, v, k, "#4aa83a" if k % 2 else "#6ac24a"))
    _scatter(s, rnd, 46, lambda x, y, v, k: _flower(s, x, y, v, k))
    # Little biscuits lying in the grass.
    def biscuit(x, y, v, k):
        r = 9 + 5 * v
        s.ellipse(x, y + 3, r, r * 0.6, "#2a1205", 0.15)
        s.ellipse(x, y, r, r * 0.62, "#e8a858", stroke="#a8632a", sw=1.6)
        for i in range(3):
            s.circle(x + r * 0.4 * math.cos(i * 2.1 + v), y + r * 0.25 * math.sin(i * 2.1 + v), r * 0.14, CHOC)
    _scatter(s, rnd, 10, biscuit)
    return s


def desert_bg():
    s = G.Svg(W, H)
    _base(s, "#f2c27a", "#f7d08a")
    rnd = random.Random(202)
    _patches(s, rnd, 16, ["#ffe2a8", "#e0a050", "#fff0c8"], 100, 240, 0.5)
    # Dune ridges: periodic wavy bands, lit on top and shaded below.
    for k in range(9):
        y0 = H * k / 9 + rnd.uniform(-30, 30)
        ph, amp = rnd.uniform(0, 6.28), rnd.uniform(14, 28)
        x1, x2 = rnd.uniform(-100, 200), rnd.uniform(520, 820)
        def dune(dy, y0=y0, ph=ph, amp=amp, x1=x1, x2=x2):
            top = [(x1 + (x2 - x1) * i / 30, y0 + dy - amp * math.sin(math.pi * i / 30) + 6 * math.sin(ph + i * 0.5))
                   for i in range(31)]
            low = [(x, y + 26 + 10 * math.sin(math.pi * (x - x1) / (x2 - x1))) for x, y in reversed(top)]
            s.poly(top + low, s.lin(0, y0 + dy - amp, 0, y0 + dy + 36, [(0, "#c8803a", 0.45), (1, "#c8803a", 0)]))
            s.line(top, "#fff2d0", 3, 0.55)
        _wrapped(dune, y0, 80)
    # Caramel pools.
    def pool(x, y, v, k):
        r = 28 + 24 * v
        s.ellipse(x, y + 4, r + 6, r * 0.5 + 4, "#a85a1a", 0.35)
        s.ellipse(x, y, r, r * 0.5, s.rad(x - r * 0.3, y - r * 0.2, r * 1.2, [(0, "#ffd890"), (0.5, "#e08a2a"),
                                                                              (1, "#a8501a")]),
                  stroke="#8a4414", sw=2)
        s.ellipse(x - r * 0.35, y - r * 0.18, r * 0.3, r * 0.1, "#ffffff", 0.6)
    _scatter(s, rnd, 5, pool, reach=60, margin=60)
    def pebble(x, y, v, k):
        r = 3 + 5 * v
        s.ellipse(x, y, r * 1.3, r, "#d8904a" if k % 2 else "#fff0c8", 0.7)
    _scatter(s, rnd, 70, pebble)
    return s


def mountains_bg():
    s = G.Svg(W, H)
    _base(s, "#dcefff", "#eef8ff")
    rnd = random.Random(303)
    _patches(s, rnd, 18, ["#ffffff", "#b8d8f4", "#c8e4ff"], 90, 220, 0.6)
    # Frosted peaks seen from above: blue shaded slopes with white icing ridges.
    def peak(x, y, v, k):
        r = 90 + 60 * v
        pts = [(x - r, y + r * 0.45), (x - r * 0.35, y - r * 0.35), (x, y - r * 0.6), (x + r * 0.45, y - r * 0.2),
               (x + r, y + r * 0.45)]
        body = G.rounded(pts, [10, 14, 10, 14, 10], 6)
        s.ellipse(x, y + r * 0.5, r * 1.05, r * 0.16, "#7aa0c8", 0.35)
        s.poly(body, s.lin(x - r, 0, x + r, 0, [(0, "#ffffff"), (0.5, "#cfe4f8"), (1, "#8ab0d8")]),
               stroke="#6a90b8", sw=2.5)
        cap = G.rounded([(x - r * 0.5, y - r * 0.18), (x - r * 0.35, y - r * 0.35), (x, y - r * 0.6),
                         (x + r * 0.45, y - r * 0.2), (x + r * 0.22, y - r * 0.08), (x + r * 0.05, y - r * 0.22),
                         (x - r * 0.15, y - r * 0.05)], 5, 4)
        s.poly(cap, "#ffffff")
        s.line([(x, y - r * 0.56), (x - r * 0.12, y + r * 0.4)], "#9ab8dc", 2.5, 0.6)
    # A frozen stream first, so the peaks stand over it.
    _ribbon(s, 380, (150, 30), 70, s.lin(0, 0, W, 0, [(0, "#bfe6ff"), (0.5, "#e8f8ff"), (1, "#a8d8f8")]), 3.0,
            stroke="#ffffff", sw=5, opacity=0.85, wobble=0.2)
    for k in range(10):
        x = rnd.uniform(-10, 130) if k % 2 == 0 else rnd.uniform(590, 730)
        y = H * k / 10 + rnd.uniform(-20, 20)
        v = rnd.random()
        _wrapped(lambda dy, x=x, y=y, v=v: peak(x, y + dy, v, 0), y, 160)
    def flake(x, y, v, k):
        r = 3 + 5 * v
        for i in range(3):
            a = math.pi * i / 3
            s.line([(x - r * math.cos(a), y - r * math.sin(a)), (x + r * math.cos(a), y + r * math.sin(a))],
                   "#ffffff", 1.6, 0.9)
    _scatter(s, rnd, 60, flake)
    def ice(x, y, v, k):
        r = 20 + 30 * v
        s.ellipse(x, y, r, r * 0.45, s.lin(x - r, y - r, x + r, y + r, [(0, "#e0f8ff"), (1, "#8cc8f0")]),
                  0.8, stroke="#ffffff", sw=2)
    _scatter(s, rnd, 8, ice, reach=60)
    return s


def forest_bg():
    s = G.Svg(W, H)
    _base(s, "#4e8a3a", "#5a9a42")
    rnd = random.Random(404)
    _patches(s, rnd, 16, ["#3a6a2a", "#7aba4a", "#6a4a2a"], 90, 220, 0.5)
    # A chocolate river winding through the woods.
    _ribbon(s, 600, (50, 20), 120, "#3a2a12", 4.0, opacity=0.4)
    _ribbon(s, 600, (50, 20), 92, s.lin(520, 0, 700, 0, [(0, "#5a2e12"), (0.5, "#8a4a24"), (1, "#4a2410")]), 4.0,
            stroke="#2e1406", sw=4, wobble=0.1)
    _ribbon(s, 585, (50, 20), 10, "#c08058", 4.0, opacity=0.55)
    # Treetops seen from above: round canopies in layered greens.
    def canopy(x, y, v, k):
        r = 40 + 30 * v
        s.circle(x + 6, y + 8, r, "#1e3a12", 0.35)
        for i, (dx, dy, f) in enumerate(((-0.3, 0.1, 0.7), (0.32, 0.05, 0.68), (0, -0.22, 0.72))):
            s.circle(x + dx * r, y + dy * r, r * f, s.rad(x + dx * r - r * 0.2, y + dy * r - r * 0.25, r * f * 1.3,
                     [(0, "#8ad05a"), (0.6, "#3a8a2a"), (1, "#1e5a18")]))
        s.circle(x - r * 0.05, y - r * 0.35, r * 0.18, "#b8f08a", 0.5)
    for k in range(30):
        x = rnd.uniform(-20, 150) if k % 3 else rnd.choice([rnd.uniform(660, 740), rnd.uniform(170, 200)])
        y = H * k / 30 + rnd.uniform(-20, 20)
        v = rnd.random()
        _wrapped(lambda dy, x=x, y=y, v=v: canopy(x, y + dy, v, 0), y, 80)
    def crumb(x, y, v, k):
        s.circle(x, y, 2 + 3 * v, "#3b1d0c" if k % 2 else "#8a5a2a", 0.6)
    _scatter(s, rnd, 50, crumb)
    _scatter(s, rnd, 30, lambda x, y, v, k: _tuft(s, x, y, v, k, "#2e6a22"))
    return s


def sea_bg():
    s = G.Svg(W, H)
    _base(s, "#2eb0e0", "#46c4ec")
    rnd = random.Random(505)
    _patches(s, rnd, 18, ["#7ae0ff", "#1a8ac8", "#a0f0ff"], 90, 220, 0.5)
    def wave(x, y, v, k):
        r = 14 + 10 * v
        s.path(f"M{x - r:.1f},{y:.1f} Q{x - r / 2:.1f},{y - r * 0.5:.1f} {x:.1f},{y:.1f} T{x + r:.1f},{y:.1f}",
               stroke="#ffffff", sw=3, opacity=0.55)
    _scatter(s, rnd, 50, wave)
    # Sandy islands with a foam ring and a sugar-sand rim.
    def island(x, y, r, seed):
        rr = random.Random(seed)
        blob = [(x + r * (1 + 0.12 * math.sin(3 * a + seed) + 0.06 * math.sin(5 * a)) * math.cos(a),
                 y + r * 0.7 * (1 + 0.1 * math.cos(4 * a + seed)) * math.sin(a)) for a in
                (2 * math.pi * k / 72 for k in range(72))]
        cx, cy = x, y
        s.poly(G.scale(blob, 1.35, cx, cy), "#a0f0ff", 0.5)
        s.poly(G.scale(blob, 1.15, cx, cy), "#ffffff", 0.75)
        s.poly(blob, s.rad(cx - r * 0.3, cy - r * 0.3, r * 1.3, [(0, "#fff4d0"), (0.7, "#f8d890"), (1, "#e0a860")]),
               stroke="#c8904a", sw=2.5)
        s.poly(G.scale(blob, 0.6, cx, cy - r * 0.05), "#8ad05a", 0.9)
        for i in range(4):
            a = rr.uniform(0, 6.28)
            s.circle(cx + r * 0.3 * math.cos(a), cy + r * 0.2 * math.sin(a) - 4, 5, "#4aa83a")
    for x, y, r, seed in ((90, 200, 80, 1), (640, 560, 70, 2), (80, 900, 90, 3), (650, 1180, 75, 4)):
        _wrapped(lambda dy, x=x, y=y, r=r, seed=seed: island(x, y + dy, r, seed), y, r * 1.4)
    def bubble(x, y, v, k):
        s.circle(x, y, 2 + 4 * v, "none", stroke="#ffffff", sw=1.4, opacity=0.6)
    _scatter(s, rnd, 40, bubble)
    return s


def night_bg():
    s = G.Svg(W, H)
    _base(s, "#1e1a50", "#2a2066")
    rnd = random.Random(606)
    _patches(s, rnd, 14, ["#6a3aa8", "#2a5aa8", "#a84a9a"], 120, 260, 0.35)
    # A milky way of sugar dust winding through the sky.
    _ribbon(s, 360, (120, 40), 160, "#b8a0ff", 6.0, opacity=0.12, wobble=0.3)
    _ribbon(s, 360, (120, 40), 70, "#ffffff", 6.0, opacity=0.08, wobble=0.3)
    def dot(x, y, v, k):
        s.circle(x, y, 0.8 + 1.8 * v, "#ffffff", 0.4 + 0.5 * v)
    _scatter(s, rnd, 160, dot, reach=4)
    def sugar_star(x, y, v, k):
        r = 6 + 8 * v
        cols = ["#fff6a0", "#ffffff", "#ffd3e6", "#c8f6ff"]
        s.circle(x, y, r * 2.2, s.rad(x, y, r * 2.2, [(0, cols[k % 4], 0.4), (1, cols[k % 4], 0)]))
        s.poly(G.rounded(G.star_points(x, y, r, r * 0.45, 5, -math.pi / 2 + v), r * 0.12, 3), cols[k % 4],
               stroke="#ffffff", sw=1)
    _scatter(s, rnd, 22, sugar_star, reach=40)
    def planet(x, y, r, c):
        s.circle(x, y, r * 1.6, s.rad(x, y, r * 1.6, [(0, c[1], 0.3), (1, c[1], 0)]))
        glossy(s, G.circle(x, y, r, 72), c, rim_width=2.5, shadow=False)
        s.ellipse(x, y, r * 1.6, r * 0.35, "none", rot=-0.35, stroke=c[1], sw=4)
    for x, y, r, c in ((610, 300, 34, PINK), (90, 820, 26, TEAL), (620, 1150, 20, GOLD)):
        _wrapped(lambda dy, x=x, y=y, r=r, c=c: planet(x, y + dy, r, c), y, r * 2)
    return s


BACKGROUNDS = [meadow_bg, desert_bg, mountains_bg, forest_bg, sea_bg, night_bg]


# ---------------------------------------------------------------- props beside the path

def _shadow(s, cx, cy, rx, ry=None):
    s.ellipse(cx, cy, rx, ry or rx * 0.28, "#2a1205", 0.22)


def cookie_tree():
    s = G.Svg(200, 200)
    _shadow(s, 100, 182, 64)
    trunk = G.rounded([(88, 184), (92, 120), (108, 120), (112, 184)], 4, 4)
    s.poly(trunk, s.lin(88, 0, 112, 0, [(0, "#c8773a"), (0.4, "#f0b070"), (1, "#8d4a1c")]), stroke="#5a2a0c", sw=2.6)
    for x, y, r in ((64, 100, 42), (136, 100, 42), (100, 66, 50), (100, 112, 40)):
        s.circle(x, y + 4, r, "#1e5a18", 0.5)
    for x, y, r in ((64, 100, 42), (136, 100, 42), (100, 66, 50), (100, 112, 40)):
        s.circle(x, y, r, s.rad(x - r * 0.3, y - r * 0.4, r * 1.3, [(0, "#c8f78a"), (0.5, "#5ac83a"), (1, "#2a8a22")]),
                 stroke="#135a0a", sw=2.6)
    for x, y, r in ((64, 100, 42), (136, 100, 42), (100, 66, 50), (100, 112, 40)):
        s.circle(x, y, r - 2.6, s.rad(x - r * 0.3, y - r * 0.4, r * 1.3, [(0, "#c8f78a"), (0.5, "#5ac83a"), (1, "#2a8a22")]))
    s.ellipse(80, 44, 16, 8, "#ffffff", 0.45, rot=-0.5)
    for x, y in ((70, 84), (124, 70), (104, 108), (142, 112), (60, 120)):
        s.circle(x, y + 1.5, 9, "#2a1205", 0.25)
        s.circle(x, y, 9, s.rad(x - 3, y - 3, 12, [(0, "#ffe6a8"), (0.6, "#f0b35a"), (1, "#b86e24")]),
                 stroke="#6e3a10", sw=1.6)
        s.circle(x + 2, y + 1, 1.8, CHOC)
        s.circle(x - 3, y - 2, 1.6, CHOC)
    return s


def flower_bush():
    s = G.Svg(200, 200)
    _shadow(s, 100, 170, 76)
    for x, y, r in ((56, 140, 38), (144, 140, 38), (100, 118, 50), (100, 148, 40)):
        s.circle(x, y, r, s.rad(x - r * 0.3, y - r * 0.4, r * 1.3, [(0, "#b8f07a"), (0.5, "#48b03a"), (1, "#1e7a1a")]),
                 stroke="#135a0a", sw=2.4)
    for x, y, r in ((56, 140, 38), (144, 140, 38), (100, 118, 50), (100, 148, 40)):
        s.circle(x, y, r - 2.4, s.rad(x - r * 0.3, y - r * 0.4, r * 1.3, [(0, "#b8f07a"), (0.5, "#48b03a"), (1, "#1e7a1a")]))
    cols = [("#ff8ac4", "#d23a7c"), ("#ffffff", "#b8b0c0"), ("#ffe040", "#d8a800")]
    for k, (x, y) in enumerate(((66, 116), (100, 88), (132, 118), (84, 146), (122, 150), (150, 138), (52, 146))):
        c, rim = cols[k % 3]
        for i in range(5):
            a = 2 * math.pi * i / 5 + k
            s.circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, c, stroke=rim, sw=1.2)
        s.circle(x, y, 4.5, "#ff9a24", stroke="#8a3400", sw=1)
    s.ellipse(84, 84, 14, 6, "#ffffff", 0.4, rot=-0.4)
    return s


def biscuit_stack():
    s = G.Svg(200, 200)
    _shadow(s, 100, 178, 72)
    for k, (y, rx) in enumerate(((156, 66), (130, 60), (104, 54), (78, 48))):
        s.ellipse(100, y + 8, rx, rx * 0.34, "#8a4a1c", stroke="#5a2a0c", sw=2)
        s.poly(G.rect(100 - rx, y, 2 * rx, 8), "#b86e24")
        s.ellipse(100, y, rx, rx * 0.34, s.rad(100 - rx * 0.4, y - rx * 0.2, rx * 1.2,
                  [(0, "#ffe6a8"), (0.6, "#f0b35a"), (1, "#c8803a")]), stroke="#6e3a10", sw=2)
        if k % 2 == 0:
            s.ellipse(100, y + 4, rx * 0.92, rx * 0.2, "none", stroke="#fff6e6", sw=3, opacity=0.9)
        for i in range(4):
            a = 2 * math.pi * i / 4 + k
            s.circle(100 + rx * 0.55 * math.cos(a), y + rx * 0.17 * math.sin(a), 3, CHOC)
    s.ellipse(82, 72, 12, 4, "#ffffff", 0.6)
    return s


def cactus():
    s = G.Svg(200, 200)
    _shadow(s, 100, 180, 56)
    green = ("#5ac86a", "#c8f7a8", "#2a8a3a", "#135a1a")
    parts = [rrect(80, 40, 40, 144, 20), G.rounded([(44, 120), (44, 80), (64, 80), (64, 108), (84, 108), (84, 128),
                                                     (56, 128)], [6, 10, 10, 4, 2, 2, 8], 6),
             G.rounded([(156, 100), (156, 64), (136, 64), (136, 92), (116, 92), (116, 112), (146, 112)],
                       [6, 10, 10, 4, 2, 2, 8], 6)]
    for p in parts:
        s.poly(p, green[3], stroke=green[3], sw=5)
    for p in parts:
        s.poly(p, s.lin(G.bounds(p)[0], 0, G.bounds(p)[2], 0, [(0, green[1]), (0.4, green[0]), (1, green[2])]))
    for x in (92, 108):
        s.line([(x, 52), (x, 176)], green[2], 2, 0.6)
    for x, y in ((88, 60), (112, 76), (88, 100), (112, 124), (88, 148), (54, 92), (146, 76)):
        s.line([(x - 3, y - 3), (x + 3, y + 3)], "#fff6dc", 1.6)
        s.line([(x + 3, y - 3), (x - 3, y + 3)], "#fff6dc", 1.6)
    for i in range(5):
        a = 2 * math.pi * i / 5
        s.circle(100 + 8 * math.cos(a), 38 + 8 * math.sin(a), 7, "#ff8ac4", stroke="#d23a7c", sw=1.4)
    s.circle(100, 38, 4, "#ffe040")
    s.poly(G.rect(84, 178, 32, 4), "#c8904a")
    return s


def caramel_rock():
    s = G.Svg(200, 200)
    _shadow(s, 100, 172, 80)
    rock = G.rounded([(28, 170), (40, 110), (70, 84), (120, 78), (160, 104), (174, 170)], [8, 20, 24, 24, 20, 8], 8)
    s.poly(rock, s.lin(28, 80, 174, 170, [(0, "#ffd890"), (0.45, "#e0923a"), (1, "#9a4e14")]), stroke="#6e3210", sw=3)
    # Caramel glaze running down from the top.
    glaze = [(52, 100), (70, 86), (120, 80), (152, 100), (150, 116), (142, 112), (136, 132), (128, 112), (112, 118),
             (100, 144), (90, 114), (76, 120), (68, 108), (58, 122)]
    s.poly(G.rounded(glaze, 5, 4), s.lin(0, 80, 0, 140, [(0, "#fff0c0"), (1, "#f7b860")]), stroke="#c8782e", sw=1.6)
    s.ellipse(90, 92, 18, 5, "#ffffff", 0.7, rot=-0.1)
    for x, y in ((60, 150), (140, 150), (110, 160)):
        s.circle(x, y, 4, "#7a3a12", 0.5)
    return s


def sugar_cubes():
    s = G.Svg(200, 200)
    _shadow(s, 100, 176, 78)

    def cube(x, y, a):
        top = [(x, y - a * 0.5), (x + a, y - a * 0.1), (x, y + a * 0.3), (x - a, y - a * 0.1)]
        left = [(x - a, y - a * 0.1), (x, y + a * 0.3), (x, y + a * 1.2), (x - a, y + a * 0.8)]
        right = [(x + a, y - a * 0.1), (x, y + a * 0.3), (x, y + a * 1.2), (x + a, y + a * 0.8)]
        s.poly(left, "#e8e0f0", stroke="#9a8aa8", sw=2)
        s.poly(right, "#c8bcd8", stroke="#9a8aa8", sw=2)
        s.poly(top, "#ffffff", stroke="#9a8aa8", sw=2)
        rnd = random.Random(int(x * 3 + y))
        for i in range(6):
            s.circle(x + rnd.uniform(-a * 0.6, a * 0.6), y + rnd.uniform(-a * 0.1, a * 0.9), 1.2, "#b8a8c8", 0.7)
    cube(66, 122, 34)
    cube(134, 122, 34)
    cube(100, 82, 34)
    return s


def ice_crystal():
    s = G.Svg(200, 200)
    _shadow(s, 100, 176, 70)
    ice = ("#8ad8ff", "#ffffff", "#3a8ad0", "#1a4a8a")
    for x, yb, w, h, tilt in ((70, 176, 30, 90, -0.35), (134, 176, 28, 80, 0.35), (100, 178, 40, 150, 0.0),
                              (118, 178, 22, 60, 0.15), (80, 178, 22, 56, -0.1)):
        pts = [(x - w / 2, yb), (x - w / 2, yb - h * 0.72), (x, yb - h), (x + w / 2, yb - h * 0.72), (x + w / 2, yb)]
        pts = G.rotate(pts, tilt, x, yb)
        s.poly(pts, s.lin(x - w / 2, 0, x + w / 2, 0, [(0, ice[1]), (0.45, ice[0]), (1, ice[2])]), stroke=ice[3], sw=2.4)
        mid = G.rotate([(x, yb), (x, yb - h)], tilt, x, yb)
        s.line(mid, "#ffffff", 2, 0.7)
        s.poly(G.rotate([(x - w / 2 + 3, yb - h * 0.7), (x - 2, yb - h * 0.93), (x - 2, yb - h * 0.5)], tilt, x, yb),
               "#ffffff", 0.6)
    for x, y, r in ((60, 60, 8), (150, 80, 6), (128, 30, 5)):
        s.poly(G.rounded(G.star_points(x, y, r, r * 0.22, 4), 0.4, 2), "#ffffff", 0.95)
    return s


def snowy_pine():
    s = G.Svg(200, 200)
    _shadow(s, 100, 182, 58)
    s.poly(G.rect(92, 150, 16, 32), "#8d4a1c", stroke="#5a2a0c", sw=2)
    for k, (y, w) in enumerate(((150, 66), (116, 54), (84, 42), (54, 28))):
        tier = G.rounded([(100 - w, y), (100, y - 56), (100 + w, y)], [6, 4, 6], 5)
        s.poly(tier, s.lin(100 - w, 0, 100 + w, 0, [(0, "#4ab86a"), (0.5, "#2a8a4a"), (1, "#17603a")]),
               stroke="#0c4a2a", sw=2.4)
        snow = G.rounded([(100 - w * 0.85, y - 4), (100 - w * 0.45, y - 24), (100, y - 56), (100 + w * 0.45, y - 24),
                          (100 + w * 0.85, y - 4), (100 + w * 0.55, y - 10), (100 + w * 0.2, y - 4), (100 - w * 0.2, y - 12),
                          (100 - w * 0.55, y - 6)], 4, 3)
        s.poly(snow, s.lin(0, y - 56, 0, y, [(0, "#ffffff"), (1, "#d8ecff")]))
    s.poly(G.rounded(G.star_points(100, 22, 12, 5, 5), 1.2, 3), "#ffe040", stroke="#955a00", sw=1.6)
    return s


def frosted_rock():
    s = G.Svg(200, 200)
    _shadow(s, 100, 170, 78)
    rock = G.rounded([(30, 168), (36, 118), (74, 86), (130, 90), (166, 122), (172, 168)], [8, 22, 26, 26, 22, 8], 8)
    s.poly(rock, s.lin(30, 86, 172, 168, [(0, "#c8d4e8"), (0.5, "#8a98b8"), (1, "#4a5678")]), stroke="#2a3454", sw=3)
    frost = [(40, 122), (74, 90), (130, 94), (162, 124), (154, 132), (146, 126), (136, 144), (124, 124), (106, 132),
             (96, 150), (84, 126), (66, 132), (58, 124), (48, 136)]
    s.poly(G.rounded(frost, 5, 4), s.lin(0, 90, 0, 150, [(0, "#ffffff"), (1, "#e0f0ff")]), stroke="#a8c8e8", sw=1.6)
    s.ellipse(86, 100, 18, 5, "#ffffff", 0.9, rot=-0.1)
    return s


def choco_mushroom():
    s = G.Svg(200, 200)
    _shadow(s, 100, 182, 60)
    stem = G.rounded([(80, 182), (84, 100), (116, 100), (120, 182)], [8, 4, 4, 8], 5)
    s.poly(stem, s.lin(80, 0, 120, 0, [(0, "#f0dcc0"), (0.4, "#fff6e6"), (1, "#c8a880")]), stroke="#6a4a2a", sw=2.6)
    cap = [(100 + 80 * math.cos(a), 104 - 70 * math.sin(a)) for a in (math.pi * k / 40 for k in range(41))]
    cap = G.rounded(cap + [(22, 112), (178, 112)], [0] * 41 + [6, 6], 4)
    glossy(s, cap, (CHOC_LIGHT, "#d89a6a", CHOC, "#2a1206"), rim_width=3, shadow=False)
    for x, y, r in ((70, 70, 9), (118, 56, 8), (140, 86, 7), (96, 88, 6), (50, 96, 5)):
        s.circle(x, y, r, "#fff6e6", stroke="#c8a880", sw=1.2)
    # Chocolate drips along the cap's edge.
    for x in (40, 68, 120, 150):
        s.poly(G.rounded([(x - 7, 108), (x + 7, 108), (x + 4, 122), (x - 4, 122)], 3.5, 3), CHOC, stroke="#2a1206", sw=1.4)
    return s


def choco_tree():
    s = G.Svg(200, 200)
    _shadow(s, 100, 184, 56)
    trunk = G.rounded([(86, 186), (92, 110), (108, 110), (114, 186)], 4, 4)
    s.poly(trunk, s.lin(86, 0, 114, 0, [(0, CHOC_DARK), (0.4, CHOC_LIGHT), (1, CHOC_DARK)]), stroke="#1a0a02", sw=2.4)
    for y in (130, 150, 170):
        s.line([(92, y), (108, y)], "#1a0a02", 1.6, 0.6)
    for k, (y, w) in enumerate(((130, 70), (96, 58), (64, 44))):
        tier = [(100 - w, y)] + [(100 - w + 2 * w * i / 6, y + 8 * (i % 2)) for i in range(7)] + [(100, y - 64)]
        tier = G.rounded(tier, 4, 3)
        s.poly(tier, s.lin(100 - w, 0, 100 + w, 0, [(0, "#7ac04a"), (0.5, "#3a8a2a"), (1, "#1e5a18")]),
               stroke="#0c3a0a", sw=2.4)
    for x, y, c in ((76, 116, "#f23a40"), (124, 120, "#ffd023"), (96, 84, "#2f8ef4"), (114, 56, "#ff8ac4"),
                    (82, 150, "#a65ee6"), (126, 148, "#ff9524")):
        s.circle(x, y, 6, c, stroke="#2a1205", sw=1.2)
        s.circle(x - 2, y - 2, 1.8, "#ffffff", 0.9)
    return s


def choco_stump():
    s = G.Svg(200, 200)
    _shadow(s, 100, 176, 70)
    s.poly(G.rect(50, 110, 100, 60), s.lin(50, 0, 150, 0, [(0, CHOC_DARK), (0.3, CHOC_LIGHT), (0.7, CHOC),
                                                          (1, CHOC_DARK)]))
    s.ellipse(100, 170, 50, 14, CHOC_DARK, stroke="#1a0a02", sw=2)
    s.poly(G.rect(50, 110, 100, 60), s.lin(50, 0, 150, 0, [(0, CHOC_DARK), (0.3, CHOC_LIGHT), (0.7, CHOC),
                                                          (1, CHOC_DARK)]))
    s.line([(50, 110), (50, 170)], "#1a0a02", 2.4)
    s.line([(150, 110), (150, 170)], "#1a0a02", 2.4)
    for x in (68, 88, 112, 132):
        s.line([(x, 124), (x, 164)], "#2a1206", 2, 0.5)
    s.ellipse(100, 110, 50, 16, s.rad(100, 110, 50, [(0, "#fff0d8"), (0.3, "#e0b080"), (0.55, "#b87a48"),
                                                   (0.8, "#e0b080"), (1, "#9c5a32")]), stroke="#1a0a02", sw=2.4)
    s.ellipse(100, 110, 24, 8, "none", stroke="#8a4a24", sw=1.6)
    # Two little chocolate mushrooms at its foot.
    for x, y, r in ((150, 168, 14), (44, 172, 10)):
        s.poly(G.rect(x - r * 0.25, y - r * 0.6, r * 0.5, r * 0.9), "#fff6e6", stroke="#6a4a2a", sw=1.2)
        cap = [(x + r * math.cos(a), y - r * 0.5 - r * 0.8 * math.sin(a)) for a in (math.pi * k / 20 for k in range(21))]
        s.poly(cap, s.lin(0, y - r * 1.3, 0, y - r * 0.5, [(0, CHOC_LIGHT), (1, CHOC)]), stroke="#2a1206", sw=1.4)
        s.circle(x - r * 0.3, y - r * 0.9, r * 0.15, "#fff6e6")
    s.poly(G.rounded([(72, 96), (82, 90), (94, 96), (86, 102)], 3, 3), "#5ac83a", stroke="#135a0a", sw=1.2)
    return s


def shell():
    s = G.Svg(200, 200)
    _shadow(s, 100, 170, 70)
    rib_n = 9
    outline = [(100 + 72 * math.cos(a), 150 - 96 * math.sin(a) * (0.9 + 0.1 * math.cos(rib_n * (a - math.pi / 2))))
               for a in (math.pi * k / 72 for k in range(73))]
    outline += [(128, 154), (112, 168), (88, 168), (72, 154)]
    glossy(s, G.rounded(outline, 3, 3), ("#ffb0c8", "#fff0f6", "#e0608e", "#8a2a50"), rim_width=3, shadow=False)
    for k in range(1, rib_n):
        a = math.pi * k / rib_n
        s.line([(100, 162), (100 + 66 * math.cos(a), 150 - 84 * math.sin(a))], "#c8487a", 2.2, 0.6)
    s.poly(G.rounded([(72, 154), (128, 154), (116, 172), (84, 172)], 4, 3), "#f090b0", stroke="#8a2a50", sw=2.4)
    s.circle(100, 120, 8, s.rad(97, 117, 9, [(0, "#ffffff"), (1, "#e8e0f0")]), stroke="#b8a8c8", sw=1.4)
    return s


def starfish():
    s = G.Svg(200, 200)
    _shadow(s, 100, 150, 70, 20)
    star = G.rounded(G.star_points(100, 104, 76, 32, 5, -math.pi / 2 + 0.15), [14, 8] * 5, 6)
    glossy(s, star, ORANGE, rim_width=3, shadow=False)
    for k in range(5):
        a = -math.pi / 2 + 0.15 + 2 * math.pi * k / 5
        for i in range(1, 4):
            s.circle(100 + 18 * i * math.cos(a), 104 + 18 * i * math.sin(a), 3.4 - i * 0.5, "#fff0c8")
    s.circle(100, 104, 5, "#fff0c8")
    return s


def palm_islet():
    s = G.Svg(200, 200)
    s.ellipse(100, 170, 88, 22, "#ffffff", 0.8)
    s.ellipse(100, 168, 76, 18, s.rad(86, 162, 80, [(0, "#fff4d0"), (0.7, "#f8d890"), (1, "#e0a860")]),
              stroke="#c8904a", sw=2.2)
    trunk = [(96 + 18 * (t ** 1.5) + 4 * math.sin(t * 3), 166 - 110 * t) for t in (k / 12 for k in range(13))]
    s.line(trunk, "#5a2a0c", 14)
    s.line(trunk, "#c8904a", 9)
    for k in range(1, 12, 2):
        x, y = trunk[k]
        s.line([(x - 4, y), (x + 4, y - 2)], "#8a5a2a", 1.8)
    tx, ty = trunk[-1]
    for a, l in ((-2.6, 62), (-1.9, 56), (-0.5, 62), (-1.2, 50), (0.3, 52), (2.9, 48)):
        tip = (tx + l * math.cos(a), ty + l * math.sin(a) + 20)
        mid = (tx + l * 0.55 * math.cos(a), ty + l * 0.55 * math.sin(a) - 6)
        s.path(f"M{tx:.1f},{ty:.1f} Q{mid[0]:.1f},{mid[1] - 10:.1f} {tip[0]:.1f},{tip[1]:.1f} "
               f"Q{mid[0]:.1f},{mid[1] + 10:.1f} {tx:.1f},{ty:.1f} Z",
               s.lin(tx, ty - 30, tip[0], tip[1], [(0, "#8ae05a"), (1, "#2a8a22")]), stroke="#135a0a", sw=2)
    for dx in (-6, 6, 0):
        s.circle(tx + dx, ty + 6 + (4 if dx == 0 else 0), 6, "#8a4a1c", stroke="#3b1d0c", sw=1.4)
    return s


def lantern():
    s = G.Svg(200, 200)
    s.circle(100, 110, 80, s.rad(100, 110, 80, [(0, "#fff0a0", 0.7), (0.5, "#ffb030", 0.25), (1, "#ffb030", 0)]))
    s.path("M100,14 L100,40", stroke="#3a3446", sw=4)
    s.path("M84,44 A16,14 0 0 1 116,44", stroke="#3a3446", sw=5)
    s.poly(rrect(70, 40, 60, 16, 6), "#5a4c68", stroke="#2a2234", sw=2.4)
    body = G.rounded([(74, 56), (126, 56), (134, 140), (66, 140)], 6, 4)
    s.poly(body, s.rad(100, 100, 60, [(0, "#fffbd8"), (0.5, "#ffd24a"), (1, "#ff8a1a")]), stroke="#2a2234", sw=3)
    for x in (88, 112):
        s.line([(x, 58), (x + (x - 100) * 0.25, 138)], "#5a4c68", 3)
    s.poly(G.rounded([(96, 112), (100, 84), (106, 112)], 3, 3), "#ffffff", 0.9)
    s.poly(rrect(62, 138, 76, 16, 6), "#5a4c68", stroke="#2a2234", sw=2.4)
    s.poly(rrect(78, 62, 8, 60, 4), "#ffffff", 0.45)
    return s


def moon_cloud():
    s = G.Svg(200, 200)
    moon = G.circle(108, 84, 56, 96)
    glossy(s, moon, ("#ffe680", "#fffbd8", "#e0b030", "#8a6a10"), rim_width=3, shadow=False)
    for x, y, r in ((90, 70, 8), (126, 96, 6), (110, 58, 4)):
        s.circle(x, y, r, "#e8c048", 0.6)
    for x, y, r in ((60, 146, 30), (100, 132, 38), (142, 146, 30), (100, 156, 28)):
        s.circle(x, y + 3, r, "#6a5aa8", 0.5)
    for x, y, r in ((60, 146, 30), (100, 132, 38), (142, 146, 30), (100, 156, 28)):
        s.circle(x, y, r, s.rad(x - r * 0.3, y - r * 0.4, r * 1.3, [(0, "#ffffff"), (0.7, "#e8e0ff"), (1, "#b8a8e8")]))
    return s


def star_cluster():
    s = G.Svg(200, 200)
    for x, y, r, c in ((92, 96, 52, GOLD), (150, 56, 24, PINK), (50, 150, 22, ("#6ae0ff", "#d8fbff", "#1a8ab8",
                                                                           "#0a4a6a"))):
        s.circle(x, y, r * 1.5, s.rad(x, y, r * 1.5, [(0, c[1], 0.5), (1, c[1], 0)]))
        glossy(s, star_poly(x, y, r), c, rim_width=max(2.0, r * 0.07), shadow=False)
    s.path("M40,60 Q60,56 62,40", stroke="#ffffff", sw=2, opacity=0.6)
    for x, y, r in ((34, 40, 6), (164, 130, 7), (140, 170, 4)):
        s.poly(G.rounded(G.star_points(x, y, r, r * 0.22, 4), 0.4, 2), "#ffffff", 0.95)
    return s


DECOR = [
    (cookie_tree, flower_bush, biscuit_stack),
    (cactus, caramel_rock, sugar_cubes),
    (ice_crystal, snowy_pine, frosted_rock),
    (choco_mushroom, choco_tree, choco_stump),
    (shell, starfish, palm_islet),
    (lantern, moon_cloud, star_cluster),
]
WORLD_NAMES = ["cookie meadow", "caramel desert", "frosted mountains", "chocolate forest", "candy sea",
               "night sky with sugar stars"]


# ---------------------------------------------------------------- catalogue

def catalogue(put):
    m = "Sprites/Map/"
    put(m + "path_dot", path_dot(), "dot of the path between two level buttons")
    put(m + "level_opened", level_button("opened"), "level button, a won level (number drawn over it)")
    put(m + "level_current", level_button("current"), "level button, the current level (glowing; pulse it)")
    put(m + "level_locked", level_button("locked"), "level button, a level not reached yet (small lock)")
    put(m + "star_earned", small_star(True), "small star under a level button, earned")
    put(m + "star_empty", small_star(False), "small star under a level button, not earned")
    put(m + "avatar_frame", avatar_frame(), "round golden frame over an avatar (hole of 96 px across)")
    put(m + "avatar_default", avatar_default(), "default player picture (cookie face), shown in the frame")
    put(m + "avatar_pin", avatar_pin(), "avatar frame with a tip pointing down at the player's level; "
                                        "avatar centre at (60, 60)")
    put(m + "top_panel", top_panel(), "translucent top strip of the map for the totals")
    put(m + "star_bar", star_bar(), "star total pill with a star at its left (like Sprites/UI/coin_bar)")
    buttons = [
        ("btn_found_target", TEAL, found_target, 100, "go to the current level (target)"),
        ("btn_world_up", ORANGE, lambda s: _arrow(s, True, "#8a3400"), 120, "scroll to the next world (arrow up)"),
        ("btn_world_down", ORANGE, lambda s: _arrow(s, False, "#8a3400"), 120,
         "scroll to the previous world (arrow down)"),
        ("btn_free_coins", GREEN, free_coins, 100, "free coins (coin and play mark)"),
        ("btn_daily_rewards", PINK, gift, 100, "daily rewards (gift box)"),
        ("btn_lucky_spin", PURPLE, wheel, 100, "lucky spin (prize wheel)"),
        ("btn_packs", ORANGE, chest, 100, "packs shop (treasure chest)"),
        ("btn_profile", BLUE, profile, 100, "player profile (person)"),
        ("btn_friends", GREEN, friends, 100, "friends (two people)"),
        ("btn_rankings", PURPLE, trophy, 100, "rankings (trophy)"),
        ("btn_lives", PINK, heart_icon, 100, "lives (heart)"),
        ("btn_settings", BLUE, gear, 100, "settings (gear)"),
    ]
    for name, colours, draw, px, use in buttons:
        put(m + name, icon_button(colours, draw, px), "round button: " + use)
    for n in range(1, 7):
        put(f"{m}world{n}_bg", BACKGROUNDS[n - 1](), f"world {n} ({WORLD_NAMES[n - 1]}) map background segment; "
                                                    "tiles vertically")
        for k, f in enumerate(DECOR[n - 1], 1):
            put(f"{m}world{n}_decor_{k}", f(), f"world {n} prop beside the path: {f.__name__.replace('_', ' ')}")
