#!/usr/bin/python3
"""Writes the packaged assets into Resources/ from the scene tables in scenes/.

    /usr/bin/python3 tools/assets/generate.py                 every asset
    /usr/bin/python3 tools/assets/generate.py --only home     one scene's assets
    /usr/bin/python3 tools/assets/generate.py --only home/unitMenu unittitle.wav
    /usr/bin/python3 tools/assets/generate.py --check         compare with Resources/, write nothing
    /usr/bin/python3 tools/assets/generate.py --list          the files each scene makes
"""

import argparse
import multiprocessing
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetkit import output, sound  # noqa: E402
from assetkit.assets import Catalogue, Speech, Tune  # noqa: E402
from assetkit.output import MissingTool  # noqa: E402
from scenes import SCENES  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))

_catalogue = None
_selected = None


def _render(index):
    asset = _selected[index]
    return asset.render(_catalogue)


def render_all(catalogue, selected, jobs):
    """{output path: bytes} of the selected assets, rendered in parallel processes. The first
    asset that fails (a missing font, say) stops the whole run at once: its exception comes
    back as soon as it is raised, and leaving the pool's block ends the other workers."""
    global _catalogue, _selected
    _catalogue, _selected = catalogue, selected
    files = {}
    if jobs <= 1 or len(selected) <= 1:
        for i in range(len(selected)):
            files.update(_render(i))
        return files
    with multiprocessing.get_context("fork").Pool(jobs) as pool:
        for result in pool.imap_unordered(_render, range(len(selected))):
            files.update(result)
    return files


def main(argv=None):
    parser = argparse.ArgumentParser(description="Generate the game's packaged assets.")
    parser.add_argument("--only", nargs="+", metavar="NAME", default=[],
                        help="scene names, sheet stems or output file names to make")
    parser.add_argument("--out", default=DEFAULT_OUT, help="resources root (default: Resources/)")
    parser.add_argument("--check", action="store_true",
                        help="render and compare with the files in --out; write nothing")
    parser.add_argument("--list", action="store_true", help="print the files each scene makes")
    parser.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = parser.parse_args(argv)

    catalogue = Catalogue(SCENES)
    if args.list:
        for scene, assets in SCENES.items():
            for asset in assets:
                for path in asset.outputs():
                    print("%-8s %s" % (scene, path))
        return 0
    try:
        selected = catalogue.select(args.only)
    except ValueError as error:
        print("generate: %s" % error, file=sys.stderr)
        return 2

    start = time.monotonic()
    try:
        if any(isinstance(asset, (Speech, Tune)) for asset in selected):
            sound.check_tools()
        files = render_all(catalogue, selected, args.jobs)
    except MissingTool as error:
        print("generate: %s" % error, file=sys.stderr)
        return 1
    elapsed = time.monotonic() - start

    if args.check:
        stale = []
        for path in sorted(files):
            target = os.path.join(args.out, path)
            if not os.path.exists(target):
                stale.append("missing  " + path)
            elif open(target, "rb").read() != files[path]:
                stale.append("differs  " + path)
        for line in stale:
            print(line)
        print("checked %d files in %.1f s: %d out of date" % (len(files), elapsed, len(stale)))
        return 1 if stale else 0

    changed = [path for path in sorted(files) if output.write_bytes(os.path.join(args.out, path), files[path])]
    for path in changed:
        print("wrote    " + path)
    print("made %d files in %.1f s (%d changed) under %s" % (len(files), elapsed, len(changed), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
