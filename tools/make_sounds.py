#!/usr/bin/env python3
"""Synthesises the game's sound effects and music into resources/Sounds/.

    python3 tools/make_sounds.py            # everything (about a minute)
    python3 tools/make_sounds.py --only swap,drop --no-music   # a few effects, for tuning

Effects: 44.1 kHz mono, one file per clip of the audio manager, named after the clip
(resources/Sounds/<clip>.ogg). Music: one seamless loop per scene, 22.05 kHz mono
(resources/Sounds/Music/<scene>.ogg). resources/Sounds/README.md lists every file.

Python 3 standard library and oggenc (Debian's vorbis-tools), which encodes the synthesised
samples as Ogg Vorbis; the synthesiser lives in tools/sound/. Every sound is computed from fixed
seeds and encoded with a fixed quality and stream serial, so two runs write the same bytes.
"""
import argparse
import os
import sys
import zlib

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sound import synth as S  # noqa: E402
from sound.effects import EFFECTS  # noqa: E402
from sound.music import MUSIC  # noqa: E402

RESOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
SFX_RATE = 44100
MUSIC_RATE = 22050
# Vorbis quality (-1..10): 4 keeps the crunches and the music clean at about a seventh of the WAV size.
QUALITY = 4


def serial_of(name):
    """A stream serial number of its own for every file, fixed by its name."""
    return zlib.crc32(name.encode()) & 0x7FFFFFFF


def write(path, name, buf, sr):
    S.write_ogg(path, buf, sr, QUALITY, serial_of(name))
    # The engine tries .wav before .ogg: a WAV left from before would still be played.
    stale = os.path.splitext(path)[0] + ".wav"
    if os.path.exists(stale):
        os.remove(stale)


def render_effect(recipe, level, wet, sr=SFX_RATE):
    buf = recipe(sr)
    if wet > 0:
        buf = S.reverb(buf, sr, room=0.55, damp=0.5, wet=wet, tail=0.6)
    # Trim the silent end of the tail, then fade so the clip never ends on a click.
    threshold = 10 ** (-48 / 20) * S.peak(buf)
    end = len(buf)
    while end > 1 and abs(buf[end - 1]) < threshold:
        end -= 1
    buf = S.fade(buf[:end], sr, 0.001, 0.03)
    return S.normalize(buf, level)


def readme(effects, music):
    lines = [
        "# Sounds",
        "",
        "Written by `tools/make_sounds.py` (run it again after changing a recipe; do not edit the",
        f"Ogg files). Every clip is synthesised, then encoded as Ogg Vorbis (quality {QUALITY}) with `oggenc`.",
        "Effects are 44.1 kHz mono; each file is named after the audio manager's clip field it fills.",
        "Music loops are 22.05 kHz mono and loop seamlessly: the notes and the room that ring past",
        "the end of the last bar are folded back onto the first, and the encoded file decodes to",
        "exactly the synthesised samples, so the join falls on a whole bar.",
        "",
        "## Effects",
        "",
        "| File | Length | Played by |",
        "|---|---|---|",
    ]
    for name, seconds, use in effects:
        lines.append(f"| `Sounds/{name}.ogg` | {seconds:.2f} s | {use} |")
    lines += ["", "## Music", "", "| File | Length | Scene |", "|---|---|---|"]
    for name, seconds, use in music:
        lines.append(f"| `Sounds/Music/{name}.ogg` | {seconds:.1f} s | {use} |")
    lines += [
        "",
        "The praise clips (`great`, `exellent`, `amazing`) are rising jingles of three, four and five",
        "notes rather than voices. `exellent` keeps the clip field's own spelling.",
        "",
    ]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--only", help="comma-separated effect names to render (others are left alone)")
    ap.add_argument("--no-music", action="store_true", help="skip the music loops")
    args = ap.parse_args()
    only = set(args.only.split(",")) if args.only else None
    unknown = (only or set()) - {e[0] for e in EFFECTS}
    if unknown:
        ap.error("unknown effect(s): " + ", ".join(sorted(unknown)))
    out_dir = os.path.join(RESOURCES, "Sounds")
    os.makedirs(os.path.join(out_dir, "Music"), exist_ok=True)
    t0 = time.time()
    effect_rows = []
    for name, recipe, level, wet, use in EFFECTS:
        path = os.path.join(out_dir, name + ".ogg")
        if only is None or name in only:
            buf = render_effect(recipe, level, wet)
            write(path, name, buf, SFX_RATE)
            seconds = len(buf) / SFX_RATE
        else:
            seconds = _length_of(path)
        effect_rows.append((name, seconds, use))
    music_rows = []
    for name, song, use in MUSIC:
        path = os.path.join(out_dir, "Music", name + ".ogg")
        if not args.no_music:
            buf = song(MUSIC_RATE)
            write(path, "Music/" + name, buf, MUSIC_RATE)
            seconds = len(buf) / MUSIC_RATE
        else:
            seconds = _length_of(path)
        music_rows.append((name, seconds, use))
    with open(os.path.join(out_dir, "README.md"), "w", newline="\n") as f:
        f.write(readme(effect_rows, music_rows))
    total = sum(os.path.getsize(os.path.join(dp, fn)) for dp, _, fns in os.walk(out_dir) for fn in fns)
    print(f"wrote {len(effect_rows)} effects and {len(music_rows)} music loops to {out_dir} "
          f"({total / 1e6:.1f} MB) in {time.time() - t0:.0f} s")


def _length_of(path):
    if not os.path.exists(path):
        return 0.0
    rate, samples = S.ogg_length(path)
    return samples / rate


if __name__ == "__main__":
    main()
