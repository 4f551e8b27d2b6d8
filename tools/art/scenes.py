"""Pictures of the scenes round the board: splash, home, the world map (tools/art/worldmap.py),
the loading cookie, the picture-only guides and the app icon.

`INDEX` names each with its natural size and use; make_art.py writes it to
resources/Sprites/Map/README.md for the scene code.
"""
import math
import random

from . import geom as G
from .palette import CANDY, COLORS, CHOC, CHOC_DARK, CHOC_LIGHT
from .pieces import glossy, soft_shadow
from . import ui, worldmap, title, guides
from .ui import GREEN, rrect

INDEX = []  # (path, width, height, what it is for)

# Pictures also written as PNG for small screens: resource path of the SVG -> [(png path, w, h)].
PNGS = {
    "Sprites/Home/background": [("Textures/home_background.png", 720, 1280),
                                ("360p/Textures/home_background.png", 360, 640)],
    "Sprites/UI/app_icon": [("Icons/tellimoor.png", 256, 256)],
}

W, H = 720, 1280


def sparkle(s, x, y, r, opacity=0.95, colour="#ffffff"):
    s.poly(G.rounded(G.star_points(x, y, r, r * 0.22, 4), r * 0.05, 2), colour, opacity)


def _rays(s, cx, cy, r, count, colour, opacity, turn=0.0, inside=None):
    """A sunburst: thin wedges from a centre, every other one lit; cut to the convex outline
    `inside` if given."""
    paint = s.rad(cx, cy, r, [(0, colour, opacity), (1, colour, 0)])
    for k in range(count):
        a0 = 2 * math.pi * k / count + turn
        a1 = a0 + math.pi / count
        wedge = [(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))]
        s.poly(G.clip(wedge, inside) if inside else wedge, paint)


def _sprinkles(s, rnd, count, x0, y0, x1, y1, opacity=0.8, length=9):
    cols = ["#ffffff", "#ffe040", "#6ae0ff", "#7ae07a", "#ff9a30", "#ff7fb6", "#c8a0ff"]
    for k in range(count):
        x, y, a = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(0, math.pi)
        dx, dy = length / 2 * math.cos(a), length / 2 * math.sin(a)
        s.line([(x - dx, y - dy), (x + dx, y + dy)], cols[k % len(cols)], length * 0.45, opacity)


# ---------------------------------------------------------------- splash

def splash_background():
    s = G.Svg(W, H)
    s.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="'
          + s.rad(W / 2, H * 0.45, H * 0.75, [(0, "#fff6dc"), (0.35, "#ffd89a"), (0.75, "#f7a060"), (1, "#c8603a")])
          + '"/>')
    _rays(s, W / 2, H * 0.45, H * 0.8, 24, "#ffffff", 0.22)
    rnd = random.Random(21)
    _sprinkles(s, rnd, 70, 0, 0, W, H, 0.55, 12)
    for k in range(14):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(30, 90)
        s.circle(x, y, r, s.rad(x, y, r, [(0, "#ffffff", 0.25), (1, "#ffffff", 0)]))
    # A row of cookies baking along the bottom edge, on a tray.
    s.poly(G.rect(0, H - 120, W, 120), s.lin(0, H - 120, 0, H, [(0, "#b8b0c0"), (0.1, "#e8e4f0"), (1, "#7a7088")]))
    s.line([(0, H - 118), (W, H - 118)], "#ffffff", 3, 0.8)
    for k in range(6):
        worldmap.cookie_face(s, 60 + k * 120, H - 40, 44, seed=k) if k in (2, 3) else _plain_cookie(s, 60 + k * 120,
                                                                                                    H - 40, 44, k)
    return s


def _plain_cookie(s, cx, cy, r, seed):
    outline = worldmap._scalloped(cx, cy, r, 12, 0.035, 120)
    glossy(s, outline, worldmap.BISCUIT, rim_width=r * 0.06, gloss=0.4, specular=False)
    rnd = random.Random(seed)
    for k in range(7):
        a, d = rnd.uniform(0, 6.28), rnd.uniform(0.15, 0.7) * r
        chip = G.rounded(G.regular(cx + d * math.cos(a), cy + d * math.sin(a), r * 0.1, 5, a), r * 0.03, 3)
        s.poly(chip, CHOC, stroke=CHOC_DARK, sw=r * 0.02)


