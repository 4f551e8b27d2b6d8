"""Twenty collectibles, each its own silhouette and colour so no two are confused."""
import math

from . import geom as G
from .pieces import glossy, soft_shadow


def bez(p0, p1, p2, p3, n=16):
    out = []
    for k in range(n + 1):
        t = k / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def curve(*segments):
    """A closed outline from cubic segments given as (p0, c1, c2, p3), each ending where the next
    starts."""
    pts = []
    for seg in segments:
        pts += bez(*seg)[:-1]
    return pts


def leaf_shape(x, y, length, width, ang):
    pts = curve(((0, 0), (width, -length * 0.3), (width * 0.6, -length * 0.85), (0, -length)),
                ((0, -length), (-width * 0.6, -length * 0.85), (-width, -length * 0.3), (0, 0)))
    return G.rotate(G.move(pts, x, y), ang, x, y)


LEAF = ("#4cc04a", "#b8f080", "#1f7a2a", "#0f4a18")
GOLD = ("#ffc928", "#fff3a0", "#d08a00", "#7a4a00")
BROWN = ("#b4703a", "#e8b27a", "#7a421a", "#4a2408")


def leaf(s, x, y, length, width, ang, colours=LEAF):
    p = leaf_shape(x, y, length, width, ang)
    glossy(s, p, colours, rim_width=1.8, shadow=False, bounce=False, specular=False)
    tip = G.rotate([(x, y), (x, y - length * 0.85)], ang, x, y)
    s.line(tip, colours[2], 1.3, 0.8)


def hatch(s, poly, segments, colour, width, opacity):
    """Lines cut to a convex outline (nanosvg has no clipping of its own)."""
    for (x0, y0), (x1, y1) in segments:
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        length = math.hypot(x1 - x0, y1 - y0)
        ang = math.atan2(x1 - x0, -(y1 - y0))
        s.poly(G.clip(G.band(cx, cy, width, length, ang), poly), colour, opacity)


def stem(s, pts, width=4, colour="#6a3a14"):
    s.line(pts, "#3a1c06", width + 2)
    s.line(pts, colour, width)


def acorn():
    s = G.Svg()
    nut = curve(((22, 46), (22, 70), (40, 88), (50, 94)), ((50, 94), (60, 88), (78, 70), (78, 46)),
                ((78, 46), (66, 48), (34, 48), (22, 46)))
    glossy(s, nut, ("#d89048", "#ffd49a", "#9a5a1e", "#5a2e08"))
    stem(s, [(50, 22), (53, 10)], 5)
    cap = G.rounded([(14, 48), (18, 30), (50, 18), (82, 30), (86, 48)], [4, 10, 14, 10, 4], 8)
    glossy(s, cap, BROWN, gloss=0.45)
    segs = []
    for k in range(-4, 5):
        segs += [((50 + k * 9 - 9, 16), (50 + k * 9 + 7, 50)), ((50 + k * 9 + 9, 16), (50 + k * 9 - 7, 50))]
    hatch(s, G.scale(cap, 0.92, 50, 36), segs, "#5a2e08", 1.2, 0.5)
    return s


def cherries():
    s = G.Svg()
    stem(s, [(34, 62), (40, 36), (52, 16)], 3.6, "#4a8a2a")
    stem(s, [(68, 66), (62, 38), (52, 16)], 3.6, "#4a8a2a")
    leaf(s, 54, 16, 24, 9, 1.1)
    red = ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610")
    glossy(s, G.circle(31, 70, 21), red)
    glossy(s, G.circle(69, 72, 21), red)
    return s


def strawberry():
    s = G.Svg()
    body = curve(((50, 94), (28, 84), (12, 58), (14, 42)), ((14, 42), (16, 26), (36, 22), (50, 26)),
                 ((50, 26), (64, 22), (84, 26), (86, 42)), ((86, 42), (88, 58), (72, 84), (50, 94)))
    glossy(s, body, ("#f0303e", "#ff9ea4", "#a60c1e", "#600612"))
    for k, (x, y) in enumerate([(32, 44), (50, 40), (68, 44), (26, 58), (42, 56), (58, 56), (74, 58),
                                (36, 70), (52, 70), (66, 70), (44, 82), (58, 82)]):
        s.ellipse(x, y, 1.6, 2.6, "#ffe890", 0.95, rot=0.3 if x < 50 else -0.3)
        s.ellipse(x + 0.4, y + 0.8, 1.0, 1.4, "#a0600a", 0.6)
    for a in (-1.2, -0.6, 0, 0.6, 1.2):
        leaf(s, 50, 30, 20, 7, a, LEAF)
    s.circle(50, 28, 4, "#2f8a2a", stroke="#0f4a18", sw=1.2)
    stem(s, [(50, 26), (52, 10)], 3.4, "#3a8a2a")
    return s


