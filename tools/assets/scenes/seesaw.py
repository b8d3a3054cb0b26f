"""The seesaw: a playground with a sandpit ("s83background.jpg"); the five characters standing,
breathing, dangling while dragged and sitting, with their shadows (sheet "seesawimage1"); the
seesaw's legs, board and handrail (sheet "senceImage"); the eight speech bubbles (sheet
"seesawBrand" and the layout "seesawBrandSprite.plist"); the spoken lines, the effects and the music.

Sizes follow the scene's fixed points. The board is 775 long, turning about its centre (484, 379).
A seated picture is 58 wide, no wider than the narrowest gap between two seats (60), and its figure
sits with its bottom 87 below the picture's centre, where the board's top is at every seat; its legs
hang over the board's front edge. The elephant's seat picture puts its bottom 64 below its centre.
The standing pictures end before their neighbours' standing points."""

import math
from functools import partial

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

INK = P.INK
SCREEN = (1280, 768)

CAT_FUR, CAT_LIGHT = (255, 170, 80), (255, 226, 180)
DOG_FUR, DOG_EAR = (214, 160, 100), (150, 95, 50)
CROC, CROC_BELLY = (96, 176, 80), (214, 236, 150)
ELEPHANT, ELEPHANT_EAR = (168, 178, 200), (236, 176, 196)


def _eyes(c, x, y, gap, r):
    for side in (-1, 1):
        c.circle((x + side * gap, y), r, INK)
        c.circle((x + side * gap + r * 0.35, y - r * 0.35), r * 0.4, P.WHITE)


def _smile(c, x, y, w, width=2.0, open_mouth=False):
    if open_mouth:
        c.ellipse((x - w * 0.35, y - w * 0.1, x + w * 0.35, y + w * 0.45), (200, 60, 70), outline=INK, width=width)
    else:
        c.arc((x - w / 2, y - w / 3, x + w / 2, y + w / 3), 20, 160, INK, width)


def _limb(c, a, b, width, colour):
    c.line([a, b], INK, width + 3)
    c.line([a, b], colour, width)


# -- standing characters, seen from the front -----------------------------------------------------
# frame size, and the feet's line in frame pixels (y down)
STAND = {
    "cat": ((100, 140), 132),
    "dog": ((120, 140), 132),
    "child": ((110, 210), 202),
    "cayman": ((130, 240), 232),
    "elephant": ((240, 280), 270),
}
PULL_FRAMES = {"cat": 3, "dog": 3, "child": 3, "cayman": 3, "elephant": 2}


def _pose(frame, pulled):
    """Breathing frames 1..3 lift the body a little; the dragged frames swing the legs."""
    if pulled:
        return {"lift": 0, "arms_up": True, "kick": (-1, 1, 0)[(frame - 1) % 3]}
    return {"lift": (0, 1.5, 3)[frame - 1], "arms_up": False, "kick": 0}


def cat(frame, pulled=False):
    (w, h), feet = STAND["cat"]
    c = Canvas(w, h)
    pose = _pose(frame, pulled)
    cx, lift = w / 2, pose["lift"]
    c.line([(cx + 22, feet - 20), (cx + 42, feet - 46), (cx + 36, feet - 70)], INK, 10)
    c.line([(cx + 22, feet - 20), (cx + 42, feet - 46), (cx + 36, feet - 70)], CAT_FUR, 6)
    for side in (-1, 1):
        kick = pose["kick"] * side * 6
        c.ellipse((cx + side * 12 - 9 + kick, feet - 10, cx + side * 12 + 9 + kick, feet), CAT_LIGHT, outline=INK,
                  width=2)
    body = (cx - 22, feet - 58 - lift, cx + 22, feet - 4)
    c.ellipse(body, CAT_FUR, outline=INK, width=2.5)
    c.ellipse((cx - 12, feet - 46 - lift, cx + 12, feet - 10), CAT_LIGHT)
    arm_y = feet - 44 - lift
    for side in (-1, 1):
        hand = (cx + side * 30, arm_y - 30) if pose["arms_up"] else (cx + side * 20, arm_y + 22)
        _limb(c, (cx + side * 14, arm_y), hand, 6, CAT_FUR)
    hy = feet - 82 - lift
    for side in (-1, 1):
        c.polygon([(cx + side * 26, hy - 6), (cx + side * 24, hy - 36), (cx + side * 6, hy - 20)], CAT_FUR,
                  outline=INK, width=2.5)
        c.polygon([(cx + side * 22, hy - 10), (cx + side * 21, hy - 28), (cx + side * 10, hy - 18)], P.PINK)
    c.ellipse((cx - 30, hy - 24, cx + 30, hy + 24), CAT_FUR, outline=INK, width=2.5)
    _eyes(c, cx, hy - 4, 11, 4)
    c.polygon([(cx - 4, hy + 4), (cx + 4, hy + 4), (cx, hy + 9)], P.PINK)
    _smile(c, cx, hy + 12, 12, open_mouth=pulled)
    for side in (-1, 1):
        for dy in (-2, 4):
            c.line([(cx + side * 10, hy + 8 + dy / 2), (cx + side * 32, hy + 5 + dy * 1.5)], INK, 1.2)
    return c.result()


