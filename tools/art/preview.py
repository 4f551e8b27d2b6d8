"""Previews: renders SVG files through SDL2_image (the same nanosvg rasteriser the game uses)
and lays them out on contact sheets with ImageMagick's montage."""
import ctypes
import ctypes.util
import os
import shutil
import subprocess


class _Surface(ctypes.Structure):
    """The leading fields of SDL_Surface, as far as the pixels."""
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int), ("h", ctypes.c_int),
                ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


# SDL_PIXELFORMAT_ABGR8888: bytes R, G, B, A in memory on the little-endian machines we build on.
_PIXELFORMAT_RGBA32 = 0x16762004


class Rasteriser:
    def __init__(self):
        sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
        img = ctypes.CDLL(ctypes.util.find_library("SDL2_image-2.0") or "libSDL2_image-2.0.so.0")
        sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        sdl.SDL_RWFromConstMem.restype = ctypes.c_void_p
        sdl.SDL_RWFromConstMem.argtypes = [ctypes.c_char_p, ctypes.c_int]
        sdl.SDL_RWclose.argtypes = [ctypes.c_void_p]
        sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
        sdl.SDL_GetError.restype = ctypes.c_char_p
        img.IMG_LoadSizedSVG_RW.restype = ctypes.c_void_p
        img.IMG_LoadSizedSVG_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        img.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        img.IMG_SavePNG.restype = ctypes.c_int
        sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(_Surface)
        sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
        self.sdl, self.img = sdl, img

    def rgba(self, svg_text, w, h):
        """An SVG held in memory rasterised to w x h pixels: bytes R, G, B, A row by row."""
        data = svg_text.encode()
        rw = self.sdl.SDL_RWFromConstMem(data, len(data))
        surf = self.img.IMG_LoadSizedSVG_RW(rw, int(w), int(h))
        self.sdl.SDL_RWclose(rw)
        if not surf:
            raise RuntimeError(self.sdl.SDL_GetError().decode())
        rgba = self.sdl.SDL_ConvertSurfaceFormat(surf, _PIXELFORMAT_RGBA32, 0)
        self.sdl.SDL_FreeSurface(surf)
        if not rgba:
            raise RuntimeError(self.sdl.SDL_GetError().decode())
        s = rgba.contents
        rows = [ctypes.string_at(s.pixels + y * s.pitch, s.w * 4) for y in range(s.h)]
        self.sdl.SDL_FreeSurface(rgba)
        return b"".join(rows)

    def render(self, svg_path, png_path, w, h):
        rw = self.sdl.SDL_RWFromFile(svg_path.encode(), b"rb")
        if not rw:
            raise RuntimeError(f"{svg_path}: {self.sdl.SDL_GetError().decode()}")
        self._save(rw, svg_path, png_path, w, h)

    def render_text(self, svg_text, png_path, w, h):
        """Renders an SVG held in memory."""
        data = svg_text.encode()
        rw = self.sdl.SDL_RWFromConstMem(data, len(data))
        if not rw:
            raise RuntimeError(f"{png_path}: {self.sdl.SDL_GetError().decode()}")
        self._save(rw, png_path, png_path, w, h)

    def _save(self, rw, source, png_path, w, h):
        surf = self.img.IMG_LoadSizedSVG_RW(rw, int(w), int(h))
        self.sdl.SDL_RWclose(rw)
        if not surf:
            raise RuntimeError(f"{source}: {self.sdl.SDL_GetError().decode()}")
        os.makedirs(os.path.dirname(png_path), exist_ok=True)
        saved = self.img.IMG_SavePNG(surf, png_path.encode())
        self.sdl.SDL_FreeSurface(surf)
        if saved != 0:
            raise RuntimeError(f"{png_path}: {self.sdl.SDL_GetError().decode()}")


def sheet(pngs, out, tile_px, columns=8, background="#5a3a5e", label=True):
    """A contact sheet of PNG files (each scaled into a tile), captioned with its file name."""
    if not shutil.which("montage") or not pngs:
        return False
    cmd = ["montage"]
    if label:
        cmd += ["-label", "%t", "-font", "DejaVu-Sans", "-pointsize", "11", "-fill", "#ffffff"]
    cmd += pngs + ["-background", background, "-geometry", f"{tile_px}x{tile_px}+6+6",
                   "-tile", f"{columns}x", out]
    subprocess.run(cmd, check=True)
    return True


