"""The shipped level files as Tiled and the game read them: every tileset picture they name is
there, at the size the file gives, and the game plays a level the same whatever its origin mark
says, in either layout."""
import json
import os
import re
import struct
import tempfile
import unittest

import toolsupport as T
import levelfile as lf


def level_files():
    return sorted((int(m.group(1)), os.path.join(T.LEVELS, f)) for f in os.listdir(T.LEVELS)
                  for m in [re.fullmatch(r"(\d+)\.json", f)] if m)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class ShippedLevelsTest(unittest.TestCase):
    def test_every_tileset_picture_a_level_names_is_a_png_of_its_stated_size(self):
        checked = {}
        for n, path in level_files():
            with open(path, encoding="utf-8") as f:
                tiles = json.load(f)["tilesets"][0]["tiles"]
            entries = tiles if isinstance(tiles, list) else tiles.values()
            for t in entries:
                # Tiled resolves a tile's image against the level file's own folder.
                image = os.path.normpath(os.path.join(os.path.dirname(path), t["image"]))
                key = (image, t.get("imagewidth"), t.get("imageheight"))
                if key not in checked:
                    checked[key] = png_size(image) if os.path.isfile(image) else None
                    with self.subTest(level=n, image=t["image"]):
                        self.assertTrue(os.path.isfile(image), "missing")
                        self.assertEqual(checked[key], (t["imagewidth"], t["imageheight"]))
        self.assertEqual(len({k[0] for k in checked}), len(lf.TILE_NAMES))

    def test_every_level_states_its_origin(self):
        origins = {}
        for n, path in level_files():
            origins.setdefault(lf.origin_of(path), []).append(n)
        self.assertEqual(set(origins), {lf.GENERATED, lf.DESIGNED})
        import levelgen
        self.assertEqual(set(origins[lf.DESIGNED]), levelgen.HAND_MADE | {0})


@unittest.skipUnless(T.have(T.SIM), "needs the simulator (TELLIMOOR_SIM_PROGRAM)")
class LoaderIgnoresTheMarkTest(unittest.TestCase):
    def play(self, folder, name, text):
        path = os.path.join(folder, name)
        T.write(path, text)
        actions = os.path.join(folder, "actions.json")
        T.write(actions, '[{"wait": 1}, {"hint": true}, {"wait": 4}]')
        run = T.run([T.SIM, "play", "--level", path, "--seed", "7", "--number", "0", "--actions", actions], folder)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout, run.stderr

    def test_a_level_plays_the_same_with_any_mark_or_none_in_either_layout(self):
        shipped = json.loads(T.shipped(13))

        def marked(origin):
            doc = json.loads(json.dumps(shipped))
            if origin is None:
                del doc["properties"][lf.ORIGIN]
            else:
                doc["properties"][lf.ORIGIN] = origin
            return json.dumps(doc, indent=2)

        with tempfile.TemporaryDirectory(prefix="tellimoor-mark-") as d:
            plain = self.play(d, "plain.json", marked(None))
            self.assertGreater(len(plain[0].splitlines()), 3)
            for name, text in (("designed.json", marked(lf.DESIGNED)), ("generated.json", marked(lf.GENERATED)),
                               ("other.json", marked("anything at all")),
                               ("tiled.json", T.tiled_layout(marked(lf.DESIGNED)))):
                with self.subTest(name):
                    self.assertEqual(self.play(d, name, text), plain)


if __name__ == "__main__":
    unittest.main(verbosity=2)
