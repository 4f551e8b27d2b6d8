#!/usr/bin/env python3
"""Tiled's "Play in the game" command: the open map in the game's window.

    tools/tiled/play.py MAP [GAME OPTIONS...]

Runs `tellimoor --level-file MAP`: the level as it is in the file, whose result is stored
nowhere. Options after the map go to the game (--seed N, --software, ...).
"""
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from programs import program  # noqa: E402


def main(argv):
    if not argv or argv[0].startswith("-"):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    game = program("tellimoor")
    os.execv(game, [game, "--level-file", os.path.abspath(argv[0])] + argv[1:])


if __name__ == "__main__":
    main(sys.argv[1:])
