"""The practice quiz: the quiz board (a lion who says the word beside the answer slot, a tray for
the three cards), and per word its shadow in the slot (first round), its letters in the slot
(second round), the word in the lion's speech bubble and its picture card (sheet "Practice",
layout "SKPracticeSprite.plist"); the sparkle of a right answer; the music and the effects.

The cards show the follow-read book's drawings of the rides. Screen points are x right, y up;
the board is drawn at screen size and stored 1024 wide, because the layout stretches untagged
sprites by 1.25 in x."""

from functools import partial

from PIL import Image

from assetkit import figures, particles
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Particles, Sheet, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.particles import Emitter
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

from . import follow_read

SCREEN = (1280, 768)
INK = P.INK

# -- where things are (screen points, fixed by the scene) -----------------------------------------
PROMPT_AREA = (404, 171, 410, 350)  # x, y of the lower-left corner, width, height
SLOT = (621, 211, 263, 256)
CARD_PLACE = (751, 346)
CARD_X = 157
CARD_YS = (640, 358, 128)
CARD_SCALE = 0.68
CARD_SIZE = (256, 200)  # at scale 1, in the slot
DRAWING_SIZE = (240, 184)  # the ride's drawing inside a card
LION_AT = (500, 290)
BUBBLE = (612, 494, 396, 52)  # centre x, y, width, height: inside the prompt area, above the slot

# Word n of the quiz (entry n - 1): its caption and the number of its drawing in the follow-read book.
WORDS = [
    ("balloon", 7), ("trampoline", 11), ("seesaw", 2), ("bumper cars", 3), ("merry-go-round", 4),
    ("ice cream", 5), ("slide", 9), ("Amusement park", 1), ("popcorn", 6), ("swing", 8),
    ("roller coaster", 12), ("ferris wheel", 10),
]


def _top(y):
    """A screen y as a canvas row (canvases count rows down from the top)."""
    return SCREEN[1] - y


# -- the board ------------------------------------------------------------------------------------
def board():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 560), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1170, 96, 44)
    for x, y, size in ((420, 90, 150), (820, 60, 120), (1080, 190, 110)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 540, P.HILL, bumps=1.5, amplitude=40, phase=0.7)
    c.rect((0, 560, w, h), P.GRASS)
    shapes.bunting(c, [(300, 20), (620, 60), (940, 30), (1280, 64)], 28)
    for x, y, size in ((1010, 640, 150), (1210, 660, 130)):
        shapes.tree(c, x, y, size)
    # the card tray on the left
    c.rect((48, _top(744), 266, _top(34)), P.darker(P.WOOD, 0.8), radius=26)
    c.rect((54, _top(738), 260, _top(40)), P.WOOD, radius=22, outline=INK, width=4)
    for y in CARD_YS:
        c.rect((CARD_X - 96, _top(y + 76), CARD_X + 96, _top(y - 76)), P.lighter(P.WOOD, 0.25), radius=16)
    # the quiz board behind the lion and the slot
    x, y, sw, sh = PROMPT_AREA
    c.rect((x - 10, _top(y + sh + 16), 912, _top(y - 24)), P.darker(P.CREAM, 0.9), radius=30)
    c.rect((x - 14, _top(y + sh + 20), 908, _top(y - 20)), P.CREAM, radius=28, outline=INK, width=4)
    # the answer slot: a dashed frame on a paler ground
    x0, y0, sw, sh = SLOT
    box = (x0, _top(y0 + sh), x0 + sw, _top(y0))
    c.rect(box, P.lighter(P.SKY_LOW, 0.4), radius=20)
    _dashed_frame(c, box, P.TEAL)
    # the lion who says the word, with sound waves by its mouth
    lx, ly = LION_AT
    figures.lion(c, lx - 10, _top(ly + 50), 62, ((lx - 70, _top(ly - 80)), (lx + 60, _top(ly - 10))), mouth="open")
    for r in (18, 32, 46):
        c.arc((lx + 40 - r, _top(ly + 40) - r, lx + 40 + r, _top(ly + 40) + r), -40, 40, P.ORANGE, 5)
    return squash_to(c.result(), 1024)


