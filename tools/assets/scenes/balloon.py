"""The balloon stand: a sunny meadow with lots of sky to fly in ("s86Bj.jpg"); the balloon cart,
the lion's sleeping, money-taking and balloon-lifting frames, the six balloons and the four signs
(sheet "balloon"); the children walking, paying and flying (sheet "child"); the layouts of the
balloons in the lion's paw, of the balloons in the flying child's hand and of the signs; the
sounds and the music.

Screen points are x right, y up; each frame is placed by its centre, and Frame turns screen
points into its pixels, so the paws, the hand and the balloon strings meet."""

import math
from functools import partial

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

SCREEN = (1280, 768)


class Frame:
    """A frame centred on a screen point."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def local(self, sx, sy):
        return sx - (self.x - self.w / 2), (self.y + self.h / 2) - sy

    def screen(self, fx, fy):
        return fx + (self.x - self.w / 2), (self.y + self.h / 2) - fy


CART = Frame(1024, 402, 460, 420)
LION = Frame(804, 362, 250, 300)
COUNTER_TOP = 360  # screen y of the cart's counter, in front of the lion's belly
LION_HEAD = (842, 442)
LION_RADIUS = 62
REST_PAWS = ((800, 372), (892, 372))
OFFER_PAW = (700, 420)  # where the lion holds a balloon out (TakeBalloon0004)
COIN_PAW = (712, 330)  # where it takes the coin

# -- the balloons ---------------------------------------------------------------------------------
BALLOON_FRAME = (84, 200)
STRING_DROP = 96  # from a balloon frame's centre down to its string's end
BALLOONS = [  # k = 1 ... 6: frame name, colour
    ("s86Balloon_Yellow.png", P.YELLOW),
    ("s86Balloon_Green.png", P.GREEN),
    ("s86Balloon_OrangeB.png", (240, 112, 40)),
    ("s86Balloon_OrangeA.png", (255, 178, 80)),
    ("s86Balloon_Pink.png", P.PINK),
    ("s86Balloon_Purple.png", P.PURPLE),
]


def balloon_picture(colour):
    w, h = BALLOON_FRAME
    c = Canvas(w, h)
    r = 36
    top = 4
    cy = top + r * 1.15
    knot = cy + r * 1.18
    shapes.balloon(c, w / 2, cy, r, colour, string_length=h / 2 + STRING_DROP - knot)
    return c.result()


def held_at(hand, degrees):
    """The centre of a balloon frame turned by degrees (clockwise) whose string ends at hand."""
    a = math.radians(degrees)
    return hand[0] + STRING_DROP * math.sin(a), hand[1] + STRING_DROP * math.cos(a)


# -- the children -------------------------------------------------------------------------------
CHILD_FRAME = (200, 280)
CHILD_UNIT = 24
CHILD_FEET = 268  # frame pixels
CHILD_Y = 273
LOOKS = {"Boy": figures.ChildLook("boy"), "Girl": figures.ChildLook("girl")}
WALK_FRAMES = {"Boy": 6, "Girl": 10}
FLY_POSE = figures.Pose(legs=(-14, 16), arms=(28, 138), reach=1.25, mouth="open")
# The paying arm in TakeMoney0001 ... 0008 (toward the lion), and whether the coin is in the hand.
PAY_ARM = ((12, False), (35, True), (55, True), (72, True), (84, True), (84, True), (84, False), (40, False))


def _child_canvas():
    return Canvas(*CHILD_FRAME)


def walking(who, frame):
    c = _child_canvas()
    phase = 2 * math.pi * (frame - 1) / WALK_FRAMES[who]
    swing = math.sin(phase)
    pose = figures.Pose(legs=(24 * swing, -24 * swing), arms=(16 + 14 * swing, 16 - 14 * swing),
                        bob=0.15 * abs(math.cos(phase)))
    figures.child(c, LOOKS[who], CHILD_FRAME[0] / 2, CHILD_FEET, CHILD_UNIT, pose)
    return c.result()


def paying(who, frame):
    c = _child_canvas()
    arm, with_coin = PAY_ARM[frame - 1]
    pose = figures.Pose(arms=(12, arm), mouth="open" if frame == 8 else "smile")
    hands = figures.child(c, LOOKS[who], CHILD_FRAME[0] / 2, CHILD_FEET, CHILD_UNIT, pose)
    if with_coin:
        figures.coin(c, hands[1][0], hands[1][1] - 10, 12)
    return c.result()


def flying(who):
    c = _child_canvas()
    figures.child(c, LOOKS[who], CHILD_FRAME[0] / 2, CHILD_FEET, CHILD_UNIT, FLY_POSE)
    return c.result()


def flyer_hand():
    """The flying child's raised hand in screen points, halfway between the boy (x 322) and the
    girl (x 312): one layout serves both."""
    hand = figures.child_hands(CHILD_FRAME[0] / 2, CHILD_FEET, CHILD_UNIT, FLY_POSE)[1]
    return Frame(317, CHILD_Y, *CHILD_FRAME).screen(*hand)


def child_frames():
    frames = {}
    for who in LOOKS:
        for i in range(1, WALK_FRAMES[who] + 1):
            frames["s86%s_Walk%04d.png" % (who, i)] = partial(walking, who, i)
        for i in range(1, 9):
            frames["s86%s_TakeMoney%04d.png" % (who, i)] = partial(paying, who, i)
        frames["s86%s_Fly.png" % who] = partial(flying, who)
    return frames


# -- the lion -------------------------------------------------------------------------------------
def _lerp(a, b, t):
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t


def _lion_frame(paws, eyes="open", mouth="smile", tilt=0, coin_at=None, snore=None):
    c = Canvas(LION.w, LION.h)
    hx, hy = LION.local(*LION_HEAD)
    local_paws = [LION.local(*p) for p in paws]
    figures.lion(c, hx, hy, LION_RADIUS, local_paws, eyes=eyes, mouth=mouth, tilt=tilt)
    if coin_at:
        figures.coin(c, *LION.local(*coin_at), 13)
    if snore is not None:
        for i, size in enumerate((16, 22, 28)):
            grow = (snore + i) % 3
            x, y = 24 + i * 22, 92 - i * 30 - grow * 4
            c.text((x, y), "z", size + grow * 3, P.BLUE, outline=P.WHITE, outline_width=2)
    return c.result()


def lion_sleep(frame):
    """0001 ... 0010 asleep, nodding and snoring; 0011 ... 0012 stretching awake; 0013 ... 0014 awake."""
    if frame <= 10:
        return _lion_frame(REST_PAWS, eyes="closed", tilt=0.06 * math.sin(frame * math.pi / 5), snore=frame)
    if frame <= 12:
        up = ((772, 466), (910, 466)) if frame == 11 else ((766, 486), (912, 486))
        return _lion_frame(up, mouth="open")
    return _lion_frame(REST_PAWS)


def lion_take_money(frame):
    """The left paw reaches out to the child (0001 ... 0006), holds the coin (0007 ... 0011) and
    brings it home (0012 ... 0017)."""
    if frame <= 6:
        paw, coin = _lerp(REST_PAWS[0], COIN_PAW, frame / 6), None
    elif frame <= 11:
        paw, coin = COIN_PAW, COIN_PAW if frame >= 8 else None
    else:
        paw = _lerp(COIN_PAW, REST_PAWS[0], (frame - 11) / 6)
        coin = paw if frame < 17 else None
    return _lion_frame((paw, REST_PAWS[1]), mouth="open" if 8 <= frame <= 11 else "smile", coin_at=coin)


def lion_take_balloon(frame):
    """The left paw lifts to where the offered balloon's string ends."""
    return _lion_frame((_lerp(REST_PAWS[0], OFFER_PAW, frame / 4), REST_PAWS[1]))


