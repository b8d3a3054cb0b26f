"""The test game: three park backgrounds ("s89bg1.jpg" ... "s89bg3.jpg"); the lion's six moods (drawn
for sheet "testGame1"); the twelve word pictures and printed words, the boards of the three variants,
the stick, the word card's speech box and the decorations (drawn for sheet "testGame2"; the scene
takes every frame by name, so the two share them and a frame may move to the other); the score sign; the
content list "s89InFoList.plist" (decorations, the three gift layouts, reward places); the sparkle
of a right answer; the lion's lines, the effects and the music.

Screen points are x right, y up. The lion stands at (1020, 122) facing left towards the gifts; the
word card sits beside it at (762, 209). Gifts hang on sticks from the top of the screen: each
stick's lower end touches the top of its board."""

import plistlib
from dataclasses import dataclass
from functools import partial

from PIL import Image

from assetkit import palette as P
from assetkit import particles, shapes
from assetkit.assets import Particles, Picture, SharedSheets, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.particles import Emitter
from assetkit.sound import Note, beat_notes

from . import follow_read

SCREEN = (1280, 768)
INK = P.INK
PICTURE = (200, 153)  # a gift's picture; the word card shows it at scale 0.7
BOARD = (220, 176)
STICK = (16, 360)
BOX = (300, 250)  # the word card's speech box, centred at (762, 209)
WORD = (280, 230)  # the printed word, centred at (762, 223): its text lies in the box's lower part
WORD_TEXT_Y = 196  # pixels from the word frame's top: about y 135 on screen, under the picture
SIGN = (210, 96)

# The test's words, word w shown by frames w + 1: the order of the follow-read book.
WORDS = ["Amusement park", "seesaw", "bumper cars", "merry-go-round", "ice cream", "popcorn", "balloon", "swing",
         "slide", "ferris wheel", "trampoline", "roller coaster"]


# -- the backgrounds ------------------------------------------------------------------------------
VARIANTS = {  # sky top, sky low, hills, grass, board frame colour
    1: (P.SKY_TOP, P.SKY_LOW, P.HILL, P.GRASS, P.RED),
    2: ((255, 150, 110), (255, 222, 160), (200, 200, 120), (150, 190, 80), P.ORANGE),
    3: ((90, 80, 170), (190, 160, 230), (130, 170, 150), (90, 160, 110), P.PURPLE),
}


def background(variant):
    top, low, hill, grass, _ = VARIANTS[variant]
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 560), top, low)
    if variant == 3:
        for i in range(18):
            shapes.star(c, 40 + (i * 173) % 1200, 30 + (i * 71) % 260, 7 + i % 3 * 2, P.lighter(P.YELLOW, 0.5),
                        outline=None)
        c.circle((1100, 120), 46, P.CREAM)
    else:
        shapes.sun(c, 1110 if variant == 1 else 220, 120 if variant == 1 else 300, 50)
    for x, y, size in ((300, 140, 170), (720, 90, 130), (980, 240, 110)):
        shapes.cloud(c, x, y, size, P.CLOUD if variant != 3 else P.lighter(low, 0.4))
    shapes.hills(c, w, 520, hill, bumps=1.5, amplitude=45, phase=0.7 * variant)
    shapes.ferris_wheel(c, 150, 470, 80, rim=P.lighter(P.RED, 0.35), legs=P.lighter(P.BLUE, 0.4))
    shapes.tent(c, 1180, 540, 150, colours=(P.lighter(P.BLUE, 0.3), P.WHITE))
    c.rect((0, 540, w, h), grass)
    c.rect((0, 540, w, 552), P.lighter(grass, 0.25))
    for x, y, r, colour in ((90, 640, 12, P.PINK), (260, 700, 10, P.YELLOW), (520, 660, 11, P.WHITE),
                            (700, 720, 12, P.RED), (1220, 700, 10, P.YELLOW)):
        shapes.flower(c, x, y, r, colour)
    return squash_to(c.result(), 1024)


# -- the lion -------------------------------------------------------------------------------------
def _facing_left(picture):
    return picture.transpose(Image.FLIP_LEFT_RIGHT)


REST = follow_read.LION_REST
HEAD_Y = follow_read.LION_HEAD[1]
POINT = follow_read.LION_POINT
wave = follow_read._wave
lerp = follow_read._lerp


