#!/usr/bin/python3
"""Checks libmerrivale.so as an Android application ships it, from what readelf reads in it.

It must export JNI_OnLoad and the Java_ natives and nothing else (a symbol of the engine exported
could clash with another library's in the application's process), and every load segment must be
aligned for 16 KB pages, which newer Android versions on arm64 require.

    check_library.py [--readelf READELF] LIBRARY
"""

import argparse
import subprocess
import sys

PAGE = 16384


def readelf(tool, *args):
    return subprocess.run([tool, "-W", *args], check=True, capture_output=True, text=True).stdout


def exported_symbols(tool, library):
    """The names the library defines for others: global or weak, defined, not hidden."""
    names = []
    for line in readelf(tool, "--dyn-syms", library).splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) < 8 or not fields[0].endswith(":") or not fields[0][:-1].isdigit():
            continue
        bind, visibility, section, name = fields[4], fields[5], fields[6], fields[7]
        if bind in ("GLOBAL", "WEAK", "UNIQUE") and section != "UND" and visibility in ("DEFAULT", "PROTECTED"):
            names.append(name.split("@")[0])
    return names


def load_alignments(tool, library):
    return [int(line.split()[-1], 16) for line in readelf(tool, "--segments", library).splitlines()
            if line.split()[:1] == ["LOAD"]]


def faults(tool, library):
    found = []
    names = exported_symbols(tool, library)
    for name in sorted(set(names)):
        if name != "JNI_OnLoad" and not name.startswith("Java_"):
            found.append(f"exports {name}")
    if "JNI_OnLoad" not in names:
        found.append("does not export JNI_OnLoad")
    if not any(name.startswith("Java_") for name in names):
        found.append("exports no Java_ native")
    alignments = load_alignments(tool, library)
    if not alignments:
        found.append("has no load segment")
    for alignment in alignments:
        if alignment < PAGE:
            found.append(f"has a load segment aligned to {alignment} bytes, less than {PAGE}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("library")
    args = parser.parse_args()
    found = faults(args.readelf, args.library)
    for fault in found:
        print(f"{args.library} {fault}")
    if found:
        return 1
    print(f"{args.library}: exports only JNI_OnLoad and Java_ natives; load segments aligned for 16 KB pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