# -- the cart and the signs ----------------------------------------------------------------------
def cart():
    """The red balloon cart under a striped sunshade on its right end (so the lion behind its
    left end stays in view), with a bunch of balloons tied to the shade's pole."""
    c = Canvas(CART.w, CART.h)
    w = CART.w
    top = CART.local(0, COUNTER_TOP)[1]
    box = (10, top, w - 10, CART.local(0, 232)[1])
    pole = w - 130
    c.rect((pole - 7, 40, pole + 7, top), P.WHITE, radius=5, outline=P.INK, width=3)
    for x, y, colour in ((pole - 70, 150, P.RED), (pole - 36, 120, P.BLUE), (pole - 100, 118, P.YELLOW)):
        shapes.balloon(c, x, y, 24, colour, string_length=top - y - 26)
    shade = (pole - 120, 6, pole + 120, 110)
    for i in range(6):
        colour = P.BLUE if i % 2 == 0 else P.WHITE
        c.pieslice(shade, 180 + i * 30, 210 + i * 30, colour)
    c.arc(shade, 180, 360, P.INK, 4)
    c.line([(shade[0], (shade[1] + shade[3]) / 2), (shade[2], (shade[1] + shade[3]) / 2)], P.INK, 4)
    c.circle((pole, shade[1] + 2), 8, P.YELLOW, outline=P.INK, width=3)
    c.rect(box, P.RED, radius=16, outline=P.INK, width=4)
    c.rect((box[0] - 8, box[1] - 6, box[2] + 8, box[1] + 14), P.WOOD, radius=8, outline=P.INK, width=4)
    board = (box[0] + 70, box[1] + 34, box[2] - 70, box[3] - 30)
    c.rect(board, P.CREAM, radius=14, outline=P.INK, width=3)
    c.text(((board[0] + board[2]) / 2, (board[1] + board[3]) / 2 + 1), "BALLOONS", 44, P.RED, outline=P.INK,
           outline_width=1.5)
    for x in (90, w - 90):
        wy = CART.local(0, 220)[1]
        c.circle((x, wy), 28, P.INK)
        c.circle((x, wy), 21, P.YELLOW)
        c.circle((x, wy), 7, P.INK)
    return c.result()