def dog(frame, pulled=False):
    (w, h), feet = STAND["dog"]
    c = Canvas(w, h)
    pose = _pose(frame, pulled)
    cx, lift = w / 2, pose["lift"]
    c.line([(cx + 22, feet - 26), (cx + 44, feet - 50)], INK, 12)
    c.line([(cx + 22, feet - 26), (cx + 44, feet - 50)], DOG_FUR, 8)
    for side in (-1, 1):
        kick = pose["kick"] * side * 6
        c.ellipse((cx + side * 14 - 11 + kick, feet - 12, cx + side * 14 + 11 + kick, feet), P.lighter(DOG_FUR, 0.4),
                  outline=INK, width=2)
    c.ellipse((cx - 26, feet - 62 - lift, cx + 26, feet - 4), DOG_FUR, outline=INK, width=2.5)
    c.ellipse((cx - 14, feet - 50 - lift, cx + 14, feet - 10), P.lighter(DOG_FUR, 0.5))
    arm_y = feet - 48 - lift
    for side in (-1, 1):
        hand = (cx + side * 34, arm_y - 30) if pose["arms_up"] else (cx + side * 24, arm_y + 24)
        _limb(c, (cx + side * 16, arm_y), hand, 7, DOG_FUR)
    hy = feet - 88 - lift
    for side in (-1, 1):
        c.ellipse((cx + side * 30 - 11, hy - 18, cx + side * 30 + 11, hy + 20), DOG_EAR, outline=INK, width=2.5)
    c.ellipse((cx - 30, hy - 26, cx + 30, hy + 24), DOG_FUR, outline=INK, width=2.5)
    c.ellipse((cx - 15, hy + 0, cx + 15, hy + 22), P.lighter(DOG_FUR, 0.55))
    _eyes(c, cx, hy - 8, 12, 4)
    c.ellipse((cx - 6, hy + 2, cx + 6, hy + 10), INK)
    _smile(c, cx, hy + 15, 12, open_mouth=pulled)
    return c.result()


LOOKS = {"boy": figures.ChildLook("boy"), "girl": figures.ChildLook("girl")}


def child(who, frame, pulled=False):
    (w, h), feet = STAND["child"]
    c = Canvas(w, h)
    if pulled:
        kick = (-1, 1, 0)[(frame - 1) % 3] * 12
        pose = figures.Pose(legs=(kick, -kick), arms=(150, 150), reach=0.95, mouth="open")
    else:
        pose = figures.Pose(bob=(0, 0.08, 0.16)[frame - 1])
    figures.child(c, LOOKS[who], w / 2, feet, 19, pose)
    return c.result()