GROUPS = [
    ("cookies", "Sprites/Cookies/", 160, 5),
    ("items", "Sprites/Items/", 128, 8),
    ("tiles_and_frame", "Sprites/Tiles/", 128, 4),
    ("effects", "Sprites/Effects/", 128, 6),
    ("ui", "Sprites/UI/", 160, 6),
    ("cakes", "Cakes/", 160, 8),
]


def make_all(art, resources, out_dir):
    """Renders every picture at a useful size and writes one contact sheet per group, plus a
    mock board assembled from the real tile, frame and piece pictures."""
    os.makedirs(out_dir, exist_ok=True)
    r = Rasteriser()
    rendered = {}
    for path, svg in art.items():
        w, h = svg.px_w, svg.px_h
        k = 160 / max(w, h) if max(w, h) <= 200 else 1
        if path.startswith("Sprites/Borders/"):
            k = 2
        if path.startswith("Sprites/Effects/") and "stripe" in path:
            k = 0.3
        png = os.path.join(out_dir, "png", path + ".png")
        r.render(os.path.join(resources, path + ".svg"), png, max(1, round(w * k)), max(1, round(h * k)))
        rendered[path] = png
    sheets = []
    for name, prefix, tile, cols in GROUPS:
        pngs = [rendered[p] for p in sorted(rendered) if p.startswith(prefix)]
        if name == "tiles_and_frame":
            pngs += [rendered[p] for p in sorted(rendered) if p.startswith("Sprites/Borders/")]
        out = os.path.join(out_dir, f"sheet_{name}.png")
        if sheet(pngs, out, tile, cols):
            sheets.append(out)
    scenes = [(p, 200, 6) for p in ("Sprites/Map/", "Sprites/Guide/", "Sprites/Home/", "Sprites/Splash/")]
    for prefix, tile, cols in scenes:
        pngs = [rendered[p] for p in sorted(rendered) if p.startswith(prefix)]
        out = os.path.join(out_dir, "sheet_" + prefix.split("/")[1].lower() + ".png")
        if sheet(pngs, out, tile, cols):
            sheets.append(out)
    for name, draw in (("mock_board.png", board_mock), ("mock_map.png", map_mock), ("mock_home.png", home_mock)):
        mock = os.path.join(out_dir, name)
        if draw(r, resources, mock):
            sheets.append(mock)
    return sheets


class Screen:
    """A 720 x 1280 mock screen composed with ImageMagick from rendered pictures."""

    def __init__(self, r, resources, out):
        self.r, self.resources, self.out = r, resources, out
        self.tmp = os.path.join(os.path.dirname(out), "png", "screens")
        os.makedirs(self.tmp, exist_ok=True)
        self.draws = []

    def png(self, path, w, h):
        f = os.path.join(self.tmp, path.replace("/", "_") + f"_{w}x{h}.png")
        if not os.path.exists(f):
            self.r.render(os.path.join(self.resources, path + ".svg"), f, w, h)
        return f

    def put(self, path, cx, cy, w, h=None):
        """Places a picture centred on (cx, cy) at w x h reference pixels."""
        h = h or w
        self.draws += ["-draw", f"image over {cx - w / 2:.0f},{cy - h / 2:.0f} {w},{h} '{self.png(path, w, h)}'"]

    def text(self, s, cx, cy, size, fill="#ffffff"):
        self.draws += ["-font", "DejaVu-Sans-Bold", "-pointsize", str(size), "-fill", fill, "-stroke", "#3b1d0c",
                       "-strokewidth", "2", "-gravity", "NorthWest",
                       "-annotate", f"+{cx - size * 0.3 * len(s):.0f}+{cy - size * 0.62:.0f}", s, "-stroke", "none"]

    def save(self, background):
        cmd = ["convert", "-size", "720x1280", "xc:#000000"]
        for path, y in background:
            cmd += ["-draw", f"image over 0,{y} 720,1280 '{self.png(path, 720, 1280)}'"]
        subprocess.run(cmd + self.draws + [self.out], check=True)


