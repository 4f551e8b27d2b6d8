"""The six cookies stay apart without their colour, and their colours stay apart for players
who see colour differently: the committed pictures' outlines (alpha masks, rasterised by the
same nanosvg the game draws with) differ pairwise by a clear margin at every breaker state, and
the six icing colours keep a minimum distance under simulated protanopia, deuteranopia and
tritanopia."""
import itertools
import os
import unittest

import toolsupport as T
from art.palette import CANDY, COLORS

COOKIES = os.path.join(T.ROOT, "resources", "Sprites", "Cookies")
PIXELS = 64  # about what a cell is on a phone at 360p and a little more

# Full-severity dichromat simulation matrices on linear RGB (Machado, Oliveira and Fernandes,
# 2009, severity 1.0).
DEFICIENCIES = {
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602],
                   [0.004733, 0.691367, 0.303900]],
    "normal vision": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
}
# CIE76 distances in CIELAB: about 2.3 is the smallest difference anyone notices, 10 to 20 reads
# as a plainly different colour at a glance, on a small piece among many.
MIN_DISTANCE = {"protanopia": 15, "deuteranopia": 15, "tritanopia": 15, "normal vision": 30}

# The part of two outlines' union that only one of them covers (1 - intersection / union).
MIN_OUTLINE_DIFFERENCE = 0.12

STATES = {"plain": "", "column breaker": "_column_breaker", "row breaker": "_row_breaker",
          "x breaker": "_x_breaker"}


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lab(rgb):
    r, g, b = rgb
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def seen(hex_colour, matrix):
    rgb = [linear(int(hex_colour[k:k + 2], 16)) for k in (1, 3, 5)]
    return lab([min(1.0, max(0.0, sum(m * c for m, c in zip(row, rgb)))) for row in matrix])


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(a, b)) ** 0.5


def outline(rasteriser, name):
    with open(os.path.join(COOKIES, name + ".svg"), encoding="utf-8") as f:
        rgba = rasteriser.rgba(f.read(), PIXELS, PIXELS)
    # Half opacity and up: the piece itself, not its faint drop shadow.
    return {k for k in range(PIXELS * PIXELS) if rgba[4 * k + 3] >= 128}


def difference(a, b):
    return 1 - len(a & b) / len(a | b)


class PieceColoursTest(unittest.TestCase):
    def test_the_six_colours_stay_apart_under_each_colour_vision(self):
        for vision, matrix in DEFICIENCIES.items():
            with self.subTest(vision=vision):
                seen_as = {c: seen(CANDY[c][0], matrix) for c in COLORS}
                closest = min((distance(seen_as[a], seen_as[b]), a, b) for a, b in itertools.combinations(COLORS, 2))
                self.assertGreaterEqual(closest[0], MIN_DISTANCE[vision],
                                        f"{closest[1]} and {closest[2]} look alike with {vision}: {closest[0]:.1f}")

    def test_the_simulation_merges_what_each_deficiency_is_known_to_merge(self):
        # Red and green, the same light, are one colour without L or M cones, and blue and
        # green are near one without S cones: the matrices are the right way round.
        for vision, a, b in [("protanopia", "#c05a40", "#5a8c40"), ("deuteranopia", "#b4643c", "#6e8c3c"),
                             ("tritanopia", "#3c8cc8", "#50a0a0")]:
            with self.subTest(vision=vision):
                merged = distance(seen(a, DEFICIENCIES[vision]), seen(b, DEFICIENCIES[vision]))
                normal = distance(seen(a, DEFICIENCIES["normal vision"]), seen(b, DEFICIENCIES["normal vision"]))
                self.assertLess(merged, normal / 2)


@unittest.skipUnless(T.have_sdl2_image(), "SDL2_image is not installed (scripts/install-deps.sh installs it)")
class PieceOutlinesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from art.preview import Rasteriser
        r = Rasteriser()
        cls.masks = {(c, state): outline(r, c + suffix) for c in COLORS for state, suffix in STATES.items()}

    def test_the_six_outlines_differ_pairwise_at_every_state(self):
        for state in STATES:
            for a, b in itertools.combinations(COLORS, 2):
                with self.subTest(state=state, pair=(a, b)):
                    d = difference(self.masks[a, state], self.masks[b, state])
                    self.assertGreaterEqual(d, MIN_OUTLINE_DIFFERENCE, f"{a} and {b} {state}s: {d:.3f}")

    def test_a_breaker_keeps_its_colours_outline(self):
        for state in STATES:
            if state == "plain":
                continue
            for c in COLORS:
                with self.subTest(state=state, colour=c):
                    nearest = min(COLORS, key=lambda o: difference(self.masks[c, state], self.masks[o, "plain"]))
                    self.assertEqual(nearest, c)

    def test_the_outlines_are_the_pieces_not_empty_or_full_pictures(self):
        for (c, state), mask in self.masks.items():
            with self.subTest(colour=c, state=state):
                self.assertGreater(len(mask), PIXELS * PIXELS * 0.35)
                self.assertLess(len(mask), PIXELS * PIXELS * 0.9)


if __name__ == "__main__":
    unittest.main()
