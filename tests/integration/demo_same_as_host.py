#!/usr/bin/python3
"""The built-in demo, played headless by a cross-built merrivale under its emulator and by this
machine's own build of the same kind, must write the same event log and the same node dumps.

A difference is a fault of the cross-built code (a 32-bit size, an unsigned char, a floating-point
result that differs and changes what the game does) until explained. Both runs get the same seed and a
feed address on loopback that refuses at once, so neither reaches the network.

    demo_same_as_host.py --emulator QEMU --program MERRIVALE --host-program MERRIVALE \\
        --resources Resources --out FOLDER
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emulator", required=True)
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
    play([args.emulator, os.path.abspath(args.program)], cross, resources, feed_url)

    files = ["events.jsonl"] + sorted(os.path.join("out", name) for name in os.listdir(os.path.join(host, "out"))
                                      if name.endswith(".json"))
    faults = []
    for name in files:
        if not os.path.exists(os.path.join(cross, name)):
            faults.append(f"{name}: written by the host's run only")
            continue
        difference = first_difference(os.path.join(host, name), os.path.join(cross, name))
        if difference:
            faults.append(f"{name} differs, {difference}")
    extra = set(os.listdir(os.path.join(cross, "out"))) - set(os.listdir(os.path.join(host, "out")))
    faults += [f"out/{name}: written by the cross build's run only" for name in sorted(extra)]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"the same event log and {len(files) - 1} node dumps from both runs ({args.out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
