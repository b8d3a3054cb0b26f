#!/usr/bin/python3
"""The sheet packer: trimmed frames keep every visible pixel and land on whole pixels; placed frames
never overlap one another's gutters and stay inside the texture."""

import os
import plistlib
import random
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetkit import packer, plists  # noqa: E402
from assetkit.packer import GUTTER  # noqa: E402


def _awkward_sets():
    rng = random.Random(7)
    return {
        "one pixel": {"a": (1, 1)},
        "slivers": {"wide%d" % i: (900 - 37 * i, 1) for i in range(20)} | {"tall%d" % i: (1, 700 - 29 * i)
                                                                           for i in range(20)},
        "identical squares": {"sq%02d" % i: (61, 61) for i in range(64)},
        "one just fits the widest texture": {"band": (packer.MAX_SIDE - 2 * GUTTER, 9), "dot": (3, 3)},
        "the park's mix": {"f%03d" % i: (rng.randint(1, 400), rng.randint(1, 300)) for i in range(150)},
        "a few large and many small": {**{"big%d" % i: (700, 500) for i in range(5)},
                                       **{"small%02d" % i: (rng.randint(2, 40), rng.randint(2, 40))
                                          for i in range(90)}},
    }


def _overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class Placing(unittest.TestCase):
    def check_layout(self, what, texture_size, spots, sizes):
        w, h = texture_size
        self.assertTrue(w & (w - 1) == 0 and h & (h - 1) == 0, "%s: %s is not a power of two" % (what, texture_size))
        # Each frame with its own gutter lies inside the texture and apart from every other one's.
        cells = {}
        for name, (x, y) in spots.items():
            fw, fh = sizes[name]
            cell = (x - GUTTER, y - GUTTER, fw + 2 * GUTTER, fh + 2 * GUTTER)
            self.assertTrue(cell[0] >= 0 and cell[1] >= 0 and cell[0] + cell[2] <= w and cell[1] + cell[3] <= h,
                            "%s: %s with its gutter leaves the %s texture" % (what, name, texture_size))
            cells[name] = cell
        names = sorted(cells)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(_overlap(cells[a], cells[b]), "%s: %s and %s overlap" % (what, a, b))

    def test_every_arrangement_keeps_frames_and_gutters_apart(self):
        for what, sizes in _awkward_sets().items():
            with self.subTest(what):
                texture_size, found = packer._fitting(sizes)
                for spots in found:
                    self.assertEqual(set(spots), set(sizes), what)
                    self.check_layout(what, texture_size, spots, sizes)

    def test_the_texture_is_the_smallest_the_cells_allow(self):
        # 64 cells of 65 x 65 fill 520 x 520 at best: the 512 x 1024 texture, not the 1024 x 1024 one.
        squares = {"sq%02d" % i: (61, 61) for i in range(64)}
        self.assertEqual(packer.place(squares)[0], (1024, 512))
        self.assertEqual(packer.place({"a": (1, 1)})[0], (packer.MIN_SIDE, packer.MIN_SIDE))

    def test_frames_too_large_for_any_texture_are_refused(self):
        for sizes in ({"huge": (packer.MAX_SIDE - 2 * GUTTER + 1, 4)}, {"sq%d" % i: (2040, 2040) for i in range(5)}):
            with self.assertRaises(ValueError):
                packer.place(sizes)
        with self.assertRaises(ValueError):
            packer.place({})
        with self.assertRaises(ValueError):
            packer.place_pair([{"huge": (packer.MAX_SIDE, 4)}, {"dot": (3, 3)}])

    def test_a_pair_holds_every_frame_once_and_neither_sheet_is_empty(self):
        rng = random.Random(3)
        cases = {
            "everything fits the first": ({"a%d" % i: (30, 30) for i in range(10)}, {"b0": (5, 5)}),
            "the second is the natural home": ({"a0": (5, 5)}, {"b%d" % i: (300, 200) for i in range(12)}),
            "a wide frame and a heap": ({"band": (1280, 80)}, {"f%d" % i: (rng.randint(20, 300), rng.randint(20, 300))
                                                                for i in range(60)}),
        }
        for what, homes in cases.items():
            with self.subTest(what):
                everything = {**homes[0], **homes[1]}
                (size1, spots1), (size2, spots2) = packer.place_pair(homes)
                self.assertTrue(spots1 and spots2, what)
                self.assertEqual(sorted(list(spots1) + list(spots2)), sorted(everything), what)
                self.check_layout(what + ", first", size1, spots1, everything)
                self.check_layout(what + ", second", size2, spots2, everything)
                apart = packer.place(homes[0])[0], packer.place(homes[1])[0]
                self.assertLessEqual(size1[0] * size1[1] + size2[0] * size2[1],
                                     sum(w * h for w, h in apart), what + ": no worse than each sheet alone")


