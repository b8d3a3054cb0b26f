#!/usr/bin/python3
"""The generator on a machine that lacks what it needs: a missing font or sound tool stops the run
at once with the message naming the package to install and exit code 1, whatever the number of
worker processes, and writes nothing."""

import os
import signal
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetkit.assets import Speech, Tune  # noqa: E402
from scenes import SCENES  # noqa: E402

# Runs the generator in this process with the fonts looked for in an empty folder (the machine
# without fonts-quicksand and fonts-wqy-microhei); forked workers inherit the table.
_WITHOUT_FONTS = """
import sys
sys.path.insert(0, %(here)r)
from assetkit import canvas
for weight, (folder, name, package) in list(canvas.FONTS.items()):
    canvas.FONTS[weight] = (%(nowhere)r, name, package)
import generate
sys.exit(generate.main(sys.argv[1:]))
"""

# A hung pool never answers; a run that stops at once ends well inside this.
_LIMIT_SECONDS = 20


def _picture_outputs():
    """Every output of every asset that needs no sound tool: pictures, sheets, layouts, lists."""
    return [path for assets in SCENES.values() for asset in assets
            if not isinstance(asset, (Speech, Tune)) for path in asset.outputs()]


def _run(args, env=None, without_fonts=False):
    with tempfile.TemporaryDirectory() as nowhere:
        if without_fonts:
            command = [sys.executable, "-c", _WITHOUT_FONTS % {"here": HERE, "nowhere": nowhere}]
        else:
            command = [sys.executable, os.path.join(HERE, "generate.py")]
        process = subprocess.Popen(command + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                   start_new_session=True)
        try:
            out, err = process.communicate(timeout=_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            raise AssertionError("the generator was still running after %d s" % _LIMIT_SECONDS)
        return process.returncode, out.decode(), err.decode()


class MissingDependencies(unittest.TestCase):
    def test_a_missing_font_stops_every_job_count_at_once(self):
        for jobs in (1, 8):
            with self.subTest(jobs=jobs), tempfile.TemporaryDirectory() as out:
                code, stdout, stderr = _run(["-j", str(jobs), "--out", out, "--only"] + _picture_outputs(),
                                            without_fonts=True)
                self.assertEqual(code, 1, stderr)
                self.assertRegex(stderr, r"generate: font \S+ not found: install it with `apt-get install fonts-")
                self.assertNotIn("Traceback", stderr)
                self.assertEqual(os.listdir(out), [], "nothing is written")
                self.assertEqual(stdout, "")

    def test_missing_sound_tools_stop_a_run_that_makes_sounds(self):
        env = dict(os.environ, PATH=tempfile.gettempdir())
        sound = next(asset.name for asset in SCENES["public"] if isinstance(asset, Speech))
        with tempfile.TemporaryDirectory() as out:
            code, _, stderr = _run(["-j", "8", "--out", out, "--only", sound], env=env)
        self.assertEqual(code, 1, stderr)
        self.assertIn("generate: missing sound tools: install them with `apt-get install espeak-ng sox lame`", stderr)


if __name__ == "__main__":
    unittest.main()
