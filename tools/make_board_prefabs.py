#!/usr/bin/env python3
"""Writes the board's prefab files under resources/Prefabs, resources/Effects and
resources/StripeAnim, with simple vector sprites under resources/Sprites.

Prefabs are data: which components a piece, tile or effect has and how it is drawn. The art
generator replaces the pictures; the prefabs and their sprite paths stay.
Run from anywhere: python3 tools/make_board_prefabs.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.palette import CANDY  # noqa: E402  (the pieces' colours, for their sparks)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
COLORS = ["blue", "green", "orange", "purple", "red", "yellow"]
HEX = {"blue": "#2f7de1", "green": "#3cbf4a", "orange": "#f39a1e", "purple": "#9b4fd6", "red": "#e5383b", "yellow": "#f5d33b"}
# Each colour also has its own shape, so colour is never the only cue.
SHAPE = {"blue": "circle", "green": "square", "orange": "hexagon", "purple": "diamond", "red": "heart", "yellow": "star"}


def write(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def svg(path, body, size=100):
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if os.path.exists(full):
        return  # keep art that is already there
    with open(full, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 100 100">{body}</svg>\n')


def shape(kind, fill):
    if kind == "circle":
        return f'<circle cx="50" cy="50" r="40" fill="{fill}"/>'
    if kind == "square":
        return f'<rect x="14" y="14" width="72" height="72" rx="14" fill="{fill}"/>'
    if kind == "hexagon":
        return f'<polygon points="50,8 88,29 88,71 50,92 12,71 12,29" fill="{fill}"/>'
    if kind == "diamond":
        return f'<polygon points="50,6 92,50 50,94 8,50" fill="{fill}"/>'
    if kind == "heart":
        return f'<path d="M50 88 L14 52 A20 20 0 0 1 50 24 A20 20 0 0 1 86 52 Z" fill="{fill}"/>'
    return f'<polygon points="50,6 61,38 95,38 67,58 78,92 50,71 22,92 33,58 5,38 39,38" fill="{fill}"/>'


def sprite(path, layer, order=0, size=(0.9, 0.9), mask="inside"):
    return {"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer, "order": order,
            "size": list(size), "maskInteraction": mask}


def piece(name, sprite_path, collider=True):
    comps = [{"type": "Item"}, sprite(sprite_path, "Item")]
    if collider:
        comps.append({"type": "CircleCollider2D", "radius": 0.45})
    return {"name": name, "components": comps}


def main():
    write("Prefabs/PlayScene/Node", {"name": "Node", "components": [{"type": "Node"}]})
    svg("Sprites/Tiles/light_tile", '<rect width="100" height="100" fill="#f3e2c3"/>')
    svg("Sprites/Tiles/dark_tile", '<rect width="100" height="100" fill="#e2c89c"/>')
    svg("Sprites/Tiles/mask", '<rect width="100" height="100" fill="#ffffff"/>')
    write("Prefabs/PlayScene/TileLayer/LightTile", {"name": "Tile", "components": [
        {"type": "Tile"}, sprite("Sprites/Tiles/light_tile", "Tile", size=(0.96, 0.96), mask="none")]})
    write("Prefabs/PlayScene/TileLayer/DarkTile", {"name": "Tile", "components": [
        {"type": "Tile"}, sprite("Sprites/Tiles/dark_tile", "Tile", size=(0.96, 0.96), mask="none")]})
    write("Prefabs/PlayScene/TileLayer/NoneTile", {"name": "Tile", "components": [{"type": "Tile"}]})
    write("Prefabs/PlayScene/Mask", {"name": "Mask", "components": [
        {"type": "SpriteMask", "sprite": "Sprites/Tiles/mask", "size": [0.96, 0.96]}]})

    # A frame piece covers its tile's 0.96 side plus 0.14 at each end: a convex corner of the
    # frame lies beyond the tile's side, and the pictures (tools/make_art.py) draw it there.
    sides = {
        "top": (["left_bevel_", "top_", "left_corner_"], ["right_bevel", "top", "right_corner"], (1.24, 0.14)),
        "bottom": (["left_bevel_", "bottom_", "left_corner_"], ["right_bevel", "bottom", "right_corner"], (1.24, 0.14)),
        "left": (["top_bevel_", "left_", "top_corner_"], ["bottom_bevel", "left", "bottom_corner"], (0.14, 1.24)),
        "right": (["top_bevel_", "right_", "top_corner_"], ["bottom_bevel", "right", "bottom_corner"], (0.14, 1.24)),
    }
    for side, (mids, ends, size) in sides.items():
        folder = side.capitalize()
        for mid in mids:
            for end in ends:
                name = side + "_" + mid + end
                spath = f"Sprites/Borders/{side}/{name}"
                svg(spath, '<rect width="100" height="100" rx="8" fill="#8a5a32"/>')
                write(f"Prefabs/PlayScene/TileLayer/{folder}/{name}", {"name": name, "components": [
                    sprite(spath, "Border", size=size, mask="none")]})

    for k, c in enumerate(COLORS, 1):
        base = HEX[c]
        svg(f"Sprites/Cookies/{c}", shape(SHAPE[c], base))
        svg(f"Sprites/Cookies/{c}_column_breaker", shape(SHAPE[c], base) + '<rect x="44" y="8" width="12" height="84" fill="#ffffff" opacity="0.85"/>')
        svg(f"Sprites/Cookies/{c}_row_breaker", shape(SHAPE[c], base) + '<rect x="8" y="44" width="84" height="12" fill="#ffffff" opacity="0.85"/>')
        svg(f"Sprites/Cookies/{c}_bomb_breaker", shape(SHAPE[c], base) + '<circle cx="50" cy="50" r="16" fill="#222222"/>')
        svg(f"Sprites/Cookies/{c}_x_breaker", shape(SHAPE[c], base) + '<path d="M20 20 L80 80 M80 20 L20 80" stroke="#ffffff" stroke-width="10"/>')
        write(f"Prefabs/Cookies/{c}", piece("Item", f"Sprites/Cookies/{c}"))
        for kind in ["column_breaker", "row_breaker", "bomb_breaker", "x_breaker"]:
            write(f"Prefabs/Cookies/{c}_{kind}", piece("Item", f"Sprites/Cookies/{c}_{kind}"))
        svg(f"Sprites/Items/gingerbread_{k}", shape("square", "#b5723a") + f'<circle cx="50" cy="50" r="14" fill="{base}"/>')
        write(f"Prefabs/Items/gingerbread_{k}", piece("Item", f"Sprites/Items/gingerbread_{k}"))
        svg(f"Sprites/Items/rock_candy_{k}", shape("diamond", "#d8d8e8") + f'<circle cx="50" cy="50" r="14" fill="{base}"/>')
        write(f"Prefabs/Items/rock_candy_{k}", piece("Item", f"Sprites/Items/rock_candy_{k}"))
        svg(f"Sprites/Items/chocolate_{k}", f'<rect x="8" y="8" width="84" height="84" rx="10" fill="#5b3420"/><text x="50" y="62" font-size="34" text-anchor="middle" fill="#f3e2c3">{k}</text>')
        write(f"Prefabs/Items/chocolate_{k}", piece("Item", f"Sprites/Items/chocolate_{k}"))
    svg("Sprites/Cookies/rainbow", '<circle cx="50" cy="50" r="40" fill="#7b4b2a"/><circle cx="50" cy="50" r="28" fill="none" stroke="#f5d33b" stroke-width="6" stroke-dasharray="8 6"/>')
    write("Prefabs/Cookies/rainbow", piece("Item", "Sprites/Cookies/rainbow"))
    svg("Sprites/Items/marshmallow", '<rect x="14" y="18" width="72" height="64" rx="24" fill="#fbe3ef"/>')
    write("Prefabs/Items/marshmallow", piece("Item", "Sprites/Items/marshmallow"))
    for n in range(1, 21):
        svg(f"Sprites/Items/collectible_{n}", f'<circle cx="50" cy="50" r="40" fill="#ffffff" stroke="#c08040" stroke-width="6"/><text x="50" y="62" font-size="34" text-anchor="middle" fill="#c08040">{n}</text>')
        write(f"Prefabs/Items/collectible_{n}", piece("Item", f"Sprites/Items/collectible_{n}"))
    for icon in ["gingerbread_generic", "rock_candy_generic", "column_row_breaker", "generic_bomb_breaker", "generic_x_breaker"]:
        svg(f"Sprites/Items/{icon}", shape("circle", "#c08040"))
        write(f"Prefabs/Items/{icon}", {"name": icon, "components": [sprite(f"Sprites/Items/{icon}", "UI", mask="none")]})
    for n in (1, 2, 3):
        svg(f"Sprites/Items/waffle_{n}", f'<rect x="4" y="4" width="92" height="92" rx="8" fill="#e9b86a" opacity="{0.45 + 0.18 * n}"/>')
        write(f"Prefabs/Items/waffle_{n}", {"name": "Waffle", "components": [
            {"type": "Waffle"}, sprite(f"Sprites/Items/waffle_{n}", "Waffle", size=(0.96, 0.96), mask="none")]})
    svg("Sprites/Items/cage_1", '<path d="M10 10 H90 V90 H10 Z M35 10 V90 M65 10 V90 M10 50 H90" stroke="#9aa0a8" stroke-width="8" fill="none"/>')
    write("Prefabs/Items/cage_1", {"name": "Cage", "components": [
        {"type": "Cage"}, sprite("Sprites/Items/cage_1", "Cage", size=(0.96, 0.96), mask="none")]})
    svg("Sprites/Items/collectible_box", '<rect x="10" y="60" width="80" height="30" fill="#6b8e23"/>')
    write("Prefabs/Items/collectible_box", {"name": "Box", "components": [
        sprite("Sprites/Items/collectible_box", "Border", size=(0.96, 0.96), mask="none")]})

    def effect(path, sprite_path, fill, size=(1.2, 1.2), motion=()):
        svg(sprite_path, f'<circle cx="50" cy="50" r="44" fill="{fill}" opacity="0.7"/>')
        write(path, {"name": os.path.basename(path),
                     "components": [sprite(sprite_path, "Effect", size=size, mask="none"), *motion]})

    # Played effects move and end on their own: a burst grows, turns and fades while its sparks
    # fly; a stripe sweeps out along its line from the breaker, then thins and fades. Nothing
    # stays opaque over the pieces that fall in after it, and each effect removes itself at the
    # end of its life (a stripe after 1 s, the board's lifetime of stripe animations).
    def curves(duration, alpha, **tracks):
        names = {"scale_x": "scaleX", "scale_y": "scaleY"}
        c = {"type": "CurveAnimation", "duration": duration, "destroyAtEnd": True, "alpha": alpha}
        c.update({names.get(k, k): v for k, v in tracks.items()})
        return c

    def sparks(colour, count, speed, lifetime, size):
        return {"type": "ParticleEffect", "duration": 0, "count": count, "speed": speed,
                "lifetime": lifetime, "size": size, "color": colour, "sprite": "Sprites/Effects/spark"}

    def burst(colour, duration=0.45, turn=30, spark_count=10):
        return (curves(duration, [[0, 0.9], [1, 0, "easeInQuad"]], scale=[[0, 0.55], [1, 1.35, "easeOutCubic"]],
                       rotation=[[0, 0], [1, turn, "easeOutCubic"]]),
                sparks(colour, spark_count, 4, duration, 0.24))

    def sweep():
        return (curves(1.0, [[0, 1], [0.15, 0.9], [1, 0, "easeOutQuad"]],
                       scale_y=[[0, 0.06], [0.22, 1, "easeOutQuad"]],
                       scale_x=[[0, 1.8], [0.22, 1, "easeOutQuad"], [1, 0.3, "easeInQuad"]]),)

    base = {c: CANDY[c][0] for c in COLORS}
    for k, c in enumerate(COLORS, 1):
        cap = c.capitalize()
        effect(f"Effects/Cookie Explosion ({cap})", f"Sprites/Effects/cookie_explosion_{c}", HEX[c],
               motion=burst(base[c]))
        effect(f"Effects/Explosion ({cap})", f"Sprites/Effects/explosion_{c}", HEX[c], (3, 3),
               motion=(curves(0.6, [[0, 1], [0.2, 0.85], [1, 0, "easeInQuad"]],
                              scale=[[0, 0.3], [1, 1.1, "easeOutCubic"]]),
                       sparks(base[c], 18, 8, 0.55, 0.28)))
    effect("Effects/Striped (Blue)", "Sprites/Effects/striped", "#ffffff",
           motion=(curves(0.35, [[0, 1], [1, 0, "easeInQuad"]], scale=[[0, 0.4], [1, 1.8, "easeOutCubic"]],
                          rotation=[[0, 0], [1, 45, "easeOutQuad"]]),))
    effect("Effects/Rainbow", "Sprites/Effects/rainbow", "#f5d33b", (2, 2),
           motion=(curves(0.6, [[0, 0.95], [1, 0, "easeInQuad"]], scale=[[0, 0.3], [1, 1.3, "easeOutCubic"]],
                          rotation=[[0, 0], [1, 120, "easeOutQuad"]]),
                   sparks("#fff6b0", 12, 3, 0.5, 0.2)))
    effect("Effects/Marshmallow Explosion", "Sprites/Effects/marshmallow", "#fbe3ef",
           motion=burst("#f0a0c4", turn=-20))
    effect("Effects/Chocolate Explosion", "Sprites/Effects/chocolate", "#5b3420",
           motion=burst("#b06a3a", turn=20))
    effect("Effects/Moves Ring", "Sprites/Effects/ring", "#ffffff")
    # A breaker just made: a golden ring swells out of its cell and fades while sparks fly, so a
    # match that earned a breaker looks different from one that only cleared pieces.
    svg("Sprites/Effects/breaker_made",
        '<circle cx="50" cy="50" r="40" fill="none" stroke="#ffcf4a" stroke-width="10" opacity="0.9"/>'
        '<circle cx="50" cy="50" r="40" fill="none" stroke="#fff6d0" stroke-width="3"/>')
    write("Effects/Breaker Made", {"name": "Breaker Made", "components": [
        sprite("Sprites/Effects/breaker_made", "Effect", size=(1.2, 1.2), mask="none"),
        curves(0.5, [[0, 1], [1, 0, "easeInQuad"]], scale=[[0, 0.5], [1, 1.9, "easeOutCubic"]]),
        sparks("#ffe27a", 14, 5, 0.5, 0.26)]})
    effect("Effects/Booster Active", "Sprites/Effects/booster_active", "#ffef9a", (0.96, 0.96))
    for n in (1, 2):
        effect(f"StripeAnim/XStripeAnim{n}", "Sprites/Effects/x_stripe", "#ffffff", (0.4, 12), sweep())
    for n, c in enumerate(COLORS, 1):
        effect(f"StripeAnim/StripeAnim{n}", f"Sprites/Effects/stripe_{c}", "#ffffff", (0.4, 12), sweep())
        effect(f"StripeAnim/BigStripeAnim{n}", f"Sprites/Effects/big_stripe_{c}", "#ffffff", (1.4, 12), sweep())
    # The row and column boosters' beam, in the boosters' gold.
    effect("StripeAnim/StripeAnim7", "Sprites/Effects/stripe", "#ffffff", (0.4, 12), sweep())

if __name__ == "__main__":
    main()