def studio_logo():
    """The studio's emblem: an oven mitt holding up a fresh cookie, on a round golden badge."""
    s = G.Svg(400, 400)
    cx, cy = 200, 200
    s.circle(cx, cy + 8, 190, "#2a1205", 0.25)
    s.circle(cx, cy, 190, s.lin(0, 10, 0, 390, [(0, "#fff3a0"), (0.4, "#ffc928"), (1, "#b87400")]),
             stroke="#7a4a00", sw=6)
    s.circle(cx, cy, 166, s.rad(cx, cy - 40, 200, [(0, "#fffaf0"), (0.7, "#ffe6c0"), (1, "#f0c890")]),
             stroke="#a8632a", sw=4)
    _rays(s, cx, cy, 166, 18, "#ffffff", 0.5, 0.1, inside=G.circle(cx, cy, 164, 96))
    for k in range(16):
        a = 2 * math.pi * k / 16
        s.circle(cx + 178 * math.cos(a), cy + 178 * math.sin(a), 4.5, "#fff6c0", 0.9)
    # The mitt, tilted, palm up; the cookie rests on its fingers and the thumb curls over it.
    red = ("#e8404a", "#ffa0a0", "#a01424", "#5e0a12")
    tilt = -0.2
    mitt = G.rotate(G.rounded([(132, 332), (122, 200), (134, 138), (200, 112), (262, 138), (272, 200), (262, 332)],
                              [10, 40, 50, 60, 50, 40, 10], 10), tilt, cx, cy)
    glossy(s, mitt, red, rim_width=5, gloss=0.45)
    # Quilting: rows of light stitches cut to the mitt's outline.
    for k in range(-5, 9):
        band = G.clip(mitt, G.band(200 + k * 24, 230, 3, 600, 0.7))
        s.poly(band, "#ffffff", 0.3)
    cuff = G.rotate(rrect(118, 296, 166, 58, 18), tilt, cx, cy)
    glossy(s, cuff, ("#fff6e6", "#ffffff", "#d8c8b0", "#8a6a4a"), rim_width=4, shadow=False, gloss=0.5)
    for k in range(8):
        x = 134 + k * 19
        for y in (314, 336):
            px, py = G.rotate([(x + (9 if y > 320 else 0), y)], tilt, cx, cy)[0]
            s.circle(px, py, 4, "#e8404a", 0.8)
    _plain_cookie(s, 212, 150, 60, 9)
    s.ellipse(190, 118, 18, 7, "#ffffff", 0.5, rot=-0.5)
    thumb = G.rotate(G.ellipse(284, 196, 26, 50, 60, 0.55), tilt, cx, cy)
    glossy(s, thumb, red, rim_width=5, shadow=False, gloss=0.35)
    for x in (176, 212, 248):
        s.path(f"M{x},82 C{x - 14},66 {x + 14},54 {x},36", stroke="#ffffff", sw=8, opacity=0.75)
    for x, y, r in ((96, 110, 12), (306, 96, 14), (318, 300, 10)):
        sparkle(s, x, y, r)
    return s


# ---------------------------------------------------------------- home

def _hill(s, y, amps, phase, fill, stroke=None, sw=0):
    pts = [(x, y + sum(a * math.sin(2 * math.pi * (k + 1) * x / W + phase * (k + 1)) for k, a in enumerate(amps)))
           for x in range(-10, W + 11, 10)]
    s.poly(pts + [(W + 10, H + 10), (-10, H + 10)], fill, stroke=stroke, sw=sw)
    return pts


def _house(s, x, y, k):
    """A gingerbread cottage, k times its 100-unit size."""
    body = rrect(x - 40 * k, y - 50 * k, 80 * k, 50 * k, 4 * k)
    s.poly(G.move(body, 0, 4 * k), "#2a1205", 0.2)
    s.poly(body, s.lin(x - 40 * k, 0, x + 40 * k, 0, [(0, "#e8a060"), (0.5, "#c8773a"), (1, "#8d4a1c")]),
           stroke="#5a2a0c", sw=2.4 * k)
    roof = G.rounded([(x - 52 * k, y - 44 * k), (x, y - 96 * k), (x + 52 * k, y - 44 * k)], [6 * k, 6 * k, 6 * k], 4)
    s.poly(roof, s.lin(0, y - 96 * k, 0, y - 44 * k, [(0, "#ff8ac4"), (1, "#d23a7c")]), stroke="#7a1446", sw=2.4 * k)
    s.line([(x - 48 * k, y - 46 * k), (x, y - 92 * k), (x + 48 * k, y - 46 * k)], "#ffffff", 5 * k, 0.95)
    for i in range(5):
        t = (i + 1) / 6
        s.circle(x - 48 * k + 96 * k * t, y - 44 * k + 3 * k, 3.2 * k, ["#ffe040", "#6ae0ff", "#7ae07a"][i % 3])
    s.poly(rrect(x - 12 * k, y - 32 * k, 24 * k, 32 * k, 10 * k), "#5a2a0c")
    s.poly(rrect(x + 18 * k, y - 40 * k, 14 * k, 14 * k, 3 * k), "#fff6a0", stroke="#ffffff", sw=2 * k)
    s.poly(rrect(x - 32 * k, y - 40 * k, 14 * k, 14 * k, 3 * k), "#fff6a0", stroke="#ffffff", sw=2 * k)


