"""Pictures of the economy screens: the lucky-spin wheel with its pointer and hub, the daily
reward cells, the badge, the video and full-screen offer icons, and the house adverts' pictures of
the maker's other games (a screenshot-like scene and a banner each). Texts (names, amounts,
countdowns) are the game's, drawn over them.
"""
import math
import random

from . import geom as G
from .ui import GOLD, GREEN, ORANGE, RED, BLUE, PINK, panel, face_stops, rrect, coin, soft_shadow

INDEX = []

WHEEL_COLOURS = ["#ff5d73", "#ffb43a", "#ffe25a", "#6fdc5a", "#3ac6d8", "#5a8cff",
                 "#a46cff", "#ff7fc8", "#ff8a3a", "#4ad4a0", "#ffd23a", "#7a9aff"]


def wheel():
    """Twelve sectors, Sector1 at the top and the rest clockwise, on a candy rim with bulbs."""
    s = G.Svg(600, 600)
    cx = cy = 300
    soft_shadow(s, G.circle(cx, cy + 6, 292))
    s.circle(cx, cy, 292, s.rad(cx, cy - 40, 320, [(0, "#ffe9a8"), (0.7, "#e88a2a"), (1, "#8a3a0a")]))
    s.circle(cx, cy, 262, "#5a2e12")
    r = 254
    for k in range(12):
        a0 = math.radians(-90 - 15 + 30 * k)
        a1 = math.radians(-90 + 15 + 30 * k)
        pts = [(cx, cy)] + [(cx + r * math.cos(a0 + (a1 - a0) * t / 12), cy + r * math.sin(a0 + (a1 - a0) * t / 12))
                            for t in range(13)]
        base = WHEEL_COLOURS[k]
        s.poly(pts, s.rad(cx, cy, r, [(0, G.lighten(base, 0.55)), (0.55, base), (1, G.darken(base, 0.18))]))
        s.line([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0))], "#fff6dc", 4)
    # Gloss over the upper half.
    s.poly(G.clip(G.circle(cx, cy, r), G.half_plane(y=cy - 20, above=True)), "#ffffff", 0.16)
    for k in range(24):
        a = math.radians(-90 + 15 * k)
        bx, by = cx + 277 * math.cos(a), cy + 277 * math.sin(a)
        lit = k % 2 == 0
        s.circle(bx, by, 9, "#fffbe0" if lit else "#ffd04a", stroke="#8a4a00", sw=2)
        if lit:
            s.circle(bx, by, 15, "#fff6a8", 0.35)
    return s


def wheel_pointer():
    s = G.Svg(100, 130)
    drop = [(50, 124), (14, 52), (14, 36), (50, 8), (86, 36), (86, 52)]
    drop = G.rounded(drop, 10)
    soft_shadow(s, drop)
    s.poly(drop, s.lin(0, 0, 0, 130, face_stops(RED)), stroke="#720812", sw=5)
    s.circle(50, 42, 16, "#fff6dc", stroke="#b5121e", sw=3)
    return s


def wheel_hub():
    s = G.Svg(200, 200)
    soft_shadow(s, G.circle(100, 104, 92))
    s.circle(100, 104, 92, "#7a4a00")
    s.circle(100, 98, 90, s.rad(100, 70, 110, [(0, "#fff3a0"), (0.6, "#ffc928"), (1, "#d08a00")]), stroke="#7a4a00",
             sw=5)
    s.circle(100, 98, 70, s.rad(100, 80, 90, [(0, "#ff8a8a"), (0.6, "#f2464a"), (1, "#b5121e")]), stroke="#fff3a0",
             sw=4)
    s.poly(G.clip(G.circle(100, 98, 66), G.half_plane(y=92, above=True)), "#ffffff", 0.3)
    return s


def badge():
    s = G.Svg(60, 60)
    s.circle(30, 32, 26, "#720812")
    s.circle(30, 30, 26, s.rad(30, 22, 30, [(0, "#ff9a9a"), (0.6, "#f2464a"), (1, "#b5121e")]), stroke="#fff6dc", sw=4)
    s.poly(G.rounded(G.rect(26, 14, 8, 22), 4), "#ffffff")
    s.circle(30, 44, 4.5, "#ffffff")
    return s


