"""Polygon geometry and a small SVG writer for the art generator.

The game rasterises SVG with nanosvg, which has no clipPath, mask or filter. Everything that
must stay inside a piece's outline (stripes, gloss, bevels) is therefore clipped here, in
Python, as polygons, and written out as plain paths. Gradients always use
gradientUnits="userSpaceOnUse" with absolute coordinates, which nanosvg and librsvg agree on.
"""
import math


# ---------------------------------------------------------------- polygons

def circle(cx, cy, r, n=72, start=-math.pi / 2):
    return [(cx + r * math.cos(start + 2 * math.pi * k / n), cy + r * math.sin(start + 2 * math.pi * k / n))
            for k in range(n)]


def ellipse(cx, cy, rx, ry, n=72, rot=0.0):
    c, s = math.cos(rot), math.sin(rot)
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def regular(cx, cy, r, sides, start=-math.pi / 2):
    return [(cx + r * math.cos(start + 2 * math.pi * k / sides), cy + r * math.sin(start + 2 * math.pi * k / sides))
            for k in range(sides)]


def star_points(cx, cy, r_out, r_in, points=5, start=-math.pi / 2):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = start + math.pi * k / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def rounded(poly, radius, steps=8):
    """Rounds every corner of a polygon (convex or concave) with a quadratic arc."""
    n = len(poly)
    out = []
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    for i in range(n):
        p = poly[i]
        a = poly[i - 1]
        b = poly[(i + 1) % n]
        d1 = (a[0] - p[0], a[1] - p[1])
        d2 = (b[0] - p[0], b[1] - p[1])
        l1 = math.hypot(*d1)
        l2 = math.hypot(*d2)
        if l1 == 0 or l2 == 0 or radii[i] <= 0:
            out.append(p)
            continue
        u1 = (d1[0] / l1, d1[1] / l1)
        u2 = (d2[0] / l2, d2[1] / l2)
        cosang = max(-1.0, min(1.0, u1[0] * u2[0] + u1[1] * u2[1]))
        ang = math.acos(cosang)
        if ang < 1e-3 or abs(ang - math.pi) < 1e-3:
            out.append(p)
            continue
        t = min(radii[i] / math.tan(ang / 2), l1 * 0.5, l2 * 0.5)
        t1 = (p[0] + u1[0] * t, p[1] + u1[1] * t)
        t2 = (p[0] + u2[0] * t, p[1] + u2[1] * t)
        for s in range(steps + 1):
            k = s / steps
            x = (1 - k) ** 2 * t1[0] + 2 * (1 - k) * k * p[0] + k * k * t2[0]
            y = (1 - k) ** 2 * t1[1] + 2 * (1 - k) * k * p[1] + k * k * t2[1]
            out.append((x, y))
    return out


def heart(cx, cy, size, n=96):
    """The classic parametric heart, `size` wide, centred on its bounding box."""
    raw = []
    for k in range(n):
        t = 2 * math.pi * k / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        raw.append((x, y))
    return fit(raw, cx, cy, size, None)


def bounds(poly):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


def fit(poly, cx, cy, width=None, height=None):
    x0, y0, x1, y1 = bounds(poly)
    s = width / (x1 - x0) if width else height / (y1 - y0)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return [(cx + (x - mx) * s, cy + (y - my) * s) for x, y in poly]


def scale(poly, s, cx=50, cy=50, sy=None):
    sy = s if sy is None else sy
    return [(cx + (x - cx) * s, cy + (y - cy) * sy) for x, y in poly]


def move(poly, dx, dy):
    return [(x + dx, y + dy) for x, y in poly]


def rotate(poly, ang, cx=50, cy=50):
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in poly]