def map_mock(r, resources, out):
    """A map screen: a world background stacked twice (its seam runs across the middle), the
    winding path of level buttons with stars, the avatar pin, props, the top strip and buttons."""
    if not shutil.which("convert"):
        return False
    import math
    sc = Screen(r, resources, out)
    levels = []
    for k in range(9):
        y = 1180 - k * 128
        x = 360 + 170 * math.sin(k * 0.9)
        levels.append((x, y))
    for (x1, y1), (x2, y2) in zip(levels, levels[1:]):
        for t in (0.25, 0.5, 0.75):
            sc.put("Sprites/Map/path_dot", x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 28)
    for x, y, k in ((80, 420, 1), (640, 700, 2), (90, 1000, 3), (620, 1120, 1), (640, 300, 3)):
        sc.put(f"Sprites/Map/world1_decor_{k}", x, y, 170)
    current = 5
    for k, (x, y) in enumerate(levels):
        kind = "opened" if k < current else "current" if k == current else "locked"
        sc.put(f"Sprites/Map/level_{kind}", x, y, 110)
        if k != current + 1 and k <= current + 2:
            sc.text(str(k + 1), x, y - 4, 34 if k < 9 else 28)
        if k < current:
            for j, dx in enumerate((-32, 0, 32)):
                sc.put("Sprites/Map/star_" + ("earned" if j < 3 - k % 2 else "empty"), x + dx, y + 52 - (8 if j == 1 else 0), 40)
    px, py = levels[current]
    sc.put("Sprites/Map/avatar_default", px, py - 130, 100)
    sc.put("Sprites/Map/avatar_pin", px, py - 120, 120, 150)
    sc.put("Sprites/Map/top_panel", 360, 75, 720, 150)
    sc.put("Sprites/Map/btn_lives", 60, 60, 84)
    sc.put("Sprites/Map/star_bar", 250, 60, 220, 61)
    sc.put("Sprites/UI/coin_bar", 490, 60, 220, 61)
    sc.put("Sprites/Map/btn_settings", 664, 60, 84)
    sc.text("5", 60, 58, 30)
    sc.text("42", 270, 58, 28)
    sc.text("1250", 510, 58, 28)
    for k, name in enumerate(("btn_daily_rewards", "btn_lucky_spin", "btn_free_coins", "btn_packs")):
        sc.put("Sprites/Map/" + name, 60, 220 + k * 104, 92)
    for k, name in enumerate(("btn_profile", "btn_friends", "btn_rankings")):
        sc.put("Sprites/Map/" + name, 660, 220 + k * 104, 92)
    sc.put("Sprites/Map/btn_world_up", 660, 560, 110)
    sc.put("Sprites/Map/btn_world_down", 660, 1190, 110)
    sc.put("Sprites/Map/btn_found_target", 60, 1190, 92)
    sc.save([("Sprites/Map/world1_bg", -640), ("Sprites/Map/world1_bg", 640)])
    return True


def home_mock(r, resources, out):
    """The home screen: background, wordmark, the start button with its label, small buttons."""
    if not shutil.which("convert"):
        return False
    sc = Screen(r, resources, out)
    sc.put("Sprites/Home/title", 360, 250, 640, 300)
    sc.put("Sprites/Home/button_start", 360, 1020, 360, 130)
    sc.text("PLAY", 360, 1010, 52)
    sc.put("Sprites/UI/button_settings", 70, 1200, 90)
    sc.put("Sprites/Map/btn_daily_rewards", 650, 1200, 90)
    sc.put("Sprites/UI/loading_cookie", 650, 90, 80)
    sc.save([("Sprites/Home/background", 0)])
    return True


# A board with holes, notches and a diagonal touch, so every kind of frame end appears.
MOCK_LAYOUT = [
    "..#####..",
    ".#######.",
    "####.####",
    "###...###",
    "####.####",
    "#########",
    ".##.#.##.",
    "..#...#..",
]
MOCK_ITEMS = "Sprites/Cookies/{}"


