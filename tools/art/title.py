"""The TELLIMOOR wordmark, built from stroked letter skeletons since the pictures may hold no
text. Each letter is a centre line drawn four times: a drop shadow, a chocolate outline, a cream
rim and the candy body, with a gloss stroke nudged towards the light. Every layer is drawn for all
letters before the next, so the outlines merge into one sticker round the whole word and no
letter's outline cuts into its neighbour.
"""
import math

from . import geom as G
from .palette import CANDY

HEIGHT = 140  # letter height of the skeletons, cap line to base line
STROKE = 27  # candy body width
OUTLINE = 7  # chocolate outline either side of the body

# Centre lines of each letter in its own box (0..width across, 0..HEIGHT down).
LETTERS = {
    "T": (54, "M0,0 L54,0 M27,0 L27,140"),
    "E": (34, "M34,0 L0,0 L0,140 L34,140 M0,70 L28,70"),
    "L": (32, "M0,0 L0,140 L32,140"),
    "I": (0, "M0,0 L0,140"),
    "M": (76, "M0,140 L0,0 L38,84 L76,0 L76,140"),
    "O": (54, "M27,0 C62,0 62,140 27,140 C-8,140 -8,0 27,0 Z"),
    "R": (46, "M0,140 L0,0 L20,0 C52,0 52,74 20,74 L0,74 M18,74 L46,140"),
}

COLOURS = ["red", "orange", "yellow", "green", "blue", "purple", "red", "orange", "yellow"]


def wordmark(s, word, cx, cy, width, arch=26, colours=COLOURS):
    """Draws `word` centred on (cx, cy), `width` wide, its letters bent along an arch that rises
    `arch` units in the middle."""
    pad = STROKE + 2 * OUTLINE
    gap = 3  # neighbours keep a sliver apart, so that L and I never fuse
    boxes = []
    x = 0
    for ch in word:
        w, _ = LETTERS[ch]
        boxes.append((x + pad / 2, w))
        x += w + pad + gap
    total = x - gap
    k = width / total
    placed = []
    for (x0, w), ch in zip(boxes, word):
        u = ((x0 + w / 2) / total) * 2 - 1       # -1 .. 1 across the word
        lx = cx + ((x0 + w / 2) - total / 2) * k
        ly = cy - arch * (1 - u * u)
        ang = math.degrees(math.atan(2 * arch * u / (width / 2)))
        placed.append((ch, w, lx, ly, ang))

    def group(ch, w, lx, ly, ang, inner, dx=0.0, dy=0.0):
        return (f'<g transform="translate({lx + dx:.2f},{ly + dy:.2f}) rotate({ang:.2f}) scale({k:.4f}) '
                f'translate({-w / 2:.2f},{-HEIGHT / 2:.2f})">{inner}</g>')

    def stroke(data, paint, width_, opacity=1.0, extra=""):
        op = f' opacity="{opacity:.3f}"' if opacity != 1 else ""
        return (f'<path d="{data}" fill="none" stroke="{paint}" stroke-width="{width_:.2f}" '
                f'stroke-linejoin="round" stroke-linecap="round"{op}{extra}/>')

    for ch, w, lx, ly, ang in placed:
        s.add(group(ch, w, lx, ly, ang, stroke(LETTERS[ch][1], "#2a1205", pad + 6, 0.35), 0, 9))
    for ch, w, lx, ly, ang in placed:
        s.add(group(ch, w, lx, ly, ang, stroke(LETTERS[ch][1], "#3b1d0c", pad)))
    for ch, w, lx, ly, ang in placed:
        s.add(group(ch, w, lx, ly, ang, stroke(LETTERS[ch][1], "#fff6e6", STROKE + OUTLINE)))
    for i, (ch, w, lx, ly, ang) in enumerate(placed):
        base, light, shade, rim = CANDY[colours[i % len(colours)]]
        paint = s.lin(0, -STROKE / 2, 0, HEIGHT + STROKE / 2, [(0, light), (0.3, base), (0.85, shade),
                                                               (1, G.darken(shade, 0.1))])
        s.add(group(ch, w, lx, ly, ang, stroke(LETTERS[ch][1], paint, STROKE)))
        # The gloss: a thin light stroke up and left of the centre line, and a bright dash
        # near the top where the light hits first.
        inner = stroke(LETTERS[ch][1], "#ffffff", STROKE * 0.26, 0.5)
        inner = (f'<g transform="translate({-STROKE * 0.17:.2f},{-STROKE * 0.2:.2f})">{inner}</g>')
        s.add(group(ch, w, lx, ly, ang, inner))
    return placed
