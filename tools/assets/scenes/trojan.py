"""The merry-go-round: the carousel under its striped roof on a meadow ("s84Bj.jpg", drawn 1536 wide
because it stands unscaled at (512, 384)); the six horses (103 is the pennant that rides on horse
102's pole), the four animals waiting and seated, their outlines on their horses, the name labels
and the two word pictures (sheet "Trojan", laid out by "SKTrojanSprite.plist"); the child's frames
and outline for the boy and the girl ("Trojan_noicon"); the swipe hint; the lights; the music,
the voices and the effects.

Screen points are x right, y up, on the scene's 1024-wide layout; pictures are drawn in pixels,
y down."""

import math
from functools import partial

from PIL import Image, ImageFilter

from assetkit import animals, figures, particles, shapes
from assetkit import palette as P
from assetkit.assets import Layout, Particles, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas
from assetkit.particles import Emitter
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

INK = P.INK
BACKGROUND = (1536, 768)
LEFT_EDGE = 512 - BACKGROUND[0] / 2

# -- the carousel ------------------------------------------------------------------------------------
# The five places round the carousel; each ride step moves every horse to the next one by the
# scene's legs (-61, -138), (339, -12), (230, 89), (-207, 97), (-301, -36).
PLACES = {101: (291, 468), 102: (230, 330), 104: (569, 318), 105: (799, 407), 106: (592, 504)}
FACING_RIGHT = {104, 105}  # the horses drawn facing left are flipped on the front row's way right
HORSE_Z = {101: 4, 102: 6, 103: 6, 104: 6, 105: 4, 106: 2}
HORSE = (180, 200)
SADDLE = (-12, 48)  # from a left-facing horse's centre, in screen points
POLE_X = 40  # from the horse's centre, behind its rider
HORSE_COLOURS = {101: P.PINK, 102: P.TEAL, 104: P.YELLOW, 105: P.PURPLE, 106: P.ORANGE}
CENTRE = (515, 420)  # the carousel's middle pole


def _px(x, y):
    return x - LEFT_EDGE, BACKGROUND[1] - y


def background():
    w, h = BACKGROUND
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, h), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, *_px(1120, 660), 55)
    shapes.cloud(c, *_px(-120, 690), 180)
    shapes.hills(c, w, _px(0, 300)[1], P.HILL, 4, 40)
    c.rect((0, _px(0, 240)[1], w, h), P.GRASS)
    for x, colour in ((-200, P.GREEN), (1000, P.darker(P.GREEN, 0.85)), (1200, P.GREEN)):
        shapes.tree(c, *_px(x, 260), 200, colour)
    # The turning floor, its rim and the middle pole.
    cx, cy = _px(CENTRE[0], 300)
    c.ellipse((cx - 400, cy - 115, cx + 400, cy + 135), P.darker(P.WOOD, 0.8), outline=INK, width=4)
    c.ellipse((cx - 400, cy - 135, cx + 400, cy + 115), P.CREAM, outline=INK, width=4)
    c.ellipse((cx - 340, cy - 105, cx + 340, cy + 85), P.lighter(P.PINK, 0.6))
    for i in range(16):
        a = math.radians(i * 22.5)
        c.circle((cx + math.cos(a) * 380, cy - 10 + math.sin(a) * 118), 7, P.YELLOW if i % 2 else P.RED,
                 outline=INK, width=1.5)
    top = _px(0, 690)[1]
    c.rect((cx - 22, top, cx + 22, cy - 40), P.YELLOW, outline=INK, width=3)
    for y in range(int(top) + 20, int(cy - 40), 40):
        c.line([(cx - 20, y), (cx + 20, y + 18)], P.ORANGE, 6)
    # The striped roof with its scalloped edge and a flag on top.
    roof_y = _px(0, 640)[1]
    peak = _px(CENTRE[0], 760)
    stripes = 10
    for i in range(stripes):
        x0 = cx - 430 + i * 86
        colour = P.RED if i % 2 == 0 else P.WHITE
        c.polygon([peak, (x0, roof_y), (x0 + 86, roof_y)], colour, outline=INK, width=2)
    for i in range(stripes):
        x0 = cx - 430 + i * 86
        c.pieslice((x0, roof_y - 26, x0 + 86, roof_y + 30), 0, 180, P.YELLOW if i % 2 == 0 else P.TEAL)
    c.line([(cx - 430, roof_y + 2), (cx + 430, roof_y + 2)], INK, 3)
    c.line([peak, (peak[0], peak[1] - 8)], INK, 4)
    # The ride's name on a board, right of the layout.
    bx, by = _px(1150, 330)
    c.line([(bx, by), (bx, by + 200)], INK, 14)
    c.line([(bx, by), (bx, by + 200)], P.WOOD_DARK, 9)
    c.rect((bx - 120, by - 80, bx + 120, by + 50), P.CREAM, radius=22, outline=INK, width=4)
    c.text((bx, by - 44), "Merry-", 40, P.PURPLE)
    c.text((bx, by + 4), "go-round", 40, P.RED)
    return c.result()


