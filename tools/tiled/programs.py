"""The game's programs for Tiled's commands (play.py, rate.py).

A command runs the programs of TELLIMOOR_BIN when it names a folder holding them; otherwise it
brings the release build up to date first (cmake --preset release; the first build takes a few
minutes), so a designer always plays the code of the checkout. Standard library only.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir))
LAST_LEVEL = 3000


def program(name):
    """The path of a built program, building it when no TELLIMOOR_BIN is set."""
    folder = os.environ.get("TELLIMOOR_BIN")
    if not folder:
        folder = os.path.join(ROOT, "build", "release", "app")
        # Quiet unless it fails: Tiled shows whatever comes on standard error as errors.
        for step in (["cmake", "--preset", "release"], ["cmake", "--build", "--preset", "release", "--target", name]):
            done = subprocess.run(step, cwd=ROOT, capture_output=True, text=True)
            if done.returncode != 0:
                sys.stderr.write(done.stdout[-4000:] + done.stderr[-4000:])
                sys.exit("%s: building %s failed (%s)" % (os.path.basename(sys.argv[0]), name, " ".join(step)))
        if "no work to do" not in done.stdout:
            print("built %s (release)" % name, flush=True)
    path = os.path.join(folder, name)
    if not os.access(path, os.X_OK):
        sys.exit("%s: no %s in %s" % (os.path.basename(sys.argv[0]), name, folder))
    return path


def level_number(map_file):
    """The level a map file is, by its name (12.json is level 12); 0 for any other name: the level
    of its own that has no stored result."""
    m = re.fullmatch(r"0*(\d+)\.json", os.path.basename(map_file))
    n = int(m.group(1)) if m else 0
    return n if n <= LAST_LEVEL else 0
