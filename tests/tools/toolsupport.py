"""What the tests of the level tools share: the checkout's paths, the programs of the build under
test, a private home for every program run, and a level in the layout Tiled saves."""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir))
TOOLS = os.path.join(ROOT, "tools")
LEVELS = os.path.join(ROOT, "resources", "Levels")
sys.path.insert(0, TOOLS)

GAME = os.environ.get("TELLIMOOR_GAME_PROGRAM", "")
SIM = os.environ.get("TELLIMOOR_SIM_PROGRAM", "")


def have(program):
    return bool(program) and os.access(program, os.X_OK)


def isolated_env(home, **extra):
    """The environment of a program run: every place a player's files could be looked for points
    into `home`, and there is no screen or speaker."""
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), TELLIMOOR_DATA_DIR="",
               TMPDIR=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", PYTHONDONTWRITEBYTECODE="1")
    env.update(extra)
    return env


def run(args, home, timeout=600, cwd=None, **extra):
    return subprocess.run(args, env=isolated_env(home, **extra), capture_output=True, text=True, timeout=timeout,
                          cwd=cwd)


def tool(name, *args, home=None):
    """Runs one of tools/*.py to its end."""
    with tempfile.TemporaryDirectory(prefix="tellimoor-tooltest-home-") as scratch:
        return run([sys.executable, "-B", os.path.join(TOOLS, name)] + list(args), home or scratch)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def shipped(n):
    return read(os.path.join(LEVELS, "%d.json" % n))


def tiled_layout(text):
    """A level file as Tiled 1.8 saves it: the tileset's tiles and the properties as arrays of
    entries, keys in alphabetical order, one-space indents."""
    doc = json.loads(text)
    ts = doc["tilesets"][0]
    ts["tiles"] = [dict(v, id=int(k)) for k, v in ts["tiles"].items()]
    doc["properties"] = [{"name": k, "type": "string", "value": v} for k, v in doc["properties"].items()]
    return json.dumps(doc, indent=1, sort_keys=True).replace('": ', '":') + "\n"


def have_sdl2_image():
    """Whether the art's rasteriser (SDL2_image through ctypes, as tools/make_art.py uses it) loads."""
    try:
        from art.preview import Rasteriser
        Rasteriser()
        return True
    except OSError:
        return False
