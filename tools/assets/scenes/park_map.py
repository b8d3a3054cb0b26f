"""The park map: the park seen from above, 1500 points wide so the map pans 218 points; the ride
sheet (every ride, the sheep, dog, rabbit, train, gondolas and the moving decorations, plus a few
untagged garden pieces), the name-sign sheet, both layouts, the rides' effects and the music.

Positions are map points: x to the right, y up, origin at the map's lower-left corner (the map
layer sits at y -33, so map y 33 ... 801 is on screen). Each sprite is drawn in a frame of its own
size and placed by its centre; the helpers below turn map points into a frame's pixels."""

import math
from functools import partial

from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Picture, Sheet, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

MAP = (1500, 804)
STRETCH = 1.25  # the layout reader stretches untagged sprites by this in x
INK = P.INK
SEAT_RED = (230, 70, 70)


class Frame:
    """A sprite's frame: its centre on the map and its size in points."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def local(self, mx, my):
        """A map point in the frame's pixels (origin top left, y down)."""
        return mx - (self.x - self.w / 2), (self.y + self.h / 2) - my

    def canvas(self):
        return Canvas(self.w, self.h)


# -- where the rides stand (centre, frame size), in map points ----------------------------------
SLIDE = Frame(200, 420, 180, 170)
SHEEP = Frame(195, 440, 58, 48)
SWING = Frame(1051, 162, 280, 175)
DOG = Frame(1051, 144, 110, 150)
TRAMPOLINE = Frame(896, 373, 150, 180)
ROLLER = Frame(460, 650, 420, 210)
STAND = Frame(1405, 580, 150, 200)
BALLOONS = Frame(1410, 715, 110, 130)
WHEEL = Frame(1160, 605, 290, 320)
WHEEL_HUB = (1160, 625)
WHEEL_RADIUS = 125
GONDOLA = (44, 48)
BUMPER = Frame(1270, 345, 300, 150)
CAR = (50, 40)
STORE = Frame(330, 165, 230, 200)
PINWHEEL = Frame(330, 262, 52, 52)
CAROUSEL = Frame(818, 640, 270, 250)
HORSE = (56, 46)
SEESAW = Frame(620, 372, 250, 60)
SEESAW_BASE = Frame(620, 343, 60, 50)

HORSES = [  # tag, map position, body colour
    (101, (773, 613), P.WHITE),
    (102, (897, 616), P.PINK),
    (103, (839, 648), P.YELLOW),
    (104, (833, 587), P.TEAL),
    (105, (738, 633), P.PURPLE),
]
CAROUSEL_POLES = (738, 773, 836, 897)


def gondola_spots():
    """The gondolas' centres: each hangs from one of eight pins on the rim."""
    hx, hy = WHEEL_HUB
    spots = []
    for i in range(8):
        a = math.radians(90 - i * 45)
        px, py = hx + WHEEL_RADIUS * math.cos(a), hy + WHEEL_RADIUS * math.sin(a)
        spots.append((round(px), round(py - (GONDOLA[1] / 2 - 2))))
    return spots


# -- small helpers -------------------------------------------------------------------------------
def _rotate(points, origin, degrees):
    """Points turned about origin by degrees, clockwise on screen (y down)."""
    a = math.radians(degrees)
    ox, oy = origin
    return [(ox + (x - ox) * math.cos(a) - (y - oy) * math.sin(a),
             oy + (x - ox) * math.sin(a) + (y - oy) * math.cos(a)) for x, y in points]


def _eyes(c, x, y, gap, r):
    for side in (-1, 1):
        c.circle((x + side * gap, y), r, INK)
        c.circle((x + side * gap + r * 0.3, y - r * 0.35), r * 0.38, P.WHITE)


def _smile(c, x, y, w, width=1.6):
    c.arc((x - w / 2, y - w / 2, x + w / 2, y + w / 3), 25, 155, INK, width)


# -- the slide and its sheep ---------------------------------------------------------------------
def slide():
    c = SLIDE.canvas()
    # ladder tower on the right
    for x in (98, 138):
        c.line([(x, 70), (x, 166)], INK, 7)
        c.line([(x, 70), (x, 166)], P.BLUE, 4)
    for y in range(98, 166, 14):
        c.line([(98, 98 + (y - 98)), (138, 98 + (y - 98))], INK, 4)
        c.line([(99, 98 + (y - 98)), (137, 98 + (y - 98))], P.lighter(P.BLUE, 0.4), 2)
    # platform with a rail
    c.rect((62, 84, 146, 96), P.RED, radius=4, outline=INK, width=2.5)
    c.line([(66, 84), (66, 62), (142, 62), (142, 84)], INK, 4)
    c.line([(66, 84), (66, 62), (142, 62), (142, 84)], P.YELLOW, 2)
    # the chute sweeping down to the left
    chute = [(74, 92), (60, 104), (44, 124), (30, 144), (18, 158), (6, 162)]
    c.line(chute, INK, 22)
    c.line(chute, P.ORANGE, 17)
    c.line([(x, y - 4) for x, y in chute], P.YELLOW, 7)
    c.rect((2, 158, 26, 168), P.ORANGE, radius=4, outline=INK, width=2)
    return c.result()