def _lollipop(s, x, y, r, colours, h):
    s.poly(rrect(x - r * 0.12, y - h, r * 0.24, h, r * 0.1), "#fff6e6", stroke="#b8a8c8", sw=1.5)
    glossy(s, G.circle(x, y - h, r, 60), colours, rim_width=r * 0.07, gloss=0.4, specular=False)
    pts = [(x + r * 0.85 * (t / 30) * math.cos(t * 0.42), y - h + r * 0.85 * (t / 30) * math.sin(t * 0.42))
           for t in range(31)]
    s.line(pts, "#ffffff", r * 0.14, 0.8)
    s.ellipse(x - r * 0.4, y - h - r * 0.45, r * 0.22, r * 0.1, "#ffffff", 0.8, rot=-0.6)


def _cloud(s, x, y, k):
    for dx, dy, r in ((-40, 6, 30), (0, -10, 40), (42, 4, 30), (10, 14, 28)):
        s.circle(x + dx * k, y + dy * k + 5 * k, r * k, "#c8a0d0", 0.25)
    for dx, dy, r in ((-40, 6, 30), (0, -10, 40), (42, 4, 30), (10, 14, 28)):
        s.circle(x + dx * k, y + dy * k, r * k, s.rad(x + dx * k - r * k * 0.3, y + dy * k - r * k * 0.4, r * k * 1.3,
                                                      [(0, "#ffffff"), (0.7, "#fff4fa"), (1, "#f0d8ec")]))


def home_background():
    """Cookie land at sunrise: sky, frosted peaks, gingerbread cottages on the hills, a caramel
    road winding to the front, lollipops and a biscuit foreground."""
    s = G.Svg(W, H)
    s.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="'
          + s.lin(0, 0, 0, 760, [(0, "#6ac8f4"), (0.55, "#b8e8ff"), (0.85, "#ffe8d0"), (1, "#ffd0a8")]) + '"/>')
    s.circle(560, 560, 360, s.rad(560, 560, 360, [(0, "#fffbe0", 0.95), (0.25, "#fff0b0", 0.6), (1, "#ffe0a0", 0)]))
    _rays(s, 560, 560, 700, 20, "#ffffff", 0.14)
    s.circle(560, 560, 70, s.rad(540, 540, 80, [(0, "#ffffff"), (0.6, "#fff6b0"), (1, "#ffd850")]))
    for x, y, k in ((140, 470, 1.0), (480, 260, 0.8), (640, 420, 0.6), (60, 180, 0.7)):
        _cloud(s, x, y, k)
    # Frosted peaks far off, pale with distance.
    peaks = [(-40, 700), (60, 560), (150, 640), (260, 520), (380, 650), (470, 590), (560, 660), (660, 540),
             (760, 660)]
    ridge = G.rounded(peaks + [(760, 760), (-40, 760)], [0] + [24] * 7 + [0, 0, 0], 6)
    s.poly(ridge, s.lin(0, 520, 0, 760, [(0, "#e8e0ff"), (1, "#b8b0e8")]))
    for (x0, y0), (x1, y1), (x2, y2) in zip(peaks, peaks[1:], peaks[2:]):
        if y1 < y0 and y1 < y2:
            cap = G.rounded([(x1 - (x1 - x0) * 0.35, y1 + (y0 - y1) * 0.35), (x1, y1), (x1 + (x2 - x1) * 0.35,
                             y1 + (y2 - y1) * 0.35), (x1 + 10, y1 + (y2 - y1) * 0.22), (x1 - 6, y1 + (y0 - y1) * 0.3)],
                            4, 3)
            s.poly(cap, "#ffffff", 0.95)
    # Rolling hills, far to near.
    _hill(s, 740, (18, 10), 0.3, s.lin(0, 700, 0, 900, [(0, "#b8e88a"), (1, "#8ad06a")]))
    _house(s, 150, 742, 0.55)
    _house(s, 590, 730, 0.45)
    _hill(s, 840, (26, 12), 1.7, s.lin(0, 800, 0, 1000, [(0, "#8ad85a"), (1, "#5ab040")]))
    _house(s, 420, 838, 0.75)
    # The caramel road, from the far hills down to the front.
    road = []
    for k in range(41):
        t = k / 40
        y = 820 + t * 470
        x = 360 + 120 * math.sin(t * 3.4 + 0.6) * (0.3 + t)
        road.append((x, y, 16 + 150 * t * t))
    left = [(x - w, y) for x, y, w in road]
    right = [(x + w, y) for x, y, w in reversed(road)]
    _hill(s, 960, (30, 14), 2.9, s.lin(0, 920, 0, H, [(0, "#6ac84a"), (1, "#3a9a32")]))
    s.poly(left + right, s.lin(0, 820, 0, H, [(0, "#ffe0a0"), (1, "#e0923a")]), stroke="#a8632a", sw=3)
    s.line([(x, y) for x, y, w in road[4:]], "#fff6dc", 5, 0.7)
    rnd = random.Random(31)
    for k in range(18):
        t = rnd.uniform(0.1, 0.95)
        i = int(t * 40)
        x, y, w = road[i]
        side = rnd.choice((-1, 1))
        _plain_cookie(s, x + side * w * rnd.uniform(0.2, 0.7), y, 4 + 10 * t, k)
    # Lollipops and cookie trees along the way.
    for x, y, r, c, h in ((70, 1010, 36, ui.PINK, 120), (650, 980, 30, ui.BLUE, 110), (200, 900, 20, ui.GREEN, 60),
                          (560, 890, 18, ui.ORANGE, 54), (620, 1200, 52, ui.PINK, 150)):
        _lollipop(s, x, y, r, c, h)
    for x, y, k in ((110, 1200, 1.2), (300, 880, 0.5)):
        s.embed(worldmap.cookie_tree(), x - 100 * k, y - 180 * k, k)
    # Biscuit foreground with sprinkles.
    s.path(f"M-10,{H - 60} C{W * 0.3},{H - 120} {W * 0.6},{H - 30} {W + 10},{H - 90} L{W + 10},{H + 10} L-10,{H + 10} Z",
           s.lin(0, H - 120, 0, H, [(0, "#ffd890"), (0.4, "#f0b35a"), (1, "#b86e24")]), stroke="#6e3a10", sw=3)
    _sprinkles(s, rnd, 40, 0, H - 60, W, H, 0.9, 12)
    _sprinkles(s, rnd, 24, 0, 0, W, 480, 0.35, 10)
    return s


