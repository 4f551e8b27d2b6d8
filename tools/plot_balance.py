#!/usr/bin/env python3
"""Draws the balancer's report as a PNG: win rate and moves by level.

    python3 tools/plot_balance.py                      # tools/balance_report.csv -> docs/balance.png
    python3 tools/plot_balance.py --report R.csv --out P.png --width 1200 --height 500

Green: the greedy bot's win rate (left scale, 0..1); grey: the designed win rate it aims at;
blue: the level's moves (right scale, 0..--max-moves). Light lines are the levels themselves,
dark ones the running mean over --window levels. Levels 0..3000 run left to right, with a
grid line every 250 levels and every tenth of the scales. Labels use a 3x5 pixel font.
Standard library only (the PNG is written with zlib and struct).
"""

import argparse
import csv
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, os.pardir))

# 3x5 digits and the few letters the labels need; each row is 3 bits, the high bit on the left.
FONT = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 2, 2, 2),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7), ".": (0, 0, 0, 0, 2), " ": (0, 0, 0, 0, 0),
    "W": (5, 5, 5, 7, 5), "I": (7, 2, 2, 2, 7), "N": (7, 5, 5, 5, 5), "M": (7, 7, 5, 5, 5),
    "O": (7, 5, 5, 5, 7), "V": (5, 5, 5, 5, 2), "E": (7, 4, 6, 4, 7), "S": (7, 4, 7, 1, 7),
    "L": (4, 4, 4, 4, 7), "T": (7, 2, 2, 2, 2), "A": (7, 5, 7, 5, 5), "R": (6, 5, 6, 5, 5),
    "G": (7, 4, 5, 5, 7), "D": (6, 5, 5, 5, 6),
}

WHITE = (255, 255, 255)
GRID = (228, 228, 228)
AXIS = (60, 60, 60)
WIN = (20, 130, 50)
WIN_RAW = (175, 225, 185)
TARGET = (120, 120, 120)
MOVES = (40, 80, 200)
MOVES_RAW = (185, 200, 240)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(WHITE * (w * h))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, x, y, s, c, scale=2):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "])
            for r, bits in enumerate(rows):
                for b in range(3):
                    if bits & (4 >> b):
                        for u in range(scale):
                            for v in range(scale):
                                self.set(x + b * scale + u, y + r * scale + v, c)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_report(path):
    rows = []
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            rows.append((int(row["level"]), float(row["winRate"]), float(row["target"]), int(row["moves"])))
    return sorted(rows)


def smooth(values, window):
    half = window // 2
    out = []
    for i in range(len(values)):
        part = values[max(0, i - half):i + half + 1]
        out.append(sum(part) / len(part))
    return out


def plot(rows, w, h, last_level, max_moves, window):
    c = Canvas(w, h)
    left, right, top, bottom = 50, w - 50, 30, h - 30
    pw, ph = right - left, bottom - top

    def x_of(level):
        return left + int(round(level / last_level * pw))

    def y_of(frac):
        return bottom - int(round(max(0.0, min(1.0, frac)) * ph))

    for k in range(0, last_level + 1, 250):
        c.vline(x_of(k), top, bottom, GRID)
        if k % 500 == 0:
            label = str(k)
            c.text(x_of(k) - len(label) * 4, bottom + 8, label, AXIS)
    for t in range(11):
        c.hline(left, right, y_of(t / 10), GRID)
    for t in (0, 5, 10):
        c.text(left - 34, y_of(t / 10) - 5, "%.1f" % (t / 10), WIN)
        c.text(right + 6, y_of(t / 10) - 5, str(max_moves * t // 10), MOVES)
    c.vline(left, top, bottom, AXIS)
    c.vline(right, top, bottom, AXIS)
    c.hline(left, right, bottom, AXIS)
    c.text(left, 8, "WIN RATE", WIN)
    c.text(left + 90, 8, "TARGET", TARGET)
    c.text(right - 40, 8, "MOVES", MOVES)

    # 16 games a level make a noisy win rate: each series is drawn raw (light) and as the mean of
    # the levels around it (dark).
    win = [r[1] for r in rows]
    moves = [r[3] / max_moves for r in rows]
    series = ((win, WIN_RAW), (moves, MOVES_RAW), ([r[2] for r in rows], TARGET),
              (smooth(moves, window), MOVES), (smooth(win, window), WIN))
    for values, colour in series:
        prev = None
        for r, v in zip(rows, values):
            p = (x_of(r[0]), y_of(v))
            if prev and r[0] - prev[0] == 1:
                c.line(prev[1][0], prev[1][1], p[0], p[1], colour)
            else:
                c.set(p[0], p[1], colour)
            prev = (r[0], p)
    return c


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--report", default=os.path.join(HERE, "balance_report.csv"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.png"))
    ap.add_argument("--width", type=int, default=1200)
    ap.add_argument("--height", type=int, default=500)
    ap.add_argument("--last-level", type=int, default=3000)
    ap.add_argument("--max-moves", type=int, default=80)
    ap.add_argument("--window", type=int, default=25, help="levels in the running mean")
    args = ap.parse_args(argv)
    rows = read_report(args.report)
    if not rows:
        ap.error("%s has no rows" % args.report)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(plot(rows, args.width, args.height, args.last_level, args.max_moves, args.window).png())
    print("wrote %s (%d levels)" % (args.out, len(rows)))


if __name__ == "__main__":
    main()