def apple():
    s = G.Svg()
    body = curve(((50, 30), (62, 18), (90, 22), (88, 52)), ((88, 52), (86, 78), (68, 94), (58, 92)),
                 ((58, 92), (54, 90), (46, 90), (42, 92)), ((42, 92), (32, 94), (14, 78), (12, 52)),
                 ((12, 52), (10, 22), (38, 18), (50, 30)))
    glossy(s, body, ("#7ed03a", "#e0ff9a", "#3a8a14", "#1f5008"))
    stem(s, [(50, 30), (46, 12)], 4.4)
    leaf(s, 50, 22, 24, 9, 1.0)
    s.ellipse(66, 66, 10, 7, "#ffe060", 0.3, rot=0.4)
    return s


def pear():
    s = G.Svg()
    body = curve(((50, 18), (60, 18), (62, 34), (66, 44)), ((66, 44), (84, 58), (84, 92), (50, 92)),
                 ((50, 92), (16, 92), (16, 58), (34, 44)), ((34, 44), (38, 34), (40, 18), (50, 18)))
    glossy(s, body, ("#d6d840", "#fbffa8", "#8a9414", "#4a5008"))
    s.ellipse(64, 72, 9, 7, "#ff9a40", 0.35, rot=0.3)
    stem(s, [(50, 20), (54, 8)], 4)
    leaf(s, 54, 12, 18, 7, 1.3)
    return s


def lemon():
    s = G.Svg()
    body = G.rotate(curve(((8, 52), (20, 46), (24, 22), (50, 22)), ((50, 22), (76, 22), (80, 46), (92, 52)),
                          ((92, 52), (80, 58), (76, 82), (50, 82)), ((50, 82), (24, 82), (20, 58), (8, 52))),
                    -0.35, 50, 52)
    glossy(s, body, ("#ffe030", "#fffab8", "#d6a400", "#7a5800"))
    for x, y in [(40, 44), (56, 40), (62, 58), (46, 62), (34, 56), (66, 48)]:
        s.circle(x, y, 0.9, "#c89a00", 0.5)
    leaf(s, 70, 24, 20, 7, 0.9)
    return s


def grapes():
    s = G.Svg()
    stem(s, [(50, 24), (54, 8)], 4)
    leaf(s, 54, 16, 22, 9, -1.1)
    purple = ("#8a4ad6", "#d8b0ff", "#4e1c96", "#2a0c5a")
    for x, y in [(36, 36), (50, 34), (64, 36), (29, 52), (43, 50), (57, 50), (71, 52), (36, 66), (50, 66),
                 (64, 66), (43, 80), (57, 80), (50, 93)]:
        if y > 90:
            continue
        glossy(s, G.circle(x, y, 9.6, 40), purple, rim_width=1.8, bounce=False)
    return s


def mushroom():
    s = G.Svg()
    st = G.rounded([(38, 52), (62, 52), (66, 90), (34, 90)], [2, 2, 8, 8], 6)
    glossy(s, st, ("#f8ecd4", "#ffffff", "#d0b48a", "#7a5a34"))
    cap = curve(((8, 58), (6, 26), (30, 12), (50, 12)), ((50, 12), (70, 12), (94, 26), (92, 58)),
                ((92, 58), (70, 64), (30, 64), (8, 58)))
    glossy(s, cap, ("#ee3a34", "#ff9a8a", "#a8101a", "#5e0610"))
    for x, y, r in [(30, 32, 6), (54, 24, 5), (72, 38, 6.5), (46, 46, 5), (20, 48, 3.5), (82, 52, 3.5)]:
        s.circle(x, y, r, "#fff8ea", stroke="#e0c8a8", sw=0.8)
    return s


def carrot():
    s = G.Svg()
    for a, l in ((-0.5, 26), (0, 30), (0.5, 26)):
        leaf(s, 60, 30, l, 7, a + 0.5)
    body = G.rotate(curve(((34, 30), (40, 24), (60, 24), (66, 30)), ((66, 30), (66, 56), (54, 84), (50, 96)),
                          ((50, 96), (46, 84), (34, 56), (34, 30))), 0.5, 50, 50)
    glossy(s, body, ("#ff8a1e", "#ffd08a", "#c85400", "#6e2c00"))
    for k in range(4):
        y = 42 + k * 12
        seg = G.rotate([(40 + k * 2, y), (52 - k * 1.5, y + 2)], 0.5, 50, 50)
        s.line(seg, "#a84200", 1.5, 0.6)
    return s