def loading_cookie():
    """A chocolate-chip cookie with a bite out of it; the game spins it while a scene loads."""
    s = G.Svg(100, 100, 200, 200)
    cx, cy, r = 50, 50, 42
    bites = [(82, 20, 17), (93, 42, 13), (64, 6, 12)]

    def radius(a):
        rr = r * (1 + 0.03 * math.cos(12 * a))
        x, y = math.cos(a), math.sin(a)
        for bx, by, br in bites:
            # Where the ray from the centre first enters this bite, if before the rim.
            px, py = bx - cx, by - cy
            b = px * x + py * y
            disc = b * b - (px * px + py * py - br * br)
            if disc > 0:
                t = b - math.sqrt(disc)
                if 0 < t < rr:
                    rr = t
        return rr

    outline = [(cx + radius(a) * math.cos(a), cy + radius(a) * math.sin(a))
               for a in (2 * math.pi * k / 240 for k in range(240))]
    glossy(s, outline, worldmap.BISCUIT, rim_width=3, gloss=0.5, specular=False)
    for x, y, ang in ((34, 34, 0.3), (56, 30, 1.2), (30, 58, 2.0), (52, 54, 0.8), (68, 66, 2.6), (44, 74, 1.7),
                      (70, 46, 0.1)):
        if any(math.hypot(x - bx, y - by) < br + 6 for bx, by, br in bites):
            continue
        chip = G.rounded(G.regular(x, y, 5.5, 5, ang), 1.6, 3)
        s.poly(G.move(chip, 0.8, 1), CHOC_DARK, 0.5)
        s.poly(chip, s.lin(0, y - 5, 0, y + 5, [(0, CHOC_LIGHT), (1, CHOC)]), stroke=CHOC_DARK, sw=1)
    s.ellipse(32, 22, 8, 3.6, "#ffffff", 0.85, rot=-0.6)
    for x, y, rr in ((80, 50, 2.2), (84, 56, 1.6), (58, 20, 1.8)):
        s.circle(x, y, rr, "#e8a858", stroke="#8a4a1a", sw=0.8)
    return s