def horse(colour):
    """A carousel horse facing left, galloping on its golden pole (its saddle at SADDLE)."""
    w, h = HORSE
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    pole = cx + POLE_X
    c.rect((pole - 6, 0, pole + 6, h), P.YELLOW, outline=INK, width=2)
    body = (cx - 55, cy - 20, cx + 60, cy + 30)
    for lx, angle in ((-38, 40), (-22, 20), (30, -20), (46, -40)):  # legs, stretched in a gallop
        start = (cx + lx, cy + 18)
        end = (start[0] + math.sin(math.radians(angle)) * -34, start[1] + math.cos(math.radians(angle)) * 34)
        c.line([start, end], INK, 17)
        c.line([start, end], colour, 12)
        c.circle(end, 7, P.WOOD_DARK, outline=INK, width=1.5)
    c.line([(cx + 58, cy - 5), (cx + 85, cy + 35)], INK, 14)  # tail
    c.line([(cx + 58, cy - 5), (cx + 85, cy + 35)], P.lighter(colour, 0.5), 9)
    c.ellipse(body, colour, outline=INK, width=3)
    neck = [(cx - 40, cy - 5), (cx - 62, cy - 50), (cx - 40, cy - 60), (cx - 20, cy - 10)]
    c.polygon(neck, colour, outline=INK, width=3)
    c.ellipse((cx - 88, cy - 72, cx - 42, cy - 40), colour, outline=INK, width=3)  # head
    c.polygon([(cx - 50, cy - 68), (cx - 44, cy - 86), (cx - 38, cy - 64)], colour, outline=INK, width=2)
    c.circle((cx - 62, cy - 60), 4, INK)
    c.circle((cx - 80, cy - 52), 2.5, INK)
    for i in range(4):  # mane
        c.circle((cx - 36 + i * 5, cy - 56 + i * 12), 8, P.lighter(colour, 0.5), outline=INK, width=1.5)
    saddle = (cx + SADDLE[0], cy - SADDLE[1] + 30)
    c.ellipse((saddle[0] - 30, saddle[1] - 12, saddle[0] + 30, saddle[1] + 10), P.RED, outline=INK, width=2.5)
    c.rect((cx - 30, cy + 2, cx + 20, cy + 10), P.YELLOW, radius=3)
    return c.result()


def pennant():
    """Horse 103: the pennant that rides at the top of horse 102's pole."""
    w, h = HORSE
    c = Canvas(w, h)
    pole = w / 2 + POLE_X
    c.circle((pole, 12), 9, P.YELLOW, outline=INK, width=2)
    c.polygon([(pole - 4, 18), (pole - 60, 32), (pole - 4, 46)], P.RED, outline=INK, width=2.5)
    shapes.star(c, pole - 24, 32, 7, P.YELLOW, outline=None)
    return c.result()