def clip(subject, clip_poly):
    """Sutherland-Hodgman: `subject` (any simple polygon) inside a convex, clockwise-in-screen
    `clip_poly`. Concave subjects may leave zero-width seams along the clip edges, which fill
    nothing."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p1, p2, a, b):
        x1, y1 = p1
        x2, y2 = p2
        x3, y3 = a
        x4, y4 = b
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if den == 0:
            return p2
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(subject)
    n = len(clip_poly)
    for i in range(n):
        a, b = clip_poly[i], clip_poly[(i + 1) % n]
        inp = out
        out = []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(cross(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(cross(s, e, a, b))
            s = e
    return out


def half_plane(y=None, above=True, x=None, left=True, big=1000):
    """A large convex rectangle for clipping to one side of a horizontal or vertical line."""
    if y is not None:
        return rect(-big, -big, 2 * big, big + y) if above else rect(-big, y, 2 * big, big)
    return rect(-big, -big, big + x, 2 * big) if left else rect(x, -big, big, 2 * big)


def band(cx, cy, width, length, ang):
    """A rectangle `width` thick and `length` long through (cx, cy), turned by `ang` radians
    from vertical; clockwise on screen, so it can be a clip polygon."""
    hw, hl = width / 2, length / 2
    pts = [(-hw, -hl), (hw, -hl), (hw, hl), (-hw, hl)]
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in pts]


def inside(poly, pt):
    """Even-odd point in polygon."""
    x, y = pt
    res = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i - 1]
        x2, y2 = poly[i]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            res = not res
    return res


def centroid(poly):
    x0, y0, x1, y1 = bounds(poly)
    return (x0 + x1) / 2, (y0 + y1) / 2


def d(poly, close=True):
    """SVG path data of a polygon."""
    if not poly:
        return ""
    s = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in poly)
    return s + (" Z" if close else "")


# ---------------------------------------------------------------- colours

def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# ---------------------------------------------------------------- SVG document

class Svg:
    """One SVG file: a viewBox, gradient definitions with file-local ids, and shapes."""

    def __init__(self, w=100, h=100, px_w=None, px_h=None):
        self.w, self.h = w, h
        self.px_w = px_w or w
        self.px_h = px_h or h
        self.defs = []
        self.body = []
        self.n = 0

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = f' stop-opacity="{op:.3f}"' if op != 1 else ""
            out.append(f'<stop offset="{off:.3f}" stop-color="{col}"{extra}/>')
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        self.n += 1
        gid = f"g{self.n}"
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x1:.2f}" y1="{y1:.2f}" '
                         f'x2="{x2:.2f}" y2="{y2:.2f}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, cx, cy, r, stops):
        self.n += 1
        gid = f"g{self.n}"
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx:.2f}" cy="{cy:.2f}" '
                         f'r="{r:.2f}">{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def add(self, s):
        self.body.append(s)

    def poly(self, pts, fill="none", opacity=1.0, stroke=None, sw=0, join="round", extra=""):
        if not pts:
            return
        a = f'<path d="{d(pts)}" fill="{fill}"'
        if opacity != 1:
            a += f' opacity="{opacity:.3f}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{sw:.2f}" stroke-linejoin="{join}" stroke-linecap="round"'
        self.add(a + extra + "/>")

    def path(self, data, fill="none", opacity=1.0, stroke=None, sw=0, cap="round", join="round", extra=""):
        a = f'<path d="{data}" fill="{fill}"'
        if opacity != 1:
            a += f' opacity="{opacity:.3f}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{sw:.2f}" stroke-linejoin="{join}" stroke-linecap="{cap}"'
        self.add(a + extra + "/>")

    def line(self, pts, stroke, sw, opacity=1.0, cap="round"):
        self.path(d(pts, close=False), stroke=stroke, sw=sw, opacity=opacity, cap=cap)

    def circle(self, cx, cy, r, fill, opacity=1.0, stroke=None, sw=0):
        a = f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{fill}"'
        if opacity != 1:
            a += f' opacity="{opacity:.3f}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{sw:.2f}"'
        self.add(a + "/>")

    def ellipse(self, cx, cy, rx, ry, fill, opacity=1.0, rot=0.0, stroke=None, sw=0):
        if rot:
            self.poly(ellipse(cx, cy, rx, ry, 48, rot), fill, opacity, stroke, sw)
            return
        a = f'<ellipse cx="{cx:.2f}" cy="{cy:.2f}" rx="{rx:.2f}" ry="{ry:.2f}" fill="{fill}"'
        if opacity != 1:
            a += f' opacity="{opacity:.3f}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{sw:.2f}"'
        self.add(a + "/>")

    def embed(self, other, x, y, scale=1.0, opacity=1.0):
        """Draws another picture into this one at (x, y), scaled; its gradient ids are renamed
        so they cannot collide with this picture's."""
        self.n += 1
        prefix = f"e{self.n}"
        def rename(t):
            return t.replace('id="g', f'id="{prefix}g').replace("url(#g", f"url(#{prefix}g")
        self.defs += [rename(dd) for dd in other.defs]
        op = f' opacity="{opacity:.3f}"' if opacity != 1 else ""
        self.add(f'<g transform="translate({x:.2f},{y:.2f}) scale({scale:.4f})"{op}>'
                 + rename("".join(other.body)) + "</g>")

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.px_w:g}" height="{self.px_h:g}" '
                f'viewBox="0 0 {self.w:g} {self.h:g}">{defs}{"".join(self.body)}</svg>\n')
