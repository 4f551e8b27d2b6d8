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
from . import ui, worldmap, title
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


# ---------------------------------------------------------------- home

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

    put("Sprites/Home/title", title_art(), "the TELLIMOOR wordmark for the home screen (candy letters)")
    put("Sprites/Home/button_start", button_start(), "big blank start button; the game draws PLAY over it")
    worldmap.catalogue(put)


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