# -- the riders --------------------------------------------------------------------------------------
WAITING = (120, 160)
SEATED = (90, 120)
WAIT_U = 10.5
SEAT_U = 8.0
ANIMAL_RIDERS = [  # tag, frame stem, kind, waiting frames, place, label
    (10, "S84Mouse", "mouse", 12, (150, 100), "mouse"),
    (11, "S84Dog", "dog", 7, (330, 100), "dog"),
    (13, "S84Cat", "cat", 7, (700, 100), "cat"),
    (14, "S84Rabbit", "rabbit", 9, (880, 100), "rabbit"),
]
HORSE_OF = {10: 104, 11: 105, 12: 102, 13: 106, 14: 101}
CHILD_WAITING = (516, 103)
LABEL_Y = 196


def _wave(i, n):
    """Frame i of n of a wave-and-hop cycle: (arm lift, bob)."""
    s = math.sin(2 * math.pi * (i - 1) / n)
    return 20 + 130 * max(0.0, s), 0.35 * abs(s)


def _waiting_animal(kind, i, n):
    arm, bob = _wave(i, n)
    c = Canvas(*WAITING)
    animals.animal(c, kind, WAITING[0] / 2, WAITING[1] - 8, WAIT_U, animals.Pose(arms=(20, arm), bob=bob))
    return c.result()


def _waiting_child(sex, i, n):
    arm, bob = _wave(i, n)
    c = Canvas(*WAITING)
    figures.child(c, figures.ChildLook(sex), WAITING[0] / 2, WAITING[1] - 8, WAIT_U,
                  figures.Pose(arms=(12, arm), bob=bob * 0.6))
    return c.result()


SIT_POSES = [dict(arms=(60, 60)), dict(arms=(60, 150), mouth="open")]


def _seated_animal(kind, i):
    c = Canvas(*SEATED)
    animals.animal(c, kind, SEATED[0] / 2, SEATED[1] - 6, SEAT_U, animals.Pose(legs=(-55, 55), **SIT_POSES[i - 1]))
    return c.result()


def _seated_child(sex, i):
    c = Canvas(*SEATED)
    figures.child(c, figures.ChildLook(sex), SEATED[0] / 2, SEATED[1] - 6, SEAT_U,
                  figures.Pose(legs=(-55, 55), **SIT_POSES[i - 1]))
    return c.result()


def outline_of(picture):
    """A rider's place: its shape as a pale see-through silhouette with a dark rim."""
    alpha = picture.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    grown = alpha.filter(ImageFilter.MaxFilter(5))
    rim = Image.new("RGBA", picture.size, INK + (220,))
    fill = Image.new("RGBA", picture.size, (255, 255, 255, 150))
    out = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    out.paste(rim, (0, 0), grown)
    out.paste(fill, (0, 0), alpha.filter(ImageFilter.MinFilter(3)))
    return out


def label(text):
    w, h = 100, 40
    c = Canvas(w, h)
    c.rect((2, 2, w - 2, h - 2), P.WHITE, radius=18, outline=INK, width=2.5)
    c.text((w / 2, h / 2), text, c.fit_size(text, w - 16, 24), P.INK)
    return c.result()


def word_picture(text, colour):
    w, h = 460, 120
    c = Canvas(w, h)
    c.rect((4, 10, w - 4, h - 4), P.darker(colour, 0.7), radius=44, outline=INK, width=4)
    c.rect((4, 4, w - 4, h - 14), colour, radius=44, outline=INK, width=4)
    c.text((w / 2, h / 2 - 5), text, c.fit_size(text, w - 50, 60), P.WHITE, outline=INK, outline_width=3)
    return c.result()


