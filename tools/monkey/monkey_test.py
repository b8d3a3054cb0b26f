#!/usr/bin/python3
"""The monkey tells a fault from a good run: stand-in programs that crash, report, refuse or hang."""

import os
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


class MonkeyFaults(unittest.TestCase):
    def monkey(self, body, timeout="30"):
        """Runs the monkey on seed 7 with a stand-in merrivale; its exit code, its output, its folder."""
        folder = tempfile.mkdtemp(prefix="monkey-test-")
        program = os.path.join(folder, "merrivale")
        with open(program, "w") as f:
            f.write(PROLOGUE + body + "\n")
        os.chmod(program, 0o755)
        out = os.path.join(folder, "kept")
        done = subprocess.run([sys.executable, MONKEY, "--merrivale", program, "--seeds", "7-7", "--steps", "25",
                               "--out", out, "--jobs", "1", "--timeout", timeout],
                              capture_output=True, text=True, timeout=120)
        return done.returncode, done.stdout, out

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


if __name__ == "__main__":
    unittest.main()
