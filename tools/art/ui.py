"""Interface pictures: top bar, score gauge, stars, cakes, popup frames, buttons, booster icons,
coins, moves counter, hint, switches and scene backgrounds. Texts are drawn by the game over
these pictures (nanosvg draws no text), so panels leave room for them.

`INDEX` names every picture with its natural size and use; make_art.py writes it to
resources/Sprites/UI/README.md for the interface code.
"""
import math
import random

from . import geom as G
from .palette import CANDY, COLORS, CHOC, CHOC_LIGHT
from .pieces import glossy, soft_shadow, rainbow, bomb
from . import items

GOLD = ("#ffc928", "#fff3a0", "#d08a00", "#7a4a00")
GREEN = ("#5fd43a", "#d4ff9a", "#2a9a1a", "#135a0a")
ORANGE = ("#ff9a24", "#ffe09a", "#d85c00", "#8a3400")
RED = ("#f2464a", "#ffaaa4", "#b5121e", "#720812")
BLUE = ("#3a9af4", "#a8e0ff", "#1556b8", "#0b2e78")
PINK = ("#ff7fb6", "#ffd3e6", "#d23a7c", "#7a1446")
GREY = ("#b8b0c0", "#f0ecf4", "#7a7088", "#4a4254")
CARAMEL_STOPS = [(0, "#fff0c0"), (0.25, "#f7b860"), (0.6, "#d07a2e"), (1, "#8a4414")]

INDEX = []  # (path, width, height, what it is for)


def _entry(path, w, h, use):
    INDEX.append((path, w, h, use))


# ---------------------------------------------------------------- shared pieces

def rrect(x, y, w, h, r, steps=8):
    return G.rounded(G.rect(x, y, w, h), r, steps)


def panel(s, x, y, w, h, r, face_stops, rim, rim_w=4, depth=0, depth_colour=None, gloss=0.5):
    """A raised glossy panel: optional darker base underneath (for buttons), face, rim, gloss."""
    if depth:
        base = rrect(x, y + depth, w, h, r)
        s.poly(G.move(base, 0, 3), "#2a1205", 0.2)
        s.poly(base, depth_colour or rim, stroke=rim, sw=rim_w)
    face = rrect(x, y, w, h, r)
    s.poly(face, s.lin(0, y, 0, y + h, face_stops), stroke=rim, sw=rim_w)
    if gloss:
        top = rrect(x + r * 0.45, y + h * 0.06, w - r * 0.9, h * 0.42, min(r * 0.8, h * 0.2))
        s.poly(top, s.lin(0, y, 0, y + h * 0.5, [(0, "#ffffff", gloss), (1, "#ffffff", 0.05)]))


def face_stops(colours):
    base, light, shade, rim = colours
    return [(0, light), (0.45, base), (1, shade)]


def glyph_paths(text, x, y, size):
    """Stroke paths for the few characters pictures need ('+', digits); (x, y) is the top left,
    `size` the glyph height."""
    k = size / 20.0
    shapes = {
        "+": ["M5,4 L5,16", "M-1,10 L11,10"],
        "5": ["M10,1.5 L2.5,1.5 L1.8,9.5 C4.5,7.6 10.5,7.8 10.5,13.6 C10.5,19.8 3.5,20.2 1,17.4"],
        "x": ["M1,5 L10,16", "M10,5 L1,16"],
    }
    advance = {"+": 12, "5": 12, "x": 12}
    out = []
    cx = x
    for ch in text:
        for p in shapes[ch]:
            out.append(_scale_path(p, cx, y, k))
        cx += advance[ch] * k
    return out, cx - x


def _scale_path(p, ox, oy, k):
    out = []
    num = ""
    tokens = []
    for ch in p + " ":
        if ch in "MLCQ":
            if num:
                tokens.append(num)
                num = ""
            tokens.append(ch)
        elif ch in ", ":
            if num:
                tokens.append(num)
                num = ""
        else:
            num += ch
    coord = 0
    for t in tokens:
        if t in "MLCQ":
            out.append(t)
            coord = 0
        else:
            v = float(t)
            out.append(f"{(ox + v * k) if coord % 2 == 0 else (oy + v * k):.2f}")
            coord += 1
    s = ""
    for t in out:
        s += (" " if s and t not in "MLCQ" and s[-1] not in "MLCQ" else "") + t
    return s


def glyphs(s, text, cx, cy, size, fill="#ffffff", outline="#4a2410", width=None):
    width = width or size * 0.22
    _, adv = glyph_paths(text, 0, 0, size)
    paths, _ = glyph_paths(text, cx - adv / 2 + size * 0.05, cy - size / 2, size)
    for p in paths:
        s.path(p, stroke=outline, sw=width + size * 0.16)
    for p in paths:
        s.path(p, stroke=fill, sw=width)


def star_poly(cx, cy, r):
    return G.rounded(G.star_points(cx, cy + r * 0.06, r, r * 0.5, 5), [r * 0.12, r * 0.06] * 5, 6)


# ---------------------------------------------------------------- stars, coin, small icons

def star(gold=True):
    s = G.Svg()
    poly = star_poly(50, 50, 46)
    if gold:
        glossy(s, poly, GOLD, rim_width=3.4)
    else:
        glossy(s, poly, ("#8a7a96", "#c8bcd4", "#5a4c68", "#3a2e46"), rim_width=3.4, gloss=0.35)
    return s