def sheep(sliding):
    c = SHEEP.canvas()
    cx, cy = 30, 26
    body = [(-12, -4), (0, -8), (12, -4), (14, 6), (0, 9), (-12, 6)]
    if sliding:  # sitting back, legs stretched forward, arms up
        c.line([(cx - 12, cy + 12), (cx - 24, cy + 18)], INK, 4)
        c.line([(cx - 6, cy + 14), (cx - 20, cy + 21)], INK, 4)
        c.line([(cx + 2, cy - 10), (cx + 10, cy - 20)], INK, 3.5)
    else:
        for dx in (-9, -3, 5, 11):
            c.line([(cx + dx, cy + 8), (cx + dx, cy + 20)], INK, 4)
    for dx, dy in body:
        c.circle((cx + dx, cy + dy), 9, P.WHITE, outline=INK, width=1.6)
    c.circle((cx, cy), 11, P.WHITE)
    head = (cx - 16, cy - 6) if not sliding else (cx - 15, cy - 9)
    c.ellipse((head[0] - 9, head[1] - 9, head[0] + 9, head[1] + 10), P.lighter(INK, 0.25), outline=INK, width=1.5)
    c.ellipse((head[0] - 15, head[1] - 6, head[0] - 6, head[1]), P.lighter(INK, 0.25))
    c.ellipse((head[0] + 6, head[1] - 6, head[0] + 15, head[1]), P.lighter(INK, 0.25))
    c.circle((head[0], head[1] - 9), 5, P.WHITE)
    for side in (-1, 1):
        c.circle((head[0] + side * 4, head[1] - 1), 2, P.WHITE)
        c.circle((head[0] + side * 4, head[1] - 1), 1, INK)
    c.circle((head[0] - 6, head[1] + 5), 1.8, P.BLUSH)
    c.circle((head[0] + 6, head[1] + 5), 1.8, P.BLUSH)
    c.arc((head[0] - 4, head[1] + 1, head[0] + 4, head[1] + 7), 20, 160, P.WHITE, 1.4)
    return c.result()


# -- the swing set and its dog -------------------------------------------------------------------
BAR_Y = 30
SIDE_SEATS = (55, 225)


def _seat(c, x, top, bottom):
    for dx in (-14, 14):
        c.line([(x + dx, top), (x + dx, bottom)], (120, 120, 140), 1.6)
    c.rect((x - 18, bottom - 2, x + 18, bottom + 5), SEAT_RED, radius=3, outline=INK, width=1.8)


def swing():
    c = SWING.canvas()
    for x0 in (18, SWING.w - 18):
        for foot in (x0 - 16, x0 + 16):
            c.line([(x0, BAR_Y), (foot, SWING.h - 3)], INK, 9)
            c.line([(x0, BAR_Y), (foot, SWING.h - 3)], P.GREEN, 5.5)
    c.line([(10, BAR_Y), (SWING.w - 10, BAR_Y)], INK, 12)
    c.line([(10, BAR_Y), (SWING.w - 10, BAR_Y)], P.ORANGE, 8)
    for x in SIDE_SEATS:
        _seat(c, x, BAR_Y + 4, BAR_Y + 102)
    # the dog's hooks in the middle bay
    px = SWING.local(DOG.x, 0)[0]
    for dx in (-14, 14):
        c.circle((px + dx, BAR_Y + 5), 2.5, (120, 120, 140))
    return c.result()


def dog(angle):
    """The dog on its seat, the chains hanging from the swing's bar, turned by angle degrees."""
    c = DOG.canvas()
    pivot = (DOG.w / 2, 0)
    chain = 100

    def at(x, y):
        return _rotate([(pivot[0] + x, pivot[1] + y)], pivot, -angle)[0]

    for dx in (-14, 14):
        c.line([at(dx, 4), at(dx, chain)], (120, 120, 140), 1.6)
    seat = _rotate([(pivot[0] - 18, chain - 2), (pivot[0] + 18, chain - 2), (pivot[0] + 18, chain + 5),
                    (pivot[0] - 18, chain + 5)], pivot, -angle)
    c.polygon(seat, SEAT_RED, outline=INK, width=1.8)
    fur, ear = (214, 160, 100), (150, 95, 50)
    for dx in (-7, 7):  # legs over the seat's edge
        c.line([at(dx, chain + 2), at(dx - 5, chain + 16)], INK, 6)
        c.line([at(dx, chain + 2), at(dx - 5, chain + 16)], fur, 3.5)
    body = at(0, chain - 14)
    c.ellipse((body[0] - 14, body[1] - 13, body[0] + 14, body[1] + 13), fur, outline=INK, width=1.8)
    c.ellipse((body[0] - 7, body[1] - 6, body[0] + 7, body[1] + 10), P.lighter(fur, 0.5))
    head = at(0, chain - 38)
    for side in (-1, 1):
        c.ellipse((head[0] + side * 14 - 6, head[1] - 8, head[0] + side * 14 + 6, head[1] + 12), ear,
                  outline=INK, width=1.5)
    c.circle(head, 14, fur, outline=INK, width=1.8)
    c.ellipse((head[0] - 7, head[1] + 1, head[0] + 7, head[1] + 11), P.lighter(fur, 0.55))
    _eyes(c, head[0], head[1] - 3, 6, 2.4)
    c.circle((head[0], head[1] + 3), 2.6, INK)
    _smile(c, head[0], head[1] + 7, 8)
    for dx in (-14, 14):  # paws on the chains
        c.circle(at(dx, chain - 24), 3.5, fur, outline=INK, width=1.2)
    return c.result()


# -- the trampoline and its rabbit ---------------------------------------------------------------
MAT_Y = 138
RABBIT_HEIGHTS = (0, 18, 48, 68, 48, 18, 0)  # rabbitjumpc1 ... 7


def _trampoline_base(c, dip):
    cx = TRAMPOLINE.w / 2
    for x in (cx - 52, cx - 18, cx + 18, cx + 52):
        c.line([(x, MAT_Y + 4), (x + (x - cx) * 0.12, TRAMPOLINE.h - 4)], INK, 6)
        c.line([(x, MAT_Y + 4), (x + (x - cx) * 0.12, TRAMPOLINE.h - 4)], (110, 110, 130), 3.5)
    c.ellipse((cx - 66, MAT_Y - 14, cx + 66, MAT_Y + 16), P.BLUE, outline=INK, width=2.5)
    c.ellipse((cx - 54, MAT_Y - 8 + dip, cx + 54, MAT_Y + 10 + dip), P.darker(P.BLUE, 0.5))
    for i in range(10):
        a = math.radians(i * 36)
        c.circle((cx + math.cos(a) * 60, MAT_Y + 1 + math.sin(a) * 12), 3, P.YELLOW)