SIGN_SIZE = (500, 104)
SIGN_AT = (640, 676)
SIGNS = [  # tag, frame, text, balloons drawn on it, rim colour, visible at the start
    (81, "s86Brand1.png", "A balloon!", 2, P.YELLOW, False),
    (82, "s86Brand2.png", "More balloons!", 4, P.ORANGE, False),
    (83, "s86Brand3.png", "Up, up, up!", 6, P.PURPLE, False),
    (84, "s86Brand4.png", "Drag a balloon to you!", 0, P.TEAL, True),
]


def sign(text, balloons, rim):
    w, h = SIGN_SIZE
    c = Canvas(w, h)
    c.rect((4, 10, w - 4, h - 2), P.darker(rim, 0.7), radius=(h - 12) / 2)
    c.rect((4, 4, w - 4, h - 8), P.WHITE, radius=(h - 12) / 2, outline=P.INK, width=4)
    c.rect((12, 12, w - 12, h - 16), None, radius=(h - 28) / 2, outline=rim, width=5)
    text_left = 40
    for i in range(balloons):
        shapes.balloon(c, 46 + i * 26, 38, 13, BALLOONS[i][1], string_length=20)
        text_left = 46 + i * 26 + 22
    if not balloons:
        shapes.arrow(c, 58, h / 2 - 2, 50, "left", colour=P.YELLOW)
        text_left = 92
    size = c.fit_size(text, w - text_left - 40, 44)
    c.text(((text_left + w - 24) / 2, h / 2 - 2), text, size, P.INK)
    return c.result()


def balloon_sheet_frames():
    frames = {"s86Car.png": cart}
    frames.update({"s86Lion_Sleep%04d.png" % i: partial(lion_sleep, i) for i in range(1, 15)})
    frames.update({"s86Lion_TakeMoney%04d.png" % i: partial(lion_take_money, i) for i in range(1, 18)})
    frames.update({"s86Lion_TakeBalloon%04d.png" % i: partial(lion_take_balloon, i) for i in range(1, 5)})
    frames.update({name: partial(balloon_picture, colour) for name, colour in BALLOONS})
    frames.update({name: partial(sign, text, count, rim) for _, name, text, count, rim, _ in SIGNS})
    return frames


# -- layouts ------------------------------------------------------------------------------------
OFFER_TILTS = (-10, -6, -8, -4, -9, -5)
HELD_TILTS = (-40, -24, -8, 8, 24, 40)
OFFERED_Z = 3


def _balloon_record(k, hand, tilt, tag, z):
    x, y = held_at(hand, tilt)
    return Placed(BALLOONS[k][0], round(x), round(y), tag=tag, z=z, hidden=True, rotation=tilt)


LION_BALLOONS = [_balloon_record(k, OFFER_PAW, OFFER_TILTS[k], k + 1, OFFERED_Z) for k in range(6)]
CHILD_BALLOONS = [_balloon_record(k, flyer_hand(), HELD_TILTS[k], 21 + k, 21 + k) for k in range(6)]
# The signs lie under the balloon being dragged (z 21 ... 26, the scene's own), which passes over them.
SIGN_Z = 20
BRANDS = [Placed(name, *SIGN_AT, tag=tag, z=SIGN_Z, hidden=not shown) for tag, name, _, _, _, shown in SIGNS]


# -- the background ------------------------------------------------------------------------------
def background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 500), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1150, 120, 50)
    for x, y, size in ((260, 200, 170), (520, 110, 130), (880, 230, 150), (360, 360, 110), (1040, 330, 100)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 430, P.HILL, bumps=1.6, amplitude=55, phase=2.2)
    shapes.ferris_wheel(c, 1080, 360, 70, rim=P.lighter(P.RED, 0.35), legs=P.lighter(P.BLUE, 0.4))
    shapes.bunting(c, [(0, 30), (330, 80), (640, 50), (960, 80), (1280, 30)], 30)
    c.rect((0, 470, w, h), P.GRASS)
    shapes.hills(c, w, 480, P.GRASS, bumps=1.2, amplitude=16, phase=0.9)
    path_top, path_bottom = h - 200, h - 80
    c.rect((0, path_top, w, path_bottom), P.PATH, radius=30)
    for x in range(20, w, 110):
        c.ellipse((x, path_top + 36, x + 48, path_top + 54), P.darker(P.PATH, 0.92))
    for x, base, height in ((40, 540, 150), (600, 520, 110), (1240, 545, 140)):
        shapes.tree(c, x, base, height)
    for i, x in enumerate((70, 230, 410, 580, 760, 940, 1110, 1230)):
        shapes.flower(c, x, 730, 12, P.BRIGHT[(i * 5) % len(P.BRIGHT)])
    return squash_to(c.result(), 1024)


