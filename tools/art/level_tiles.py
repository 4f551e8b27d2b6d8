"""The tileset pictures the level files name (Sprites/LevelTiles/<name>.png), so that a level
opened in Tiled shows its board as the game draws it.

Each picture is one cell (64 px for the 0.96 world units of a tile) holding the very picture the
game's prefab for that tile draws, at the prefab's own size: tiles, waffles and cages fill the
cell, pieces sit in it with the same margin as on the board. The level file's layers stack in
Tiled as on the board (tile, waffle, piece, cage), so the pictures are drawn alone on a
transparent cell. Three names have no picture in the game and get one here: an empty cell and a
pass-through cell both show the board's background there (a faint dark cell; the pass-through one
with an arrow, as pieces fall through it), and a random cookie is a neutral cookie with a
question mark, since its colour is drawn when the level starts.
"""
import json
import os

from . import geom as G
from .palette import COLORS, SHAPE, shape
from .pieces import glossy

CELL = 0.96  # world units of one board cell
PIXELS = 64  # the tile size of the level files

# Names of the level files' tileset whose prefab is named otherwise.
_PREFAB = {
    "light_tile": "Prefabs/PlayScene/TileLayer/LightTile",
    "dark_tile": "Prefabs/PlayScene/TileLayer/DarkTile",
    "rainbow": "Prefabs/Cookies/rainbow",
    "generic_gingerbread": "Prefabs/Items/gingerbread_generic",
    "generic_rock_candy": "Prefabs/Items/rock_candy_generic",
}


def prefab_of(name):
    """The prefab the game builds for a tile name, or None for the names it draws nothing for."""
    if name in _PREFAB:
        return _PREFAB[name]
    colour, _, kind = name.partition("_")
    if colour in COLORS:
        k = COLORS.index(colour) + 1
        if kind == "gingerbread":
            return f"Prefabs/Items/gingerbread_{k}"
        if kind == "rock_candy":
            return f"Prefabs/Items/rock_candy_{k}"
        return f"Prefabs/Cookies/{name}"
    if name in ("marshmallow", "cage_1") or name.startswith(("waffle_", "chocolate_", "collectible_")):
        return f"Prefabs/Items/{name}"
    return None


def sprite_of(resources, prefab):
    """(sprite path, width in world units) of a prefab's sprite renderer."""
    with open(os.path.join(resources, prefab + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    for c in doc["components"]:
        if c.get("type") == "SpriteRenderer":
            return c["sprite"], float(c.get("size", [1, 1])[0])
    raise ValueError(f"{prefab} draws no sprite")


def _hole(s):
    s.poly(G.rounded(G.rect(3, 3, 94, 94), 10, 6), "#3b1d0c", 0.22, stroke="#3b1d0c", sw=1.5)


def none_tile():
    s = G.Svg(100, 100, PIXELS, PIXELS)
    _hole(s)
    return s


def pass_through_tile():
    s = G.Svg(100, 100, PIXELS, PIXELS)
    _hole(s)
    for y in (30, 56):
        s.line([(34, y), (50, y + 14), (66, y)], "#fff4e2", 7, 0.75)
    return s


def random_item():
    piece = G.Svg()
    glossy(piece, shape(SHAPE["blue"]), ("#d9cbbb", "#fbf5ee", "#a8937e", "#6b5848"))
    mark = "M38,38 C38,24 62,24 62,38 C62,48 50,48 50,58"
    piece.path(mark, stroke="#6b5848", sw=11)
    piece.path(mark, stroke="#ffffff", sw=6.5)
    piece.circle(50, 72, 5.8, "#6b5848")
    piece.circle(50, 72, 3.4, "#ffffff")
    # Paler than the pieces a designer places, which are what the eye should find on a board.
    s = G.Svg(100, 100, PIXELS, PIXELS)
    s.embed(piece, 5, 5, 0.9, opacity=0.7)
    return s


_OWN = {"none_tile": none_tile, "pass_through_tile": pass_through_tile, "random_item": random_item}


def catalogue(names, art, resources):
    """Tile name -> Svg of its cell, drawn from `art` (resource path -> Svg, the art catalogue)."""
    out = {}
    for name in names:
        prefab = prefab_of(name)
        if prefab is None:
            if name not in _OWN:
                raise ValueError(f"no picture for the level tile {name!r}")
            out[name] = _OWN[name]()
            continue
        path, width = sprite_of(resources, prefab)
        if path not in art:
            raise ValueError(f"{prefab} draws {path}, which the art generator does not draw")
        picture = art[path]
        # Into the 100-unit cell at the prefab's size, centred.
        k = 100 * width / CELL / max(picture.w, picture.h)
        cell = G.Svg(100, 100, PIXELS, PIXELS)
        cell.embed(picture, 50 - picture.w * k / 2, 50 - picture.h * k / 2, k)
        out[name] = cell
    return out
