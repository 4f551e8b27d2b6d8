#!/usr/bin/env python3
"""Screenshots of the play screen as a player sees it, for comparing two builds' looks.

For each window size it runs the game in a real window on a private X server and keeps:
  level1    level 1 at rest
  cursor    the keyboard cursor, two steps right of where it starts
  hint      the hint button pressed
  cascade   the hinted swap made, mid-cascade
  obstacles a level with waffles, chocolate, gingerbread, cages and collectibles at rest

    tools/screens.py --game build/ci/app/tellimoor --out shots/after
    tools/screens.py --game OLD/tellimoor --out shots/before --sizes 720x1280

Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them). Every run has its
own data directory in a temporary folder; the player's own is never read or written.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

OBSTACLE_LEVEL = 2694  # waffles of three depths, chocolate, gingerbread, cages and a collectible
BOARD_LINE = re.compile(r"board (\d+)x(\d+): cell \(0,0\) at window \(([\d.]+), ([\d.]+)\), cell pitch ([\d.]+) px")


class Game:
    def __init__(self, game, size, display, work, args):
        self.display, self.work = display, work
        self.env = dict(os.environ, DISPLAY=display)
        self.err = os.path.join(work, "game.err")
        w, h = size.split("x")
        data = os.path.join(work, "data")
        self.proc = subprocess.Popen(
            [game, "--data-dir", data, "--offline", "--log-ui", "--window", size, "--seed", "7"] + args,
            env=self.env, stdout=subprocess.DEVNULL, stderr=open(self.err, "w"))
        self.window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^TELLIMOOR$"],
                                     env=self.env, capture_output=True, text=True, timeout=60).stdout.split()[0]
        self.size = (int(w), int(h))

    def log(self):
        with open(self.err, errors="replace") as f:
            return f.read()

    def wait(self, pattern, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            found = re.findall(pattern, self.log())
            if found:
                return found[-1]
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        sys.exit(f"the game never logged {pattern!r}:\n{self.log()[-3000:]}")

    def board(self):
        self.wait(r"board state WAITING_USER_SWAP")
        time.sleep(0.3)  # the placement line follows the board's settling
        rows, cols, x0, y0, pitch = BOARD_LINE.findall(self.log())[-1]
        return int(rows), int(cols), float(x0), float(y0), float(pitch)

    def ui(self, path):
        rx = re.escape(path) + r" at \((\d+), (\d+)\) size (\d+) x (\d+)"
        x, y, w, h = (int(v) for v in self.wait(rx))
        return x + w // 2, y + h // 2

    def xdo(self, *a):
        subprocess.run(["xdotool"] + [str(v) for v in a], env=self.env, check=True)

    def tap(self, x, y):
        self.xdo("mousemove", "--window", self.window, int(x), int(y), "sleep", "0.15", "mousedown", "1",
                 "sleep", "0.1", "mouseup", "1")

    def drag(self, x0, y0, x1, y1):
        a = ["mousemove", "--window", self.window, int(x0), int(y0), "sleep", "0.2", "mousedown", "1", "sleep", "0.1"]
        for k in range(1, 5):
            a += ["mousemove", "--window", self.window, int(x0 + (x1 - x0) * k / 4), int(y0 + (y1 - y0) * k / 4),
                  "sleep", "0.05"]
        self.xdo(*a, "sleep", "0.1", "mouseup", "1")

    def shot(self, path):
        subprocess.run(["import", "-window", self.window, path], env=self.env, check=True)
        return path

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def cell_colours(png, board, work):
    """The mean colour of each cell's middle, as a rows x cols grid."""
    rows, cols, x0, y0, pitch = board
    out = os.path.join(work, "cells.txt")
    left, top = x0 - pitch / 2, y0 - pitch / 2
    subprocess.run(["convert", png, "-crop", f"{int(cols * pitch)}x{int(rows * pitch)}+{int(left)}+{int(top)}",
                    "+repage", "-filter", "Box", "-resize", f"{cols}x{rows}!", "txt:" + out], check=True)
    grid = {}
    for line in open(out):
        m = re.match(r"(\d+),(\d+): \((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)", line)
        if m:
            j, i = int(m.group(1)), int(m.group(2))
            grid[(i, j)] = tuple(float(v) for v in m.group(3, 4, 5))
    return grid