def _rabbit(c, cx, feet, squash=1.0, arms_up=False):
    white, pink = P.WHITE, P.PINK
    h = 34 * squash
    body_top = feet - h
    c.ellipse((cx - 13, body_top, cx + 13, feet), white, outline=INK, width=1.8)
    c.ellipse((cx - 7, body_top + h * 0.35, cx + 7, feet - 2), P.lighter(pink, 0.75))
    for side in (-1, 1):
        c.ellipse((cx + side * 9 - 6, feet - 5, cx + side * 9 + 6, feet + 2), white, outline=INK, width=1.5)
        if arms_up:
            c.line([(cx + side * 10, body_top + 8), (cx + side * 19, body_top - 6)], INK, 5)
            c.line([(cx + side * 10, body_top + 8), (cx + side * 19, body_top - 6)], white, 3)
    hy = body_top - 10
    for side in (-1, 1):
        c.ellipse((cx + side * 8 - 5, hy - 36, cx + side * 8 + 5, hy - 6), white, outline=INK, width=1.5)
        c.ellipse((cx + side * 8 - 2, hy - 31, cx + side * 8 + 2, hy - 10), pink)
    c.circle((cx, hy), 13, white, outline=INK, width=1.8)
    _eyes(c, cx, hy - 2, 5, 2.2)
    c.circle((cx, hy + 4), 2, pink)
    _smile(c, cx, hy + 8, 7, 1.3)
    c.circle((cx - 9, hy + 4), 2.2, P.BLUSH)
    c.circle((cx + 9, hy + 4), 2.2, P.BLUSH)


def trampoline():
    c = TRAMPOLINE.canvas()
    _trampoline_base(c, 0)
    _rabbit(c, TRAMPOLINE.w / 2, MAT_Y + 2)
    return c.result()


def rabbit_jump(i):
    c = TRAMPOLINE.canvas()
    height = RABBIT_HEIGHTS[i]
    on_mat = height == 0
    _trampoline_base(c, 6 if on_mat else 0)
    squash = 0.8 if on_mat else 1.0
    _rabbit(c, TRAMPOLINE.w / 2, MAT_Y + 2 + (6 if on_mat else 0) - height, squash, arms_up=height > 40)
    return c.result()


# -- the roller coaster and its train ------------------------------------------------------------
TRACK_POINTS = [(6, 186), (60, 150), (128, 40), (170, 70), (215, 168), (262, 150), (305, 88),
                (345, 110), (380, 170), (414, 182)]


def _catmull_rom(points, per_segment=16):
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(per_segment):
            t = s / per_segment
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t ** 3) for k in (0, 1)))
    out.append(points[-1])
    return out


TRACK = _catmull_rom(TRACK_POINTS)
TRAIN_SPOTS = (10, 19, 31)  # track indices of the train's front car in s82train1 ... 3


def roller_coaster():
    c = ROLLER.canvas()
    ground = ROLLER.h - 3
    for x, y in TRACK[::6]:
        c.line([(x, y + 4), (x, ground)], INK, 5)
        c.line([(x, y + 4), (x, ground)], P.WHITE, 3)
    c.line(TRACK, INK, 12)
    c.line(TRACK, P.PURPLE, 8)
    c.line([(x, y - 2) for x, y in TRACK], P.lighter(P.PURPLE, 0.4), 2.5)
    c.rect((0, ground - 3, ROLLER.w, ground + 2), P.darker(P.GRASS, 0.8), radius=2)
    return c.result()


def _car(c, front_index, colour, face):
    i = front_index
    (x0, y0), (x1, y1) = TRACK[max(0, i - 3)], TRACK[min(len(TRACK) - 1, i + 3)]
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    cx, cy = TRACK[i]
    body = _rotate([(cx - 18, cy - 20), (cx + 18, cy - 20), (cx + 18, cy - 4), (cx - 18, cy - 4)], (cx, cy), angle)
    head = _rotate([(cx, cy - 26)], (cx, cy), angle)[0]
    c.circle(head, 9, face, outline=INK, width=1.6)
    _eyes(c, head[0], head[1] - 1, 3.5, 1.6)
    _smile(c, head[0], head[1] + 3, 5, 1.1)
    c.polygon(body, colour, outline=INK, width=2)
    for dx in (-10, 10):
        c.circle(_rotate([(cx + dx, cy - 3)], (cx, cy), angle)[0], 4, INK)


def train(i):
    c = ROLLER.canvas()
    front = TRAIN_SPOTS[i]
    _car(c, max(0, front - 5), P.YELLOW, P.LION_FUR)
    _car(c, front, P.RED, P.lighter(P.PINK, 0.5))
    return c.result()


# -- the ferris wheel and its gondolas -----------------------------------------------------------
def ferris_wheel():
    c = WHEEL.canvas()
    hub = WHEEL.local(*WHEEL_HUB)
    r = WHEEL_RADIUS
    foot = WHEEL.h - 16
    for side in (-1, 1):
        c.line([hub, (hub[0] + side * 92, foot)], INK, 16)
        c.line([hub, (hub[0] + side * 92, foot)], P.BLUE, 11)
    c.rect((hub[0] - 120, foot - 4, hub[0] + 120, foot + 10), P.BLUE, radius=6, outline=INK, width=2.5)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c.line([hub, (hub[0] + math.cos(a) * r, hub[1] + math.sin(a) * r)], P.WHITE, 4)
    c.circle(hub, r, None, outline=INK, width=16)
    c.circle(hub, r, None, outline=P.RED, width=10)
    c.circle(hub, r * 0.6, None, outline=P.lighter(P.RED, 0.4), width=5)
    for i in range(8):
        a = math.radians(90 - i * 45)
        c.circle((hub[0] + math.cos(a) * r, hub[1] - math.sin(a) * r), 4.5, P.YELLOW, outline=INK, width=1.5)
    c.circle(hub, 18, P.YELLOW, outline=INK, width=2.5)
    c.circle(hub, 7, P.ORANGE)
    return c.result()


