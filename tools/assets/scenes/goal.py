"""The parents' learning-goals page: a tall page that the goal scene scrolls. It is drawn at
screen width and stored 1024 wide (the scene stretches it by 1.25 in x); its top 768 rows show
first, the rest comes up as the page is pushed up."""

from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Picture
from assetkit.canvas import Canvas, squash_to

PAGE = (1280, 768 + 296)
STORED_WIDTH = 1024

UNIT_TITLE = "amusement park"
PARK_WORDS = [
    "balloon", "bumper cars", "ferris wheel", "merry-go-round", "ice cream", UNIT_TITLE,
    "popcorn", "roller coaster", "seesaw", "slide", "swing", "trampoline",
]


def _icon_listen(c, cx, cy, r):
    c.rect((cx - r * 0.55, cy - r * 0.25, cx - r * 0.2, cy + r * 0.25), P.WHITE, radius=r * 0.06)
    c.polygon([(cx - r * 0.25, cy - r * 0.25), (cx + r * 0.1, cy - r * 0.55), (cx + r * 0.1, cy + r * 0.55),
               (cx - r * 0.25, cy + r * 0.25)], P.WHITE)
    for k in (0.35, 0.6):
        c.arc((cx + r * 0.1 - r * k, cy - r * k, cx + r * 0.1 + r * k, cy + r * k), -50, 50, P.WHITE, r * 0.1)


def _icon_speak(c, cx, cy, r):
    shapes.speech_bubble(c, cx, cy - r * 0.08, r * 1.3)


def _icon_tap(c, cx, cy, r):
    for k in (0.62, 0.42):
        c.circle((cx, cy), r * k, None, outline=P.WHITE, width=r * 0.08)
    c.circle((cx, cy), r * 0.2, P.WHITE)


SKILLS = [
    ("Listening", P.BLUE, _icon_listen, "Hear every word said clearly, then find its picture."),
    ("Speaking", P.GREEN, _icon_speak, "Say the words after the lion and the cat, then hear your own voice."),
    ("Tapping", P.ORANGE, _icon_tap, "Tap, drag and choose on the screen to answer in every game."),
]


def goal_page():
    w, h = PAGE
    c = Canvas(w, h, background=P.CREAM, supersample=2)
    c.rect((14, 14, w - 14, h - 14), None, radius=40, outline=P.lighter(P.ORANGE, 0.3), width=8)
    shapes.bunting(c, [(40, 24), (360, 64), (640, 40), (920, 64), (1240, 24)], 30)
    c.text((w / 2, 120), "Learning goals", 64, P.INK)
    c.text((w / 2, 184), "Unit: Amusement park", 36, P.RED)
    c.text((w / 2, 230), "What your child plays, hears and says in this unit", 26, P.INK, weight="medium")

    c.text((w / 2, 298), "The twelve park words", 40, P.PURPLE)
    chip_w, chip_h = 350, 62
    for i, word in enumerate(PARK_WORDS):
        col, row = i % 3, i // 3
        cx, cy = 250 + col * 390, 366 + row * 74
        colour = P.BRIGHT[i % len(P.BRIGHT)]
        is_title = word == UNIT_TITLE
        c.rect((cx - chip_w / 2, cy - chip_h / 2, cx + chip_w / 2, cy + chip_h / 2), P.lighter(colour, 0.7),
               radius=chip_h / 2, outline=P.RED if is_title else P.INK, width=5 if is_title else 3)
        c.circle((cx - chip_w / 2 + 32, cy), 14, colour, outline=P.INK, width=2)
        c.text((cx + 14, cy + 1), word, c.fit_size(word, chip_w - 100, 30), P.INK)
    c.text((w / 2, 652), "The unit title, \u201camusement park\u201d, is learnt as a word too.", 24, P.INK,
           weight="medium")

    for i, (title, colour, icon, line) in enumerate(SKILLS):
        top = 700 + i * 92
        cx, cy = 150, top + 32
        c.circle((cx, cy + 3), 34, P.darker(colour, 0.65))
        c.circle((cx, cy), 34, colour, outline=P.INK, width=3)
        icon(c, cx, cy, 34)
        c.text((210, cy - 14), title, 32, colour, anchor="lm")
        c.text((210, cy + 22), line, c.fit_size(line, w - 260, 25, "medium"), P.INK, weight="medium", anchor="lm")
    c.text((w / 2, h - 54), "Play together, say the words out loud and praise every try!", 24, P.RED)
    return squash_to(c.result(), STORED_WIDTH)


ASSETS = [Picture("goalS.jpg", goal_page)]
