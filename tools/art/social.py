"""Pictures of the social screens: rank medals, the tab bars of the ranking and friends screens,
list rows, the player's own row, the request badge and the code scanner's viewfinder. Texts are
drawn by the game over them."""
from . import geom as G
from .ui import GOLD, GREY, ORANGE, PINK, BLUE, panel, rrect, face_stops, star_poly

SILVER = ("#c9d2dc", "#ffffff", "#8c98a8", "#4e5866")
BRONZE = ("#d88a4a", "#ffd2a8", "#a0521e", "#5e2a0a")


def medal(rank):
    """A round medal on a ribbon for ranks 1 to 3: gold, silver, bronze, with a star."""
    colours = [GOLD, SILVER, BRONZE][rank - 1]
    s = G.Svg(96, 96)
    for side, colour in ((-1, "#d23a3a"), (1, "#3a7ad2")):
        s.poly([(48 + side * 6, 4), (48 + side * 30, 4), (48 + side * 18, 50), (48 + side * 2, 44)], colour,
               stroke="#4a1a10", sw=2)
    base, light, shade, rim = colours
    s.circle(48, 62, 30, "#2a1205", 0.25)
    s.circle(48, 58, 30, s.rad(40, 48, 34, [(0, light), (0.6, base), (1, shade)]), stroke=rim, sw=3)
    s.circle(48, 58, 22, "none", stroke=light, sw=2)
    s.poly(star_poly(48, 58, 14), shade, 0.85)
    return s


def tab_bar(selected, w=640, h=96):
    """Three tabs side by side; the selected one stands forward in caramel, the others sit back."""
    s = G.Svg(w, h)
    tab_w = (w - 16) / 3
    order = [k for k in range(3) if k != selected] + [selected]
    for k in order:
        x = 8 + k * tab_w
        on = k == selected
        colours = ORANGE if on else GREY
        y = 6 if on else 18
        panel(s, x + 2, y, tab_w - 4, h - y + 20, 22, face_stops(colours), colours[3], rim_w=3, gloss=0.45 if on else 0.25)
    s.poly(G.rect(0, h - 8, w, 8), "#a8632a")
    return s


def list_row(colours=("#fffaf0", "#f4e2c4"), rim="#c8925a", w=600, h=112, well=True):
    s = G.Svg(w, h)
    s.poly(rrect(6, 10, w - 12, h - 14, 22), "#2a1205", 0.15)
    s.poly(rrect(6, 6, w - 12, h - 14, 22), s.lin(0, 6, 0, h - 8, [(0, colours[0]), (1, colours[1])]), stroke=rim, sw=3)
    if well:
        # The round well of the rank at the left.
        s.circle(52, h / 2 - 1, 36, "#e8cfa6", stroke="#c8925a", sw=2)
    return s


def badge():
    s = G.Svg(56, 56)
    s.circle(28, 30, 24, "#2a1205", 0.25)
    s.circle(28, 27, 24, s.rad(22, 18, 28, [(0, "#ff9a9a"), (0.6, "#f2464a"), (1, "#b5121e")]),
             stroke="#ffffff", sw=4)
    return s


def viewfinder(w=360, h=360):
    """The scanner's frame: dark glass with bright corner marks."""
    s = G.Svg(w, h)
    s.poly(rrect(4, 4, w - 8, h - 8, 24), "#2a1a14", 0.85, stroke="#5a2a0c", sw=4)
    k = 56
    for (x, y, dx, dy) in ((26, 26, 1, 1), (w - 26, 26, -1, 1), (26, h - 26, 1, -1), (w - 26, h - 26, -1, -1)):
        s.path(f"M{x} {y + dy * k} L{x} {y} L{x + dx * k} {y}", stroke="#7fe05a", sw=9)
    return s


def field(w=420, h=80):
    """A text field: a sunken cream slot."""
    s = G.Svg(w, h)
    s.poly(rrect(3, 3, w - 6, h - 6, 18), s.lin(0, 0, 0, h, [(0, "#ead2ac"), (1, "#fffaf0")]), stroke="#a8632a", sw=3)
    return s


def catalogue_into(put):
    for rank in (1, 2, 3):
        put(f"Sprites/Social/medal_{rank}", medal(rank))
    for k in range(3):
        put(f"Sprites/Social/tabs_{k}", tab_bar(k))
    put("Sprites/Social/row", list_row(well=False))
    put("Sprites/Social/row_rank", list_row())
    put("Sprites/Social/row_me", list_row(("#eaffd8", "#c8f0a8"), "#5aa03a"))
    put("Sprites/Social/badge", badge())
    put("Sprites/Social/viewfinder", viewfinder())
    put("Sprites/Social/field", field())
    put("Sprites/Social/entry", list_row(w=140, h=190, well=False))