# -- sounds -------------------------------------------------------------------------------------
COIN_CLINK = [Note(2637, 0.07, "sine", volume=0.7, attack=0.001, release=0.06), Note(0, 0.04),
              Note(3136, 0.22, "sine", volume=0.6, attack=0.001, release=0.2)]
COIN_RING = [Note(0, 0.02), Note(5274, 0.2, "sine", volume=0.15, attack=0.001, release=0.18)]
GET_SQUEAK = [Note(420, 0.11, "sine", volume=0.7, attack=0.004, glide_to=900),
              Note(900, 0.16, "triangle", volume=0.6, attack=0.002, release=0.12, glide_to=640)]
FLY_WHOOSH = [Note(300, 0.8, "sine", volume=0.5, attack=0.05, release=0.3, glide_to=1400)]
FLY_AIR = [Note(1, 0.8, "pinknoise", volume=0.25, attack=0.2, release=0.5)]
DOWN_GLIDE = [Note(1000, 0.5, "triangle", volume=0.5, attack=0.01, release=0.1, glide_to=280),
              Note(120, 0.14, "sine", volume=0.9, attack=0.002, release=0.12, glide_to=55)]


# A bouncy tune in F major, three beats a bar: 28 bars, a 16.8 s loop.
F4, G4, A4, Bb4, C5, D5, E5, F5, G5, A5 = 349, 392, 440, 466, 523, 587, 659, 698, 784, 880
F2, Bb2, C3 = 87, 117, 131
BEAT = 0.2
MELODY = [(C5, 1), (F5, 1), (A5, 1), (G5, 2), (F5, 1), (E5, 1), (G5, 1), (C5, 1), (F5, 3),
          (A4, 1), (C5, 1), (F5, 1), (E5, 2), (D5, 1), (C5, 3), (0, 3),
          (D5, 1), (F5, 1), (Bb4, 1), (D5, 2), (F5, 1), (C5, 1), (E5, 1), (G5, 1), (A5, 3),
          (G5, 1), (F5, 1), (E5, 1), (D5, 1), (C5, 1), (E5, 1), (F5, 3), (0, 3),
          (A5, 1), (G5, 1), (F5, 1), (G5, 2), (C5, 1), (D5, 1), (E5, 1), (F5, 1), (G5, 3),
          (F5, 1), (E5, 1), (D5, 1), (C5, 2), (A4, 1), (Bb4, 1), (G4, 1), (C5, 1), (F4, 3),
          (C5, 1), (D5, 1), (E5, 1), (F5, 3), (A4, 1), (C5, 1), (F5, 1), (0, 3)]
ROOTS = [F2, C3, C3, F2, F2, C3, F2, F2, Bb2, Bb2, C3, F2, C3, C3, F2, F2,
         F2, C3, C3, C3, Bb2, F2, C3, F2, C3, F2, F2, F2]
# oom-pah-pah: each bar's root, then its fifth twice
BASS = [(root * (1 if beat == 0 else 1.5), 1) for root in ROOTS for beat in range(3)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.45), beat_notes(BASS, BEAT, "sine", 0.5, 0.7)]

LION_VOICE = dict(voice="en-us+m3", speed=125, pitch=35)

ASSETS = [
    Picture("s86Bj.jpg", background),
    Sheet("balloon", balloon_sheet_frames()),
    Sheet("child", child_frames()),
    Layout("LionBalloon.plist", {"LionBalloon": LION_BALLOONS}, sheets=["balloon"]),
    Layout("ChildGrilBalloon.plist", {"ChildGrilBalloon": CHILD_BALLOONS}, sheets=["balloon"]),
    Layout("SCBalloonBrand.plist", {"BalloonBrand": BRANDS}, sheets=["balloon"]),
    Tune("s86backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s86money.mp3", [COIN_CLINK, COIN_RING]),
    Speech("s86giveballoon.mp3", "Here is a balloon for you!", **LION_VOICE),
    Tune("s86getballoon.wav", [GET_SQUEAK]),
    Tune("s86fly.mp3", [FLY_WHOOSH, FLY_AIR]),
    Speech("s86youareflying.mp3", "You are flying!", voice="en-us+f3", speed=135, pitch=72),
    Tune("s86down.wav", [DOWN_GLIDE]),
]