def day_cell(colours):
    s = G.Svg(120, 150)
    panel(s, 6, 6, 108, 132, 20, face_stops(colours), colours[3], rim_w=4, depth=6)
    s.poly(rrect(18, 40, 84, 60, 14), "#ffffff", 0.35)
    return s


def day_glow():
    """A soft golden ring round the day that can be claimed."""
    s = G.Svg(140, 170)
    for k, op in enumerate([0.18, 0.3, 0.5]):
        s.poly(rrect(4 + 3 * k, 4 + 3 * k, 132 - 6 * k, 162 - 6 * k, 26 - 2 * k), "none", stroke="#ffe25a",
               sw=5 - k, extra=f' stroke-opacity="{op}"')
    s.poly(rrect(12, 12, 116, 146, 22), "none", stroke="#fff6a8", sw=5)
    return s


def tv_icon():
    """A little screen with a play mark: the rewarded-video offer."""
    s = G.Svg(100, 100)
    body = rrect(12, 22, 76, 56, 10)
    soft_shadow(s, body)
    s.poly(body, s.lin(0, 22, 0, 78, face_stops(BLUE)), stroke="#0b2e78", sw=4)
    s.poly(rrect(20, 30, 60, 40, 6), "#102040")
    s.poly([(43, 38), (43, 62), (63, 50)], "#ffffff")
    s.line([(38, 22), (30, 10)], "#0b2e78", 4)
    s.line([(62, 22), (70, 10)], "#0b2e78", 4)
    return s


def clapper_icon():
    """A clapper board: the full-screen advert offer."""
    s = G.Svg(100, 100)
    board = rrect(14, 40, 72, 46, 8)
    soft_shadow(s, board)
    s.poly(board, s.lin(0, 40, 0, 86, face_stops(ORANGE)), stroke="#8a3400", sw=4)
    top = G.rotate(rrect(12, 22, 76, 16, 4), -0.18, 14, 38)
    s.poly(top, "#2a1a10", stroke="#8a3400", sw=3)
    for k in range(4):
        stripe = G.rotate([(20 + 18 * k, 24), (30 + 18 * k, 24), (24 + 18 * k, 36), (14 + 18 * k, 36)], -0.18, 14, 38)
        s.poly(stripe, "#fff6dc")
    s.circle(50, 63, 10, "#fff6dc", 0.9)
    return s


def video_frame():
    """The clip's backdrop: a dark studio vignette behind the advertised game's picture."""
    s = G.Svg(720, 1280)
    s.poly(G.rect(0, 0, 720, 1280), s.rad(360, 560, 900, [(0, "#3a2a5a"), (0.6, "#1a1230"), (1, "#07050e")]))
    rnd = random.Random(17)
    for _ in range(40):
        x, y, r = rnd.uniform(0, 720), rnd.uniform(0, 1280), rnd.uniform(2, 6)
        s.circle(x, y, r, "#ffffff", rnd.uniform(0.05, 0.25))
    return s


GAMES = {
    "berry_bounce": ("#7ad0ff", "#3a8ad8", "#ff4a7a", "#6fdc5a"),
    "sugar_rush": ("#ffd0a0", "#ff8a3a", "#ff5d73", "#a46cff"),
    "cocoa_castle": ("#c8a0ff", "#6a3aa8", "#8a4a1e", "#ffd23a"),
}