def sheet_frames():
    frames = {"s84horse%d.png" % tag: partial(horse, colour) for tag, colour in HORSE_COLOURS.items()}
    frames["s84pennant.png"] = pennant
    for tag, stem, kind, count, _, text in ANIMAL_RIDERS:
        for i in range(1, count + 1):
            frames["%s%04d.png" % (stem, i)] = partial(_waiting_animal, kind, i, count)
        for i in (1, 2):
            frames["%sSit%d.png" % (stem, i)] = partial(_seated_animal, kind, i)
        frames["%sLine.png" % stem] = partial(lambda k: outline_of(_seated_animal(k, 1)), kind)
        frames["%sLabel.png" % stem] = partial(label, text)
    frames["S84ChildLabel.png"] = partial(label, "me")
    frames["S84Word_Merrygoround.png"] = partial(word_picture, "Merry-go-round", P.PURPLE)
    frames["s84Letsgoon.png"] = partial(word_picture, "Let's go on!", P.GREEN)
    return frames


def child_frames():
    frames = {}
    for sex, name in (("boy", "Boy"), ("girl", "Girl")):
        for i in range(1, 10):
            frames["S84%s%04d.png" % (name, i)] = partial(_waiting_child, sex, i, 9)
        for i in (1, 2):
            frames["S84%sSit%d.png" % (name, i)] = partial(_seated_child, sex, i)
        frames["S84Line_%s.png" % name] = partial(lambda s: outline_of(_seated_child(s, 1)), sex)
    return frames


def _saddle(horse_tag):
    x, y = PLACES[horse_tag]
    dx = -SADDLE[0] if horse_tag in FACING_RIGHT else SADDLE[0]
    return x + dx, y + SADDLE[1]


def layout():
    records = []
    for tag in (101, 102, 103, 104, 105, 106):
        place = PLACES[102 if tag == 103 else tag]
        name = "s84pennant.png" if tag == 103 else "s84horse%d.png" % tag
        records.append(Placed(name, *place, tag=tag, z=HORSE_Z[tag], flipx=tag in FACING_RIGHT))
    for tag, stem, _, _, place, _ in ANIMAL_RIDERS:
        records.append(Placed("%s0001.png" % stem, *place, tag=tag, z=60))
        records.append(Placed("%sLabel.png" % stem, place[0], LABEL_Y, tag=tag + 3000, z=60))
        records.append(Placed("%sSit1.png" % stem, *place, tag=tag + 1000, z=61, hidden=True))
        records.append(Placed("%sLine.png" % stem, *_saddle(HORSE_OF[tag]), tag=tag + 2000, z=4))
    records.append(Placed("S84ChildLabel.png", CHILD_WAITING[0], LABEL_Y, tag=3012, z=60))
    return {"Trojan": records}


# -- the swipe hint and the preloaded icon ------------------------------------------------------------
def swipe_hint():
    w, h = 250, 130
    c = Canvas(w, h)
    c.rect((3, 3, w - 3, h - 3), (255, 255, 255, 215), radius=30, outline=INK, width=3)
    for x in range(30, 190, 22):
        c.circle((x, 130 - 91), 5, P.TEAL)
    c.polygon([(190, 22), (226, 39), (190, 56)], P.TEAL, outline=INK, width=2)
    c.text((w / 2, 96), "Swipe to ride!", 26, P.INK)
    return c.result()


def hand():
    w, h = 70, 84
    c = Canvas(w, h)
    skin = figures.SKIN
    c.rect((14, 34, 56, 80), skin, radius=16, outline=INK, width=3)
    c.rect((24, 4, 38, 48), skin, radius=7, outline=INK, width=3)
    for x in (38, 47):
        c.rect((x, 30, x + 10, 50), skin, radius=5, outline=INK, width=2)
    c.rect((26, 40, 36, 52), skin)
    return c.result()


def icon():
    c = Canvas(128, 128)
    c.circle((64, 64), 60, P.CREAM, outline=INK, width=4)
    c.polygon([(64, 16), (20, 56), (108, 56)], P.RED, outline=INK, width=3)
    c.rect((60, 56, 68, 100), P.YELLOW, outline=INK, width=2)
    c.ellipse((22, 92, 106, 112), P.PINK, outline=INK, width=3)
    return c.result()