def gondola(colour):
    w, h = GONDOLA
    c = Canvas(w, h)
    cx = w / 2
    c.line([(cx, 2), (cx, 16)], INK, 2.5)
    c.rect((cx - 17, 12, cx + 17, 18), P.darker(colour, 0.75), radius=3, outline=INK, width=1.5)
    c.pieslice((cx - 19, 2, cx + 19, h - 2), 0, 180, INK)
    c.pieslice((cx - 17, 4, cx + 17, h - 4), 0, 180, colour)
    c.rect((cx - 14, 24, cx + 14, 28), P.lighter(colour, 0.5), radius=2)
    return c.result()


# -- the bumper cars -----------------------------------------------------------------------------
def bumper_arena():
    c = BUMPER.canvas()
    floor = (14, 40, BUMPER.w - 14, BUMPER.h - 6)
    for x in (24, BUMPER.w - 24):
        c.line([(x, 14), (x, floor[1] + 10)], INK, 6)
        c.line([(x, 14), (x, floor[1] + 10)], P.lighter(INK, 0.7), 3)
    c.rect(floor, (90, 110, 150), radius=28, outline=INK, width=3)
    c.rect((floor[0] + 8, floor[1] + 8, floor[2] - 8, floor[3] - 8), (120, 140, 180), radius=22)
    for i in range(12):  # the rubber rim, red and white
        x = floor[0] + 14 + i * (floor[2] - floor[0] - 28) / 11
        c.circle((x, floor[3] - 3), 5, P.RED if i % 2 == 0 else P.WHITE, outline=INK, width=1)
    stripe = BUMPER.w / 10
    for i in range(10):
        c.rect((i * stripe, 0, (i + 1) * stripe, 18), P.YELLOW if i % 2 == 0 else P.RED)
        c.pieslice((i * stripe, 10, (i + 1) * stripe, 26), 0, 180, P.YELLOW if i % 2 == 0 else P.RED)
    c.rect((0, 0, BUMPER.w, 18), None, outline=INK, width=2)
    return c.result()


def bumper_car(colour, face, facing):
    w, h = CAR
    c = Canvas(w, h)
    c.rect((2, 16, w - 2, h - 4), INK, radius=10)
    c.rect((4, 18, w - 4, h - 6), colour, radius=8)
    c.rect((2, h - 9, w - 2, h - 2), P.lighter(INK, 0.2), radius=4)
    head = (w / 2 - facing * 4, 14)
    c.circle(head, 10, face, outline=INK, width=1.6)
    for side in (-1, 1):
        c.circle((head[0] + side * 8, head[1] - 8), 3.5, face, outline=INK, width=1.2)
    _eyes(c, head[0] + facing * 2, head[1] - 1, 3.5, 1.6)
    _smile(c, head[0] + facing * 2, head[1] + 3, 5, 1.1)
    c.line([(w / 2 + facing * 10, 6), (w / 2 + facing * 12, 18)], INK, 2)
    c.circle((w / 2 + facing * 10, 5), 2.5, P.YELLOW)
    return c.result()


# -- the balloon stand ---------------------------------------------------------------------------
def balloon_stand():
    c = STAND.canvas()
    w, h = STAND.w, STAND.h
    for x in (26, w - 26):
        c.line([(x, 60), (x, 118)], INK, 5)
        c.line([(x, 60), (x, 118)], P.WHITE, 3)
    stripe = (w - 10) / 6
    for i in range(6):
        c.rect((5 + i * stripe, 40, 5 + (i + 1) * stripe, 62), P.RED if i % 2 == 0 else P.WHITE)
        c.pieslice((5 + i * stripe, 52, 5 + (i + 1) * stripe, 72), 0, 180, P.RED if i % 2 == 0 else P.WHITE)
    c.rect((5, 40, w - 5, 62), None, outline=INK, width=2)
    c.rect((14, 116, w - 14, 172), P.TEAL, radius=8, outline=INK, width=2.5)
    c.rect((24, 126, w - 24, 150), P.CREAM, radius=6)
    for i, colour in enumerate((P.RED, P.YELLOW, P.GREEN, P.BLUE, P.PINK)):
        c.circle((38 + i * 18, 138), 7, colour, outline=INK, width=1.2)
    for x in (36, w - 36):
        c.circle((x, 178), 13, INK)
        c.circle((x, 178), 6, P.YELLOW)
    return c.result()


def balloon_bunch():
    c = BALLOONS.canvas()
    knot = (BALLOONS.w / 2, BALLOONS.h - 2)
    spots = [(30, 36, P.RED), (55, 24, P.YELLOW), (80, 36, P.BLUE), (42, 60, P.GREEN), (68, 60, P.PINK)]
    for x, y, _ in spots:
        c.line([(x, y + 16), knot], INK, 1.2)
    for x, y, colour in spots:
        shapes.balloon(c, x, y, 15, colour, string_length=0.1)
    return c.result()