def coin():
    s = G.Svg()
    soft_shadow(s, G.circle(50, 50, 44))
    s.circle(50, 52, 44, "#9a5a00")
    s.circle(50, 49, 44, s.rad(40, 38, 56, [(0, "#fff6b0"), (0.4, "#ffcc2a"), (1, "#d08a00")]),
             stroke="#7a4a00", sw=3)
    s.circle(50, 49, 33, "none", stroke="#b87400", sw=3)
    s.circle(50, 49, 31, s.rad(56, 58, 36, [(0, "#fff0a0"), (0.6, "#ffc928"), (1, "#e0a000")]))
    # Embossed cookie star on the face.
    emb = star_poly(50, 49, 19)
    s.poly(G.move(emb, 1.2, 1.6), "#a86a00", 0.8)
    s.poly(emb, s.lin(0, 30, 0, 68, [(0, "#fff6c0"), (1, "#f0b010")]))
    top = G.clip(G.circle(50, 44, 36), G.half_plane(y=44))
    s.poly(top, s.lin(0, 8, 0, 44, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
    s.ellipse(34, 24, 9, 4, "#ffffff", 0.85, rot=-0.6)
    return s


def tick():
    s = G.Svg()
    p = [(14, 52), (30, 38), (44, 54), (76, 16), (92, 30), (44, 84)]
    p = G.rounded(p, [4, 4, 2, 4, 4, 4], 4)
    glossy(s, p, GREEN, rim_width=3.6)
    return s


def plus_badge():
    s = G.Svg()
    glossy(s, G.circle(50, 50, 42, 72), GREEN, rim_width=3.6)
    glyphs(s, "+", 50, 52, 56, outline="#135a0a")
    return s


def lock():
    s = G.Svg()
    s.path("M30,48 L30,34 A20,20 0 0 1 70,34 L70,48", stroke="#4a4254", sw=13)
    s.path("M30,48 L30,34 A20,20 0 0 1 70,34 L70,48", stroke="#d0ccd8", sw=7)
    body = rrect(18, 44, 64, 48, 10)
    glossy(s, body, GOLD, rim_width=3.4)
    s.circle(50, 63, 6.5, "#5a3a06")
    s.poly([(46.5, 64), (53.5, 64), (55, 80), (45, 80)], "#5a3a06")
    return s


def icon_bulb(s, cx, cy, r, lit=True):
    bulb = G.circle(cx, cy - r * 0.15, r * 0.72, 60)
    neck = rrect(cx - r * 0.36, cy + r * 0.42, r * 0.72, r * 0.5, r * 0.12)
    if lit:
        s.circle(cx, cy - r * 0.15, r, s.rad(cx, cy - r * 0.15, r, [(0, "#fff6b0", 0.9), (0.7, "#ffd24a", 0.4),
                                                                  (1, "#ffd24a", 0)]))
    glossy(s, bulb, GOLD if lit else GREY, rim_width=r * 0.07)
    s.path(f"M{cx - r * 0.22:.2f},{cy + r * 0.2:.2f} L{cx - r * 0.1:.2f},{cy - r * 0.2:.2f} "
           f"L{cx:.2f},{cy + r * 0.05:.2f} L{cx + r * 0.1:.2f},{cy - r * 0.2:.2f} L{cx + r * 0.22:.2f},{cy + r * 0.2:.2f}",
           stroke="#b87400", sw=r * 0.06)
    s.poly(neck, s.lin(cx - r * 0.4, 0, cx + r * 0.4, 0, [(0, "#6a6478"), (0.4, "#e8e4f0"), (1, "#6a6478")]),
           stroke="#3a3446", sw=r * 0.05)
    for k in range(2):
        y = cy + r * (0.56 + k * 0.16)
        s.line([(cx - r * 0.34, y), (cx + r * 0.34, y)], "#3a3446", r * 0.04, 0.7)


def hint_icon():
    s = G.Svg()
    icon_bulb(s, 50, 50, 44)
    return s


def round_button(colours, draw_icon):
    s = G.Svg()
    soft_shadow(s, G.circle(50, 52, 44))
    s.circle(50, 54, 44, colours[3])
    glossy(s, G.circle(50, 49, 43, 96), colours, rim_width=3.6, shadow=False)
    draw_icon(s)
    return s


def music_icon(s, on):
    def note(x, y):
        s.ellipse(x, y, 8, 6, "#ffffff", rot=-0.4, stroke="#0b2e78", sw=2.4)
    s.path("M40,66 L40,28 L70,22 L70,60", stroke="#0b2e78", sw=7, cap="round")
    s.path("M40,66 L40,28 L70,22 L70,60", stroke="#ffffff", sw=3.6, cap="round")
    s.path("M40,34 L70,28", stroke="#ffffff", sw=5)
    note(34, 67)
    note(64, 61)


def off_slash(s):
    s.line([(22, 22), (78, 78)], "#720812", 12)
    s.line([(22, 22), (78, 78)], "#ff5a5a", 6)


def music_button(on):
    def draw(s):
        music_icon(s, on)
        if not on:
            off_slash(s)
    return round_button(BLUE if on else GREY, draw)


def sound_button(on):
    def draw(s):
        s.poly(G.rounded([(22, 40), (36, 40), (54, 25), (54, 75), (36, 60), (22, 60)], 2.5, 3), "#ffffff",
               stroke="#0b2e78", sw=3)
        if on:
            s.path("M62,36 A18,18 0 0 1 62,64", stroke="#0b2e78", sw=8)
            s.path("M62,36 A18,18 0 0 1 62,64", stroke="#ffffff", sw=4.5)
            s.path("M70,26 A30,30 0 0 1 70,74", stroke="#0b2e78", sw=8)
            s.path("M70,26 A30,30 0 0 1 70,74", stroke="#ffffff", sw=4.5)
        else:
            off_slash(s)
    return round_button(BLUE if on else GREY, draw)


def settings_button():
    def draw(s):
        teeth = []
        for k in range(8):
            a = 2 * math.pi * k / 8
            for da, r in ((-0.2, 31), (0.2, 31), (0.26, 22), (0.52, 22)):
                teeth.append((50 + r * math.cos(a + da), 49 + r * math.sin(a + da)))
        gear = G.rounded(teeth, 1.6, 3)
        hole = list(reversed(G.circle(50, 49, 9, 36)))
        s.path(G.d(gear) + " " + G.d(hole), "#ffffff", stroke="#0b2e78", sw=3)
    return round_button(BLUE, draw)


def pause_button():
    def draw(s):
        for x in (36, 56):
            s.poly(rrect(x, 28, 10, 42, 4), "#ffffff", stroke="#0b2e78", sw=3)
    return round_button(BLUE, draw)


def close_button():
    def draw(s):
        for a in (math.pi / 4, -math.pi / 4):
            p = G.rounded(G.band(50, 49, 13, 50, a), 5, 4)
            s.poly(p, "#ffffff", stroke="#720812", sw=3)
        s.poly(G.rounded(G.band(50, 49, 13, 50, math.pi / 4), 5, 4), "#ffffff")
    return round_button(RED, draw)


def hint_button():
    def draw(s):
        icon_bulb(s, 50, 50, 30)
    return round_button(("#b06ae8", "#e6c8ff", "#6a2aa8", "#3f1672"), draw)


def add_coins_button():
    def draw(s):
        glyphs(s, "+", 50, 51, 54, outline="#135a0a")
    return round_button(GREEN, draw)


# ---------------------------------------------------------------- long buttons

def long_button(colours, icon=None, w=300, h=110):
    s = G.Svg(w, h)
    r = (h - 16) / 2
    panel(s, 6, 4, w - 12, h - 18, r, face_stops(colours), colours[3], rim_w=4, depth=8,
          depth_colour=G.darken(colours[2], 0.2), gloss=0.55)
    if icon:
        icon(s, w / 2, (h - 18) / 2 + 4)
    return s


def play_icon(s, cx, cy):
    tri = G.rounded([(cx - 24, cy - 32), (cx + 34, cy), (cx - 24, cy + 32)], 7, 5)
    s.poly(G.move(tri, 0, 3), "#135a0a", 0.6)
    s.poly(tri, "#ffffff", stroke="#135a0a", sw=3.4)


def next_icon(s, cx, cy):
    arrow = G.rounded([(cx - 40, cy - 12), (cx + 4, cy - 12), (cx + 4, cy - 31), (cx + 42, cy), (cx + 4, cy + 31),
                       (cx + 4, cy + 12), (cx - 40, cy + 12)], [4, 1, 4, 5, 4, 1, 4], 4)
    s.poly(G.move(arrow, 0, 3), "#135a0a", 0.6)
    s.poly(arrow, "#ffffff", stroke="#135a0a", sw=3.4)


def retry_icon(s, cx, cy):
    """A circular arrow: the arc runs clockwise from the top right; the head at its start
    points back against it."""
    r = 26
    arc = []
    for k in range(30):
        a = math.radians(-40 + 280 * k / 29)
        arc.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    a = math.radians(-40)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = math.sin(a), -math.cos(a)       # direction of decreasing angle
    nx, ny = math.cos(a), math.sin(a)        # outwards
    head = [(px + tx * 16, py + ty * 16), (px + nx * 14 - tx * 2, py + ny * 14 - ty * 2),
            (px - nx * 14 - tx * 2, py - ny * 14 - ty * 2)]
    head = G.rounded(head, 2.5, 3)
    s.line([(x, y + 3) for x, y in arc], "#8a3400", 16, 0.5)
    s.line(arc, "#8a3400", 17)
    s.poly(head, "#8a3400", stroke="#8a3400", sw=6)
    s.line(arc, "#ffffff", 10)
    s.poly(head, "#ffffff")


# ---------------------------------------------------------------- top bar, gauge, counters

def top_bar():
    """The play scene's top bar: a chocolate panel with a caramel edge, room for the level and
    score texts on the left, the score gauge, a cake plate, the moves plate and the targets."""
    w, h = 720, 240
    s = G.Svg(w, h)
    body = G.rounded([(-20, -20), (w + 20, -20), (w + 20, h - 40), (w - 40, h - 8), (40, h - 8), (-20, h - 40)],
                     [0, 0, 30, 40, 40, 30], 10)
    s.poly(G.move(body, 0, 8), "#2a1205", 0.35)
    s.poly(body, s.lin(0, 0, 0, h, [(0, "#4a2410"), (0.6, CHOC), (1, CHOC_LIGHT)]), stroke="#f7b860", sw=6)
    s.poly(G.scale(body, 0.985, w / 2, h / 2 - 12), "none", stroke="#2a1205", sw=2, opacity=0.6)
    # Caramel icing poured along the lower edge, dripping over it.
    top_y = h - 44
    drip = [(34, top_y)]
    rnd = random.Random(3)
    for k in range(0, 61):
        x = 34 + (w - 68) * k / 60
        bump = max(0.0, math.sin(k * 0.83 + 0.6)) ** 6 * rnd.uniform(10, 18)
        drip.append((x, h - 26 + bump))
    drip += [(w - 34, top_y)]
    drip = list(reversed(drip))
    s.poly(drip, s.lin(0, top_y, 0, h - 6, [(0, "#ffe0a0"), (0.35, "#f7b860"), (1, "#c8782e")]),
           stroke="#8a4414", sw=2)
    s.line([(44, top_y + 6), (w - 44, top_y + 6)], "#fff6dc", 3, 0.6)
    # Wells for the gauge, the moves and the targets.
    s.poly(rrect(20, 18, 250, 96, 20), "#2a1205", 0.45)
    s.poly(rrect(470, 18, 230, 150, 24), "#2a1205", 0.45)
    s.circle(360, 100, 78, "#2a1205", 0.45)
    s.circle(360, 100, 72, "none", stroke="#f7b860", sw=3, opacity=0.7)
    return s


def target_panel():
    w, h = 230, 150
    s = G.Svg(w, h)
    p = rrect(4, 4, w - 8, h - 8, 22)
    s.poly(p, s.lin(0, 0, 0, h, [(0, "#fff6e6"), (1, "#f4dcb8")]), stroke="#a8632a", sw=4)
    s.poly(rrect(10, 10, w - 20, h * 0.4, 16), s.lin(0, 10, 0, h * 0.45, [(0, "#ffffff", 0.7), (1, "#ffffff", 0)]))
    return s


def target_slot():
    s = G.Svg()
    s.circle(50, 50, 46, s.rad(50, 40, 50, [(0, "#fff6e6"), (0.8, "#f4dcb8"), (1, "#e0b888")]),
             stroke="#a8632a", sw=3)
    s.circle(50, 50, 38, "none", stroke="#ffffff", sw=2, opacity=0.7)
    return s


def moves_counter():
    """The plate the moves number sits on."""
    s = G.Svg(160, 160)
    soft_shadow(s, G.circle(80, 80, 72))
    s.circle(80, 82, 72, "#7a3a12")
    s.circle(80, 78, 72, s.rad(80, 60, 90, [(0, "#fff3d8"), (0.6, "#f7c878"), (1, "#c8782e")]), stroke="#6e3210", sw=5)
    s.circle(80, 78, 58, s.rad(80, 70, 64, [(0, "#6a3a1e"), (1, "#3b1d0c")]), stroke="#f7b860", sw=3)
    top = G.clip(G.circle(80, 72, 52), G.half_plane(y=74))
    s.poly(top, s.lin(0, 20, 0, 74, [(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
    return s


def gauge_back():
    w, h = 420, 44
    s = G.Svg(w, h)
    s.poly(rrect(2, 2, w - 4, h - 4, (h - 4) / 2), s.lin(0, 0, 0, h, [(0, "#2a1205"), (1, "#5a2e12")]),
           stroke="#f7b860", sw=3)
    s.poly(rrect(8, 8, w - 16, h - 16, (h - 16) / 2), "#1a0a02", 0.6)
    return s


def gauge_fill():
    """The filled part of the score gauge (an image the game fills from the left)."""
    w, h = 420, 44
    s = G.Svg(w, h)
    p = rrect(8, 8, w - 16, h - 16, (h - 16) / 2)
    s.poly(p, s.lin(8, 0, w - 8, 0, [(0, "#ff5aa0"), (0.5, "#ffb03a"), (1, "#ffe040")]))
    s.poly(p, "none", stroke="#ffffff", sw=1.2, opacity=0.5)
    s.poly(rrect(14, 10, w - 28, (h - 16) * 0.4, 6), "#ffffff", 0.55)
    for k in range(14):
        x = 24 + k * 28
        s.poly([(x, 8), (x + 10, 8), (x - 4, h - 8), (x - 14, h - 8)], "#ffffff", 0.12)
    return s


def coin_bar():
    w, h = 260, 72
    s = G.Svg(w, h)
    panel(s, 30, 10, w - 40, h - 20, (h - 20) / 2, [(0, "#6a3a1e"), (1, "#3b1d0c")], "#f7b860", rim_w=3, gloss=0.25)
    s.embed(coin(), -2, -2, 0.76)
    return s


# ---------------------------------------------------------------- popups

def popup_frame(w=600, h=720):
    s = G.Svg(w, h)
    outer = rrect(10, 10, w - 20, h - 20, 46)
    s.poly(G.move(outer, 0, 10), "#2a1205", 0.3)
    s.poly(outer, s.lin(0, 10, 0, h - 10, CARAMEL_STOPS), stroke="#5a2a0c", sw=5)
    inner = rrect(34, 34, w - 68, h - 68, 30)
    s.poly(inner, s.rad(w / 2, h * 0.3, h * 0.8, [(0, "#fffaf0"), (0.7, "#fbeed6"), (1, "#f0d8b0")]),
           stroke="#a8632a", sw=3)
    s.poly(rrect(40, 40, w - 80, h - 80, 26), "none", stroke="#ffffff", sw=2, opacity=0.7)
    s.poly(rrect(24, 18, w - 48, 30, 14), s.lin(0, 18, 0, 48, [(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    # Sugar studs along the rim.
    for x in range(80, w - 60, 60):
        for y in (22, h - 22):
            s.circle(x, y, 3.2, "#fff6dc", 0.85)
    for y in range(90, h - 60, 60):
        for x in (22, w - 22):
            s.circle(x, y, 3.2, "#fff6dc", 0.85)
    return s


def popup_ribbon():
    w, h = 560, 130
    s = G.Svg(w, h)
    base, light, shade, rim = PINK
    for side in (-1, 1):
        x_in = w / 2 + side * 200
        x_out = w / 2 + side * 272
        tail = [(x_in, 36), (x_out, 36), (x_out - side * 26, 72), (x_out, 108), (x_in, 108)]
        s.poly(tail, s.lin(0, 36, 0, 108, [(0, base), (1, shade)]), stroke=rim, sw=3.4)
        s.poly([(x_in, 96), (x_in + side * 26, 108), (x_in, 108)], G.darken(shade, 0.3))
    band = G.rounded([(50, 14), (w - 50, 14), (w - 50, 96), (w / 2, 104), (50, 96)], [10, 10, 10, 0, 10], 6)
    s.poly(G.move(band, 0, 6), "#2a1205", 0.25)
    s.poly(band, s.lin(0, 14, 0, 104, face_stops(PINK)), stroke=rim, sw=3.6)
    s.poly(rrect(64, 20, w - 128, 32, 12), s.lin(0, 20, 0, 52, [(0, "#ffffff", 0.6), (1, "#ffffff", 0.05)]))
    for x in range(80, w - 70, 28):
        s.circle(x, 90, 2.2, "#ffffff", 0.6)
    return s


def inner_panel(w=500, h=260):
    s = G.Svg(w, h)
    p = rrect(4, 4, w - 8, h - 8, 26)
    s.poly(p, s.lin(0, 0, 0, h, [(0, "#ecd2aa"), (1, "#f8e6c8")]), stroke="#c8925a", sw=3)
    s.poly(rrect(8, 8, w - 16, 18, 12), "#a8632a", 0.18)
    return s


# ---------------------------------------------------------------- boosters

def booster_backdrop():
    s = G.Svg()
    soft_shadow(s, G.circle(50, 50, 45))
    s.circle(50, 50, 45, s.rad(50, 40, 52, [(0, "#fff6e6"), (0.7, "#f7d9a8"), (1, "#d09a5a")]),
             stroke="#7a3a12", sw=3.5)
    s.circle(50, 50, 38, s.rad(50, 58, 40, [(0, "#8a4a24"), (1, "#4a2410")]))
    top = G.clip(G.circle(50, 46, 34), G.half_plane(y=46))
    s.poly(top, s.lin(0, 12, 0, 46, [(0, "#ffffff", 0.3), (1, "#ffffff", 0)]))
    return s


def booster_single():
    """A candy hammer: breaks one piece."""
    s = G.Svg()
    handle = G.rotate(rrect(46, 30, 9, 64, 4.5), 0.6, 50, 56)
    soft_shadow(s, handle)
    s.poly(handle, s.lin(40, 0, 60, 0, [(0, "#c8782e"), (0.5, "#ffd28a"), (1, "#a8632a")]), stroke="#5a2a0c", sw=2.6)
    for k in range(4):
        y = 58 + k * 9
        band = G.rotate(G.rect(46, y, 9, 3.2), 0.6, 50, 56)
        s.poly(band, "#f23a40", 0.85)
    head = G.rotate(rrect(22, 14, 52, 30, 12), 0.6, 50, 56)
    glossy(s, head, PINK, rim_width=3.2)
    for x in (28, 66):
        cap = G.rotate(rrect(x - 4, 12, 8, 34, 4), 0.6, 50, 56)
        s.poly(cap, "#ffffff", 0.9, stroke=PINK[3], sw=2)
    return s


def _arrow_pair(s, vertical):
    ang = 0 if vertical else math.pi / 2
    shaft = G.rotate(rrect(44, 26, 12, 48, 4), ang)
    heads = [G.rotate(G.rounded([(50, 6), (68, 28), (32, 28)], 3, 3), ang),
             G.rotate(G.rounded([(50, 94), (32, 72), (68, 72)], 3, 3), ang)]
    for p in [shaft] + heads:
        s.poly(G.move(p, 0, 2.5), "#2a1205", 0.25)
    for p in [shaft] + heads:
        s.poly(p, "#7a1446", stroke="#7a1446", sw=4)
    for p in [shaft] + heads:
        s.poly(p, s.lin(0, 10, 0, 90, [(0, "#ffffff"), (1, "#ffd3e6")]))


def booster_line(vertical):
    s = G.Svg()
    glossy(s, rrect(22, 22, 56, 56, 14), PINK, gloss=0.3, specular=False)
    _arrow_pair(s, vertical)
    return s


def booster_rainbow():
    s = G.Svg()
    s.embed(rainbow(), 6, 6, 0.88)
    for x, y, r in ((82, 18, 9), (16, 80, 6), (86, 74, 5)):
        s.poly(G.rounded(G.star_points(x, y, r, r * 0.22, 4), 0.5, 2), "#ffffff", 0.95)
    return s


def booster_oven():
    """The oven: bakes a piece of the player's choosing."""
    s = G.Svg()
    body = rrect(12, 16, 76, 74, 12)
    glossy(s, body, ("#e8505a", "#ffb0a8", "#a81c2a", "#5e0a12"), gloss=0.35)
    s.poly(rrect(18, 22, 64, 14, 5), "#5e0a12", 0.35)
    for x in (28, 44, 60, 72):
        s.circle(x, 29, 4, s.rad(x - 1, 28, 5, [(0, "#ffffff"), (1, "#b8b0c0")]), stroke="#3a3446", sw=1.2)
    win = rrect(22, 42, 56, 38, 8)
    s.poly(win, s.rad(50, 66, 36, [(0, "#fff6a0"), (0.5, "#ffb030"), (1, "#c84a00")]), stroke="#3a3446", sw=3)
    s.poly(rrect(26, 45, 48, 10, 4), "#ffffff", 0.35)
    s.embed(items.gingerbread(), 37, 50, 0.26)
    s.poly(rrect(30, 84, 40, 5, 2.5), "#3a3446")
    return s


def booster_five_moves():
    s = G.Svg()
    glossy(s, G.circle(50, 50, 42, 72), ("#3ac4e8", "#c8f6ff", "#1280a8", "#0a4a5e"), rim_width=3.6)
    glyphs(s, "+5", 50, 52, 44, outline="#0a4a5e")
    return s


def _plus_corner(s):
    glossy(s, G.circle(80, 80, 15, 40), GREEN, rim_width=2.4, shadow=False)
    glyphs(s, "+", 80, 81, 20, outline="#135a0a")


def booster_begin_rainbow():
    s = booster_rainbow()
    _plus_corner(s)
    return s


def booster_begin_bomb():
    s = G.Svg()
    s.embed(bomb("red"), 4, 4, 0.92)
    _plus_corner(s)
    return s


# ---------------------------------------------------------------- cakes

CAKE_FLAVOURS = {
    1: {"sponge": ("#ffe6b0", "#fff6dc", "#e0b070"), "icing": ("#ff8ac4", "#ffd8ec", "#d8408a"),
        "fruit": ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610")},       # strawberry
    2: {"sponge": ("#8a4a24", "#b8703a", "#5a2a10"), "icing": ("#5a2e12", "#9a5a32", "#2e1406"),
        "fruit": ("#f7f0e0", "#ffffff", "#c8b898", "#6a5a3a")},      # chocolate
    3: {"sponge": ("#fff0b0", "#fffad8", "#e8c870"), "icing": ("#ffe040", "#fff8b0", "#d8a800"),
        "fruit": ("#7ed03a", "#e0ff9a", "#3a8a14", "#1f5008")},      # lemon
    4: {"sponge": ("#f4e0c8", "#fff4e6", "#d0b090"), "icing": ("#a88ae8", "#e0d4ff", "#6a48b8"),
        "fruit": ("#3a4ad0", "#a0b0ff", "#1a208a", "#0a104a")},      # blueberry
    5: {"sponge": ("#fff4dc", "#ffffff", "#e0c8a0"), "icing": ("#7ae0b0", "#d8fff0", "#2aa878"),
        "fruit": ("#5a2e12", "#9a5a32", "#2e1406", "#1a0a02")},      # mint chocolate
    6: {"sponge": ("#f0c890", "#fff0d0", "#c8904a"), "icing": ("#ff9a2a", "#ffd89a", "#c85a00"),
        "fruit": ("#ffe040", "#fff8b0", "#d8a800", "#7a5800")},      # caramel
}


def tier(s, cx, top, rx, ry, height, sponge, icing, drips, seed, jam="#fff8ee"):
    sp, sp_light, sp_dark = sponge
    side = [(cx - rx, top)]
    side += [(cx + rx * math.cos(math.pi - math.pi * k / 32), top + height + ry * math.sin(math.pi - math.pi * k / 32))
             for k in range(33)]
    side += [(cx + rx * math.cos(math.pi * k / 32), top + ry * math.sin(math.pi * k / 32)) for k in range(33)]
    s.poly(side, s.lin(cx - rx, 0, cx + rx, 0, [(0, sp_dark), (0.3, sp_light), (0.7, sp), (1, sp_dark)]),
           stroke=G.darken(sp_dark, 0.35), sw=1.6)
    # Cream filling between two sponge layers.
    fy = top + height * 0.55
    fill_band = [(cx + rx * math.cos(math.pi - math.pi * k / 32), fy + ry * math.sin(math.pi - math.pi * k / 32))
                 for k in range(33)]
    s.line(fill_band, jam, height * 0.14)
    if icing:
        ic, ic_light, ic_dark = icing
        rnd = random.Random(seed)
        bottom = []
        for k in range(41):
            a = math.pi - math.pi * k / 40
            x = cx + rx * math.cos(a)
            y = top + ry * math.sin(a) + height * 0.12
            if drips:
                y += height * 0.32 * max(0, math.sin(k * 0.9 + seed)) ** 4 * rnd.uniform(0.6, 1.2)
            bottom.append((x + (0.8 if k == 0 else -0.8 if k == 40 else 0), y))
        icing_poly = bottom + [(cx + rx * 1.01 * math.cos(math.pi * k / 40), top - ry * math.sin(math.pi * k / 40))
                               for k in range(41)]
        s.poly(icing_poly, s.lin(cx - rx, 0, cx + rx, 0, [(0, ic_dark), (0.3, ic_light), (0.7, ic), (1, ic_dark)]),
               stroke=G.darken(ic_dark, 0.3), sw=1.4)
        s.ellipse(cx, top, rx * 0.98, ry * 0.96, s.rad(cx - rx * 0.3, top - ry * 0.4, rx * 1.1,
                  [(0, ic_light), (0.6, ic), (1, ic_dark)]))
        s.ellipse(cx - rx * 0.35, top - ry * 0.35, rx * 0.25, ry * 0.22, "#ffffff", 0.45)
    else:
        s.ellipse(cx, top, rx, ry, s.rad(cx - rx * 0.3, top - ry * 0.4, rx * 1.1, [(0, sp_light), (0.7, sp), (1, sp_dark)]),
                  stroke=G.darken(sp_dark, 0.35), sw=1.4)


def cake(n, stage):
    """Cake n at stage 1..4: a plain sponge, then iced, then a second tier, then decorated."""
    s = G.Svg(100, 100, 200, 200)
    f = CAKE_FLAVOURS[n]
    # Plate.
    s.ellipse(50, 88, 44, 9, "#2a1205", 0.2)
    s.ellipse(50, 86, 44, 9, s.lin(0, 77, 0, 95, [(0, "#ffffff"), (1, "#c8c0d8")]), stroke="#7a7088", sw=1.6)
    s.ellipse(50, 85, 34, 6, "#e8e4f0")
    if stage == 1:
        tier(s, 50, 62, 30, 8, 20, f["sponge"], None, False, n, jam=f["icing"][0])
        return s
    tier(s, 50, 56, 34, 9, 26, f["sponge"], f["icing"], True, n, jam=f["icing"][0])
    if stage >= 3:
        tier(s, 50, 36, 22, 6, 18, f["sponge"], f["icing"], True, n + 3, jam=f["icing"][0])
        fruit = f["fruit"]
        for k in range(7):
            a = math.pi - math.pi * k / 6
            x = 50 + 28 * math.cos(a)
            y = 56 + 7.5 * math.sin(a)
            glossy(s, G.circle(x, y - 2, 3.6, 24), fruit, rim_width=0.9, shadow=False, bounce=False)
    if stage >= 4:
        # Sprinkles, a candle and a cherry on top.
        cols = ["#ffe040", "#6ae0ff", "#ffffff", "#7ae07a", "#ff9a30", "#ff7fb6"]
        rnd = random.Random(n * 7)
        for k in range(14):
            x = 50 + rnd.uniform(-18, 18)
            y = 36 + rnd.uniform(-4, 4)
            s.line(G.rotate([(x - 1.6, y), (x + 1.6, y)], rnd.uniform(0, 3.14), x, y), cols[k % 6], 1.4)
        s.poly(rrect(46.5, 14, 7, 20, 2), s.lin(46, 0, 54, 0, [(0, "#4a9af4"), (0.5, "#c8e8ff"), (1, "#1a5ab8")]),
               stroke="#0b2e78", sw=1)
        for k in range(3):
            s.poly([(46.5, 18 + k * 6), (53.5, 15 + k * 6), (53.5, 17.4 + k * 6), (46.5, 20.4 + k * 6)], "#ffffff", 0.8)
        s.circle(50, 9, 7, s.rad(50, 9, 7, [(0, "#fff6b0", 0.9), (1, "#ffb030", 0)]))
        s.poly(G.rounded([(50, 2), (53.5, 10), (50, 13.5), (46.5, 10)], 2, 4),
               s.lin(0, 2, 0, 14, [(0, "#fff6a0"), (0.6, "#ffb030"), (1, "#ff6a00")]))
        for x, y in ((22, 30), (80, 26), (84, 60), (14, 58)):
            s.poly(G.rounded(G.star_points(x, y, 5, 1.1, 4), 0.3, 2), "#ffffff", 0.95)
            s.poly(G.rounded(G.star_points(x, y, 3, 0.8, 4), 0.3, 2), "#ffe066", 0.95)
    return s


# ---------------------------------------------------------------- scene backgrounds

def background(kind):
    # The play scene's picture is wider than a phone: scaled evenly to cover the view
    # (ui/ViewBackground), a landscape window shows its sides and a tall phone only its middle.
    w, h = (1440, 1600) if kind == "play" else (720, 1280)
    area = w * h / (720 * 1280)
    s = G.Svg(w, h)
    stops = {
        "play": [(0, "#ffd9a8"), (0.45, "#f7a8b8"), (1, "#b07ad8")],
        "home": [(0, "#fff0c0"), (0.5, "#ffb8a0"), (1, "#e07ab0")],
    }[kind]
    s.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{s.lin(0, 0, 0, h, stops)}"/>')
    rnd = random.Random(7 if kind == "play" else 11)
    # Soft light spots (bokeh) and candy dots; no blur, so each spot is a radial fade.
    for k in range(round(26 * area)):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.uniform(30, 110)
        s.circle(x, y, r, s.rad(x, y, r, [(0, "#ffffff", 0.28), (0.7, "#ffffff", 0.1), (1, "#ffffff", 0)]))
    for k in range(round(40 * area)):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        c = CANDY[COLORS[k % 6]][1]
        s.circle(x, y, rnd.uniform(3, 7), c, 0.35)
    # Sweet hills at the foot.
    s.path(f"M0,{h - 160} C{w * 0.2},{h - 250} {w * 0.4},{h - 120} {w * 0.6},{h - 190} S{w},{h - 230} {w},{h - 180} "
           f"L{w},{h} L0,{h} Z", s.lin(0, h - 250, 0, h, [(0, "#fff0e0"), (1, "#f0c8d8")]), opacity=0.8)
    s.path(f"M0,{h - 90} C{w * 0.25},{h - 150} {w * 0.55},{h - 60} {w},{h - 120} L{w},{h} L0,{h} Z",
           s.lin(0, h - 150, 0, h, [(0, "#ffe2b0"), (1, "#e8a870")]), opacity=0.9)
    return s


# ---------------------------------------------------------------- catalogue

def catalogue():
    INDEX.clear()
    out = {}

    def put(path, svg, use):
        out[path] = svg
        _entry(path, svg.px_w, svg.px_h, use)

    ui = "Sprites/UI/"
    put(ui + "top_bar", top_bar(), "play scene top bar panel (720 wide); wells for gauge (left), cake (centre), "
                                   "moves and targets (right)")
    put(ui + "target_panel", target_panel(), "backing of the four target slots")
    put(ui + "target_slot", target_slot(), "round slot behind one target icon")
    put(ui + "moves_counter", moves_counter(), "plate behind the moves-left number")
    put(ui + "gauge_back", gauge_back(), "score gauge trough")
    put(ui + "gauge_fill", gauge_fill(), "score gauge fill (filled image, horizontal, from the left)")
    put(ui + "star_gold", star(True), "gold star: reached star mark, popup stars, StarGold prefab")
    put(ui + "star_grey", star(False), "grey star: star mark not yet reached, empty popup star")
    put(ui + "coin", coin(), "coin")
    put(ui + "coin_bar", coin_bar(), "coin balance pill with a coin at its left")
    put(ui + "tick", tick(), "tick: target done, pre-level booster chosen")
    put(ui + "plus", plus_badge(), "plus mark: booster stock empty, buy more")
    put(ui + "lock", lock(), "lock cover of a booster not yet unlocked")
    put(ui + "hint", hint_icon(), "hint light bulb (bare icon)")
    put(ui + "button_hint", hint_button(), "round hint button")
    put(ui + "button_add_coins", add_coins_button(), "round green plus button (coin shop)")
    put(ui + "popup_frame", popup_frame(), "large popup frame (level, win, lose, shop)")
    put(ui + "popup_frame_small", popup_frame(600, 440), "small popup frame (booster purchase, settings, prompts)")
    put(ui + "popup_ribbon", popup_ribbon(), "title ribbon laid over a popup frame's top edge")
    put(ui + "popup_inner_panel", inner_panel(), "recessed panel inside a popup (targets, scores)")
    put(ui + "button_play", long_button(GREEN, play_icon), "play button (level popup)")
    put(ui + "button_next", long_button(GREEN, next_icon), "next / continue button (win popup)")
    put(ui + "button_retry", long_button(ORANGE, retry_icon), "retry / replay button (lose popup)")
    put(ui + "button_green", long_button(GREEN), "blank green button for a text label")
    put(ui + "button_orange", long_button(ORANGE), "blank orange button for a text label")
    put(ui + "button_blue", long_button(BLUE), "blank blue button for a text label")
    put(ui + "button_red", long_button(RED), "blank red button for a text label")
    put(ui + "button_close", close_button(), "round close button")
    put(ui + "button_pause", pause_button(), "round pause / menu button")
    put(ui + "button_settings", settings_button(), "round settings button")
    put(ui + "music_on", music_button(True), "music switch, on (SpriteSwapper enabledSprite)")
    put(ui + "music_off", music_button(False), "music switch, off (disabledSprite)")
    put(ui + "sound_on", sound_button(True), "sound switch, on (enabledSprite)")
    put(ui + "sound_off", sound_button(False), "sound switch, off (disabledSprite)")
    put(ui + "booster_backdrop", booster_backdrop(), "round holder behind a booster icon")
    put(ui + "booster_single", booster_single(), "SINGLE_BREAKER booster (candy hammer)")
    put(ui + "booster_column", booster_line(True), "COLUMN_BREAKER booster")
    put(ui + "booster_row", booster_line(False), "ROW_BREAKER booster")
    put(ui + "booster_rainbow", booster_rainbow(), "RAINBOW_BREAKER booster (in play)")
    put(ui + "booster_oven", booster_oven(), "OVEN_BREAKER booster")
    put(ui + "booster_five_moves", booster_five_moves(), "BEGIN_FIVE_MOVES pre-level booster (+5)")
    put(ui + "booster_begin_rainbow", booster_begin_rainbow(), "BEGIN_RAINBOW_BREAKER pre-level booster")
    put(ui + "booster_begin_bomb", booster_begin_bomb(), "BEGIN_BOMB_BREAKER pre-level booster")
    put(ui + "background_play", background("play"), "play scene background, covering the view at any aspect ratio")
    put(ui + "background_home", background("home"), "home / map scene background (720 x 1280)")
    for n in range(1, 7):
        for stage in range(1, 5):
            put(f"Cakes/cake_{n}_{stage}", cake(n, stage), f"cake {n}, stage {stage}" if stage > 1 else
                f"cake {n}, stage 1 (no star yet); _2/_3/_4 after star 1/2/3")
    return out


def index_markdown():
    lines = [
        "# Interface pictures",
        "",
        "Written by `tools/make_art.py` (do not edit the SVG files by hand; change the generator and",
        "run it again). Paths are resource paths: relative to `resources/`, without `.svg`. Sizes are",
        "each picture's natural size in reference pixels (720 x 1280 screen); SVG scales to any size.",
        "Pictures carry no text: labels, numbers and amounts are the game's texts drawn over them.",
        "The scenes round the board (splash, home, world map, loading cookie, guides, app icon) are",
        "listed in `Sprites/Map/README.md`.",
        "",
        "## Play-scene pieces used as icons",
        "",
        "Target icons are the board's own pictures through the registry's prefabs (`Prefabs/Cookies/...`,",
        "`Prefabs/Items/...`); their sprites are under `Sprites/Cookies/` and `Sprites/Items/`:",
        "`column_row_breaker`, `generic_bomb_breaker`, `generic_x_breaker`, `gingerbread_generic`,",
        "`rock_candy_generic`, `chocolate_1`, `waffle_1`, `cage_1`, `marshmallow`, `collectible_1..20`.",
        "",
        "## Pictures",
        "",
        "| Path | Size | Use |",
        "|---|---|---|",
    ]
    for path, w, h, use in INDEX:
        if path.startswith("Cakes/") and not path.endswith("_1"):
            continue
        shown = path if not path.startswith("Cakes/") else path[:-2] + "_1 … _4"
        lines.append(f"| `{shown}` | {w:g} x {h:g} | {use} |")
    lines += [
        "",
        "Cakes: `Cakes/cake_<n>_<stage>` for n = 1 … 6 (strawberry, chocolate, lemon, blueberry,",
        "mint, caramel) and stage 1 … 4 (plain sponge; iced; two tiers with fruit; decorated with a",
        "candle). The top bar shows stage 1 at the start and 2, 3, 4 as stars 1, 2, 3 are reached;",
        "the level popup shows stage 4.",
        "",
    ]
    return "\n".join(lines)