def lion(stem, i, count):
    pose = follow_read.lion_pose
    if stem == "s89wait":  # breathing, a blink in the middle
        picture = pose(bob=3 * wave(i, count), eyes="closed" if i == 4 else "open", tilt=0.05 * wave(i, count))
    elif stem == "s89say":  # talking, one paw lifted
        lift = 18 * abs(wave(i, count))
        paws = (REST[0], (REST[1][0] + lift, REST[1][1] - lift))
        picture = pose(paws, talk=(0.3, 1.0, 0.5, 1.1, 0.4, 0.9, 0.6, 1.0, 0.3, 0.8, 0.2)[i - 1])
    elif stem == "s89point":  # pointing at the gifts
        picture = pose((REST[0], lerp(REST[1], POINT, min(1, 1.6 * i / count))), talk=0.6 if i > count // 2 else 0)
    elif stem == "s89happy":  # both paws up, stars
        up = 40 + 16 * abs(wave(i, count))
        picture = pose(((40, HEAD_Y + 30 - up), (212, HEAD_Y + 30 - up)), mouth="open", stars=i % 2 == 1,
                       bob=-4 * abs(wave(i, count)))
    elif stem == "s89no":  # shaking its head
        picture = pose(tilt=(0.18, -0.18, 0.18, 0.0)[i - 1], mouth="open")
    else:  # sad: the head sinks, the eyes close, a tear runs down
        picture = _sad_face(pose(bob=3 * i, eyes="closed" if i > 1 else "open", tilt=-0.04 * i), 3 * i, -0.04 * i, i)
    return _facing_left(picture)


def _sad_face(picture, bob, tilt, frame):
    """The lion's picture with its smile turned down and a tear under one eye, lower in each frame."""
    c = Canvas(picture.width, picture.height)
    c.image.alpha_composite(picture.resize((picture.width * c.ss, picture.height * c.ss), Image.LANCZOS))
    r = follow_read.LION_R
    cx, cy = follow_read.LION_HEAD[0] + tilt * r, HEAD_Y + bob
    c.ellipse((cx - r * 0.24, cy + r * 0.25, cx + r * 0.24, cy + r * 0.47), P.lighter(P.LION_FUR, 0.5))
    c.arc((cx - r * 0.16, cy + r * 0.3, cx + r * 0.16, cy + r * 0.56), 200, 340, INK, max(1.5, r * 0.07))
    x = cx - r * 0.26
    y = cy + r * 0.02 + 6 * frame
    c.polygon([(x, y - 10), (x - 6, y + 2), (x + 6, y + 2)], (110, 180, 250))
    c.circle((x, y + 3), 6.5, (110, 180, 250), outline=INK, width=1.5)
    return c.result()


MOODS = [("s89wait", 7), ("s89say", 11), ("s89point", 8), ("s89happy", 10), ("s89no", 4), ("s89sad", 4)]


def lion_sheet():
    frames = {}
    for stem, count in MOODS:
        frames.update({"%s%d.png" % (stem, i): partial(lion, stem, i, count) for i in range(1, count + 1)})
    return frames


# -- the gifts and the word card ------------------------------------------------------------------
def word_picture(word):
    return follow_read.picture(word + 1).resize(PICTURE, Image.LANCZOS)


def printed_word(text):
    w, h = WORD
    c = Canvas(w, h)
    size = c.fit_size(text, w - 20, 44)
    c.text((w / 2, WORD_TEXT_Y), text, size, INK)
    return c.result()


def board(variant):
    """A wooden board in a frame of the variant's colour, with a ring at the top for the stick."""
    frame = VARIANTS[variant][4]
    w, h = BOARD
    c = Canvas(w, h)
    c.circle((w / 2, 10), 8, None, outline=INK, width=4)
    c.rect((4, 16, w - 4, h - 4), frame, radius=18, outline=INK, width=4)
    c.rect((16, 28, w - 16, h - 16), P.CREAM, radius=10, outline=P.darker(frame, 0.8), width=3)
    for x, y in ((14, 24), (w - 14, 24), (14, h - 12), (w - 14, h - 12)):
        c.circle((x, y), 4, P.YELLOW, outline=INK, width=1.5)
    return c.result()


def stick():
    w, h = STICK
    c = Canvas(w, h)
    c.rect((2, 0, w - 2, h), P.WOOD, radius=6, outline=INK, width=3)
    for y in range(20, h, 40):
        c.line([(4, y), (w - 4, y + 8)], P.darker(P.WOOD, 0.85), 2)
    return c.result()


def dialog_box():
    """A speech bubble whose tail points right, to the lion."""
    w, h = BOX
    c = Canvas(w, h)
    c.polygon([(w - 60, h * 0.55), (w - 2, h * 0.72), (w - 50, h * 0.8)], INK)
    c.rect((6, 6, w - 26, h - 6), P.WHITE, radius=40, outline=INK, width=5)
    c.polygon([(w - 64, h * 0.57), (w - 12, h * 0.71), (w - 56, h * 0.76)], P.WHITE)
    return c.result()


# -- decorations and the score sign ---------------------------------------------------------------
def bunting():
    c = Canvas(1280, 80)
    shapes.bunting(c, [(0, 10), (320, 40), (640, 16), (960, 40), (1280, 10)], 30)
    return c.result()


def balloon_bunch():
    c = Canvas(150, 260)
    for x, y, colour in ((50, 60, P.RED), (100, 50, P.YELLOW), (75, 100, P.BLUE)):
        shapes.balloon(c, x, y, 32, colour, string_length=250 - y)
    return c.result()


def score_sign():
    """A plate with a star; the score is written on its right half."""
    w, h = SIGN
    c = Canvas(w, h)
    c.rect((4, 10, w - 4, h - 4), P.darker(P.WOOD, 0.8), radius=26)
    c.rect((4, 4, w - 4, h - 10), P.CREAM, radius=26, outline=INK, width=4)
    shapes.star(c, 48, 44, 32, P.YELLOW)
    return c.result()


DECORATIONS = [  # frame, drawing, tag, z, screen point
    ("s89bunting.png", bunting, 201, 0, (640, 738)),
    ("s89balloons.png", balloon_bunch, 202, 0, (1200, 430)),
]


def front_sheet():
    frames = {"s89pic%d.png" % (w + 1): partial(word_picture, w) for w in range(12)}
    frames.update({"s89word%d.png" % (w + 1): partial(printed_word, text) for w, text in enumerate(WORDS)})
    frames.update({"s89board%d.png" % v: partial(board, v) for v in VARIANTS})
    frames["s89stick.png"] = stick
    frames["s80dialogbox.png"] = dialog_box
    frames.update({name: draw for name, draw, _, _, _ in DECORATIONS})
    return frames


# -- the content list -----------------------------------------------------------------------------
def _place(x, img_y):
    """A gift at x: the board at img_y, the stick's lower end at the board's top."""
    return {"rope_x": x, "rope_y": img_y + BOARD[1] // 2 + STICK[1] // 2 - 12, "img_x": x, "img_y": img_y}


GIFT_LAYOUTS = [
    [_place(x, 440) for x in (220, 500, 780)],
    [_place(x, 440) for x in (150, 400, 650, 900)],
    [_place(x, y) for x, y in ((150, 470), (400, 400), (650, 470), (900, 400))],
]
REWARD_PLACES = [{"p_x": 240 + 200 * (i % 5), "p_y": 520 - 170 * (i // 5)} for i in range(10)]


@dataclass
class ContentList:
    """"s89InFoList.plist": the decorations (frames of "testGame1" or "testGame2"), the gift layouts and the
    reward places."""

    name: str = "s89InFoList.plist"

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        known = catalogue.frames_in(["testGame1", "testGame2"])
        info = []
        for frame, _, tag, z, (x, y) in DECORATIONS:
            if frame not in known:
                raise ValueError("%s: frame %s is in neither testGame1 nor testGame2" % (self.name, frame))
            info.append({"img": frame, "tag": tag, "zOrder": z, "img_x": x, "img_y": y})
        root = {"infoAry": info, "giftsPosition": GIFT_LAYOUTS, "rewardPosition": REWARD_PLACES}
        return {self.name: plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=False)}


# -- the sparkle of a right answer ----------------------------------------------------------------
RIGHT_FLASH = Emitter(
    duration=0.35,
    max_particles=90,
    life=0.8,
    life_variance=0.25,
    angle=90,
    angle_variance=180,
    speed=240,
    speed_variance=80,
    gravity=(0, -120),
    source_variance=(60, 50),
    start_size=36,
    start_size_variance=12,
    finish_size=8,
    rotation_start_variance=180,
    rotation_end=360,
    start_colour=(1.0, 0.9, 0.4, 1.0),
    start_colour_variance=(0.0, 0.1, 0.3, 0.0),
    finish_colour=(1.0, 0.6, 0.9, 0.0),
    additive=True,
)


# -- sounds ---------------------------------------------------------------------------------------
# A bouncy loop in F major, 16 bars of four beats: a 16 s loop.
F4, G4, A4, B4, C5, D5, E5, F5 = 349, 392, 440, 466, 523, 587, 659, 698
F3, C3, D3, B2 = 175, 131, 147, 117
BEAT = 0.25
MELODY = [(C5, 1), (A4, 1), (F4, 1), (A4, 1), (C5, 2), (F5, 2), (E5, 1), (D5, 1), (C5, 1), (A4, 1), (G4, 4),
          (A4, 1), (B4, 1), (C5, 2), (D5, 1), (C5, 1), (A4, 2), (G4, 1), (A4, 1), (G4, 1), (E5 / 2, 1), (F4, 4),
          (C5, 1), (D5, 1), (C5, 1), (A4, 1), (F5, 2), (D5, 2), (C5, 1), (A4, 1), (G4, 1), (A4, 1), (C5, 4),
          (D5, 1), (C5, 1), (B4, 1), (A4, 1), (G4, 2), (C5, 2), (A4, 1), (G4, 1), (E5 / 2, 1), (G4, 1), (F4, 4)]
ROOTS = [F3, F3, C3, C3, B2, F3, C3, F3, F3, D3, B2, C3, F3, B2, C3, F3]
BASS = [(root, 1) for root in ROOTS for _ in range(4)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.4), beat_notes(BASS, BEAT, "sine", 0.35)]

CARDS_DOWN = [Note(1, 0.12, "pinknoise", volume=0.35, attack=0.01, release=0.1),
              Note(900, 0.22, "sine", volume=0.5, attack=0.005, glide_to=300)]
CARDS_UP = [Note(1, 0.1, "pinknoise", volume=0.35, attack=0.01, release=0.08),
            Note(300, 0.2, "sine", volume=0.5, attack=0.005, glide_to=1100)]
RIGHT = [Note(784, 0.1, "sine", volume=0.6), Note(988, 0.1, "sine", volume=0.6),
         Note(1319, 0.3, "triangle", volume=0.6, release=0.25)]
WRONG = [Note(220, 0.18, "square", volume=0.3, glide_to=180), Note(0, 0.05),
         Note(160, 0.3, "square", volume=0.3, glide_to=120)]

LION_VOICE = follow_read.LION_VOICE

ASSETS = [Picture("s89bg%d.jpg" % v, partial(background, v)) for v in VARIANTS] + [
    SharedSheets([Sheet("testGame1", lion_sheet()), Sheet("testGame2", front_sheet())]),
    Picture("Flash_Sign.png", score_sign),
    ContentList(),
    Particles("selectRightFlash.plist", RIGHT_FLASH, particles.sparkle_star),
    Tune("s65backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s65carddown.mp3", [CARDS_DOWN]),
    Tune("s65cardseekvoice.wav", [CARDS_UP]),
    Tune("s65right.mp3", [RIGHT]),
    Tune("s65wrong.mp3", [WRONG]),
    Speech("s65pointlion.mp3", "Look! Which one?", **LION_VOICE),
    Speech("s65yippee.mp3", "Yippee!", **LION_VOICE),
    Speech("s65good.mp3", "Good!", **LION_VOICE),
    Speech("s65welldone.mp3", "Well done!", **LION_VOICE),
    Speech("s65aoh.mp3", "Uh oh!", **LION_VOICE),
    Speech("s65nonono.mp3", "No, no, no!", **LION_VOICE),
    Speech("s65lionsad.wav", "Oh... never mind.", **LION_VOICE),
]