# -- the snack store and its pinwheel ------------------------------------------------------------
def snack_store():
    c = STORE.canvas()
    w, h = STORE.w, STORE.h
    c.line([(w / 2, 3), (w / 2, 40)], INK, 3)
    c.polygon([(12, 70), (w / 2, 34), (w - 12, 70)], P.RED, outline=INK, width=2.5)
    c.rect((20, 70, w - 20, h - 6), P.CREAM, radius=6, outline=INK, width=2.5)
    c.rect((34, 80, w - 34, 104), P.YELLOW, radius=10, outline=INK, width=2)
    c.text((w / 2, 92), "snacks", 17, INK)
    stripe = (w - 28) / 8
    for i in range(8):
        colour = P.PINK if i % 2 == 0 else P.WHITE
        c.rect((14 + i * stripe, 110, 14 + (i + 1) * stripe, 124), colour)
        c.pieslice((14 + i * stripe, 116, 14 + (i + 1) * stripe, 132), 0, 180, colour)
    c.rect((14, 110, w - 14, 124), None, outline=INK, width=2)
    c.rect((28, 150, w - 28, h - 6), P.WOOD, radius=4, outline=INK, width=2)
    # an ice cream and a box of popcorn on the counter
    c.polygon([(74, 150), (88, 150), (81, 172)], P.WOOD_DARK, outline=INK, width=1.5)
    c.circle((81, 142), 10, P.PINK, outline=INK, width=1.5)
    c.polygon([(136, 128), (162, 128), (158, 152), (140, 152)], P.RED, outline=INK, width=1.5)
    c.rect((143, 128, 147, 152), P.WHITE)
    c.rect((151, 128, 155, 152), P.WHITE)
    for x in (140, 148, 156):
        c.circle((x, 126), 5, P.CREAM, outline=INK, width=1)
    return c.result()


def pinwheel():
    c = PINWHEEL.canvas()
    cx = cy = PINWHEEL.w / 2
    for i, colour in enumerate((P.RED, P.YELLOW, P.BLUE, P.GREEN)):
        a = math.radians(i * 90)
        tip = (cx + math.cos(a) * 24, cy + math.sin(a) * 24)
        side = (cx + math.cos(a + 1.1) * 16, cy + math.sin(a + 1.1) * 16)
        c.polygon([(cx, cy), tip, side], colour, outline=INK, width=1.5)
    c.circle((cx, cy), 4, P.WHITE, outline=INK, width=1.2)
    return c.result()


# -- the merry-go-round and its horses -----------------------------------------------------------
def carousel():
    c = CAROUSEL.canvas()
    w = CAROUSEL.w
    for mx in CAROUSEL_POLES:
        x = CAROUSEL.local(mx, 0)[0]
        c.line([(x, 86), (x, 208)], INK, 5)
        c.line([(x, 86), (x, 208)], P.YELLOW, 3)
    c.rect((8, 204, w - 8, 232), P.PURPLE, radius=12, outline=INK, width=2.5)
    c.rect((16, 230, w - 16, 244), P.darker(P.PURPLE, 0.7), radius=6, outline=INK, width=2)
    for i in range(9):
        c.circle((26 + i * (w - 52) / 8, 218), 4, P.YELLOW)
    c.polygon([(w / 2, 4), (4, 70), (w - 4, 70)], P.RED, outline=INK, width=2.5)
    for i in range(1, 6, 2):
        x0, x1 = 4 + i * (w - 8) / 6, 4 + (i + 1) * (w - 8) / 6
        c.polygon([(w / 2, 6), (x0, 68), (x1, 68)], P.WHITE)
    c.polygon([(w / 2, 4), (4, 70), (w - 4, 70)], None, outline=INK, width=2.5)
    scallop = (w - 8) / 9
    for i in range(9):
        c.pieslice((4 + i * scallop, 58, 4 + (i + 1) * scallop, 90), 0, 180, P.YELLOW if i % 2 else P.RED)
    c.rect((4, 66, w - 4, 76), P.YELLOW, radius=3, outline=INK, width=2)
    c.circle((w / 2, 6), 6, P.YELLOW, outline=INK, width=1.5)
    return c.result()


def horse(colour):
    w, h = HORSE
    c = Canvas(w, h)
    mane = P.darker(colour, 0.6) if colour != P.WHITE else P.PINK
    # galloping: front legs reaching forward, back legs kicking back
    for top, knee, hoof in (((16, 28), (10, 36), (4, 34)), ((22, 30), (18, 38), (12, 42)),
                            ((36, 30), (40, 38), (46, 42)), ((42, 28), (48, 34), (53, 32))):
        c.line([top, knee, hoof], INK, 5)
        c.line([top, knee, hoof], colour, 3)
    c.ellipse((10, 16, 46, 34), colour, outline=INK, width=1.8)
    c.line([(44, 22), (52, 30)], INK, 4)
    c.line([(44, 22), (52, 30)], mane, 2.5)
    c.polygon([(12, 22), (6, 6), (18, 4), (20, 18)], colour, outline=INK, width=1.6)
    c.ellipse((2, 2, 16, 13), colour, outline=INK, width=1.6)
    c.polygon([(14, 4), (22, 10), (22, 20), (16, 14)], mane)
    c.circle((8, 6), 1.6, INK)
    c.rect((24, 14, 34, 20), SEAT_RED, radius=2, outline=INK, width=1)
    return c.result()


# -- the seesaw ----------------------------------------------------------------------------------
def seesaw_plank():
    c = SEESAW.canvas()
    w, h = SEESAW.w, SEESAW.h
    c.rect((4, 24, w - 4, 36), P.ORANGE, radius=6, outline=INK, width=2.5)
    for x in (34, w - 34):
        c.line([(x, 25), (x, 6)], INK, 5)
        c.line([(x, 25), (x, 6)], P.BLUE, 3)
        c.line([(x - 8, 6), (x + 8, 6)], INK, 5)
        c.line([(x - 8, 6), (x + 8, 6)], P.RED, 3)
    for x in (14, w - 14):
        c.rect((x - 12, 18, x + 12, 26), P.GREEN, radius=3, outline=INK, width=1.5)
    return c.result()


