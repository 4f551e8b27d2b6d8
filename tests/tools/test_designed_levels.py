"""A level a designer owns keeps its layout: the generators write only the levels marked as
generated (property "origin"), and the balancer sets a designed level's moves and stars only when
asked, and nothing else of it. Every case is a real run of the tool on level files in a
temporary folder."""
import difflib
import json
import os
import shutil
import tempfile
import unittest

import toolsupport as T
import levelfile as lf


def designed_edit(text):
    """A designer's change: the first piece of the item layer becomes a marshmallow and the level
    is marked designed."""
    doc = json.loads(text)
    items = next(layer for layer in doc["layers"] if layer["name"] == "item_layer")["data"]
    first = next(k for k, v in enumerate(items) if v and v != lf.gid("marshmallow"))
    items[first] = lf.gid("marshmallow")
    doc["properties"][lf.ORIGIN] = lf.DESIGNED
    return json.dumps(doc, indent=2) + "\n"


def layers_and_tiles(path):
    doc = json.loads(T.read(path))
    return doc["layers"], doc["tilesets"]


class Scratch(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="tellimoor-designed-")
        self.dir = self._dir.name
        self.levels = os.path.join(self.dir, "Levels")
        os.makedirs(self.levels)

    def tearDown(self):
        self._dir.cleanup()

    def path(self, n):
        return os.path.join(self.levels, "%d.json" % n)

    def put(self, n, text):
        T.write(self.path(n), text)


class GeneratorTest(Scratch):
    def test_levelgen_writes_only_missing_and_generated_levels(self):
        designed = designed_edit(T.shipped(40))
        self.put(40, designed)
        # A generated level that is not what the generator writes: it is written again.
        stale = json.loads(T.shipped(41))
        stale["properties"]["moves"] = "99"
        self.put(41, json.dumps(stale))
        # Saved by Tiled but still marked generated, and a level with no mark at all: a
        # designer's work that may only have lacked its mark.
        saved_by_tiled = T.tiled_layout(T.shipped(42))
        self.put(42, saved_by_tiled)
        unmarked = json.loads(T.shipped(43))
        del unmarked["properties"][lf.ORIGIN]
        unmarked = json.dumps(unmarked)
        self.put(43, unmarked)
        run = T.tool("levelgen.py", "--from", "40", "--to", "44", "--out", self.levels, "--no-hand")
        self.assertEqual(run.returncode, 0, run.stderr)

        self.assertEqual(T.read(self.path(40)), designed)
        self.assertEqual(T.read(self.path(41)), T.shipped(41))
        self.assertEqual(T.read(self.path(42)), saved_by_tiled)
        self.assertEqual(T.read(self.path(43)), unmarked)
        self.assertEqual(T.read(self.path(44)), T.shipped(44))
        self.assertIn("left 1 designed levels alone: 40", run.stdout)
        self.assertIn("left level 42 alone: it is marked generated but was saved by Tiled", run.stderr)
        self.assertIn("left level 43 alone: it has no origin", run.stderr)
        self.assertIn("wrote 2 levels", run.stdout)

    def test_the_hand_made_levels_are_designed_and_written_only_when_missing_or_replaced(self):
        self.assertEqual(lf.origin_of(os.path.join(T.LEVELS, "5.json")), lf.DESIGNED)
        edited = designed_edit(T.shipped(5))
        self.put(5, edited)
        for tool, args in (("tutorial_levels.py", []), ("levelgen.py", ["--from", "5", "--to", "6"])):
            with self.subTest(tool):
                if os.path.exists(self.path(6)):
                    os.remove(self.path(6))
                run = T.tool(tool, "--out", self.levels, *args)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(T.read(self.path(5)), edited)
                self.assertEqual(T.read(self.path(6)), T.shipped(6))
        run = T.tool("tutorial_levels.py", "--out", self.levels, "--replace", "5")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(T.read(self.path(5)), T.shipped(5))