def _picture(size, visible):
    """A picture with the given boxes (left, top, right, bottom) filled, half transparent on the
    boxes' first row."""
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    for left, top, right, bottom in visible:
        picture.paste((200, 60, 30, 255), (left, top, right, bottom))
        picture.paste((200, 60, 30, 100), (left, top, right, top + 1))
    return picture


def _numbers(rect):
    """The whole numbers of a frame list rectangle such as "{{1,2},{3,4}}"."""
    return [int(n) for n in rect.replace("{", " ").replace("}", " ").replace(",", " ").split()]


class Trimming(unittest.TestCase):
    CASES = {  # size, visible boxes
        "centred, even": ((40, 30), [(10, 10, 30, 20)]),
        "off centre, odd size": ((45, 31), [(9, 5, 30, 22)]),
        "parity needs one more column": ((44, 31), [(9, 5, 30, 22)]),
        "touching the left and top edges": ((33, 20), [(0, 0, 7, 5)]),
        "touching the right and bottom edges": ((33, 20), [(20, 12, 33, 20)]),
        "two blobs far apart": ((100, 60), [(3, 40, 9, 50), (80, 2, 97, 11)]),
        "fully visible": ((17, 9), [(0, 0, 17, 9)]),
        "nothing visible": ((21, 14), []),
        "one pixel picture": ((1, 1), [(0, 0, 1, 1)]),
    }

    def test_trimming_keeps_every_visible_pixel_a_ring_and_the_parity(self):
        for what, (size, visible) in self.CASES.items():
            with self.subTest(what):
                picture = _picture(size, visible)
                kept, (sx, sy) = packer.trim(picture)
                # Put back where it came from, the kept part gives the whole picture again.
                rebuilt = Image.new("RGBA", size, (0, 0, 0, 0))
                rebuilt.paste(kept, (sx, sy))
                self.assertEqual(rebuilt.tobytes(), picture.tobytes(), what)
                self.assertEqual((size[0] - kept.width) % 2, 0, what + ": width parity")
                self.assertEqual((size[1] - kept.height) % 2, 0, what + ": height parity")
                box = picture.getchannel("A").getbbox()
                if box:  # a transparent ring wherever the picture has room for one
                    self.assertLessEqual(sx, max(0, box[0] - 1), what)
                    self.assertLessEqual(sy, max(0, box[1] - 1), what)
                    self.assertGreaterEqual(sx + kept.width, min(size[0], box[2] + 1), what)
                    self.assertGreaterEqual(sy + kept.height, min(size[1], box[3] + 1), what)
                    if kept.size != size:
                        self.assertLess(kept.width * kept.height, size[0] * size[1], what)

    def test_the_frame_list_offset_agrees_with_the_source_rectangle(self):
        pictures = {what + ".png": _picture(size, visible) for what, (size, visible) in self.CASES.items()}
        texture, placements = packer.pack(pictures)
        frames = plistlib.loads(plists.frame_list_bytes("t.png", texture.size, placements))["frames"]
        for name, picture in pictures.items():
            with self.subTest(name):
                entry = frames[name]
                x, y, w, h = _numbers(entry["sourceColorRect"])
                fx, fy, fw, fh = _numbers(entry["frame"])
                self.assertEqual(entry["sourceSize"], "{%d,%d}" % picture.size)
                self.assertEqual((fw, fh), (w, h))
                # The engine places the kept part by its centre's offset from the picture's, y up.
                dx, dy = x + w / 2 - picture.width / 2, picture.height / 2 - (y + h / 2)
                self.assertEqual(entry["offset"], "{%d,%d}" % (dx, dy))
                self.assertEqual((dx, dy), (int(dx), int(dy)), "whole pixels")
                # And the texture holds the kept part there.
                self.assertEqual(texture.crop((fx, fy, fx + fw, fy + fh)).tobytes(),
                                 picture.crop((x, y, x + w, y + h)).tobytes())


if __name__ == "__main__":
    unittest.main()
