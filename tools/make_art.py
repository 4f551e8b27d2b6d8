#!/usr/bin/env python3
"""Draws the game's art as SVG files under resources/.

    python3 tools/make_art.py                  # write every picture
    python3 tools/make_art.py --preview DIR    # also render them to PNG in DIR, with contact
                                               # sheets and a mock board (needs SDL2_image;
                                               # montage/convert from ImageMagick for sheets)

Everything is computed from code and fixed seeds, so two runs write the same bytes.
Python 3 standard library, and SDL2_image (through ctypes) for the PNG pictures; the drawing
helpers live in tools/art/.

What is written (paths relative to resources/, without .svg):
  Sprites/Cookies/<colour>[_column_breaker|_row_breaker|_bomb_breaker|_x_breaker], rainbow
  Sprites/Items/...          obstacles, layers, collectibles, target icons of breaker kinds
  Sprites/Tiles/...          light and dark tiles, the cell mask
  Sprites/Borders/<side>/... every frame piece the board can ask for
  Sprites/Effects/...        bursts, shock waves, stripe beams, rainbow blast, rings, sparks
  Sprites/UI/...             interface pictures (see Sprites/UI/README.md, written here too)
  Sprites/Help/...           the tutorial's bubble, Sunny, hand, tap ring, outline, arrow
  Cakes/cake_<n>_<1..4>      the six cakes, each in four stages
  Sprites/Splash, Home, Map, Guide, UI/loading_cookie, UI/app_icon
                             the scenes round the board (see Sprites/Map/README.md, written here)
  Icons/tellimoor.png, Textures/home_background.png, 360p/Textures/home_background.png
                             bitmaps rendered from those pictures through SDL2_image
  Sprites/LevelTiles/<name>.png   the tileset pictures the level files name, one board cell
                             each, drawn from the pictures above at their prefabs' sizes and
                             rendered through SDL2_image, so that Tiled shows a level as it plays

The pictures must stay within what nanosvg (SDL2_image's rasteriser) draws: paths, circles,
ellipses, rectangles, linear and radial gradients in absolute user-space coordinates, opacity.
No text, clipPath, mask, filter or <use>.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import board, collectibles, effects, help, items, level_tiles, pieces, scenes, shop, social, ui, worldmap  # noqa: E402
from art.palette import COLORS  # noqa: E402
from levelfile import TILE_NAMES  # noqa: E402

RESOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))


def catalogue():
    """Every picture: resource path (no extension) -> Svg, plus the size to preview it at."""
    art = {}

    def put(path, svg):
        art[path] = svg

    for c in COLORS:
        put(f"Sprites/Cookies/{c}", pieces.cookie(c))
        put(f"Sprites/Cookies/{c}_column_breaker", pieces.striped(c, "column"))
        put(f"Sprites/Cookies/{c}_row_breaker", pieces.striped(c, "row"))
        put(f"Sprites/Cookies/{c}_x_breaker", pieces.striped(c, "x"))
        put(f"Sprites/Cookies/{c}_bomb_breaker", pieces.bomb(c))
    put("Sprites/Cookies/rainbow", pieces.rainbow())

    put("Sprites/Items/marshmallow", items.marshmallow())
    for k, c in enumerate(COLORS, 1):
        put(f"Sprites/Items/gingerbread_{k}", items.gingerbread(c))
        put(f"Sprites/Items/rock_candy_{k}", items.rock_candy(c))
        put(f"Sprites/Items/chocolate_{k}", items.chocolate(k))
    put("Sprites/Items/gingerbread_generic", items.gingerbread())
    put("Sprites/Items/rock_candy_generic", items.rock_candy())
    for k, f in enumerate(collectibles.ALL, 1):
        put(f"Sprites/Items/collectible_{k}", f())
    for n in (1, 2, 3):
        put(f"Sprites/Items/waffle_{n}", items.waffle(n))
    put("Sprites/Items/cage_1", items.cage())
    put("Sprites/Items/collectible_box", items.collectible_box())
    put("Sprites/Items/column_row_breaker", items.column_row_icon())
    put("Sprites/Items/generic_bomb_breaker", items.bomb_icon())
    put("Sprites/Items/generic_x_breaker", items.x_icon())

    put("Sprites/Tiles/light_tile", board.tile(False))
    put("Sprites/Tiles/dark_tile", board.tile(True))
    put("Sprites/Tiles/mask", board.mask())
    for side in board.SIDES:
        for name, start, end in board.piece_names(side):
            put(f"Sprites/Borders/{side}/{name}", board.frame_piece(side, start, end))

    for k, c in enumerate(COLORS):
        put(f"Sprites/Effects/cookie_explosion_{c}", effects.cookie_explosion(c, 100 + k))
        put(f"Sprites/Effects/explosion_{c}", effects.bomb_explosion(c, 200 + k))
    put("Sprites/Effects/striped", effects.striped_flash())
    put("Sprites/Effects/stripe", effects.beam(0.4, 12, "#fff6c8", "#ffd24a"))
    put("Sprites/Effects/x_stripe", effects.beam(0.4, 12, "#ffe8f6", "#ff7ccf"))
    for c in COLORS:
        put(f"Sprites/Effects/stripe_{c}", effects.candy_beam(c, 0.4))
        put(f"Sprites/Effects/big_stripe_{c}", effects.candy_beam(c, 1.4))
    put("Sprites/Effects/spark", effects.spark())
    put("Sprites/Effects/rainbow", effects.rainbow_blast(300))
    put("Sprites/Effects/marshmallow", effects.chunks(400, ("#ffe3ef", "#ffffff", "#e7a6c3", "#c47194"), puff=True))
    put("Sprites/Effects/chocolate", effects.chunks(401, ("#6a3a1e", "#b06a3a", "#3b1d0c", "#22100a")))
    put("Sprites/Effects/ring", effects.moves_ring())
    put("Sprites/Effects/booster_active", effects.booster_active())
    put("Sprites/Effects/hint_glow", effects.hint_glow())
    put("Sprites/Effects/hint_ring", effects.hint_ring())

    for k in range(len(worldmap.AVATAR_HUES)):
        put(f"Sprites/Avatars/avatar_{k}", worldmap.avatar(k))

    for path, svg in ui.catalogue().items():
        put(path, svg)
    shop.catalogue_into(put)
    for path, svg in help.catalogue().items():
        put(path, svg)
    scenes.catalogue_into(put)
    social.catalogue_into(put)
    return art


def write(art):
    for path, svg in art.items():
        full = os.path.join(RESOURCES, path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", newline="\n") as f:
            f.write(svg.text())
    readme = os.path.join(RESOURCES, "Sprites", "UI", "README.md")
    with open(readme, "w", newline="\n") as f:
        f.write(ui.index_markdown() + help.index_markdown())
    readme = os.path.join(RESOURCES, "Sprites", "Map", "README.md")
    with open(readme, "w", newline="\n") as f:
        f.write(scenes.index_markdown())


def write_pngs(art):
    """The bitmaps some uses need (app icon, low-resolution backgrounds), from their SVG."""
    from art.preview import Rasteriser
    r = Rasteriser()
    count = 0
    for src, outs in scenes.PNGS.items():
        if src not in art:
            continue
        for png, w, h in outs:
            r.render_text(art[src].text(), os.path.join(RESOURCES, png), w, h)
            count += 1
    return count


def write_level_tiles(art):
    from art.preview import Rasteriser
    r = Rasteriser()
    tiles = level_tiles.catalogue(TILE_NAMES, art, RESOURCES)
    for name, svg in tiles.items():
        png = os.path.join(RESOURCES, "Sprites", "LevelTiles", name + ".png")
        r.render_text(svg.text(), png, level_tiles.PIXELS, level_tiles.PIXELS)
    return len(tiles)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--preview", metavar="DIR", help="render PNG previews and contact sheets into DIR")
    args = ap.parse_args()
    art = catalogue()
    write(art)
    tiles = write_level_tiles(art)
    pngs = write_pngs(art)
    print(f"wrote {len(art)} pictures, {tiles} level tiles and {pngs} other bitmaps under {RESOURCES}")
    if args.preview:
        from art import preview
        sheets = preview.make_all(art, RESOURCES, os.path.abspath(args.preview))
        for s in sheets:
            print("preview:", s)


if __name__ == "__main__":
    main()
