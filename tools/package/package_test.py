#!/usr/bin/python3
"""The package writer's promises: the same bytes from the same tree, whatever the files' times and
the order the folder lists them in; entries sorted, dated 1980-01-01; pictures and sounds stored."""
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_package  # noqa: E402

FILES = {"b/list.plist": b"<plist/>" * 50, "a.png": b"\x89PNG" + bytes(300), "z.mp3": b"ID3" * 99,
         "word.wav": b"RIFF" + bytes(500), "font.ttf": bytes(range(256)) * 4}


def make_tree(root, order, stamp):
    for name in order:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(FILES[name])
        os.utime(path, (stamp, stamp))


class Package(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="merrivale-package-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def package(self, name, order, stamp):
        tree = os.path.join(self.folder, name)
        make_tree(tree, order, stamp)
        output = os.path.join(self.folder, name + ".zip")
        make_package.write_package(tree, output)
        with open(output, "rb") as f:
            return output, f.read()

    def test_same_bytes_from_the_same_tree(self):
        first, one = self.package("one", sorted(FILES), 1_000_000_000)
        _, two = self.package("two", sorted(FILES, reverse=True), 1_700_000_000)
        self.assertEqual(one, two)
        with zipfile.ZipFile(first) as archive:
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], sorted(FILES))
            for info in infos:
                self.assertEqual(info.date_time, (1980, 1, 1, 0, 0, 0))
                stored = info.filename.endswith((".png", ".mp3", ".wav"))
                self.assertEqual(info.compress_type, zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED,
                                 info.filename)
                self.assertEqual(archive.read(info), FILES[info.filename])
        self.assertFalse(os.path.exists(first + ".part"))


if __name__ == "__main__":
    unittest.main()