def cayman(frame, pulled=False):
    """An upright crocodile: a long green body with a pale striped belly, a tail to the side and a
    long snout full of friendly teeth."""
    (w, h), feet = STAND["cayman"]
    c = Canvas(w, h)
    pose = _pose(frame, pulled)
    cx, lift = w / 2 - 6, pose["lift"]
    c.polygon([(cx + 16, feet - 34), (cx + 58, feet - 6), (cx + 24, feet - 14)], CROC, outline=INK, width=2.5)
    for side in (-1, 1):
        kick = pose["kick"] * side * 6
        c.ellipse((cx + side * 16 - 13 + kick, feet - 14, cx + side * 16 + 13 + kick, feet), CROC, outline=INK,
                  width=2)
    body = (cx - 30, feet - 120 - lift, cx + 30, feet - 6)
    c.ellipse(body, CROC, outline=INK, width=2.5)
    c.ellipse((cx - 18, feet - 106 - lift, cx + 18, feet - 14), CROC_BELLY)
    for i in range(5):
        y = feet - 96 - lift + i * 17
        c.line([(cx - 14, y), (cx + 14, y)], P.darker(CROC_BELLY, 0.8), 2)
    arm_y = feet - 96 - lift
    for side in (-1, 1):
        hand = (cx + side * 40, arm_y - 32) if pose["arms_up"] else (cx + side * 30, arm_y + 26)
        _limb(c, (cx + side * 22, arm_y), hand, 8, CROC)
    hy = feet - 150 - lift
    for side in (-1, 1):  # eyes on top of the head
        c.circle((cx + side * 15, hy - 26), 12, CROC, outline=INK, width=2.5)
    c.ellipse((cx - 36, hy - 28, cx + 36, hy + 20), CROC, outline=INK, width=2.5)
    for side in (-1, 1):
        c.circle((cx + side * 15, hy - 27), 8, P.WHITE, outline=INK, width=1.5)
        c.circle((cx + side * 14, hy - 26), 4, INK)
    snout = (cx - 28, hy + 2, cx + 28, hy + 44)
    c.rect(snout, P.lighter(CROC, 0.15), radius=18, outline=INK, width=2.5)
    for side in (-1, 1):
        c.ellipse((cx + side * 9 - 3, hy + 8, cx + side * 9 + 3, hy + 13), INK)
    mouth_y = hy + 30
    c.arc((cx - 24, mouth_y - 14, cx + 24, mouth_y + 8), 15, 165, INK, 2.2)
    for x in (-15, -5, 5, 15):
        c.polygon([(cx + x - 3.5, mouth_y + 3 - abs(x) * 0.25), (cx + x + 3.5, mouth_y + 3 - abs(x) * 0.25),
                   (cx + x, mouth_y + 9 - abs(x) * 0.25)], P.WHITE, outline=INK, width=1)
    if pulled:
        c.ellipse((cx - 8, mouth_y - 2, cx + 8, mouth_y + 8), (200, 60, 70), outline=INK, width=1.5)
    return c.result()


def elephant(frame, pulled=False):
    (w, h), feet = STAND["elephant"]
    c = Canvas(w, h)
    pose = _pose(frame, pulled)
    cx, lift = w / 2, pose["lift"] * 1.5
    for side in (-1, 1):
        kick = pose["kick"] * side * 8
        c.rect((cx + side * 40 - 22 + kick, feet - 60, cx + side * 40 + 22 + kick, feet), ELEPHANT, radius=10,
               outline=INK, width=3)
        c.rect((cx + side * 40 - 20 + kick, feet - 10, cx + side * 40 + 20 + kick, feet - 2), P.WHITE, radius=4)
    c.ellipse((cx - 72, feet - 160 - lift, cx + 72, feet - 30), ELEPHANT, outline=INK, width=3)
    arm_y = feet - 130 - lift
    for side in (-1, 1):
        hand = (cx + side * 92, arm_y - 50) if pose["arms_up"] else (cx + side * 72, arm_y + 40)
        _limb(c, (cx + side * 50, arm_y), hand, 18, ELEPHANT)
    hy = feet - 186 - lift
    for side in (-1, 1):
        ear = (cx + side * 70 - 46, hy - 56, cx + side * 70 + 46, hy + 44)
        c.ellipse(ear, ELEPHANT, outline=INK, width=3)
        c.ellipse((ear[0] + 14, ear[1] + 16, ear[2] - 14, ear[3] - 16), ELEPHANT_EAR)
    c.ellipse((cx - 58, hy - 58, cx + 58, hy + 52), ELEPHANT, outline=INK, width=3)
    trunk = [(cx, hy + 10), (cx + 2, hy + 40), (cx - 6, hy + 66), (cx - 22, hy + 76)]
    if pulled:
        trunk = [(cx, hy + 10), (cx + 8, hy + 36), (cx + 28, hy + 44), (cx + 40, hy + 30)]
    c.line(trunk, INK, 28)
    c.line(trunk, ELEPHANT, 22)
    _eyes(c, cx, hy - 14, 24, 6)
    for side in (-1, 1):
        c.circle((cx + side * 40, hy + 14), 8, P.BLUSH)
    return c.result()


