#!/usr/bin/env python3
"""Checks that every C++ file git knows is formatted as the repo's .clang-format says.

    python3 tools/check_format.py            the whole tree
    python3 tools/check_format.py FILE...    only these files
    python3 tools/check_format.py --fix      format them in place instead

Fails with one line per file that differs, naming the first line that clang-format would change.
"""
import argparse
import difflib
import os
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SUFFIXES = (".h", ".cpp")


def tracked_files():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         check=True, capture_output=True).stdout
    return sorted(f for f in out.decode().split("\0") if f.endswith(SUFFIXES) and os.path.exists(os.path.join(ROOT, f)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="*")
    ap.add_argument("--fix", action="store_true")
    args = ap.parse_args()
    clang_format = shutil.which("clang-format")
    if not clang_format:
        sys.exit("format: clang-format is not installed (scripts/install-deps.sh installs it)")
    files = args.files or tracked_files()
    if args.fix:
        subprocess.run([clang_format, "-i", "--style=file"] + files, check=True, cwd=ROOT)
        return
    bad = 0
    for f in files:
        path = os.path.join(ROOT, f)
        with open(path, encoding="utf-8") as text:
            original = text.read()
        formatted = subprocess.run([clang_format, "--style=file", "--assume-filename=" + path], input=original,
                                   capture_output=True, text=True, check=True, cwd=ROOT).stdout
        if formatted != original:
            bad += 1
            line = "?"
            for d in difflib.unified_diff(original.splitlines(), formatted.splitlines(), n=0, lineterm=""):
                if d.startswith("@@"):
                    line = d.split()[1].lstrip("-").split(",")[0]
                    break
            print(f"format: {f}:{line} is not formatted (python3 tools/check_format.py --fix {f})", file=sys.stderr)
    if bad:
        sys.exit(1)
    print(f"format: {len(files)} files formatted")


if __name__ == "__main__":
    main()