def seesaw_base():
    """The seesaw's stand, drawn at its shown width and stored narrower (the layout stretches it)."""
    w, h = SEESAW_BASE.w, SEESAW_BASE.h
    c = Canvas(round(w * STRETCH), h)
    cx = c.width / 2
    c.polygon([(cx, 4), (cx - 30, h - 4), (cx + 30, h - 4)], P.RED, outline=INK, width=2.5)
    c.circle((cx, 10), 6, P.YELLOW, outline=INK, width=1.5)
    return squash_to(c.result(), w)


# -- untagged garden pieces (stretched 1.25 in x by the layout reader, so drawn and squashed) ----
def _garden(w, h, draw):
    c = Canvas(round(w * STRETCH), h)
    draw(c, c.width, h)
    return squash_to(c.result(), w)


def tree(colour):
    return _garden(56, 90, lambda c, w, h: shapes.tree(c, w / 2, h - 2, h - 4, colour))


def bush():
    def draw(c, w, h):
        for x, y, r in ((w * 0.3, h * 0.6, h * 0.36), (w * 0.7, h * 0.6, h * 0.36), (w * 0.5, h * 0.42, h * 0.4)):
            c.circle((x, y), r, P.GREEN, outline=INK, width=1.8)
        for x, y in ((w * 0.3, h * 0.5), (w * 0.62, h * 0.35), (w * 0.72, h * 0.62)):
            c.circle((x, y), 3, P.PINK)
    return _garden(48, 36, draw)


def flower_bed():
    def draw(c, w, h):
        c.ellipse((2, h * 0.35, w - 2, h - 2), P.WOOD_DARK, outline=INK, width=1.5)
        for i in range(6):
            shapes.flower(c, 12 + i * (w - 24) / 5, h * 0.45 + (i % 2) * 5, 6, P.BRIGHT[(i * 3) % 8])
    return _garden(64, 30, draw)


def lamp():
    def draw(c, w, h):
        c.line([(w / 2, 12), (w / 2, h - 4)], INK, 4)
        c.rect((w / 2 - 8, h - 8, w / 2 + 8, h - 2), INK, radius=2)
        c.circle((w / 2, 10), 8, P.YELLOW, outline=INK, width=2)
    return _garden(20, 70, draw)


def bench():
    def draw(c, w, h):
        for x in (10, w - 10):
            c.line([(x, 14), (x, h - 2)], INK, 4)
        c.rect((2, 4, w - 2, 12), P.WOOD, radius=3, outline=INK, width=1.5)
        c.rect((2, 16, w - 2, 22), P.WOOD, radius=3, outline=INK, width=1.5)
    return _garden(48, 30, draw)


# -- the sheets ----------------------------------------------------------------------------------
GONDOLA_COLOURS = P.BRIGHT
TREE_COLOURS = (P.GREEN, P.darker(P.GREEN, 0.85), (120, 190, 70))


def ride_frames():
    frames = {
        "s82slide.png": slide,
        "s82sheep1.png": partial(sheep, False),
        "s82sheep2.png": partial(sheep, True),
        "s82swing.png": swing,
        "s82trampoline.png": trampoline,
        "s82roller.png": roller_coaster,
        "s82balloonstand.png": balloon_stand,
        "s82balloons.png": balloon_bunch,
        "s82wheel.png": ferris_wheel,
        "s82bumper.png": bumper_arena,
        "s82car1.png": partial(bumper_car, P.RED, P.LION_FUR, 1),
        "s82car2.png": partial(bumper_car, P.BLUE, (214, 160, 100), -1),
        "s82store.png": snack_store,
        "s82pinwheel.png": pinwheel,
        "s82carousel.png": carousel,
        "s82seesaw.png": seesaw_plank,
        "s82seesawbase.png": seesaw_base,
        "s82bush.png": bush,
        "s82flowerbed.png": flower_bed,
        "s82lamp.png": lamp,
        "s82bench.png": bench,
    }
    for i, angle in enumerate((-16, 0, 16)):
        frames["s82dog%d.png" % (i + 1)] = partial(dog, angle)
    for i in range(len(RABBIT_HEIGHTS)):
        frames["s82rabbitjumpc%d.png" % (i + 1)] = partial(rabbit_jump, i)
    for i in range(len(TRAIN_SPOTS)):
        frames["s82train%d.png" % (i + 1)] = partial(train, i)
    for i, colour in enumerate(GONDOLA_COLOURS):
        frames["s82gondola%d.png" % (i + 1)] = partial(gondola, colour)
    for i, colour in enumerate(HORSES):
        frames["s82horse%d.png" % (i + 1)] = partial(horse, colour[2])
    for i, colour in enumerate(TREE_COLOURS):
        frames["s82tree%d.png" % (i + 1)] = partial(tree, colour)
    return frames


# Name signs: tag, word, where the sign shows (over its ride, inside the map).
SIGNS = [
    (1, "slide", (200, 540)),
    (2, "swing", (1051, 285)),
    (3, "trampoline", (896, 500)),
    (4, "roller coaster", (470, 660)),
    (6, "balloon", (1405, 540)),
    (7, "ferris wheel", (1160, 640)),
    (8, "bumper cars", (1270, 450)),
    (10, "merry-go-round", (818, 700)),
    (110, "seesaw", (620, 450)),
]
SIGN_HEIGHT = 74
SIGN_TEXT = 32


def sign_width(word):
    return round(Canvas(10, 10).text_size(word, SIGN_TEXT)[0]) + 56