def app_icon():
    s = G.Svg(256, 256)
    box = rrect(4, 4, 248, 248, 56)
    s.poly(box, s.rad(128, 100, 190, [(0, "#fff3c0"), (0.5, "#ffb06a"), (1, "#e0507a")]))
    _rays(s, 128, 128, 200, 16, "#ffffff", 0.3, inside=box)
    for k, c in enumerate(("red", "blue", "green", "purple")):
        a = math.radians(-140 + k * 95)
        x, y = 128 + 96 * math.cos(a), 128 + 96 * math.sin(a)
        from .pieces import cookie
        s.embed(cookie(c), x - 24, y - 24, 0.48)
    worldmap.cookie_face(s, 128, 134, 74)
    s.poly(box, "none", stroke="#ffffff", sw=4, opacity=0.5)
    sparkle(s, 210, 50, 12)
    return s


def title_art():
    s = G.Svg(640, 300)
    # A warm glow behind the word lifts it off any background.
    s.ellipse(320, 160, 320, 120, s.rad(320, 160, 320, [(0, "#fff6d8", 0.55), (0.6, "#ffe0a0", 0.25),
                                                       (1, "#ffe0a0", 0)]))
    title.wordmark(s, "TELLIMOOR", 320, 168, 600, arch=28)
    for x, y, r in ((40, 62, 14), (604, 70, 16), (560, 262, 10), (92, 262, 9), (320, 36, 11)):
        sparkle(s, x, y, r)
    return s


def button_start():
    s = ui.long_button(GREEN, w=360, h=130)
    # An extra glint on the big button, where the light strikes its upper left.
    s.ellipse(46, 30, 16, 6, "#ffffff", 0.85, rot=-0.3)
    sparkle(s, 330, 22, 10)
    return s


# ---------------------------------------------------------------- catalogue

def catalogue_into(put_raw):
    INDEX.clear()

    def put(path, svg, use):
        put_raw(path, svg)
        INDEX.append((path, svg.px_w, svg.px_h, use))

    put("Sprites/Splash/background", splash_background(), "splash screen background (720 x 1280)")
    put("Sprites/Splash/studio_logo", studio_logo(), "studio emblem on the splash screen (oven mitt holding a cookie)")
    put("Sprites/Home/background", home_background(), "home screen background: cookie land (720 x 1280); "
                                                     "see the PNG copies below")
    put("Sprites/Home/title", title_art(), "the TELLIMOOR wordmark for the home screen (candy letters)")
    put("Sprites/Home/button_start", button_start(), "big blank start button; the game draws PLAY over it")
    worldmap.catalogue(put)
    put("Sprites/UI/loading_cookie", loading_cookie(), "cookie with a bite, spun while a scene loads")
    for k, (f, use) in enumerate(zip(guides.ALL, guides.USES), 1):
        put(f"Sprites/Guide/guide_{k}", f(), use)
    put("Sprites/UI/app_icon", app_icon(), "app icon (also rendered to Icons/tellimoor.png)")


def index_markdown():
    lines = [
        "# Scene pictures: splash, home, world map, loading, guides, app icon",
        "",
        "Written by `tools/make_art.py` (do not edit the SVG files by hand; change the generator and",
        "run it again). Paths are resource paths: relative to `resources/`, without `.svg`. Sizes are",
        "each picture's natural size in reference pixels (720 x 1280 screen); SVG scales to any size.",
        "Pictures carry no text: labels, numbers and amounts are the game's texts drawn over them.",
        "The play scene's pictures are listed in `Sprites/UI/README.md`.",
        "",
        "| Path | Size | Use |",
        "|---|---|---|",
    ]
    for path, w, h, use in INDEX:
        lines.append(f"| `{path}` | {w:g} x {h:g} | {use} |")
    lines += [
        "",
        "## PNG copies",
        "",
        "Rendered from the SVG pictures above through SDL2_image, for uses that take a bitmap:",
        "",
        "| File | Size | From |",
        "|---|---|---|",
    ]
    for src, outs in PNGS.items():
        for png, w, h in outs:
            lines.append(f"| `{png}` | {w} x {h} | `{src}` |")
    lines += [
        "",
        "`Textures/home_background.png` and `360p/Textures/home_background.png` are the same home",
        "background at full and half size: on a small screen the game loads the half-size one.",
        "",
        "World backgrounds tile vertically: a world's map stacks its segment upwards as often as",
        "its levels need, and each segment's top edge continues the bottom edge of the one above.",
        "",
    ]
    return "\n".join(lines)
