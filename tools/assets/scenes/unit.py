"""The unit page: the unit's picture (the park behind a wooden shelf), the biscuits that open the
activities, the big biscuit that starts the park adventure, the unit's title and the parents'
sign that opens the goal page."""

import math
from functools import partial

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Picture, Sheet
from assetkit.canvas import Canvas, darken_picture
from assetkit.plists import Placed

SCREEN = (1280, 768)
BISCUIT = (186, 186)
BIG_BISCUIT = (300, 300)
DOUGH = (226, 168, 96)
DOUGH_EDGE = (176, 116, 58)
CRUMB = (150, 95, 50)


# -- biscuits ----------------------------------------------------------------------------------
def _biscuit(c, cx, cy, r):
    """A round biscuit with a scalloped edge and baked-in dots."""
    bumps = 14
    for fill, grow in ((P.INK, 3), (DOUGH_EDGE, 0)):
        for i in range(bumps):
            a = math.radians(i * 360 / bumps)
            c.circle((cx + math.cos(a) * r * 0.86, cy + 6 + math.sin(a) * r * 0.86), r * 0.2 + grow, fill)
        c.circle((cx, cy + 6), r * 0.9 + grow, fill)
    for i in range(bumps):
        a = math.radians(i * 360 / bumps)
        c.circle((cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86), r * 0.2, DOUGH)
    c.circle((cx, cy), r * 0.9, DOUGH)
    c.circle((cx, cy), r * 0.72, P.lighter(DOUGH, 0.35), outline=DOUGH_EDGE, width=3)
    for i in range(10):
        a = math.radians(i * 36 + 18)
        c.circle((cx + math.cos(a) * r * 0.81, cy + math.sin(a) * r * 0.81), r * 0.035, CRUMB)


def _label(c, cx, cy, width, text, size):
    h = size * 1.5
    c.rect((cx - width / 2, cy - h / 2, cx + width / 2, cy + h / 2), P.WHITE, radius=h / 2, outline=P.INK, width=3)
    c.text((cx, cy + 1), text, c.fit_size(text, width - 20, size), P.INK)


def icon_cards(c, cx, cy, s):
    shapes.cards(c, cx, cy, s)


def icon_follow(c, cx, cy, s):
    shapes.lion_face(c, cx - s * 0.15, cy + s * 0.1, s * 0.34)
    shapes.speech_bubble(c, cx + s * 0.27, cy - s * 0.26, s * 0.44, tail="left")


def icon_puzzle(c, cx, cy, s):
    shapes.puzzle_question(c, cx, cy, s)


def icon_gift(c, cx, cy, s):
    shapes.gift_box(c, cx, cy + s * 0.05, s)


# Biscuit i + 1, left to right: its activity's name and picture.
ACTIVITIES = [
    ("Flashcards", icon_cards),
    ("Follow me", icon_follow),
    ("Practice", icon_puzzle),
    ("Test", icon_gift),
]


def biscuit(index):
    w, h = BISCUIT
    c = Canvas(w, h)
    name, icon = ACTIVITIES[index]
    cx, cy, r = w / 2, 84, 80
    _biscuit(c, cx, cy, r)
    icon(c, cx, cy - 6, r * 1.05)
    _label(c, cx, h - 26, w - 20, name, 24)
    return c.result()


def big_biscuit():
    """The park adventure: a big biscuit iced with the ferris wheel and the word PLAY."""
    w, h = BIG_BISCUIT
    c = Canvas(w, h)
    cx, cy, r = w / 2, 140, 128
    _biscuit(c, cx, cy, r)
    c.circle((cx, cy - 10), r * 0.62, P.SKY_LOW, outline=P.INK, width=3)
    shapes.cloud(c, cx - 36, cy - 62, 42)
    shapes.ferris_wheel(c, cx, cy - 30, r * 0.34)
    c.rect((cx - 92, h - 78, cx + 92, h - 14), P.darker(P.RED, 0.7), radius=30, outline=P.INK, width=4)
    c.rect((cx - 92, h - 84, cx + 92, h - 22), P.RED, radius=30, outline=P.INK, width=4)
    c.text((cx, h - 52), "PLAY", 44, P.WHITE, outline=P.INK, outline_width=3)
    return c.result()


