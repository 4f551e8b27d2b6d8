"""The level file layout shared by the level generator and the hand-made levels.

A level file is a Tiled map in the layout Tiled wrote when our levels were first drawn: one
tileset whose `tiles` is an object keyed by tile id, four tile layers (tile, waffle, item, cage)
holding global tile ids (tile id + firstgid, 0 for an empty cell) and a flat `properties` object
whose values are all strings. The game's loader reads it, and Tiled 1.8 opens it as long as the
map keeps orientation, tile sizes, firstgid and per-layer type, size, opacity and visibility.

The property "origin" says who owns a level's layout: "generated" (levelgen.py writes it and
may write it again) or "designed" (drawn by hand, in tutorial_levels.py or in Tiled: no
generator writes over it). The game's loader does not read it.

Standard library only.
"""

import json
import os
import re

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
    "marshmallow_more_than_target", "origin",
]

ORIGIN = "origin"
GENERATED = "generated"
DESIGNED = "designed"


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


def read_properties(doc):
    """The properties of a level document as strings, from either layout: our flat object or the
    array of typed entries that Tiled saves."""
    props = doc.get("properties", {}) if isinstance(doc, dict) else {}
    if isinstance(props, list):
        return {p["name"]: str(p.get("value", "")) for p in props if isinstance(p, dict) and "name" in p}
    if isinstance(props, dict):
        return {k: str(v) for k, v in props.items()}
    return {}


def origin_of(path):
    """The origin a level file states ("generated", "designed", or None when it states none)."""
    with open(path, encoding="utf-8") as f:
        return read_properties(json.load(f)).get(ORIGIN)


def why_kept(path):
    """None when a generator may write the level file at `path`, else why it must be left alone.
    Only a missing file and a generated one in the generator's own layout may be written: Tiled
    saves properties as an array, so a file in that layout has been saved by a designer, who may
    not have marked it designed."""
    if not os.path.exists(path):
        return None
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        return "cannot be read (%s)" % e
    origin = read_properties(doc).get(ORIGIN)
    if origin == GENERATED:
        if isinstance(doc.get("properties"), dict):
            return None
        return "is marked generated but was saved by Tiled: mark it designed to keep it, or delete it"
    if origin == DESIGNED:
        return "is designed"
    return "has no origin: mark it designed to keep it, or delete it"


def set_properties(path, values):
    """Sets properties of a level file in place, in either layout, leaving every other byte of it
    as it is (a designer's file keeps its layout, its formatting and whatever else Tiled put in
    it). A property the file lacks is added at the end of the others."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tiled = isinstance(json.loads(text).get("properties"), list)
    for key, value in values.items():
        text = _with_property(text, key, str(value), tiled)
    if any(read_properties(json.loads(text)).get(k) != str(v) for k, v in values.items()):
        raise ValueError("%s: could not set %s" % (path, ", ".join(values)))
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def _with_property(text, key, value, tiled):
    name = re.escape(json.dumps(key))
    if tiled:
        pattern = r'("name"\s*:\s*%s\s*,\s*"type"\s*:\s*"string"\s*,\s*"value"\s*:\s*)"(?:[^"\\]|\\.)*"' % name
    else:
        pattern = r'(%s\s*:\s*)(?:"(?:[^"\\]|\\.)*"|-?\d+)' % name
    if len(re.findall(pattern, text)) == 1:
        return re.sub(pattern, lambda m: m.group(1) + json.dumps(value), text)
    doc = json.loads(text)
    present = key in read_properties(doc)
    opening = list(re.finditer(r'"properties"\s*:\s*([\[{])', text))
    if not present and len(opening) == 1:
        # Appended after the last property, indented like it.
        start = opening[0].start(1)
        try:
            _, end = json.JSONDecoder().raw_decode(text, start)
        except ValueError:
            end = -1
        inner = text[start + 1:end - 1]
        before = inner.rstrip()
        if end > 0 and before.strip():
            indent = re.findall(r"\n([ \t]*)\S", inner)
            indent = indent[-1] if indent else ""
            if tiled:
                entry = '{"name": %s, "type": "string", "value": %s}' % (json.dumps(key), json.dumps(value))
            else:
                entry = "%s: %s" % (json.dumps(key), json.dumps(value))
            return text[:start + 1] + before + ",\n" + indent + entry + inner[len(before):] + text[end - 1:]
    # Written some other way: through the parsed document, which Tiled reads all the same.
    props = doc["properties"]
    if tiled:
        entry = next((p for p in props if p.get("name") == key), None)
        if entry is None:
            props.append({"name": key, "type": "string", "value": value})
        else:
            entry["type"], entry["value"] = "string", value
    else:
        props[key] = value
    return json.dumps(doc, indent=1) + "\n"


def levels_dir():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources", "Levels")