@unittest.skipUnless(T.have(T.SIM), "needs the simulator (TELLIMOOR_SIM_PROGRAM)")
class BalancerTest(Scratch):
    def balance(self, *extra):
        run = T.tool("balance.py", "--sim", T.SIM, "--levels", self.levels, "--from", "40", "--to", "41",
                     "--runs", "2", "--tries", "1", "--workers", "2", "--new-boards", "0",
                     "--out", os.path.join(self.dir, "balance.json"),
                     "--report", os.path.join(self.dir, "report.csv"), *extra)
        # Status 1 also says a level was never won in these few games; anything else is a failure.
        self.assertTrue(run.returncode == 0 or (run.returncode == 1 and "NOT WON" in run.stdout),
                        run.stdout + run.stderr)
        with open(os.path.join(self.dir, "balance.json"), encoding="utf-8") as f:
            return run, json.load(f)

    def test_a_designed_level_is_balanced_only_when_asked_and_keeps_its_layout(self):
        self.put(40, T.shipped(40))
        designed = T.tiled_layout(designed_edit(T.shipped(41)))
        self.put(41, designed)

        run, measured = self.balance()
        self.assertEqual(T.read(self.path(41)), designed)
        self.assertNotIn("41", measured)
        self.assertIn("40", measured)
        self.assertIn("left 1 designed levels alone", run.stdout)

        run, measured = self.balance("--designed")
        self.assertIn("41", measured)
        props = lf.read_properties(json.loads(T.read(self.path(41))))
        self.assertEqual(props["moves"], str(measured["41"]["moves"]))
        self.assertEqual([props["score_%d_star" % k] for k in (1, 2, 3)], [str(s) for s in measured["41"]["stars"]])
        self.assertEqual(props[lf.ORIGIN], lf.DESIGNED)
        # Nothing else moved: the layers, the tileset and the text around the four values.
        self.assertEqual(layers_and_tiles(self.path(41)), (json.loads(designed)["layers"],
                                                           json.loads(designed)["tilesets"]))
        before, after = designed.splitlines(), T.read(self.path(41)).splitlines()
        self.assertEqual(len(before), len(after))
        changed = [b for a, b in zip(before, after) if a != b]
        self.assertTrue(all(line.strip().startswith('"value"') for line in changed), changed)


class SetPropertiesTest(unittest.TestCase):
    """The balancer's in-place edit on the layouts a level file comes in."""

    def test_values_change_in_place_and_missing_ones_are_added(self):
        flat = T.shipped(0)
        tiled = T.tiled_layout(T.shipped(0))
        with tempfile.TemporaryDirectory(prefix="tellimoor-props-") as d:
            for name, text in (("flat", flat), ("tiled", tiled)):
                with self.subTest(name):
                    path = os.path.join(d, name + ".json")
                    T.write(path, text)
                    lf.set_properties(path, {"moves": 31, "target_text": 'Say "yes"', "new_one": "7"})
                    out = T.read(path)
                    props = lf.read_properties(json.loads(out))
                    self.assertEqual((props["moves"], props["target_text"], props["new_one"]),
                                     ("31", 'Say "yes"', "7"))
                    self.assertEqual(json.loads(out)["layers"], json.loads(text)["layers"])
                    # The rest of the text as it was: the two changed lines, the added entry and
                    # the comma after the entry before it.
                    changes = [d for d in difflib.ndiff(text.splitlines(), out.splitlines()) if d[0] in "+-"]
                    self.assertLessEqual(len(changes), 7, changes)

    def test_a_property_saved_with_another_type_is_still_set(self):
        doc = json.loads(T.tiled_layout(T.shipped(0)))
        entry = next(p for p in doc["properties"] if p["name"] == "moves")
        entry["type"], entry["value"] = "int", 25
        with tempfile.TemporaryDirectory(prefix="tellimoor-props-") as d:
            path = os.path.join(d, "0.json")
            T.write(path, json.dumps(doc))
            lf.set_properties(path, {"moves": 30})
            self.assertEqual(lf.read_properties(json.loads(T.read(path)))["moves"], "30")


if __name__ == "__main__":
    unittest.main(verbosity=2)