def _game_scene(s, key, w, h, seed):
    sky_top, sky_bottom, hero, accent = GAMES[key]
    s.poly(G.rect(0, 0, w, h), s.lin(0, 0, 0, h, [(0, sky_top), (1, sky_bottom)]))
    rnd = random.Random(seed)
    # Rolling hills, then the game's characters: berries, cars or towers.
    for k, shade in enumerate([0.25, 0.1]):
        pts = [(0, h)]
        for t in range(0, 25):
            x = w * t / 24
            pts.append((x, h * (0.62 + 0.1 * k) + math.sin(t * 0.7 + k * 2) * h * 0.05))
        pts.append((w, h))
        s.poly(pts, G.darken(accent, shade))
    if key == "berry_bounce":
        for _ in range(7):
            x, y, r = rnd.uniform(0.1, 0.9) * w, rnd.uniform(0.25, 0.6) * h, rnd.uniform(0.05, 0.09) * h
            s.circle(x, y + 4, r, "#000000", 0.15)
            s.circle(x, y, r, s.rad(x - r * 0.3, y - r * 0.3, r * 1.4, [(0, "#ffc0d0"), (0.5, hero), (1, "#a0103a")]))
            s.poly([(x - r * 0.4, y - r), (x, y - r * 1.5), (x + r * 0.4, y - r)], "#2a9a1a")
    elif key == "sugar_rush":
        for k in range(3):
            x, y = w * (0.22 + 0.28 * k), h * (0.55 - 0.08 * k)
            body = rrect(x - 0.09 * w, y - 0.05 * h, 0.18 * w, 0.08 * h, 0.03 * h)
            s.poly(body, [hero, accent, "#3ac6d8"][k], stroke="#2a1205", sw=2)
            for dx in (-0.055, 0.055):
                s.circle(x + dx * w, y + 0.035 * h, 0.03 * h, "#2a1a10")
        s.line([(0, h * 0.8), (w, h * 0.7)], "#ffffff", 4, 0.6)
    else:
        for k, (x, tw, th) in enumerate([(0.3, 0.12, 0.32), (0.5, 0.16, 0.45), (0.7, 0.12, 0.32)]):
            tx = x * w - tw * w / 2
            s.poly(G.rect(tx, h * 0.7 - th * h, tw * w, th * h), s.lin(tx, 0, tx + tw * w, 0,
                                                                         [(0, "#b06a3a"), (1, hero)]))
            s.poly([(tx - 6, h * 0.7 - th * h), (x * w, h * 0.7 - th * h - 0.12 * h), (tx + tw * w + 6, h * 0.7 - th * h)],
                   accent)
    for _ in range(10):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.4)
        s.poly(G.star_points(x, y, 7, 3), "#ffffff", 0.7)


def screenshot(key, seed):
    s = G.Svg(480, 270)
    _game_scene(s, key, 480, 270, seed)
    return s


def banner_picture(key, seed):
    s = G.Svg(640, 100)
    s.poly(rrect(0, 0, 640, 100, 16), "#2a1205")
    inner = G.Svg(640, 100)
    _game_scene(inner, key, 640, 100, seed)
    s.embed(inner, 0, 0)
    s.poly(rrect(470, 24, 150, 52, 26), s.lin(0, 24, 0, 76, face_stops(GREEN)), stroke="#135a0a", sw=3)
    return s


def catalogue():
    e = "Sprites/Economy/"
    pictures = [
        (e + "wheel", wheel(), "lucky-spin wheel, twelve sectors clockwise from the top (Sector1)"),
        (e + "wheel_pointer", wheel_pointer(), "pointer over the wheel's top"),
        (e + "wheel_hub", wheel_hub(), "wheel centre (the spin button sits on it)"),
        (e + "badge", badge(), "red notice badge on a map button"),
        (e + "day_cell", day_cell(ORANGE), "daily reward day cell (tinted: available, claimed)"),
        (e + "day_cell_big", day_cell(PINK), "daily reward cell of the last day"),
        (e + "day_glow", day_glow(), "ring round the day that can be claimed now"),
        (e + "tv", tv_icon(), "rewarded-video offer icon"),
        (e + "clapper", clapper_icon(), "full-screen advert offer icon"),
        (e + "video_backdrop", video_frame(), "house advert backdrop (full screen)"),
    ]
    for k, key in enumerate(GAMES):
        pictures.append((f"Sprites/Promo/{key}_shot", screenshot(key, 40 + k), f"house advert: {key} screenshot"))
        pictures.append((f"Sprites/Promo/{key}_banner", banner_picture(key, 60 + k), f"house advert: {key} banner"))
    INDEX[:] = [(path, svg.px_w, svg.px_h, use) for path, svg, use in pictures]
    return {path: svg for path, svg, _ in pictures}
