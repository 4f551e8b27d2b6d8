"""The level file layout shared by the level generator and the hand-made levels.

A level file is a Tiled map in the layout Tiled wrote when our levels were first drawn: one
tileset whose `tiles` is an object keyed by tile id, four tile layers (tile, waffle, item, cage)
holding global tile ids (tile id + firstgid, 0 for an empty cell) and a flat `properties` object
whose values are all strings. The game's loader reads it, and Tiled 1.8 opens it as long as the
map keeps orientation, tile sizes, firstgid and per-layer type, size, opacity and visibility.

Standard library only.
"""

import json
import os

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]  # colour codes 1..6
FIRST_GID = 1
TILE_SIZE = 64

# Tile ids in tileset order: the id of a name is its index here, its global id one more.
TILE_NAMES = (
    ["none_tile", "pass_through_tile", "light_tile", "dark_tile", "waffle_1", "waffle_2", "waffle_3", "cage_1",
     "random_item", "rainbow", "marshmallow", "generic_gingerbread", "generic_rock_candy"]
    + ["chocolate_%d" % k for k in range(1, 7)]
    + [c + s for c in COLOURS
       for s in ("", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker", "_gingerbread", "_rock_candy")]
    + ["collectible_%d" % k for k in range(1, 21)]
)
assert len(TILE_NAMES) == 81
_GID = {name: i + FIRST_GID for i, name in enumerate(TILE_NAMES)}

# Target kinds, with the numbers level files store.
SCORE, COOKIE, MARSHMALLOW, WAFFLE, COLLECTIBLE = 1, 2, 3, 4, 5
COLUMN_ROW_BREAKER, BOMB_BREAKER, X_BREAKER, CAGE, RAINBOW = 6, 7, 8, 9, 10
GINGERBREAD, CHOCOLATE, ROCK_CANDY = 11, 12, 13
TARGET_NAMES = {
    COOKIE: "cookies", MARSHMALLOW: "marshmallows", WAFFLE: "waffle layers", COLLECTIBLE: "collectibles",
    COLUMN_ROW_BREAKER: "column or row breakers", BOMB_BREAKER: "bomb breakers", X_BREAKER: "X breakers",
    CAGE: "cages", RAINBOW: "rainbows", GINGERBREAD: "gingerbreads", CHOCOLATE: "chocolate layers",
    ROCK_CANDY: "rock candies",
}

# The order in which the properties appear in a file (the order of the shipped levels).
PROPERTY_ORDER = [
    "cookies", "cookies_weight", "gingerbread", "gingerbread_weight", "gingerbread_max_on_board",
    "gingerbread_generate_marker", "moves", "target_1", "target_2", "target_3", "target_4",
    "score_1_star", "score_2_star", "score_3_star", "cake", "target_text", "collectible_collect_marker",
    "collectible_collect_node_marker", "collectible_generate_marker", "collectible_max_on_board",
    "marshmallow_more_than_target",
]


def gid(name):
    """The global tile id of a tile image name; None and "" give 0 (an empty cell)."""
    if not name:
        return 0
    try:
        return _GID[name]
    except KeyError:
        raise ValueError("no tile named %r" % name) from None


def colour_code(word):
    return COLOURS.index(word) + 1


class Level:
    """One level: a grid of four layers (tile image names, None for empty) and its properties."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        n = width * height
        self.tiles = ["light_tile"] * n
        self.waffles = [None] * n
        self.items = ["random_item"] * n
        self.cages = [None] * n
        self.props = {}
        self.targets = []  # (kind, amount, colour) up to four

    def order(self, i, j):
        return i * self.width + j

    def cell(self, order):
        return divmod(order, self.width)

    def storing(self, order):
        return self.tiles[order] in ("light_tile", "dark_tile")

    def checker(self):
        """Light and dark tiles alternate over the storing cells."""
        for o in range(self.width * self.height):
            if self.storing(o):
                i, j = self.cell(o)
                self.tiles[o] = "dark_tile" if (i + j) % 2 else "light_tile"

    def properties(self):
        p = dict(self.props)
        for slot in range(4):
            if slot < len(self.targets):
                kind, amount, colour = self.targets[slot]
                p["target_%d" % (slot + 1)] = "%d,%d,%d" % (kind, amount, colour) if colour else "%d,%d" % (kind, amount)
            else:
                p["target_%d" % (slot + 1)] = "0"
        unknown = set(p) - set(PROPERTY_ORDER)
        if unknown:
            raise ValueError("unknown level properties: %s" % ", ".join(sorted(unknown)))
        return {k: str(p[k]) for k in PROPERTY_ORDER if k in p}


def _grid_text(values, width, indent):
    rows = [", ".join(str(v) for v in values[r:r + width]) for r in range(0, len(values), width)]
    return "[\n" + ",\n".join(indent + row for row in rows) + "]"


def level_text(level):
    """The file text of a level, laid out like the shipped levels (one grid row per line)."""
    w, h = level.width, level.height
    n = w * h
    for name, layer in (("tile", level.tiles), ("waffle", level.waffles), ("item", level.items), ("cage", level.cages)):
        if len(layer) != n:
            raise ValueError("%s layer has %d cells, expected %d" % (name, len(layer), n))
    layers = []
    for lid, (name, cells) in enumerate(
            (("tile_layer", level.tiles), ("waffle_layer", level.waffles), ("item_layer", level.items),
             ("cage_layer", level.cages)), start=1):
        head = json.dumps({"id": lid, "name": name, "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0,
                           "opacity": 1, "visible": True}, indent=2)
        head = head[:-2].replace("\n", "\n    ")  # drop the closing brace, indent as a list element
        data = _grid_text([gid(c) for c in cells], w, "        ")
        layers.append("    " + head + ",\n      \"data\": " + data + "\n    }")
    tiles = {str(i): {"image": "../Sprites/LevelTiles/%s.png" % name, "imagewidth": TILE_SIZE,
                      "imageheight": TILE_SIZE} for i, name in enumerate(TILE_NAMES)}
    tileset = {"firstgid": FIRST_GID, "name": "level_tiles", "tilewidth": TILE_SIZE, "tileheight": TILE_SIZE,
               "tilecount": len(TILE_NAMES), "columns": 0, "margin": 0, "spacing": 0, "tiles": tiles}
    head = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": w, "height": h, "tilewidth": TILE_SIZE, "tileheight": TILE_SIZE,
            "infinite": False}
    out = json.dumps(head, indent=2)[:-2] + ",\n  \"layers\": [\n" + ",\n".join(layers) + "\n  ],\n"
    out += "  \"nextlayerid\": 5,\n  \"nextobjectid\": 1,\n"
    # One line per tile: the tileset is the same in every level and need not fill the file.
    tiles_text = ",\n".join("        %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in tiles.items())
    tileset["tiles"] = "@TILES@"
    ts = json.dumps(tileset, indent=2).replace("\n", "\n    ")
    ts = ts.replace('"@TILES@"', "{\n" + tiles_text + "\n      }")
    out += "  \"tilesets\": [\n    " + ts + "\n  ],\n"
    out += "  \"properties\": " + json.dumps(level.properties(), indent=2).replace("\n", "\n  ") + "\n}\n"
    return out


def write_level(path, level):
    """Writes the level atomically (a half-written level would not load)."""
    text = level_text(level)
    json.loads(text)  # the layout above is hand-joined: make sure it is still JSON
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def levels_dir():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources", "Levels")