SHADOWS = {  # frame: (character, half width of the shadow)
    "s80shadow1.png": ("elephant", 110),
    "s80shadow2.png": ("dog", 48),
    "s80shadow3.png": ("child", 44),
    "s80shadow4.png": ("child", 40),
    "s80shadow5.png": ("cat", 40),
    "s80shadow6.png": ("cayman", 54),
}


def shadow(who, half):
    """A soft shadow at the feet of a standing picture of the same size (both share a position)."""
    (w, h), feet = STAND[who]
    c = Canvas(w, h)
    c.ellipse((w / 2 - half, feet - 9, w / 2 + half, feet + 7), (30, 60, 30, 90))
    return c.result()


# -- seated characters, side view facing the middle from the right -----------------------------
SEAT = (58, 220)
SEAT_LINE = SEAT[1] / 2 + 87  # the figure's bottom: where the board's top is
ELEPHANT_SEAT = (140, 170)
ELEPHANT_SEAT_LINE = ELEPHANT_SEAT[1] / 2 + 64


def _sitting_body(c, fur, light, y0, body_w=30, body_h=52):
    """Legs forward over the board's edge, a round body and an arm reaching forward."""
    hip, knee, foot = (34, y0 - 6), (14, y0 - 6), (12, y0 + 18)
    _limb(c, hip, knee, 10, fur)
    _limb(c, knee, foot, 9, fur)
    c.ellipse((foot[0] - 9, foot[1] - 4, foot[0] + 6, foot[1] + 4), light, outline=INK, width=1.8)
    c.ellipse((34 - body_w / 2, y0 - body_h, 34 + body_w / 2, y0 + 2), fur, outline=INK, width=2.2)
    c.ellipse((34 - body_w / 2 + 4, y0 - body_h + 12, 34 + body_w / 2 - 10, y0 - 4), light)
    _limb(c, (30, y0 - body_h + 16), (8, y0 - body_h + 30), 7, fur)


def sitting_cat():
    c = Canvas(*SEAT)
    y0 = SEAT_LINE
    c.line([(46, y0 - 6), (54, y0 - 30), (48, y0 - 50)], INK, 8)
    c.line([(46, y0 - 6), (54, y0 - 30), (48, y0 - 50)], CAT_FUR, 4.5)
    _sitting_body(c, CAT_FUR, CAT_LIGHT, y0, 28, 46)
    hx, hy = 28, y0 - 70
    for dx in (-14, 10):
        c.polygon([(hx + dx - 2, hy - 10), (hx + dx + 4, hy - 30), (hx + dx + 12, hy - 12)], CAT_FUR, outline=INK,
                  width=2)
    c.circle((hx, hy), 20, CAT_FUR, outline=INK, width=2.2)
    c.circle((hx - 8, hy - 3), 3.2, INK)
    c.polygon([(hx - 20, hy + 2), (hx - 15, hy + 1), (hx - 17, hy + 5)], P.PINK)
    _smile(c, hx - 12, hy + 9, 10, 1.6)
    c.line([(hx - 14, hy + 5), (hx - 28, hy + 2)], INK, 1)
    return c.result()


def sitting_dog():
    c = Canvas(*SEAT)
    y0 = SEAT_LINE
    c.line([(46, y0 - 10), (56, y0 - 30)], INK, 9)
    c.line([(46, y0 - 10), (56, y0 - 30)], DOG_FUR, 5.5)
    _sitting_body(c, DOG_FUR, P.lighter(DOG_FUR, 0.5), y0, 30, 50)
    hx, hy = 28, y0 - 74
    c.ellipse((hx - 21, hy + 2, hx - 1, hy + 14), P.lighter(DOG_FUR, 0.4), outline=INK, width=2)
    c.circle((hx, hy), 20, DOG_FUR, outline=INK, width=2.2)
    c.ellipse((hx + 2, hy - 12, hx + 18, hy + 16), DOG_EAR, outline=INK, width=2)
    c.circle((hx - 7, hy - 5), 3.2, INK)
    c.circle((hx - 21, hy + 4), 3.6, INK)
    _smile(c, hx - 10, hy + 12, 10, 1.6)
    return c.result()


