#!/usr/bin/python3
"""Writes the packaged assets as one ZIP archive, the same bytes from the same tree.

    make_package.py RESOURCES_FOLDER OUTPUT.zip

Entries are the folder's files, by their paths inside it, in sorted order, all dated 1980-01-01 with
the same permissions. Pictures and sounds are stored as they are (they are compressed already, and an
APK's packaging stores them too); everything else is deflated at a fixed level. The archive is written
beside OUTPUT and renamed over it, so a reader never sees half of one.
"""
import os
import sys
import zipfile

STORED_SUFFIXES = (".png", ".jpg", ".jpeg", ".mp3", ".wav", ".ogg", ".pvr", ".ccz")
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
DEFLATE_LEVEL = 9


def packaged_files(folder):
    found = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(top, name)
            if os.path.isfile(path):
                found.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return sorted(found)


def entry(name):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.create_system = 3  # Unix, whatever machine writes it
    info.external_attr = 0o100644 << 16
    stored = name.lower().endswith(STORED_SUFFIXES)
    info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    return info


def write_package(folder, output):
    temporary = output + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in packaged_files(folder):
            with open(os.path.join(folder, name), "rb") as source:
                data = source.read()
            archive.writestr(entry(name), data, compresslevel=DEFLATE_LEVEL)
    os.replace(temporary, output)


def main(argv):
    if len(argv) != 3 or not os.path.isdir(argv[1]):
        sys.stderr.write("usage: make_package.py RESOURCES_FOLDER OUTPUT.zip\n")
        return 2
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    write_package(argv[1], argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