def hinted_swap(cells):
    """The swap that the three hinted cells make: one of them moves one step and lines them up."""
    for mover in cells:
        rest = [c for c in cells if c != mover]
        for di, dj in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            to = (mover[0] + di, mover[1] + dj)
            if to in rest:
                continue
            line = sorted(rest + [to])
            same_row = len({c[0] for c in line}) == 1 and [c[1] for c in line] == list(range(line[0][1], line[0][1] + 3))
            same_col = len({c[1] for c in line}) == 1 and [c[0] for c in line] == list(range(line[0][0], line[0][0] + 3))
            if same_row or same_col:
                return mover, to
    return None


def play_screen(game_path, size, out, display, keep):
    work = tempfile.mkdtemp(prefix="screens-")
    g = Game(game_path, size, display, work, ["--level", "1"])
    try:
        board = g.board()
        time.sleep(1.5)  # the target popup's dimming gone
        keep(g.shot(os.path.join(work, "level1.png")), "level1")

        for key in ("Right", "Right"):
            g.xdo("key", "--window", g.window, key)
            time.sleep(0.2)
        time.sleep(0.6)
        keep(g.shot(os.path.join(work, "cursor.png")), "cursor")
        for key in ("Left", "Left"):
            g.xdo("key", "--window", g.window, key)
            time.sleep(0.2)
        time.sleep(0.4)

        # The cursor stays where it was left: the hint is read against the board as it is now.
        before = cell_colours(g.shot(os.path.join(work, "before-hint.png")), board, work)
        hint = g.ui("CanvasUITop/HintButton")
        g.tap(*hint)
        changes = {}
        for k in range(6):
            time.sleep(0.25)
            png = g.shot(os.path.join(work, f"hint{k}.png"))
            now = cell_colours(png, board, work)
            for c, colour in now.items():
                d = sum(abs(a - b) for a, b in zip(colour, before[c]))
                changes[c] = max(changes.get(c, 0), d)
            if k == 2:
                keep(png, "hint")
        cells = sorted(changes, key=changes.get, reverse=True)[:3]
        swap = hinted_swap(cells)
        if swap is None:
            print(f"{size}: no swap found from the hinted cells {cells}; no cascade picture", file=sys.stderr)
            return
        rows, cols, x0, y0, pitch = board
        (i0, j0), (i1, j1) = swap
        g.drag(x0 + j0 * pitch, y0 + i0 * pitch, x0 + j1 * pitch, y0 + i1 * pitch)
        time.sleep(0.45)
        keep(g.shot(os.path.join(work, "cascade.png")), "cascade")
    finally:
        g.stop()
        shutil.rmtree(work, ignore_errors=True)


def obstacles(game_path, size, display, keep):
    work = tempfile.mkdtemp(prefix="screens-")
    g = Game(game_path, size, display, work, ["--level", str(OBSTACLE_LEVEL)])
    try:
        g.board()
        time.sleep(1.5)
        keep(g.shot(os.path.join(work, "obstacles.png")), "obstacles")
    finally:
        g.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True, help="the tellimoor program to photograph")
    ap.add_argument("--out", required=True, help="folder for the pictures (NAME-WxH.png)")
    ap.add_argument("--sizes", default="720x1280,1080x2400,1280x720")
    ap.add_argument("--half", action="store_true", help="also keep each picture at half size, 8-bit, for docs")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    display = f":{random.randint(200, 900)}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1400x2500x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        for size in a.sizes.split(","):
            def keep(png, name, size=size):
                dst = os.path.join(a.out, f"{name}-{size}.png")
                if a.half:
                    subprocess.run(["convert", png, "-resize", "50%", "PNG8:" + dst], check=True)
                else:
                    shutil.copyfile(png, dst)
                print(dst)
            play_screen(a.game, size, a.out, display, keep)
            obstacles(a.game, size, display, keep)
    finally:
        xvfb.kill()


if __name__ == "__main__":
    main()