def sitting_child(who):
    c = Canvas(*SEAT)
    y0 = SEAT_LINE
    look = LOOKS[who]
    skin, hair = figures.SKIN, figures.GIRL_HAIR if who == "girl" else figures.BOY_HAIR
    hip, knee, foot = (34, y0 - 6), (14, y0 - 6), (12, y0 + 18)
    _limb(c, hip, knee, 10, look.bottom)
    _limb(c, knee, foot, 8, skin)
    c.ellipse((foot[0] - 10, foot[1] - 4, foot[0] + 5, foot[1] + 4), figures.SHOE, outline=INK, width=1.6)
    c.rect((22, y0 - 50, 46, y0 + 1), look.top, radius=9, outline=INK, width=2.2)
    _limb(c, (30, y0 - 42), (8, y0 - 26), 6.5, look.top)
    c.circle((7, y0 - 26), 4, skin, outline=INK, width=1.4)
    hx, hy = 32, y0 - 70
    if who == "girl":
        c.circle((hx + 16, hy + 4), 9, hair, outline=INK, width=1.8)
        c.circle((hx + 20, hy - 6), 4.5, P.RED, outline=INK, width=1.2)
    c.circle((hx, hy), 19, skin, outline=INK, width=2.2)
    c.pieslice((hx - 19, hy - 21, hx + 21, hy + 12), 180, 360, hair)
    c.pieslice((hx - 4, hy - 18, hx + 20, hy + 16), 250, 450, hair)
    c.circle((hx - 9, hy + 1), 3, INK)
    c.circle((hx - 4, hy + 8), 3.6, P.BLUSH)
    _smile(c, hx - 11, hy + 11, 9, 1.6)
    return c.result()


def sitting_cayman():
    c = Canvas(*SEAT)
    y0 = SEAT_LINE
    c.polygon([(42, y0 - 16), (58, y0), (40, y0 - 2)], CROC, outline=INK, width=2)
    _sitting_body(c, CROC, CROC_BELLY, y0, 32, 58)
    hx, hy = 34, y0 - 78
    c.rect((4, hy - 8, hx, hy + 10), CROC, radius=8, outline=INK, width=2.2)
    for x in (10, 18, 26):
        c.polygon([(x, hy + 9), (x + 5, hy + 9), (x + 2.5, hy + 15)], P.WHITE, outline=INK, width=1)
    c.circle((hx, hy), 17, CROC, outline=INK, width=2.2)
    c.circle((hx - 4, hy - 14), 8, P.WHITE, outline=INK, width=1.8)
    c.circle((hx - 6, hy - 13), 3.4, INK)
    c.circle((8, hy - 4), 2, INK)
    return c.result()


def sitting_elephant():
    w, h = ELEPHANT_SEAT
    c = Canvas(w, h)
    y0 = ELEPHANT_SEAT_LINE
    hip, knee, foot = (86, y0 - 12), (44, y0 - 12), (40, y0 + 16)
    c.line([hip, knee], INK, 26)
    c.line([hip, knee], ELEPHANT, 21)
    c.rect((foot[0] - 12, knee[1] - 6, foot[0] + 12, foot[1]), ELEPHANT, radius=7, outline=INK, width=2.2)
    c.rect((foot[0] - 11, foot[1] - 7, foot[0] + 11, foot[1] - 2), P.WHITE, radius=3)
    c.ellipse((52, y0 - 88, 136, y0 + 2), ELEPHANT, outline=INK, width=2.5)
    _limb(c, (72, y0 - 62), (34, y0 - 48), 14, ELEPHANT)
    hx, hy = 56, y0 - 100
    trunk = [(hx - 24, hy + 8), (hx - 40, hy + 26), (hx - 44, hy + 46), (hx - 34, hy + 56)]
    c.line(trunk, INK, 18)
    c.line(trunk, ELEPHANT, 13)
    c.circle((hx, hy), 34, ELEPHANT, outline=INK, width=2.5)
    c.ellipse((hx + 8, hy - 30, hx + 54, hy + 26), ELEPHANT, outline=INK, width=2.5)
    c.ellipse((hx + 16, hy - 20, hx + 46, hy + 16), ELEPHANT_EAR)
    c.circle((hx - 12, hy - 8), 5, INK)
    c.circle((hx - 10, hy - 10), 1.8, P.WHITE)
    c.circle((hx - 6, hy + 12), 6, P.BLUSH)
    return c.result()