def bell():
    s = G.Svg()
    body = curve(((50, 18), (70, 18), (74, 40), (76, 58)), ((76, 58), (78, 72), (90, 76), (90, 80)),
                 ((90, 80), (70, 86), (30, 86), (10, 80)), ((10, 80), (10, 76), (22, 72), (24, 58)),
                 ((24, 58), (26, 40), (30, 18), (50, 18)))
    glossy(s, body, GOLD)
    s.circle(50, 88, 7, "#c88a08", stroke="#6e4a00", sw=1.6)
    s.path("M12,79 Q50,90 88,79", stroke="#fff3a0", sw=1.6, opacity=0.7)
    # Red bow on top.
    for side in (-1, 1):
        lobe = G.rounded([(50, 16), (50 + side * 20, 6), (50 + side * 20, 24)], 3, 4)
        glossy(s, lobe, ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610"), rim_width=1.8, shadow=False, specular=False)
    s.circle(50, 15, 5, "#e8283a", stroke="#5e0610", sw=1.6)
    return s


def key():
    s = G.Svg()
    ring = G.circle(30, 34, 20, 60)
    hole = list(reversed(G.circle(30, 34, 9, 40)))
    shaft = G.rotate(G.rounded(G.rect(40, 29, 52, 11), 4, 4), 0.68, 30, 34)
    teeth = [G.rotate(G.rect(72, 40, 7, 11), 0.68, 30, 34), G.rotate(G.rect(82, 40, 7, 14), 0.68, 30, 34)]
    base, light, shade, rim = GOLD
    for p in [ring, shaft] + teeth:
        soft_shadow(s, p, strength=0.08, layers=2)
    body = s.rad(34, 30, 70, [(0, light), (0.4, base), (1, shade)])
    for p in [ring, shaft] + teeth:
        s.poly(p, rim, stroke=rim, sw=3.4)
    for p in [shaft] + teeth:
        s.poly(p, body)
    s.path(G.d(ring) + " " + G.d(hole), body, stroke=rim, sw=0.01)
    s.poly(list(reversed(hole)), "none", stroke=rim, sw=2.4)
    s.path("M18,24 A14,14 0 0 1 34,18", stroke="#ffffff", sw=2.4, opacity=0.8)
    s.line(G.rotate([(46, 31.5), (86, 31.5)], 0.68, 30, 34), "#ffffff", 1.6, 0.6)
    return s


def crown():
    s = G.Svg()
    body = G.rounded([(12, 80), (8, 30), (30, 52), (50, 20), (70, 52), (92, 30), (88, 80)],
                     [4, 3, 4, 3, 4, 3, 4], 6)
    glossy(s, body, GOLD)
    s.poly(G.rounded(G.rect(12, 72, 76, 14), 4, 4), s.lin(0, 72, 0, 86, [(0, "#ffe066"), (1, "#c08000")]),
           stroke="#7a4a00", sw=2)
    for x, c in ((30, ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610")), (50, ("#2f8ef4", "#9fdcff", "#1550b8", "#0b2e78")),
                 (70, ("#3fc84c", "#bff78f", "#178a2c", "#0c531a"))):
        glossy(s, G.circle(x, 79, 4.6, 24), c, rim_width=1.2, shadow=False, bounce=False)
    for x, y in ((8, 30), (50, 20), (92, 30)):
        s.circle(x, y, 5, "#fff3a0", stroke="#7a4a00", sw=1.6)
    return s


def gem():
    s = G.Svg()
    outline = [(24, 22), (76, 22), (94, 42), (50, 92), (6, 42)]
    soft_shadow(s, outline)
    base, light, shade, rim = ("#3ad6e8", "#c8fbff", "#1488a8", "#0a4a5e")
    s.poly(outline, rim, stroke=rim, sw=3.4)
    facets = [
        ([(24, 22), (40, 22), (32, 42), (6, 42)], G.mix(base, light, 0.5)),
        ([(40, 22), (60, 22), (68, 42), (32, 42)], G.mix(base, light, 0.85)),
        ([(60, 22), (76, 22), (94, 42), (68, 42)], base),
        ([(6, 42), (32, 42), (50, 92)], G.mix(base, shade, 0.3)),
        ([(32, 42), (68, 42), (50, 92)], G.mix(base, light, 0.25)),
        ([(68, 42), (94, 42), (50, 92)], G.mix(base, shade, 0.65)),
    ]
    for pts, c in facets:
        s.poly(pts, c, stroke="#ffffff", sw=0.8, opacity=1)
    s.poly([(42, 24), (58, 24), (52, 36)], "#ffffff", 0.8)
    s.poly(G.rounded(G.star_points(26, 30, 7, 1.8, 4), 0.6, 2), "#ffffff", 0.95)
    return s


def clover():
    s = G.Svg()
    stem(s, [(50, 54), (56, 76), (66, 92)], 4.2, "#3a8a2a")
    for a in (0, 90, 180, 270):
        r = math.radians(a + 45)
        cx, cy = 50 + 19 * math.cos(r), 46 + 19 * math.sin(r)
        h = G.rotate(G.heart(cx, cy, 36), r - math.pi / 2 + math.pi, cx, cy)
        glossy(s, h, LEAF, rim_width=2.4, bounce=False)
    s.circle(50, 46, 4, "#2f9a2a", stroke="#0f4a18", sw=1.2)
    return s


def teacup():
    s = G.Svg()
    saucer = G.ellipse(50, 84, 42, 10, 64)
    glossy(s, saucer, ("#e8f0ff", "#ffffff", "#98a8d0", "#4a5a8a"), rim_width=2.2, bounce=False, specular=False)
    s.path("M70,42 C92,40 92,66 70,68", stroke="#4a5a8a", sw=9)
    s.path("M70,42 C92,40 92,66 70,68", stroke="#e8f0ff", sw=5)
    cup = curve(((14, 34), (40, 30), (60, 30), (86, 34)), ((86, 34), (86, 60), (74, 82), (50, 82)),
                ((50, 82), (26, 82), (14, 60), (14, 34)))
    glossy(s, cup, ("#e8f0ff", "#ffffff", "#98a8d0", "#4a5a8a"))
    s.path("M20,52 Q50,60 80,52", stroke="#3a6ae0", sw=4, opacity=0.9)
    for x in (30, 50, 70):
        s.circle(x, 66, 3.2, "#f05a8a", 0.9)
    s.ellipse(50, 34, 34, 5, "#8a4a1a", stroke="#4a5a8a", sw=1.4)
    for k, x in enumerate((40, 52)):
        s.path(f"M{x},24 C{x - 6},16 {x + 6},12 {x},4", stroke="#ffffff", sw=2.4, opacity=0.65 - 0.2 * k)
    return s


def cupcake():
    s = G.Svg()
    wrap = [(20, 56), (80, 56), (70, 92), (30, 92)]
    glossy(s, G.rounded(wrap, 3, 3), ("#4ab8f0", "#b8ecff", "#1a74b0", "#0a3a5e"), gloss=0.3, specular=False)
    for k in range(1, 7):
        x0 = 20 + k * 60 / 7
        x1 = 30 + k * 40 / 7
        s.line([(x0, 58), (x1, 90)], "#0a4a7e", 1.6, 0.5)
    frost = curve(((14, 58), (6, 46), (18, 36), (26, 38)), ((26, 38), (24, 22), (44, 16), (50, 22)),
                  ((50, 22), (56, 16), (76, 22), (74, 38)), ((74, 38), (82, 36), (94, 46), (86, 58)),
                  ((86, 58), (62, 64), (38, 64), (14, 58)))
    glossy(s, frost, ("#ff8ac4", "#ffd8ec", "#d8408a", "#7a1a4a"))
    glossy(s, G.circle(50, 16, 9, 40), ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610"), rim_width=1.8)
    s.path("M50,8 Q52,2 60,0", stroke="#3a6a1a", sw=2)
    for x, y, a, c in [(30, 46, 0.4, "#ffe040"), (44, 38, -0.6, "#6ae0ff"), (62, 44, 0.9, "#ffffff"),
                       (72, 52, -0.3, "#ffe040"), (38, 54, 1.2, "#7ae07a"), (56, 54, -1.0, "#6ae0ff")]:
        s.line(G.rotate([(x - 2.6, y), (x + 2.6, y)], a, x, y), c, 2.4)
    return s


def ice_cream():
    s = G.Svg()
    cone = [(26, 48), (74, 48), (50, 96)]
    glossy(s, G.rounded(cone, [3, 3, 4], 4), ("#e8b060", "#ffe2a8", "#b0762a", "#6a4010"), gloss=0.3)
    segs = []
    for k in range(-4, 5):
        segs += [((38 + k * 8, 40), (62 + k * 8, 96)), ((62 + k * 8, 40), (38 + k * 8, 96))]
    hatch(s, G.scale(cone, 0.9, 50, 62), segs, "#8a5418", 1.3, 0.55)
    glossy(s, G.circle(37, 40, 17, 48), ("#ff9ac8", "#ffe0ee", "#e04a8a", "#7a1a4a"), rim_width=2.4)
    glossy(s, G.circle(63, 40, 17, 48), ("#fff2d0", "#ffffff", "#e0c48a", "#7a5a2a"), rim_width=2.4)
    glossy(s, G.circle(50, 24, 17, 48), ("#9a5a32", "#e0a070", "#5a2e12", "#2e1406"), rim_width=2.4)
    glossy(s, G.circle(50, 8, 6, 30), ("#e8283a", "#ff9a9a", "#a00c1e", "#5e0610"), rim_width=1.6, shadow=False)
    return s


def donut():
    s = G.Svg()
    outer = G.circle(50, 52, 42, 96)
    hole = G.circle(50, 52, 13, 48)
    soft_shadow(s, outer)
    s.path(G.d(outer) + " " + G.d(list(reversed(hole))), s.rad(44, 44, 56, [(0, "#f6c080"), (0.6, "#d8904a"),
           (1, "#9a5a22")]), stroke="#5a2e0a", sw=2.4)
    icing = []
    for k in range(96):
        a = 2 * math.pi * k / 96
        r = 36 + 3.2 * math.sin(a * 7) + 1.5 * math.sin(a * 3)
        icing.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    ihole = G.circle(50, 50, 17, 48)
    s.path(G.d(icing) + " " + G.d(list(reversed(ihole))), s.rad(42, 40, 50, [(0, "#ffd8ec"), (0.5, "#ff7ab8"),
           (1, "#d83a82")]), stroke="#a01a5a", sw=1.4)
    s.poly(list(reversed(hole)), "none", stroke="#5a2e0a", sw=1.6)
    cols = ["#ffe040", "#6ae0ff", "#ffffff", "#7ae07a", "#ff9a30", "#b08aff"]
    for k in range(16):
        a = 2 * math.pi * k / 16 + 0.3
        r = 26 + (k % 3) * 3
        x, y = 50 + r * math.cos(a), 50 + r * math.sin(a)
        s.line(G.rotate([(x - 2.5, y), (x + 2.5, y)], a * 2.3, x, y), cols[k % 6], 2.3)
    s.path("M22,36 A30,30 0 0 1 44,18", stroke="#ffffff", sw=3.4, opacity=0.75)
    return s


def candy_cane():
    s = G.Svg()
    pts = [(62, 94), (62, 36)]
    for k in range(13):
        a = math.pi * k / 12
        pts.append((46 + 16 * math.cos(a), 36 - 16 * math.sin(a)))
    pts.append((30, 46))
    s.line([(p[0] + 2, p[1] + 3) for p in pts], "#2a1205", 19, 0.18)
    s.line(pts, "#7a0a12", 17)
    s.line(pts, "#ffffff", 13)
    # Red bands: short thick strokes across the path at regular steps.
    total = []
    for i in range(len(pts) - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        seg = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(seg / 2))
        for k in range(n):
            total.append((x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, math.atan2(y1 - y0, x1 - x0)))
    for i, (x, y, a) in enumerate(total):
        if i % 7 == 0:
            c, sn = math.cos(a + 0.7), math.sin(a + 0.7)
            s.line([(x - 6.5 * sn, y + 6.5 * c), (x + 6.5 * sn, y - 6.5 * c)], "#e8283a", 3.6)
    s.line([(p[0] - 3, p[1]) for p in pts[:2]], "#ffffff", 2.4, 0.7)
    return s


def pumpkin():
    s = G.Svg()
    colours = ("#ff8a1e", "#ffd08a", "#c85400", "#6e2c00")
    for x, rx in ((30, 20), (70, 20), (40, 20), (60, 20), (50, 18)):
        glossy(s, G.ellipse(x, 60, rx, 30, 64), colours, rim_width=2.2, bounce=False, shadow=False)
    stem(s, [(50, 32), (52, 22), (58, 14)], 6, "#5a8a2a")
    leaf(s, 54, 28, 20, 8, 1.2)
    return s


ALL = [acorn, cherries, strawberry, apple, pear, lemon, grapes, mushroom, carrot, bell,
       key, crown, gem, clover, teacup, cupcake, ice_cream, donut, candy_cane, pumpkin]