def board_mock(r, resources, out, px=96):
    """Draws a board the way the game places it: tiles 0.96 apart, frame pieces 0.55 out from
    a tile's centre, pieces 0.9 wide, everything at `px` pixels per 0.96 world units."""
    if not shutil.which("convert"):
        return False
    import random
    rows, cols = len(MOCK_LAYOUT), len(MOCK_LAYOUT[0])
    unit = px / 0.96
    margin = 60
    W, H = int(cols * px + 2 * margin), int(rows * px + 2 * margin)
    tmp = os.path.join(os.path.dirname(out), "png", "mock")
    os.makedirs(tmp, exist_ok=True)
    cache = {}

    def png_of(path, w_units, h_units):
        key = (path, w_units, h_units)
        if key not in cache:
            f = os.path.join(tmp, path.replace("/", "_") + f"_{w_units}x{h_units}.png")
            r.render(os.path.join(resources, path + ".svg"), f, round(w_units * unit), round(h_units * unit))
            cache[key] = f
        return cache[key]

    def tile_at(i, j):
        return 0 <= i < rows and 0 <= j < cols and MOCK_LAYOUT[i][j] == "#"

    draws = []

    def place(path, cx, cy, w_units, h_units):
        f = png_of(path, w_units, h_units)
        w, h = round(w_units * unit), round(h_units * unit)
        x = margin + cx * unit - w / 2
        y = margin + cy * unit - h / 2
        draws.append(f"image over {x:.0f},{y:.0f} {w},{h} '{f}'")

    centre = lambda i, j: (0.48 + j * 0.96, 0.48 + i * 0.96)
    for i in range(rows):
        for j in range(cols):
            if tile_at(i, j):
                cx, cy = centre(i, j)
                place("Sprites/Tiles/" + ("light_tile" if (i + j) % 2 == 0 else "dark_tile"), cx, cy, 0.96, 0.96)
    for i in range(rows):
        for j in range(cols):
            if not tile_at(i, j):
                continue
            cx, cy = centre(i, j)
            T = lambda di, dj: tile_at(i + di, j + dj)
            if not T(-1, 0):
                n = "top_" + ("left_bevel_" if T(-1, -1) else "top_" if T(0, -1) else "left_corner_")
                n += "right_bevel" if T(-1, 1) else "top" if T(0, 1) else "right_corner"
                place(f"Sprites/Borders/top/{n}", cx, cy - 0.55, 1.24, 0.14)
            if not T(1, 0):
                n = "bottom_" + ("left_bevel_" if T(1, -1) else "bottom_" if T(0, -1) else "left_corner_")
                n += "right_bevel" if T(1, 1) else "bottom" if T(0, 1) else "right_corner"
                place(f"Sprites/Borders/bottom/{n}", cx, cy + 0.55, 1.24, 0.14)
            if not T(0, -1):
                n = "left_" + ("top_bevel_" if T(-1, -1) else "left_" if T(-1, 0) else "top_corner_")
                n += "bottom_bevel" if T(1, -1) else "left" if T(1, 0) else "bottom_corner"
                place(f"Sprites/Borders/left/{n}", cx - 0.55, cy, 0.14, 1.24)
            if not T(0, 1):
                n = "right_" + ("top_bevel_" if T(-1, 1) else "right_" if T(-1, 0) else "top_corner_")
                n += "bottom_bevel" if T(1, 1) else "right" if T(1, 0) else "bottom_corner"
                place(f"Sprites/Borders/right/{n}", cx + 0.55, cy, 0.14, 1.24)
    rnd = random.Random(5)
    colours = ["blue", "green", "orange", "purple", "red", "yellow"]
    specials = {(1, 2): "_column_breaker", (2, 6): "_row_breaker", (5, 3): "_bomb_breaker", (5, 6): "_x_breaker"}
    for i in range(rows):
        for j in range(cols):
            if not tile_at(i, j):
                continue
            cx, cy = centre(i, j)
            if (i, j) == (0, 4):
                place("Sprites/Items/waffle_2", cx, cy, 0.96, 0.96)
            if (i, j) == (4, 1):
                place("Sprites/Items/waffle_3", cx, cy, 0.96, 0.96)
            if (i, j) == (5, 0):
                place("Sprites/Items/collectible_box", cx, cy, 0.96, 0.96)
            if (i, j) == (3, 1):
                place("Sprites/Cookies/rainbow", cx, cy, 0.9, 0.9)
            elif (i, j) == (4, 7):
                place("Sprites/Items/chocolate_3", cx, cy, 0.9, 0.9)
            elif (i, j) == (1, 6):
                place("Sprites/Items/marshmallow", cx, cy, 0.9, 0.9)
            elif (i, j) == (2, 2):
                place("Sprites/Items/gingerbread_2", cx, cy, 0.9, 0.9)
            elif (i, j) == (6, 6):
                place("Sprites/Items/rock_candy_5", cx, cy, 0.9, 0.9)
            elif (i, j) == (5, 0):
                place("Sprites/Items/collectible_12", cx, cy, 0.9, 0.9)
            else:
                c = colours[rnd.randrange(6)]
                place(MOCK_ITEMS.format(c + specials.get((i, j), "")), cx, cy, 0.9, 0.9)
            if (i, j) == (2, 7):
                place("Sprites/Items/cage_1", cx, cy, 0.96, 0.96)
    bg = os.path.join(tmp, "background.png")
    r.render(os.path.join(resources, "Sprites/UI/background_play.svg"), bg, W, int(W * 1600 / 1440))
    cmd = ["convert", bg, "-crop", f"{W}x{H}+0+200", "+repage"]
    for dr in draws:
        cmd += ["-draw", dr]
    cmd.append(out)
    subprocess.run(cmd, check=True)
    return True