def name_sign(word):
    w, h = sign_width(word), SIGN_HEIGHT
    c = Canvas(w, h)
    tail = [(w / 2 - 12, h - 16), (w / 2 + 12, h - 16), (w / 2, h - 2)]
    c.polygon(tail, P.WOOD_DARK, outline=INK, width=2.5)
    c.rect((3, 3, w - 3, h - 14), P.WOOD_DARK, radius=18, outline=INK, width=3)
    c.rect((10, 9, w - 10, h - 20), P.CREAM, radius=12)
    c.text((w / 2, (h - 14) / 2 + 1), word, SIGN_TEXT, INK)
    for x in (16, w - 16):
        shapes.star(c, x, 14, 6, P.YELLOW)
    return c.result()


def brand_frames():
    return {"s82brand%d.png" % tag: partial(name_sign, word) for tag, word, _ in SIGNS}


# -- the layouts ---------------------------------------------------------------------------------
def _at(frame):
    return frame.x, frame.y


RIDES = [
    Placed("s82slide.png", *_at(SLIDE), tag=1, z=2),
    Placed("s82swing.png", *_at(SWING), tag=2, z=2),
    Placed("s82trampoline.png", *_at(TRAMPOLINE), tag=3, z=2),
    Placed("s82roller.png", *_at(ROLLER), tag=4, z=2),
    Placed("s82balloonstand.png", *_at(STAND), tag=6, z=2),
    Placed("s82wheel.png", *_at(WHEEL), tag=7, z=2),
    Placed("s82bumper.png", *_at(BUMPER), tag=8, z=2),
    Placed("s82store.png", *_at(STORE), tag=9, z=2),
    Placed("s82carousel.png", *_at(CAROUSEL), tag=10, z=2),
    Placed("s82seesaw.png", *_at(SEESAW), tag=110, z=2),
]
RIDERS = (
    [
        Placed("s82sheep1.png", *_at(SHEEP), tag=11, z=10),
        Placed("s82train1.png", *_at(ROLLER), tag=41, z=5),
        Placed("s82balloons.png", *_at(BALLOONS), tag=61, z=5),
        Placed("s82pinwheel.png", *_at(PINWHEEL), tag=93, z=5),
        Placed("s82car1.png", 1237, 331, tag=81, z=5),
        Placed("s82car2.png", 1308, 331, tag=82, z=6),
    ]
    + [Placed("s82gondola%d.png" % (i + 1), x, y, tag=71 + i, z=5) for i, (x, y) in enumerate(gondola_spots())]
    + [Placed("s82horse%d.png" % (i + 1), x, y, tag=tag, z=5) for i, (tag, (x, y), _) in enumerate(HORSES)]
)
GARDEN = [
    Placed("s82seesawbase.png", *_at(SEESAW_BASE), z=1),
    Placed("s82tree1.png", 60, 220), Placed("s82tree2.png", 110, 90), Placed("s82tree3.png", 500, 250),
    Placed("s82tree1.png", 640, 500), Placed("s82tree2.png", 990, 400), Placed("s82tree3.png", 1450, 420),
    Placed("s82tree1.png", 1330, 150), Placed("s82tree2.png", 1460, 250), Placed("s82tree3.png", 40, 560),
    Placed("s82bush.png", 470, 110), Placed("s82bush.png", 880, 90), Placed("s82bush.png", 1230, 80),
    Placed("s82bush.png", 600, 782), Placed("s82bush.png", 980, 720),
    Placed("s82flowerbed.png", 700, 260), Placed("s82flowerbed.png", 1300, 232),
    Placed("s82flowerbed.png", 300, 520), Placed("s82flowerbed.png", 1000, 500),
    Placed("s82lamp.png", 760, 300), Placed("s82lamp.png", 1090, 330), Placed("s82lamp.png", 470, 420),
    Placed("s82bench.png", 560, 250), Placed("s82bench.png", 1380, 210),
]


def brand_layout():
    return [Placed("s82brand%d.png" % tag, x, y, tag=tag, hidden=True) for tag, _, (x, y) in SIGNS]


# -- the park seen from above --------------------------------------------------------------------
def _map_point(x, y):
    return x, MAP[1] - y


def _path(c, points, width):
    pts = [_map_point(x, y) for x, y in points]
    c.line(pts, P.darker(P.PATH, 0.85), width + 6)
    c.line(pts, P.PATH, width)