# -- the lights --------------------------------------------------------------------------------------
# Soft lights of every colour rising all over the carousel and fading out.
LIGHTS = Emitter(
    duration=1.5,
    max_particles=160,
    life=1.6,
    life_variance=0.4,
    angle=90,
    angle_variance=40,
    speed=90,
    speed_variance=40,
    gravity=(0, 30),
    source_variance=(420, 220),
    start_size=36,
    start_size_variance=14,
    finish_size=8,
    start_colour=(0.7, 0.6, 0.6, 1.0),
    start_colour_variance=(0.3, 0.4, 0.4, 0.0),
    finish_colour=(1.0, 1.0, 0.8, 0.0),
    additive=True,
)

# -- the sounds --------------------------------------------------------------------------------------


# A carousel waltz in C major, three beats a bar: 16 bars, a 12 s loop.
C5, D5, E5, F5, G5, A5, B4, G4, C6 = 523, 587, 659, 698, 784, 880, 494, 392, 1047
C3, F2, G2 = 131, 87, 98
BEAT = 0.25
MELODY = [(G4, 1), (C5, 1), (E5, 1), (G5, 2), (E5, 1), (F5, 2), (D5, 1), (B4, 3),
          (G4, 1), (B4, 1), (D5, 1), (F5, 2), (D5, 1), (E5, 2), (C5, 1), (G4, 3),
          (A5, 1), (G5, 1), (F5, 1), (E5, 2), (C5, 1), (D5, 1), (E5, 1), (F5, 1), (G5, 3),
          (C6, 1), (B4, 1), (A5, 1), (G5, 2), (E5, 1), (D5, 2), (B4, 1), (C5, 3), (0, 3)]
ROOTS = [C3, C3, G2, G2, G2, G2, C3, C3, F2, F2, C3, C3, F2, G2, C3, C3]
BASS = [(root * (1 if beat == 0 else 2), 1) for root in ROOTS for beat in range(3)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.45), beat_notes(BASS, BEAT, "sine", 0.4, 0.5)]

RIGHT = [[Note(784, 0.09, "triangle", 0.6, release=0.06), Note(1175, 0.25, "triangle", 0.6, release=0.22)]]
WRONG = [[Note(220, 0.18, "square", 0.35, release=0.1), Note(165, 0.32, "square", 0.35, release=0.28)]]
TURN = [[Note(1320, 0.22, "sine", 0.4, attack=0.003, release=0.2, glide_to=1760)],
        [Note(0, 0.05), Note(1980, 0.2, "sine", 0.25, release=0.18)]]

VOICES = {
    "mouse": dict(voice="en-us+f4", speed=145, pitch=95),
    "dog": dict(voice="en-us+m3", speed=130, pitch=35),
    "cat": dict(voice="en-us+f2", speed=135, pitch=75),
    "rabbit": dict(voice="en-us+f3", speed=140, pitch=85),
}

ASSETS = [
    Picture("s84Bj.jpg", background),
    Sheet("Trojan", sheet_frames()),
    Sheet("Trojan_noicon", child_frames()),
    Layout("SKTrojanSprite.plist", layout(), sheets=["Trojan"]),
    Picture("Trojan_icon.png", icon),
    Picture("warning_slide.png", swipe_hint),
    Picture("warning_hand.png", hand),
    Particles("trojan_par.plist", LIGHTS, particles.glow_dot),
    Tune("s84backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s84right.wav", RIGHT),
    Tune("s84wrong.mp3", WRONG),
    Tune("s84merrytrun.wav", TURN),
    Speech("s84allright.mp3", "All right!", voice="en-us+f3", speed=130, pitch=65),
] + [Speech("s84%smerrygoround.mp3" % kind, "Merry-go-round!", **voice) for kind, voice in VOICES.items()] + [
    Speech(name, "Let's go on!", **VOICES[kind])
    for kind, name in (("dog", "s84dogletsgoon.mp3"), ("cat", "s84catlestgoon.mp3"),
                       ("rabbit", "s84rabbitletsgoon.mp3"), ("mouse", "s84mouseletsgoon.mp3"))
]
