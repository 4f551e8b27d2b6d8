#!/usr/bin/env python3
"""Reruns the generators whose output is committed and checks that they still write it.

    python3 tools/check_generators.py                 # every generator, and the list of them
    python3 tools/check_generators.py make_art levelgen
    python3 tools/check_generators.py --list          # the generators' names (the test suite
                                                      # runs one test per generator)

Each generator runs in a fresh temporary copy of the checkout (the files git knows, as they are in
the working tree), so it reads the same inputs as in the checkout and writes where it always does,
and the checkout is never touched. Afterwards every file of the copy is compared with the
checkout's: a file the generator changed or added fails the check with one line naming the
generator and the first such file. The copy is removed afterwards.

A script under tools/ with a main that is neither a generator here nor listed in NOT_GENERATORS
fails the check too, so a new generator cannot be forgotten.

Standard library only.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, os.pardir))

# Generator -> its command line, relative to the checkout. Each writes into the tree itself.
GENERATORS = {
    "make_board_prefabs": ["tools/make_board_prefabs.py"],
    "make_play_scene": ["tools/make_play_scene.py"],
    "make_map_scenes": ["tools/make_map_scenes.py"],
    "make_popups": ["tools/make_popups.py"],
    "make_scenes": ["tools/make_scenes.py"],
    "make_social_screens": ["tools/make_social_screens.py"],
    "make_art": ["tools/make_art.py"],
    "make_economy": ["tools/make_economy.py"],
    "make_help_panels": ["tools/make_help_panels.py"],
    "make_sounds": ["tools/make_sounds.py"],
    "levelgen": ["tools/levelgen.py"],
    "tutorial_levels": ["tools/tutorial_levels.py"],
    "plot_balance": ["tools/plot_balance.py"],
}

# Scripts with a main that write nothing committed, or whose output is a measurement.
NOT_GENERATORS = {
    "balance",  # plays every level with the bot for hours; its files are measurements, and the
                # levels it writes through levelgen are checked with levelgen
    "check_levels",
    "check_wins",
    "check_generators",
    "check_format",
    "include_graph",  # rewrites the graph in ARCHITECTURE.md only when asked; its --check runs in CI
    "trace_compare",  # compares two builds' traces, writes nothing committed
    "screens",  # photographs a build in a window for comparing looks, writes nothing committed
}


def checkout_files(root):
    """The checkout's files, relative to root: what git tracks or would add, else every file
    outside .git and build folders."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             check=True, capture_output=True).stdout
        names = [n for n in out.decode("utf-8", "surrogateescape").split("\0") if n]
        return sorted(n for n in set(names) if os.path.isfile(os.path.join(root, n)))
    except (OSError, subprocess.CalledProcessError):
        pass
    names = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if d != ".git" and d != "__pycache__"
                         and not (rel == "." and d.startswith("build")))
        names += [os.path.normpath(os.path.join(rel, f)) for f in files]
    return sorted(names)


def copy_tree(root, names, dest):
    for name in names:
        target = os.path.join(dest, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(root, name), target)


def first_difference(root, copy):
    """The first file (in path order) the run changed or added, with what happened to it."""
    for folder, dirs, files in os.walk(copy):
        dirs[:] = sorted(d for d in dirs if d != "__pycache__")
        for f in sorted(files):
            full = os.path.join(folder, f)
            rel = os.path.relpath(full, copy)
            original = os.path.join(root, rel)
            if not os.path.isfile(original):
                return rel, "is written but not committed"
            if not filecmp.cmp(full, original, shallow=False):
                return rel, "differs from the committed file"
    return None


def check(name, root, names, verbose):
    """One line saying what is wrong, or None."""
    command = GENERATORS[name]
    shown = "python3 " + " ".join(command)
    with tempfile.TemporaryDirectory(prefix="tellimoor-gen-%s-" % name) as scratch:
        copy = os.path.join(scratch, "checkout")
        copy_tree(root, names, copy)
        start = time.monotonic()
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        run = subprocess.run([sys.executable, "-B"] + command, cwd=copy, env=env, capture_output=True, text=True)
        seconds = time.monotonic() - start
        if run.returncode != 0:
            tail = (run.stderr.strip().splitlines() or ["(no output)"])[-1]
            return "%s: fails with status %d: %s" % (shown, run.returncode, tail)
        difference = first_difference(root, copy)
        if verbose:
            print("%s: ran in %.1f s" % (shown, seconds))
        if difference:
            return "%s: %s %s; rerun it and commit its output" % (shown, difference[0], difference[1])
    return None


def unlisted_scripts():
    """Scripts under tools/ with a main that this check does not know."""
    known = set(GENERATORS) | NOT_GENERATORS
    out = []
    for f in sorted(os.listdir(HERE)):
        stem, ext = os.path.splitext(f)
        if ext != ".py" or stem in known:
            continue
        with open(os.path.join(HERE, f), encoding="utf-8") as text:
            if '__name__ == "__main__"' in text.read():
                out.append(f)
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("generators", nargs="*", metavar="GENERATOR",
                    help="generators to rerun (default: all): " + ", ".join(GENERATORS))
    ap.add_argument("--quiet", action="store_true", help="print only what is wrong")
    ap.add_argument("--list", action="store_true", help="print the generators' names and stop")
    ap.add_argument("--unlisted", action="store_true",
                    help="only check that every script with a main under tools/ is listed here")
    args = ap.parse_args(argv)
    if args.list:
        print("\n".join(GENERATORS))
        return 0
    unknown = [g for g in args.generators if g not in GENERATORS]
    if unknown:
        ap.error("no generator " + ", ".join(unknown))

    failures = []
    if args.unlisted or not args.generators:
        failures += ["tools/%s has a main but is not in tools/check_generators.py: add it to GENERATORS, or "
                     "to NOT_GENERATORS if it writes nothing committed" % f for f in unlisted_scripts()]
    if not args.unlisted:
        names = checkout_files(ROOT)
        for name in args.generators or list(GENERATORS):
            line = check(name, ROOT, names, not args.quiet)
            if line:
                failures.append(line)
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
