"""Pictures of the coin shop: the six coin packs, heaps of the interface's own coin growing from a
small stack to an overflowing chest, so the packs read as bigger at a glance.
"""
from . import geom as G
from .pieces import soft_shadow
from . import ui

# Coins per row of each heap, bottom row first.
HEAPS = [[3], [3, 2], [4, 3, 1], [4, 3, 2, 1], [5, 4, 3, 2], [6, 5, 4, 3, 2]]


def coin_pack(n):
    w, h = 160, 120
    s = G.Svg(w, h)
    rows = HEAPS[n - 1]
    size = 0.36 if len(rows) < 4 else 0.3  # scale of the 100-unit coin
    step = 100 * size * 0.8
    soft_shadow(s, G.ellipse(w / 2, h - 14, w * 0.42, 10))
    if n >= 5:
        # The largest packs sit in an open chest.
        s.poly(ui.rrect(18, 62, w - 36, 48, 10), s.lin(0, 62, 0, 110, [(0, "#b0642a"), (1, "#6a3414")]),
               stroke="#3b1d0c", sw=3)
        s.poly(ui.rrect(18, 78, w - 36, 8, 3), "#ffc928", stroke="#7a4a00", sw=1.5)
    for r, count in enumerate(rows):
        y = h - 22 - 100 * size - r * step * 0.62
        x0 = w / 2 - (count - 1) * step / 2 - 50 * size
        for k in range(count):
            s.embed(ui.coin(), x0 + k * step, y, size)
    return s


def catalogue_into(put):
    for n in range(1, 7):
        svg = coin_pack(n)
        put(f"Sprites/UI/coin_pack_{n}", svg)
        ui._entry(f"Sprites/UI/coin_pack_{n}", svg.px_w, svg.px_h, f"coin-shop pack {n}: a heap of coins, bigger each pack")