def park_background():
    w, h = MAP
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, h), P.lighter(P.GRASS, 0.15), P.GRASS)
    for x, y, rx, ry in ((250, 300, 220, 120), (800, 420, 260, 140), (1250, 560, 240, 160), (600, 700, 300, 90)):
        px, py = _map_point(x, y)
        c.ellipse((px - rx, py - ry, px + rx, py + ry), P.lighter(P.GRASS, 0.25))
    # the paths between the rides
    _path(c, [(0, 40), (200, 330), (320, 290), (620, 320), (900, 270), (1270, 250), (1500, 300)], 34)
    _path(c, [(330, 60), (330, 280)], 26)
    _path(c, [(1051, 60), (1051, 260)], 26)
    _path(c, [(620, 320), (560, 520), (818, 510), (896, 270)], 26)
    _path(c, [(460, 540), (560, 520)], 24)
    _path(c, [(1160, 430), (1270, 250)], 24)
    _path(c, [(1405, 470), (1450, 300)], 24)
    # plazas under the rides, each with a soft shadow
    for frame in (SLIDE, SWING, TRAMPOLINE, STAND, WHEEL, BUMPER, STORE, CAROUSEL, SEESAW):
        px, py = _map_point(frame.x, frame.y - frame.h / 2 + 8)
        rx = frame.w * 0.55
        c.ellipse((px - rx, py - 22, px + rx, py + 22), P.lighter(P.PATH, 0.3), outline=P.darker(P.PATH, 0.85),
                  width=3)
        c.ellipse((px - rx * 0.75, py - 10, px + rx * 0.75, py + 10), P.darker(P.PATH, 0.88))
    # the pond with lily pads and a duck
    px, py = _map_point(690, 130)
    c.ellipse((px - 150, py - 70, px + 150, py + 70), P.darker(P.GRASS, 0.75))
    c.ellipse((px - 142, py - 63, px + 142, py + 63), P.TEAL)
    c.ellipse((px - 120, py - 48, px + 110, py + 40), P.lighter(P.TEAL, 0.3))
    for dx, dy in ((-80, 20), (60, -25), (90, 25)):
        c.pieslice((px + dx - 16, py + dy - 10, px + dx + 16, py + dy + 10), 30, 360, P.GREEN)
    c.ellipse((px - 24, py - 2, px + 14, py + 18), P.YELLOW, outline=INK, width=2)
    c.circle((px + 14, py - 4), 10, P.YELLOW, outline=INK, width=2)
    c.polygon([(px + 22, py - 6), (px + 32, py - 2), (px + 22, py + 1)], P.ORANGE)
    c.circle((px + 16, py - 7), 2, INK)
    # a white fence along the bottom edge, and flowers in the grass
    fy = h - 40
    c.line([(0, fy), (w, fy)], P.WHITE, 4)
    for x in range(8, w, 26):
        c.rect((x, fy - 12, x + 9, h - 34 + 14), P.WHITE, radius=3, outline=P.darker(P.GRASS, 0.6), width=1)
    for i, (x, y) in enumerate(((120, 470), (460, 180), (560, 660), (980, 600), (1300, 450), (1470, 700),
                                (760, 470), (180, 620), (1180, 130), (1420, 90), (60, 700), (1000, 180))):
        shapes.flower(c, *_map_point(x, y), 8, P.BRIGHT[i % len(P.BRIGHT)])
    return c.result().convert("RGB")


# -- sounds --------------------------------------------------------------------------------------
SWING_WHOOSH = [Note(300, 0.3, "sine", volume=0.6, attack=0.05, release=0.1, glide_to=620),
                Note(620, 0.35, "sine", volume=0.6, release=0.3, glide_to=280)]
BOING = [Note(160, 0.3, "sine", volume=0.8, attack=0.005, release=0.1, glide_to=560),
         Note(560, 0.25, "sine", volume=0.6, release=0.22, glide_to=300)]
SLIDE_WHISTLE = [Note(1500, 0.8, "sine", volume=0.6, attack=0.02, release=0.15, glide_to=380)]
# the chain lift clicking up the hill, then the whoosh down
COASTER = [note for f in (220, 247, 262, 294, 330)
           for note in (Note(f, 0.08, "square", volume=0.25, attack=0.002, release=0.05), Note(0, 0.05))] + [
    Note(880, 0.7, "sine", volume=0.6, attack=0.01, release=0.3, glide_to=200)]
WHEEL_CHIME = [Note(f, 0.22, "triangle", volume=0.5, attack=0.003, release=0.2) for f in (1047, 1319, 1568, 2093)]
BACK_BOOP = [Note(880, 0.1, "sine", volume=0.7, attack=0.003, glide_to=520),
             Note(440, 0.2, "triangle", volume=0.5, attack=0.003, release=0.18)]


C4, D4, E4, F4, G4, A4, B4 = 262, 294, 330, 349, 392, 440, 494
C5, D5, E5, F5, G5, A5 = 523, 587, 659, 698, 784, 880
C3, F3, G3, A3 = 131, 175, 196, 220
BEAT = 0.3  # 200 beats a minute: the 64 beats make a 19.2 s loop
MELODY = [(E5, 1), (G5, 1), (C5, 1), (E5, 1), (D5, 1), (F5, 1), (A5, 2),
          (G5, 1), (E5, 1), (C5, 1), (E5, 1), (D5, 2), (G4, 2),
          (E5, 1), (G5, 1), (C5, 1), (E5, 1), (F5, 1), (A5, 1), (G5, 1), (F5, 1),
          (E5, 1), (D5, 1), (G4, 1), (B4, 1), (C5, 2), (0, 2),
          (C5, 1), (D5, 1), (E5, 1), (C5, 1), (F5, 1), (E5, 1), (D5, 2),
          (E5, 1), (F5, 1), (G5, 1), (E5, 1), (A5, 1), (G5, 1), (F5, 2),
          (G5, 1), (E5, 1), (C5, 1), (E5, 1), (D5, 1), (F5, 1), (A5, 1), (G5, 1),
          (F5, 1), (D5, 1), (B4, 1), (D5, 1), (C5, 2), (0, 2)]
CHORDS = [C3, F3, G3, C3, C3, F3, G3, C3, A3, F3, G3, C3, A3, F3, G3, C3]
# oom-pah: each chord's root, then an octave up, twice a bar
BASS = [(root * (2 if beat % 2 else 1), 1) for root in CHORDS for beat in range(4)]
MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.5), beat_notes(BASS, BEAT, "sine", 0.45, 0.8)]


ASSETS = [
    Picture("s82bg.jpg", park_background),
    Sheet("mainSenceImage", ride_frames()),
    Sheet("mainBrand", brand_frames()),
    Layout("MainSenceSprite.plist", {"MainSence": GARDEN + RIDES + RIDERS}, sheets=["mainSenceImage"]),
    Layout("mainBrandSprite.plist", {"BrandSprite": brand_layout()}, sheets=["mainBrand"]),
    Tune("s82ponitswing.wav", [SWING_WHOOSH]),
    Tune("s82pointtrampoline.wav", [BOING]),
    Tune("s82pointslide.wav", [SLIDE_WHISTLE]),
    Tune("s82pointroller.mp3", [COASTER]),
    Tune("s82pointwheels.wav", [WHEEL_CHIME]),
    Tune("basebackaudio.mp3", [BACK_BOOP]),
    Tune("s82backgroundmusic.mp3", MUSIC, loop=True),
]
