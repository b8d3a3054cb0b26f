"""The character choice: the girl and the boy side by side, each on a soft coloured spot with a
name plate, waving in a six-frame loop (sheet "TakePhoto"). The scene shows them at scale 0.85,
the girl at (241, 385) and the boy at (715, 388); their frames are their touch areas, so the two
frames stay well apart on screen. The background is the loader's "s81bg.jpg"."""

import math
from functools import partial

from assetkit import figures
from assetkit import palette as P
from assetkit.assets import Sheet
from assetkit.canvas import Canvas

FRAME = (336, 508)
FEET_Y = 424
UNIT = 36
WAVE = 6

LOOKS = {
    "s81gril": (figures.ChildLook("girl"), "Girl", P.PINK, -1),
    "s81boy": (figures.ChildLook("boy"), "Boy", P.BLUE, 1),
}


def waving_child(stem, frame):
    """Frame 1..6 of the wave: the outer arm swings up and down once, the body bobs."""
    look, caption, colour, waving_side = LOOKS[stem]
    w, h = FRAME
    c = Canvas(w, h)
    c.ellipse((14, 30, w - 14, FEET_Y + 20), P.lighter(colour, 0.75), outline=P.lighter(colour, 0.45), width=6)
    c.ellipse((50, FEET_Y - 16, w - 50, FEET_Y + 20), P.lighter(colour, 0.5))
    phase = 2 * math.pi * (frame - 1) / WAVE
    wave = 125 + 25 * math.sin(phase)
    arms = (wave, 14) if waving_side < 0 else (14, wave)
    pose = figures.Pose(arms=arms, bob=0.12 * (1 - math.cos(phase)))
    figures.child(c, look, w / 2, FEET_Y, UNIT, pose)
    plate = (w / 2 - 86, h - 60, w / 2 + 86, h - 8)
    c.rect((plate[0], plate[1] + 5, plate[2], plate[3] + 3), P.darker(colour, 0.65), radius=28)
    c.rect(plate, P.WHITE, radius=28, outline=P.INK, width=4)
    c.text((w / 2, (plate[1] + plate[3]) / 2 + 1), caption, 34, colour, outline=P.INK, outline_width=1.5)
    return c.result()


def take_photo_frames():
    return {"%s%d.png" % (stem, i): partial(waving_child, stem, i) for stem in LOOKS for i in range(1, WAVE + 1)}


ASSETS = [Sheet("TakePhoto", take_photo_frames())]
