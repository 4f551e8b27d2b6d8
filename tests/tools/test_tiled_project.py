"""The Tiled project's commands, run as Tiled runs them on an open map: each names a script of the
checkout that runs the game's programs with options they take, and says what it is for (the play
command opens the map in the game, the rate command prints the bot's win rate, moves left and
stars)."""
import json
import os
import shlex
import shutil
import tempfile
import unittest

import toolsupport as T

PROJECT = os.path.join(T.ROOT, "tools", "tiled", "tellimoor.tiled-project")


def load_project():
    with open(PROJECT, encoding="utf-8") as f:
        return json.load(f)


def expand(text, map_file):
    """Tiled's variables in a command (what a reader of the project file cannot see: %projectpath
    is the folder of the project file)."""
    return (text.replace("%projectpath", os.path.dirname(PROJECT)).replace("%mapfile", shlex.quote(map_file))
            .replace("%mappath", shlex.quote(os.path.dirname(map_file))))


def command(name):
    return next(c for c in load_project()["commands"] if c["name"] == name)


class ProjectFileTest(unittest.TestCase):
    def test_the_project_holds_the_level_folder_and_two_enabled_commands_on_the_open_map(self):
        project = load_project()
        folders = [os.path.normpath(os.path.join(os.path.dirname(PROJECT), f)) for f in project["folders"]]
        self.assertEqual(folders, [T.LEVELS])
        names = [c["name"] for c in project["commands"]]
        self.assertEqual(names, ["Play in the game", "Rate with the bot"])
        for c in project["commands"]:
            with self.subTest(c["name"]):
                self.assertTrue(c["enabled"])
                self.assertTrue(c["saveBeforeExecute"], "the program reads the map as it is on screen")
                self.assertIn("%mapfile", c["arguments"])
                program = expand(c["command"], "")
                self.assertTrue(os.access(program, os.X_OK), program)
                self.assertTrue(os.path.isdir(expand(c["workingDirectory"], "")))
        self.assertEqual(len({c["shortcut"] for c in project["commands"]}), 2)


@unittest.skipUnless(T.have(T.GAME) and T.have(T.SIM), "needs the game and the simulator")
class CommandRunTest(unittest.TestCase):
    """The commands on a copy of a shipped level, with the programs of the build under test."""

    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="tellimoor-tiled-")
        self.dir = self._dir.name
        self.map = os.path.join(self.dir, "13.json")
        shutil.copy(os.path.join(T.LEVELS, "13.json"), self.map)
        self.bin = os.path.dirname(T.SIM)
        self.assertEqual(os.path.dirname(T.GAME), self.bin, "the commands find both programs in one folder")

    def tearDown(self):
        self._dir.cleanup()

    def run_command(self, name, *extra):
        c = command(name)
        argv = [expand(c["command"], self.map)] + shlex.split(expand(c["arguments"], self.map)) + list(extra)
        home = os.path.join(self.dir, "home")
        os.makedirs(home, exist_ok=True)
        return T.run(argv, home, cwd=expand(c["workingDirectory"], self.map), TELLIMOOR_BIN=self.bin)

    def test_rate_prints_the_win_rate_moves_left_and_stars_of_the_map(self):
        run = self.run_command("Rate with the bot", "--runs", "3")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("13.json: 3 games of the greedy bot as level 13", run.stdout)
        self.assertRegex(run.stdout, r"win rate: \d+% \(\d of 3\), the balancer aims at \d+% for level 13")
        self.assertRegex(run.stdout, r"moves left on a win: (mean [\d.]+, median [\d.]+|no game won)")
        self.assertRegex(run.stdout, r"stars reached: 0 in \d+%, 1 in \d+%, 2 in \d+%, 3 in \d+% of the games")
        self.assertIn("(stars at 5600 / 7500 / 9900)", run.stdout)

    def test_rate_rates_the_map_as_it_is_in_the_file(self):
        doc = json.loads(T.read(self.map))
        doc["properties"]["moves"] = "1"  # one move cannot bring down four acorns
        T.write(self.map, json.dumps(doc))
        run = self.run_command("Rate with the bot", "--runs", "2")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("win rate: 0% (0 of 2)", run.stdout)

    def test_play_opens_the_map_in_the_game(self):
        shot = os.path.join(self.dir, "shot.png")
        # Options after the map go to the game: a picture after a few frames ends the run.
        run = self.run_command("Play in the game", "--screenshot", shot, "--frames", "20")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(os.path.getsize(shot) > 0)
        self.assertIn("moves left 43", run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
