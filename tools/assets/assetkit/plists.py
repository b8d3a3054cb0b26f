"""XML property lists in the two shapes the game reads: sprite-sheet frame lists and sprite
layouts. Keys keep the order written here, so the files diff well and never change by accident."""

import plistlib
from dataclasses import dataclass


def plist_bytes(root):
    return plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=False)


def _size(w, h):
    return "{%d,%d}" % (w, h)


def _rect(x, y, w, h):
    return "{{%d,%d},{%d,%d}}" % (x, y, w, h)


def frame_list_bytes(texture_name, texture_size, placements):
    """The frame list of a sheet. texture_name is the texture's file name relative to the
    frame list's own folder; placements maps frame name -> packer.Placement. Frames are trimmed
    and unrotated."""
    frames = {}
    for name in sorted(placements):
        p = placements[name]
        frames[name] = {
            "frame": _rect(p.x, p.y, p.width, p.height),
            "offset": "{%d,%d}" % p.offset,
            "rotated": False,
            "sourceSize": _size(p.source_width, p.source_height),
            "sourceColorRect": _rect(p.source_x, p.source_y, p.width, p.height),
        }
    return plist_bytes(
        {
            "frames": frames,
            "metadata": {
                "format": 2,
                "textureFileName": texture_name,
                "size": _size(*texture_size),
            },
        }
    )


@dataclass(frozen=True)
class Placed:
    """One sprite record of a layout: a frame name at a position in its parent's space."""

    name: str
    x: int
    y: int
    tag: int = 0
    z: int = 0
    hidden: bool = False
    flipx: bool = False
    flipy: bool = False
    rotation: float = None  # degrees, clockwise; written only when given (the balloon reader reads it)


def layout_bytes(groups):
    """A sprite layout: groups maps group name -> list of Placed, written in the given order."""
    root = {}
    for group, records in groups.items():
        root[group] = [_record(r) for r in records]
    return plist_bytes(root)


def _record(r):
    record = {
        "x": int(r.x),
        "y": int(r.y),
        "flipx": r.flipx,
        "flipy": r.flipy,
        "hidden": r.hidden,
        "name": r.name,
        "tag": int(r.tag),
        "z": int(r.z),
    }
    if r.rotation is not None:
        record["rotation"] = float(r.rotation)
    return record
