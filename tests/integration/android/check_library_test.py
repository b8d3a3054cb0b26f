#!/usr/bin/python3
"""check_library.py finds both faults of a library that breaks its rules (misaligned_library.c).

    check_library_test.py --readelf READELF MISALIGNED_LIBRARY
"""

import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_library  # noqa: E402

ARGS = None


class CheckLibraryTest(unittest.TestCase):
    def test_the_stray_export_and_every_small_alignment_are_reported(self):
        found = check_library.faults(ARGS.readelf, ARGS.library)
        self.assertIn("exports stray_engine_function", found)
        small = [f for f in found if f.startswith("has a load segment aligned to 4096 bytes")]
        self.assertTrue(small, found)
        self.assertEqual(len(found), 1 + len(small), found)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("library")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
