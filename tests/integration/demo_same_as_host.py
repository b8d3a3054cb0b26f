#!/usr/bin/python3
"""The built-in demo, played headless by a cross-built merrivale under its emulator and by this
machine's own build of the same kind, must write the same event log, the same node dumps, and
screenshots of the same picture.

A difference is a fault of the cross-built code (a 32-bit size, an unsigned char, a floating-point
result that differs and changes what the game does) until explained. Both runs get the same seed and a
feed address on loopback that refuses at once, so neither reaches the network. The screenshots come
from Mesa's software rasteriser, whose code for each processor filters and blends with its own
rounding: a channel may differ by a few steps (4 seen between x86-64 and arm64), never by more than
PICTURE_TOLERANCE, which a sprite one pixel out of place, a wrong tint or a missing node far exceeds.

    demo_same_as_host.py --emulator QEMU [--emulator ARGUMENT...] --program MERRIVALE --host-program MERRIVALE \\
        --resources Resources --out FOLDER
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys

from PIL import Image, ImageChops

PICTURE_TOLERANCE = 8


def play(command, folder, resources, feed_url):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    run = subprocess.run(command + ["--headless", "--seed", "1", "--resources", resources, "--feed-url", feed_url,
                                    "--writable", os.path.join(folder, "writable"),
                                    "--screenshots", os.path.join(folder, "out"),
                                    "--events", os.path.join(folder, "events.jsonl")],
                         cwd=folder, capture_output=True, text=True, errors="replace", timeout=600)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with {run.returncode}:\n{run.stderr}")


def first_difference(a, b):
    """The first line where two files differ, as a message, or None."""
    with open(a, encoding="utf-8", errors="replace") as f:
        lines_a = f.read().splitlines()
    with open(b, encoding="utf-8", errors="replace") as f:
        lines_b = f.read().splitlines()
    for number, (line_a, line_b) in enumerate(zip(lines_a, lines_b), 1):
        if line_a != line_b:
            return f"line {number}:\n  host:  {line_a}\n  cross: {line_b}"
    if len(lines_a) != len(lines_b):
        return f"the host's has {len(lines_a)} lines, the cross build's {len(lines_b)}"
    return None


def picture_difference(a, b):
    """How two pictures differ beyond the rasteriser's rounding, as a message, or None."""
    with Image.open(a) as picture_a, Image.open(b) as picture_b:
        if picture_a.size != picture_b.size:
            return f"the host's is {picture_a.size}, the cross build's {picture_b.size}"
        difference = ImageChops.difference(picture_a.convert("RGBA"), picture_b.convert("RGBA"))
    largest = max(high for _, high in difference.getextrema())
    if largest <= PICTURE_TOLERANCE:
        return None
    far = sum(difference.point(lambda step: 255 if step > PICTURE_TOLERANCE else 0).convert("L").histogram()[1:])
    return f"a channel by {largest} steps, {far} pixels by more than {PICTURE_TOLERANCE}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emulator", action="append", required=True,
                        help="the emulator's command, a part each time (qemu-user and its settings)")
    parser.add_argument("--program", required=True, help="the cross-built merrivale")
    parser.add_argument("--host-program", required=True, help="this machine's merrivale")
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refusing.bind(("127.0.0.1", 0))
    feed_url = "http://127.0.0.1:%d/api/app/resourcelist_ng.json?" % refusing.getsockname()[1]
    host, cross = os.path.join(args.out, "host"), os.path.join(args.out, "cross")
    resources = os.path.abspath(args.resources)
    play([os.path.abspath(args.host_program)], host, resources, feed_url)
    play(args.emulator + [os.path.abspath(args.program)], cross, resources, feed_url)

    pictures = sorted(os.listdir(os.path.join(host, "out")))
    files = ["events.jsonl"] + [os.path.join("out", name) for name in pictures]
    faults = []
    for name in files:
        if not os.path.exists(os.path.join(cross, name)):
            faults.append(f"{name}: written by the host's run only")
            continue
        compare = picture_difference if name.endswith(".png") else first_difference
        difference = compare(os.path.join(host, name), os.path.join(cross, name))
        if difference:
            faults.append(f"{name} differs, {difference}")
    extra = set(os.listdir(os.path.join(cross, "out"))) - set(pictures)
    faults += [f"out/{name}: written by the cross build's run only" for name in sorted(extra)]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    shots = sum(1 for name in pictures if name.endswith(".png"))
    print(f"the same event log, {len(pictures) - shots} node dumps and {shots} screenshots from both runs ({args.out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