def character_frames():
    frames = {}
    standing = {"cat": cat, "dog": dog, "boy": partial(child, "boy"), "girl": partial(child, "girl"),
                "cayman": cayman, "elephant": elephant}
    for name, draw in standing.items():
        for i in (1, 2, 3):
            frames["s83%s%d.png" % (name, i)] = partial(draw, i)
        kind = "child" if name in LOOKS else name
        pull_stem = "s80caymanpull" if name == "cayman" else "s83%spull" % name
        for i in range(1, PULL_FRAMES[kind] + 1):
            frames["%s%d.png" % (pull_stem, i)] = partial(draw, i, pulled=True)
    for name, (who, half) in SHADOWS.items():
        frames[name] = partial(shadow, who, half)
    frames.update({
        "s83sit1.png": partial(sitting_child, "girl"),
        "s83sit2.png": partial(sitting_child, "boy"),
        "s83sit3.png": sitting_dog,
        "s83sit4.png": sitting_cat,
        "s83sit5.png": sitting_cayman,
        "s83sit6.png": sitting_elephant,
    })
    return frames


# -- the seesaw ---------------------------------------------------------------------------------
BOARD = (775, 24)
PIVOT = (484, 379)


def board():
    w, h = BOARD
    c = Canvas(w, h)
    c.rect((2, 2, w - 2, h - 2), P.ORANGE, radius=10, outline=INK, width=3)
    c.rect((10, 5, w - 10, 9), P.lighter(P.ORANGE, 0.4), radius=2)
    for x in range(40, w - 20, 60):
        c.circle((x, h / 2 + 3), 2.5, P.darker(P.ORANGE, 0.7))
    for x in (14, w - 14):
        c.rect((x - 10, 3, x + 10, h - 3), P.RED, radius=6, outline=INK, width=2)
    return c.result()


def handrail():
    """A post standing in the board with a handle on top, 60 high: its foot is the board's bottom."""
    w, h = 44, 60
    c = Canvas(w, h)
    _limb(c, (w / 2, h - 4), (w / 2, 12), 8, P.BLUE)
    c.line([(6, 10), (w - 6, 10)], INK, 12)
    c.line([(6, 10), (w - 6, 10)], P.RED, 8)
    return c.result()


def front_leg():
    """The stand behind the board, centred at (467, 355): its top reaches the pivot."""
    w, h = 90, 130
    c = Canvas(w, h)
    top = (PIVOT[0] - (467 - w / 2), h - (PIVOT[1] - (355 - h / 2)))
    for foot_x in (12, w - 12):
        _limb(c, top, (foot_x, h - 6), 12, P.darker(P.TEAL, 0.75))
    return c.result()


def back_leg():
    """The stand in front of the board, centred at (510, 324): its apex holds the board's middle
    with a yellow bolt, its feet stand in the sand."""
    w, h = 150, 110
    c = Canvas(w, h)
    apex = (PIVOT[0] - (510 - w / 2), 10)
    for foot_x in (10, w - 10):
        _limb(c, apex, (foot_x, h - 8), 14, P.TEAL)
    c.rect((4, h - 10, 36, h - 2), P.darker(P.TEAL, 0.7), radius=3)
    c.rect((w - 36, h - 10, w - 4, h - 2), P.darker(P.TEAL, 0.7), radius=3)
    c.circle(apex, 10, P.YELLOW, outline=INK, width=2.5)
    return c.result()


SCENE_FRAMES = {
    "s83_legfront.png": front_leg,
    "s83_board.png": board,
    "s83_legback.png": back_leg,
    "s83_handrail.png": handrail,
}