# -- the unit's sprites ------------------------------------------------------------------------
def title_ribbon():
    w, h = 560, 110
    c = Canvas(w, h)
    for side in (-1, 1):
        inner, outer = (w / 2 + side * 200, w / 2 + side * (w / 2 - 4))
        x0, x1 = min(inner, outer), max(inner, outer)
        notch = outer - side * 26
        c.polygon([(x0, 30), (x1, 30), (notch if side > 0 else x1, 66), (x1, 102), (x0, 102),
                   (notch if side < 0 else x0, 66)], P.darker(P.RED, 0.7), outline=P.INK, width=3)
    c.rect((60, 8, w - 60, 90), P.RED, radius=20, outline=P.INK, width=4)
    c.text((w / 2, 34), "Unit 1", 24, P.YELLOW)
    c.text((w / 2, 64), "Amusement park", 34, P.WHITE, outline=P.INK, outline_width=2)
    return c.result()


def parents_sign(pressed=False):
    """The hotspot: a little wooden sign for the parents' goal page."""
    c = Canvas(140, 120)
    for top, bottom in (((30, 0), (36, 28)), ((110, 0), (104, 28))):
        c.line([top, bottom], P.WOOD_DARK, 5)
    c.rect((4, 24, 136, 116), P.WOOD, radius=16, outline=P.INK, width=3)
    c.rect((12, 32, 128, 108), P.CREAM, radius=10)
    c.circle((36, 24), 6, P.YELLOW, outline=P.INK, width=2)
    c.circle((104, 24), 6, P.YELLOW, outline=P.INK, width=2)
    c.text((70, 52), "For", 24, P.INK)
    c.text((70, 84), "parents", c.fit_size("parents", 108, 28), P.RED)
    picture = c.result()
    return darken_picture(picture, 0.8) if pressed else picture


def lion_waving():
    """The park's lion waving hello from beside the wheel."""
    w, h = 240, 290
    c = Canvas(w, h)
    cx, cy, r = w / 2 + 6, 92, 70
    figures.lion(c, cx, cy, r, ((cx - 96, 40), (cx + 70, 236)))
    shapes.star(c, 32, 150, 20, P.YELLOW)
    shapes.star(c, w - 24, 40, 16, P.PINK)
    return c.result()


FRAMES = {"biscuitBigbutton.png": big_biscuit}
FRAMES.update({"biscuit%d.png" % (i + 1): partial(biscuit, i) for i in range(len(ACTIVITIES))})
FRAMES.update({
    "unit_title.png": title_ribbon,
    "unit_parents.png": parents_sign,
    "unit_lion.png": lion_waving,
})

# In layout points, y up. The parents' sign stays in the top left corner: away from the biscuits,
# from the middle of the screen (where the banner's picture lies) and from the banner's close
# button, which sits right of x = 360 whatever the banner's size.
HOTSPOT_AT = (100, 690)
UNITE = [
    Placed("unit_parents.png", *HOTSPOT_AT, tag=2, z=3),
    Placed("unit_title.png", 640, 690, tag=3, z=2),
    Placed("unit_lion.png", 1150, 250, tag=4, z=2),
]


def background():
    """The park in the sun behind a long wooden shelf on which the biscuits rest."""
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 520), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1180, 90, 44)
    for x, y, size in ((330, 110, 170), (840, 70, 140), (1000, 200, 120)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 500, P.HILL, bumps=2.1, amplitude=50, phase=0.3)
    shapes.ferris_wheel(c, 930, 300, 150)
    shapes.tent(c, 240, 510, 240, (P.RED, P.WHITE))
    shapes.bunting(c, [(0, 210), (200, 250), (420, 230)], 26)
    c.rect((0, 500, w, h), P.GRASS)
    for x, base, height in ((60, 520, 120), (1230, 520, 110), (700, 500, 80)):
        shapes.tree(c, x, base, height)
    shelf_top = 520
    c.rect((20, shelf_top, 930, shelf_top + 42), P.WOOD, radius=12, outline=P.INK, width=4)
    c.rect((40, shelf_top + 42, 910, h - 30), P.lighter(P.WOOD, 0.25), radius=10, outline=P.INK, width=4)
    for y in (shelf_top + 100, shelf_top + 170):
        c.line([(60, y), (890, y)], P.WOOD, 3)
    for i, (x, y) in enumerate(((990, 700), (1080, 660), (1170, 720), (1240, 640))):
        shapes.flower(c, x, y, 12, P.BRIGHT[(i * 3) % len(P.BRIGHT)])
    return c.result()


ASSETS = [
    Picture("unitpage_bj.png", background),
    Sheet("PGUnitImage", FRAMES),
    Layout("SCUniteSprite1.plist", {"Unite": UNITE}, sheets=["PGUnitImage"]),
]