def _dashed_frame(c, box, colour):
    x0, y0, x1, y1 = box
    dash, gap = 22, 12
    for a, b, fixed, horizontal in ((x0 + 20, x1 - 20, y0, True), (x0 + 20, x1 - 20, y1, True),
                                    (y0 + 20, y1 - 20, x0, False), (y0 + 20, y1 - 20, x1, False)):
        t = a
        while t < b:
            end = min(t + dash, b)
            points = [(t, fixed), (end, fixed)] if horizontal else [(fixed, t), (fixed, end)]
            c.line(points, colour, 6)
            t = end + gap
    for cx, cy, start in ((x0 + 20, y0 + 20, 180), (x1 - 20, y0 + 20, 270), (x1 - 20, y1 - 20, 0),
                          (x0 + 20, y1 - 20, 90)):
        c.arc((cx - 20, cy - 20, cx + 20, cy + 20), start, start + 90, colour, 6)


# -- per word ---------------------------------------------------------------------------------------
def _drawing(word):
    """The follow-read book's drawing of the word, alone, at the size it has on a card."""
    c = Canvas(follow_read.PICTURE.w, follow_read.PICTURE.h)
    follow_read.draw_word(c, WORDS[word - 1][1])
    return c.result().resize(DRAWING_SIZE, Image.LANCZOS)