# -- the speech bubbles -------------------------------------------------------------------------
BUBBLES = [  # kind, frame, text, size, the side its tail points to (towards the speaker)
    (1, "s83bubblelight1.png", "I'm light!", (250, 110), "left"),
    (2, "s83bubblelight2.png", "I'm light!", (250, 110), "right"),
    (3, "s83bubbleseesaw.png", "Seesaw!", (230, 110), "left"),
    (4, "s83bubblewhee.png", "Whee!", (200, 100), "left"),
    (5, "s83bubblegoon1.png", "Let's seesaw!", (380, 130), "left"),
    (6, "s83bubblegoon2.png", "Let's seesaw!", (380, 130), "right"),
    (7, "s83bubbleheavy1.png", "I'm heavy!", (270, 110), "left"),
    (8, "s83bubbleheavy2.png", "I'm heavy!", (270, 110), "right"),
]
BUBBLE_COLOURS = {1: P.TEAL, 2: P.TEAL, 3: P.ORANGE, 4: P.PURPLE, 5: P.GREEN, 6: P.GREEN, 7: P.RED, 8: P.RED}


def bubble(kind, text, size, tail):
    w, h = size
    c = Canvas(w, h)
    rim = BUBBLE_COLOURS[kind]
    body = (6, 4, w - 6, h - 28)
    tip = (14, h - 4) if tail == "left" else (w - 14, h - 4)
    root = (46, h - 32) if tail == "left" else (w - 46, h - 32)
    c.polygon([(root[0] - 16, root[1]), (root[0] + 16, root[1]), tip], P.WHITE, outline=INK, width=3)
    c.rect(body, P.WHITE, radius=(h - 32) / 2, outline=INK, width=3.5)
    c.polygon([(root[0] - 13, root[1] - 4), (root[0] + 13, root[1] - 4), (tip[0], tip[1] - 5)], P.WHITE)
    c.rect((body[0] + 7, body[1] + 7, body[2] - 7, body[3] - 7), None, radius=(h - 46) / 2, outline=rim, width=4)
    size = c.fit_size(text, w - 50, 40)
    c.text(((body[0] + body[2]) / 2, (body[1] + body[3]) / 2), text, size, INK)
    return c.result()


BUBBLE_FRAMES = {frame: partial(bubble, kind, text, size, tail) for kind, frame, text, size, tail in BUBBLES}
BUBBLE_LAYOUT = [Placed(frame, 640, 500, tag=kind, z=kind, hidden=True) for kind, frame, _, _, _ in BUBBLES]


# -- the background ------------------------------------------------------------------------------
def background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 440), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1130, 110, 48)
    for x, y, size in ((220, 120, 150), (560, 80, 120), (900, 170, 140)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 400, P.HILL, bumps=1.4, amplitude=40, phase=1.2)
    for x, base, height in ((60, 430, 140), (1010, 420, 120), (1210, 440, 150)):
        shapes.tree(c, x, base, height)
    c.rect((0, 420, w, h), P.GRASS)
    fence_y = 430
    for x in range(0, w, 46):
        c.rect((x + 8, fence_y - 40, x + 22, fence_y + 6), P.WHITE, radius=5, outline=INK, width=2)
    c.rect((0, fence_y - 26, w, fence_y - 18), P.WHITE, outline=INK, width=2)
    sand = (130, 470, 860, 560)  # the sandpit under the seesaw's feet (screen y 208 ... 298)
    c.ellipse((sand[0] - 10, sand[1] - 8, sand[2] + 10, sand[3] + 8), P.WOOD, outline=INK, width=3)
    c.ellipse(sand, (250, 226, 160))
    for x, y in ((250, 520), (700, 505), (420, 540)):
        c.ellipse((x, y, x + 30, y + 10), P.darker((250, 226, 160), 0.9))
    for i, x in enumerate((40, 980, 1090, 1180, 1250)):
        shapes.flower(c, x, 690 - (i % 2) * 40, 12, P.BRIGHT[(i * 3) % len(P.BRIGHT)])
    for x, y in ((940, 600), (1160, 560), (60, 600)):
        c.ellipse((x, y, x + 90, y + 40), P.GRASS_DARK)
    return squash_to(c.result(), 1024)


