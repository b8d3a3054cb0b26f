#!/usr/bin/python3
"""The monkey tells a fault from a good run: stand-in programs that crash, report, refuse or hang;
it counts each step in the scene the step ended in; and, given the real program
(`monkey_test.py [--emulator PART...] --merrivale PROGRAM --resources DIR`), a seed started in a scene plays there."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

MONKEY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "monkey.py")

# Each stand-in gets the runner's arguments: `$script` and `$events` are the paths after --script and
# --events.
PROLOGUE = '''#!/bin/sh
while [ $# -gt 0 ]; do
  [ "$1" = --script ] && script=$2
  [ "$1" = --events ] && events=$2
  shift
done
'''
ENDED = ('{"t":0,"frame":1,"type":"log",'
         '"text":"the application has ended; the script stops before line 4"}')


# The real program and its resources, when given on the command line.
REAL = {"merrivale": None, "resources": None, "emulator": []}


def run_monkey(args):
    done = subprocess.run([sys.executable, MONKEY] + args, capture_output=True, text=True, timeout=200)
    return done.returncode, done.stdout + done.stderr


class StandIn(unittest.TestCase):
    def monkey(self, body, timeout="30", more=()):
        """Runs the monkey on seed 7 with a stand-in merrivale; its exit code, its output, its folder."""
        folder = tempfile.mkdtemp(prefix="monkey-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        program = os.path.join(folder, "merrivale")
        with open(program, "w") as f:
            f.write(PROLOGUE + body + "\n")
        os.chmod(program, 0o755)
        out = os.path.join(folder, "kept")
        code, output = run_monkey(["--merrivale", program, "--seeds", "7-7", "--steps", "25", "--out", out,
                                   "--jobs", "1", "--timeout", timeout, *more])
        return code, output, out


class MonkeyFaults(StandIn):
    def test_each_kind_of_fault_names_its_seed_and_keeps_its_script(self):
        cases = [
            ("kill -SEGV $$", "killed by signal 11"),
            ("echo '==1==ERROR: AddressSanitizer: heap-use-after-free' >&2; exit 1",
             "a sanitizer report (ERROR: AddressSanitizer)"),
            ("echo 'x.cpp:3:5: runtime error: signed integer overflow' >&2", "a sanitizer report (runtime error)"),
            ("echo 'line 2: tap: bad' >&2; exit 2", "exit code 2"),
            ("exec sleep 30", "the run hung"),
        ]
        for body, says in cases:
            with self.subTest(says=says):
                code, out, kept = self.monkey(body, timeout="2")
                self.assertEqual(code, 1, out)
                self.assertIn(f"monkey: FAULT seed 7: {says}; its script is kept in {kept}/seed-7", out)
                self.assertIn("1 faults", out)
                with open(os.path.join(kept, "seed-7", "script.txt")) as f:
                    self.assertTrue(f.read().startswith("# monkey seed 7"))

    def test_a_good_run_plays_every_step_and_an_ended_game_counts_what_it_played(self):
        code, out, _ = self.monkey(": > \"$events\"")
        self.assertEqual(code, 0, out)
        self.assertIn("monkey: 1 seeds, 25 steps played", out)
        self.assertIn("0 closed the game early, 0 faults", out)

        # The game ends once the script has steps: lines 2 and 3 (one or two steps) were played.
        code, out, _ = self.monkey(f"[ $(wc -l < \"$script\") -gt 2 ] && echo '{ENDED}' > \"$events\"; exit 0")
        self.assertEqual(code, 0, out)
        self.assertRegex(out, r"monkey: 1 seeds, [12] steps played \(2 script lines, 2 runs\)")
        self.assertIn("1 closed the game early, 0 faults", out)


# A stand-in that writes, for every `stats` line of the script, the stats event of the scene named by
# the latest `return-scene` (or "VTMainScene"), and before it, on every `return-scene` line, the
# scene event and the stats event of the frame that scene came in; a `back` line takes it to the
# park map (its scene and stats events) until the next return.
SCENE_STAND_IN = r'''
scene=VTMainScene
: > "$events"
while read -r word value rest; do
  case $word in
    return-scene) scene=Scene$value
      echo "{\"type\":\"scene\",\"layer\":\"$scene\"}" >> "$events"
      echo "{\"type\":\"stats\",\"layer\":\"$scene\"}" >> "$events";;
    back) echo '{"type":"scene","layer":"MainSence"}' >> "$events"
      echo '{"type":"stats","layer":"MainSence"}' >> "$events"; scene=MainSence;;
    stats) echo "{\"type\":\"stats\",\"layer\":\"$scene\"}" >> "$events";;
  esac
done < "$script"
'''


class MonkeyScenes(StandIn):
    def test_each_step_counts_in_the_scene_it_ended_in_and_the_script_walks_back_after_it(self):
        code, out, _ = self.monkey(SCENE_STAND_IN, more=["--scene", "win"])
        self.assertEqual(code, 0, out)
        counts = dict((name, int(n)) for name, n in
                      re.findall(r"(\S+) (\d+)", re.search(r"steps by the scene each ended in: (.*)", out).group(1)))
        # The stand-in's steps end on the map only when they were a back key; every step counts once.
        self.assertEqual(sum(counts.values()), 25, out)
        self.assertGreater(counts["Scenewin"], 0, out)
        self.assertEqual(set(counts) - {"Scenewin", "MainSence"}, set(), out)
        self.assertIn("seeds by the scene they started in: win 1 (25 steps)", out)

    def test_seeds_take_the_scenes_in_turn_and_a_scene_that_is_none_is_refused(self):
        code, out, _ = self.monkey(SCENE_STAND_IN, more=["--scene", "win,9,win", "--seeds", "4"])
        self.assertEqual(code, 0, out)
        self.assertIn("seeds by the scene they started in: win 3 (75 steps), 9 1 (25 steps)", out)
        code, out, _ = self.monkey(SCENE_STAND_IN, more=["--scene", "14"])
        self.assertEqual(code, 2, out)
        self.assertIn("--scene 14: each scene is a loader value (1 to 13)", out)

    def test_every_scene_gets_a_seed(self):
        code, out, _ = self.monkey(SCENE_STAND_IN, more=["--scene", "all", "--seeds", "17", "--steps", "2"])
        self.assertEqual(code, 0, out)
        started = re.search(r"seeds by the scene they started in: (.*)", out).group(1)
        self.assertEqual(started, ", ".join(f"{s} 1 (2 steps)" for s in [str(v) for v in range(1, 13)] +
                                            ["home", "goal", "follow-read", "win", "unit"]))


class RealProgram(unittest.TestCase):
    def test_a_seed_started_in_the_win_layer_plays_its_steps_there(self):
        if not REAL["merrivale"]:
            self.skipTest("needs --merrivale PROGRAM --resources DIR")
        folder = tempfile.mkdtemp(prefix="monkey-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        code, out = run_monkey([*REAL["emulator"], "--merrivale", REAL["merrivale"], "--resources", REAL["resources"], "--seeds", "3-3",
                                "--steps", "30", "--jobs", "1", "--scene", "win", "--out", folder])
        self.assertEqual(code, 0, out)
        self.assertIn("monkey: 1 seeds, 30 steps played", out)
        counts = dict((name, int(n)) for name, n in
                      re.findall(r"(\S+) (\d+)", re.search(r"steps by the scene each ended in: (.*)", out).group(1)))
        self.assertEqual(sum(counts.values()), 30, out)
        # The layer gives way to the unit page 3.5 s after it appears; a step that outlasts it ends
        # there, and the next one starts in the win layer again.
        self.assertGreaterEqual(counts.get("SKWinLayer", 0), 20, out)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    # A cross build's emulator, --emulator PART for each part, goes to the monkey as it is.
    while "--emulator" in arguments:
        at = arguments.index("--emulator")
        REAL["emulator"] += arguments[at:at + 2]
        del arguments[at:at + 2]
    for name in ("merrivale", "resources"):
        if f"--{name}" in arguments:
            at = arguments.index(f"--{name}")
            REAL[name] = os.path.abspath(arguments[at + 1])
            del arguments[at:at + 2]
    unittest.main(argv=[sys.argv[0]] + arguments)