def card(word):
    """The card of a word: its drawing on a white card with a coloured rim."""
    w, h = CARD_SIZE
    c = Canvas(w, h)
    c.rect((3, 5, w - 3, h - 1), P.darker(P.SKY_TOP, 0.6), radius=20)
    c.rect((3, 3, w - 3, h - 5), P.WHITE, radius=20, outline=INK, width=4)
    dw, dh = DRAWING_SIZE
    c.rect(((w - dw) / 2, 6, (w + dw) / 2, 6 + dh), P.lighter(P.SKY_LOW, 0.3), radius=14)
    picture = c.result()
    picture.alpha_composite(_drawing(word), ((w - dw) // 2, 6))
    return picture


def shadow(word):
    """The first round's hint in the slot: the shape of the word's drawing, in a soft grey-blue."""
    alpha = _drawing(word).getchannel("A").point(lambda a: a * 110 // 255)
    picture = Image.new("RGBA", DRAWING_SIZE, P.darker(P.SKY_TOP, 0.55) + (255,))
    picture.putalpha(alpha)
    return picture


def letters(word):
    """The second round's hint in the slot: the word in pale outlined letters."""
    w, h = 250, 120
    c = Canvas(w, h)
    text = WORDS[word - 1][0]
    if " " in text and c.fit_size(text, w - 16, 56) < 40:
        lines = text.split(" ", 1)
        size = min(c.fit_size(line, w - 16, 52) for line in lines)
        for i, line in enumerate(lines):
            c.text((w / 2, h / 2 + (i - 0.5) * size * 1.1), line, size, P.WHITE, outline=P.TEAL, outline_width=3)
    else:
        c.text((w / 2, h / 2), text, c.fit_size(text, w - 16, 56), P.WHITE, outline=P.TEAL, outline_width=3)
    return c.result()


def bubble(word):
    """The lion's speech bubble with the word."""
    _, _, w, h = BUBBLE
    c = Canvas(w, h + 18)
    c.polygon([(40, h - 6), (84, h - 6), (22, h + 16)], INK)
    c.rect((3, 3, w - 3, h - 3), P.WHITE, radius=24, outline=INK, width=4)
    c.polygon([(44, h - 9), (80, h - 9), (28, h + 10)], P.WHITE)
    text = WORDS[word - 1][0]
    c.text((w / 2, h / 2), text, c.fit_size(text, w - 40, 38), P.RED)
    return c.result()


def sheet_frames():
    frames = {"s88board.png": board}
    for n in range(1, 13):
        frames["s88shadow%d.png" % n] = partial(shadow, n)
        frames["s88letters%d.png" % n] = partial(letters, n)
        frames["s88bubble%d.png" % n] = partial(bubble, n)
        frames["s88card%d.png" % n] = partial(card, n)
    return frames


# The bubble's picture carries its tail below the box, so its centre sits 9 points lower.
LAYOUT = (
    [Placed("s88board.png", 640, 384, z=0)]
    + [Placed("s88shadow%d.png" % n, *CARD_PLACE, tag=100 + n, z=1, hidden=True) for n in range(1, 13)]
    + [Placed("s88letters%d.png" % n, *CARD_PLACE, tag=200 + n, z=1, hidden=True) for n in range(1, 13)]
    + [Placed("s88bubble%d.png" % n, BUBBLE[0], BUBBLE[1] - 9, tag=300 + n, z=2, hidden=True) for n in range(1, 13)]
    + [Placed("s88card%d.png" % n, -1000, CARD_YS[1], tag=400 + n, z=3, hidden=True) for n in range(1, 13)]
)

# -- the sparkle of a right answer ------------------------------------------------------------------
SPARKLE = Emitter(
    duration=0.35,
    max_particles=90,
    life=0.9,
    life_variance=0.3,
    angle=90,
    angle_variance=180,
    speed=260,
    speed_variance=90,
    gravity=(0, -180),
    source_variance=(40, 40),
    start_size=34,
    start_size_variance=12,
    finish_size=10,
    rotation_end=240,
    rotation_end_variance=120,
    start_colour=(1.0, 0.85, 0.3, 1.0),
    start_colour_variance=(0.0, 0.15, 0.5, 0.0),
    finish_colour=(1.0, 1.0, 1.0, 0.0),
    additive=True,
)

# -- sounds -----------------------------------------------------------------------------------------
C4, D4, E4, F4, G4, A4, B4, C5, D5, E5, G5 = 262, 294, 330, 349, 392, 440, 494, 523, 587, 659, 784
C3, F3, G3, A3 = 131, 175, 196, 220
BEAT = 0.25


# A bouncy loop in C major: 8 bars of four beats, an 8 s loop.
MELODY = [(C5, 1), (E5, 1), (G5, 1), (E5, 1), (D5, 1), (C5, 1), (A4, 2), (F4, 1), (A4, 1), (C5, 1), (A4, 1),
          (G4, 2), (E4, 2), (C5, 1), (E5, 1), (G5, 1), (E5, 1), (F4, 1), (A4, 1), (D5, 2), (B4, 1), (D5, 1),
          (G4, 1), (B4, 1), (C5, 4)]
BASS = [(root, 1) for root in (C3, C3, G3, G3, A3, A3, F3, F3, F3, F3, C3, C3, C3, C3, G3, G3, C3, C3, G3, G3,
                               F3, F3, G3, G3, G3, G3, G3, G3, C3, C3, C3, C3)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.4, 0.5), beat_notes(BASS, BEAT, "sine", 0.35, 0.7)]

RIGHT = [Note(C5, 0.09, "sine", volume=0.6, attack=0.003), Note(E5, 0.09, "sine", volume=0.6, attack=0.003),
         Note(G5, 0.09, "sine", volume=0.6, attack=0.003),
         Note(1047, 0.4, "triangle", volume=0.55, attack=0.003, release=0.35)]
RIGHT_SPARKLE = [Note(0, 0.27), Note(2093, 0.3, "sine", volume=0.25, attack=0.002, release=0.28)]
WRONG = [Note(220, 0.16, "triangle", volume=0.7, attack=0.005, release=0.06, glide_to=200),
         Note(0, 0.05), Note(165, 0.3, "triangle", volume=0.7, attack=0.005, release=0.2, glide_to=140)]

ASSETS = [
    Sheet("Practice", sheet_frames()),
    Layout("SKPracticeSprite.plist", {"Practice": LAYOUT}, sheets=["Practice"]),
    Particles("practise_par.plist", SPARKLE, particles.sparkle_star),
    Tune("s88backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s88right.mp3", [RIGHT, RIGHT_SPARKLE]),
    Tune("s88wrong.wav", [WRONG]),
]