# -- sounds -------------------------------------------------------------------------------------
RAISE_UP = [Note(330, 0.18, "sine", volume=0.6, attack=0.005, release=0.1, glide_to=880)]
SIT_BUMP = [Note(620, 0.08, "triangle", volume=0.6, attack=0.002, glide_to=300),
            Note(180, 0.12, "sine", volume=0.8, attack=0.002, release=0.1, glide_to=90)]
SEESAW_CREAK = [Note(260, 0.25, "triangle", volume=0.45, attack=0.02, glide_to=420),
                Note(420, 0.3, "triangle", volume=0.45, attack=0.02, release=0.2, glide_to=240)]
SEESAW_WHOOSH = [Note(1, 0.55, "pinknoise", volume=0.18, attack=0.1, release=0.35)]


# A swinging tune in G major, up and down like the seesaw: 16 bars of three beats, 12 s a loop.
G4, A4, B4, C5, D5, E5, F5s, G5 = 392, 440, 494, 523, 587, 659, 740, 784
G2, C3, D3 = 98, 131, 147
BEAT = 0.25
MELODY = [(G4, 1), (B4, 1), (D5, 1), (G5, 2), (D5, 1), (E5, 1), (D5, 1), (B4, 1), (D5, 3),
          (C5, 1), (E5, 1), (G5, 1), (F5s, 2), (E5, 1), (D5, 3), (0, 3),
          (B4, 1), (D5, 1), (G5, 1), (E5, 2), (C5, 1), (A4, 1), (C5, 1), (E5, 1), (D5, 3),
          (C5, 1), (B4, 1), (A4, 1), (D5, 2), (F5s, 1), (G5, 3), (0, 3)]
ROOTS = [G2, G2, C3, G2, C3, C3, D3, D3, G2, G2, C3, D3, C3, D3, G2, G2]
BASS = [(root * (1 if beat == 0 else 1.5), 1) for root in ROOTS for beat in range(3)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.4), beat_notes(BASS, BEAT, "sine", 0.45)]

# Who says which line, in its own voice.
VOICES = {
    "cat": dict(voice="en-us+f4", speed=140, pitch=85),
    "dog": dict(voice="en-us+m4", speed=130, pitch=55),
    "child": dict(voice="en-us+f3", speed=130, pitch=70),
    "croc": dict(voice="en-us+m2", speed=120, pitch=30),
    "ele": dict(voice="en-us+m1", speed=110, pitch=15),
}
# The child's go-on line, "publetsseesaw.wav", is also one of the follow-read's words and made with them.
LINES = [  # file, speaker, text
    ("s83catlight.mp3", "cat", "I'm light!"),
    ("s83catweight.mp3", "cat", "I'm heavy!"),
    ("s83catletsgoon.mp3", "cat", "Let's seesaw!"),
    ("s83doglight.mp3", "dog", "I'm light!"),
    ("s83dogweight.mp3", "dog", "I'm heavy!"),
    ("s83dogletsgoon.mp3", "dog", "Let's seesaw!"),
    ("pubimlight.mp3", "child", "I'm light!"),
    ("pubimweight.mp3", "child", "I'm heavy!"),
    ("s83croclight.mp3", "croc", "I'm light!"),
    ("s83crocweight.mp3", "croc", "I'm heavy!"),
    ("s83crocletsgoon.mp3", "croc", "Let's seesaw!"),
    ("s83elelight.mp3", "ele", "I'm light!"),
    ("s83elewight.mp3", "ele", "I'm heavy!"),
    ("s83eleletsgoon.mp3", "ele", "Let's seesaw!"),
]

ASSETS = [
    Picture("s83background.jpg", background),
    Sheet("seesawimage1", character_frames()),
    Sheet("senceImage", SCENE_FRAMES),
    Sheet("seesawBrand", BUBBLE_FRAMES),
    Layout("seesawBrandSprite.plist", {"BrandSprite": BUBBLE_LAYOUT}, sheets=["seesawBrand"]),
    Tune("s83backgroundmousic.mp3", MUSIC, loop=True),
    Tune("s83raiseup.wav", [RAISE_UP]),
    Tune("s83seesawupdown.wav", [SIT_BUMP]),
    Tune("s83sitdown.wav", [SEESAW_CREAK, SEESAW_WHOOSH]),
] + [Speech(name, text, **VOICES[who]) for name, who, text in LINES]
