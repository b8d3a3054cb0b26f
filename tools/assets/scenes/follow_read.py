"""Follow-read and its menu: the reading corner with an open picture book on a table ("t14bg.jpg");
the book's fifteen pictures, the pencils and eraser beside it, the page buttons and the turning
page (sheet "FollowRead"); the fifteen printed words (sheet "FollowRead_en"); the lion's frames
(lists "FollowRead_lion" and "FollowRead_lion1") and the cat's ("FollowRead_cat"); the listen
button; the layout "SKFollowReadSprite.plist"; the menu's stage, lion, cat and title; the voices,
effects and music.

Screen points are x right, y up. The book lies with its spine at x 664 (where the turning page
sits), the word on its left page at (504, 188), the picture on its right page; each frame is
placed by its centre and Frame turns screen points into its pixels."""

import math
from functools import partial

from PIL import Image

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes, ui
from assetkit.assets import Layout, Picture, SharedSheets, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

from . import park_map

SCREEN = (1280, 768)
INK = P.INK


class Frame:
    """A frame centred on a screen point."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def local(self, sx, sy):
        return sx - (self.x - self.w / 2), (self.y + self.h / 2) - sy


# -- where things are (screen points) -------------------------------------------------------------
BOOK = (300, 36, 1028, 334)  # left, bottom, right, top
SPINE_X = 664
TABLE_TOP = 356
PICTURE = Frame(846, 196, 300, 230)
WORD = Frame(504, 188, 296, 130)  # inside the left page, clear of the spine
TURN = Frame(664, 172, 740, 300)
BUTTON_SIZE = 96
PREVIOUS_AT = (246, 250)
NEXT_AT = (1082, 250)
COMPANION_SIZE = (252, 280)  # eight frames to a row of a 2048-wide sheet
LION_AT = (483, 507)
CAT_AT = (508, 457)

# The book's words, in the order the scene reads them (word n is picture n and printed word n).
WORDS = [
    "Amusement park", "seesaw", "bumper cars", "merry-go-round", "ice cream", "popcorn", "balloon",
    "swing", "slide", "ferris wheel", "trampoline", "roller coaster",
    "Let's seesaw!", "Let's ride the bumper cars!", "Let's ride the merry-go-round!",
]
LETS_LINES = [
    ("publetsseesaw.wav", "Let's seesaw!"),
    ("publetsbumpercars.wav", "Let's ride the bumper cars!"),
    ("publetsmerrygoround.wav", "Let's ride the merry-go-round!"),
]


# -- the background -------------------------------------------------------------------------------
def _screen_y(y):
    return SCREEN[1] - y


def background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 470), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1150, 110, 46)
    for x, y, size in ((250, 150, 160), (760, 90, 130), (1000, 230, 120)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 420, P.HILL, bumps=1.4, amplitude=50, phase=1.1)
    shapes.ferris_wheel(c, 1040, 330, 80, rim=P.lighter(P.RED, 0.35), legs=P.lighter(P.BLUE, 0.4))
    shapes.tent(c, 820, 420, 170, colours=(P.lighter(P.PURPLE, 0.3), P.WHITE))
    c.rect((0, 400, w, 470), P.GRASS)
    shapes.bunting(c, [(0, 24), (320, 70), (640, 40), (960, 70), (1280, 24)], 30)
    # the table
    top = _screen_y(TABLE_TOP)
    c.rect((0, top, w, h), P.WOOD)
    c.rect((0, top, w, top + 14), P.lighter(P.WOOD, 0.3))
    for y in range(top + 60, h, 70):
        c.line([(0, y), (w, y + 8)], P.darker(P.WOOD, 0.9), 3)
    # the open book: a coloured cover under two cream pages, a shadow along the spine
    left, bottom, right, book_top = BOOK
    y0, y1 = _screen_y(book_top), _screen_y(bottom)
    c.rect((left - 16, y0 + 6, right + 16, y1 + 16), P.darker(P.WOOD, 0.75), radius=24)
    c.rect((left - 12, y0 - 4, right + 12, y1 + 10), P.RED, radius=20, outline=INK, width=4)
    for x0, x1 in ((left, SPINE_X), (SPINE_X, right)):
        c.rect((x0, y0, x1, y1), P.CREAM, radius=12, outline=INK, width=3)
    for i, shade in enumerate((0.86, 0.9, 0.94)):
        c.rect((SPINE_X - 14 + i * 4, y0 + 2, SPINE_X + 14 - i * 4, y1 - 2), P.darker(P.CREAM, shade))
    c.line([(SPINE_X, y0), (SPINE_X, y1)], INK, 3)
    return squash_to(c.result(), 1024)


# -- the book's pictures --------------------------------------------------------------------------
def _card():
    w, h = PICTURE.w, PICTURE.h
    c = Canvas(w, h)
    c.rect((4, 4, w - 4, h - 4), P.SKY_LOW, radius=18)
    c.rect((4, h * 0.7, w - 4, h - 4), P.lighter(P.GRASS, 0.2), radius=18)
    c.rect((4, h * 0.7, w - 4, h * 0.78), P.lighter(P.GRASS, 0.2))
    c.rect((4, 4, w - 4, h - 4), None, radius=18, outline=P.ORANGE, width=6)
    return c


def _paste(card, picture, centre, height):
    """Composites a picture scaled to `height` pixels, centred on a point of the card."""
    scale = height / picture.height
    big = picture.resize((max(1, round(picture.width * scale)), round(height)), Image.LANCZOS)
    image = card.image
    ss = card.ss
    big = big.resize((big.width * ss, big.height * ss), Image.LANCZOS)
    image.alpha_composite(big, (round(centre[0] * ss - big.width / 2), round(centre[1] * ss - big.height / 2)))


def _children(c, cheer):
    """The girl and the boy at the card's corners, arms up when cheering."""
    pose = figures.Pose(arms=(150, 150), mouth="open") if cheer else figures.Pose()
    figures.child(c, figures.ChildLook("girl"), 40, PICTURE.h - 14, 8.5, pose)
    figures.child(c, figures.ChildLook("boy"), PICTURE.w - 40, PICTURE.h - 14, 8.5, pose)


def _seesaw():
    plank, base = park_map.seesaw_plank(), park_map.seesaw_base()
    image = Image.new("RGBA", (plank.width, 30 + base.height), (0, 0, 0, 0))
    image.alpha_composite(base, ((plank.width - base.width) // 2, 30))
    image.alpha_composite(plank, (0, 0))
    return image


def _bumper_cars():
    arena = park_map.bumper_arena()
    for x, y, colour, face, facing in ((70, 70, P.RED, P.LION_FUR, 1), (160, 90, P.BLUE, P.lighter(P.PINK, 0.5), -1),
                                       (230, 62, P.GREEN, (200, 160, 120), -1)):
        car = park_map.bumper_car(colour, face, facing).resize((75, 60), Image.LANCZOS)
        arena.alpha_composite(car, (x - 37, y - 30))
    return arena


def _merry_go_round():
    carousel = park_map.carousel()
    for x, colour in ((70, P.PINK), (135, P.WHITE), (200, P.YELLOW)):
        horse = park_map.horse(colour).resize((84, 69), Image.LANCZOS)
        carousel.alpha_composite(horse, (x - 42, 130))
    return carousel


def _swing():
    swing = park_map.swing()
    dog = park_map.dog(0)
    dx = round(park_map.SWING.w / 2 - park_map.DOG.w / 2)
    dy = round(park_map.SWING.h / 2 - park_map.DOG.h / 2 + (park_map.SWING.y - park_map.DOG.y))
    swing.alpha_composite(dog, (dx, dy))
    return swing


def _park(c):
    shapes.ferris_wheel(c, 205, 92, 62)
    shapes.tent(c, 100, 176, 130)
    for x, y, colour in ((40, 60, P.RED), (64, 44, P.YELLOW), (86, 64, P.BLUE)):
        shapes.balloon(c, x, y, 14, colour, string_length=40)
    shapes.bunting(c, [(10, 16), (150, 34), (290, 16)], 18)


def _ice_cream(c):
    cx, cy = PICTURE.w / 2, 112
    c.polygon([(cx - 42, cy), (cx + 42, cy), (cx, cy + 96)], P.WOOD, outline=INK, width=4)
    for i, y in enumerate((cy + 22, cy + 44, cy + 66)):
        half = 42 * (1 - (y - cy) / 96) - 6
        c.line([(cx - half, y), (cx + half, y)], P.darker(P.WOOD, 0.8), 3)
    c.circle((cx, cy - 8), 44, P.PINK, outline=INK, width=4)
    c.circle((cx, cy - 62), 36, (150, 225, 190), outline=INK, width=4)
    c.circle((cx + 6, cy - 104), 12, P.RED, outline=INK, width=3)
    c.circle((cx - 14, cy - 72), 8, P.WHITE)


def _popcorn(c):
    cx, top, bottom = PICTURE.w / 2, 92, 206
    for i in range(14):
        a = i * 2.4
        x = cx + math.cos(a) * (14 + (i * 7) % 34)
        y = top - 6 - (i * 11) % 40
        c.circle((x, y), 16, P.lighter(P.YELLOW, 0.75), outline=INK, width=2.5)
    box = [(cx - 58, top), (cx + 58, top), (cx + 42, bottom), (cx - 42, bottom)]
    c.polygon(box, P.WHITE, outline=INK, width=4)
    for i in (-2, 0, 2):
        x0 = cx + i * 20
        c.polygon([(x0 - 10, top + 3), (x0 + 10, top + 3), (x0 + 7, bottom - 3), (x0 - 7, bottom - 3)], P.RED)
    c.polygon(box, None, outline=INK, width=4)
    c.rect((cx - 40, top + 40, cx + 40, top + 70), P.YELLOW, radius=8, outline=INK, width=3)
    c.text((cx, top + 55), "POP!", 22, P.RED)


def _balloons(c):
    for x, y, colour in ((110, 70, P.RED), (150, 56, P.YELLOW), (190, 74, P.BLUE), (130, 110, P.GREEN),
                         (172, 112, P.PINK)):
        shapes.balloon(c, x, y, 26, colour, string_length=200 - y)


def draw_word(c, index):
    """The drawing of word `index` (1 ... 15) alone, onto a canvas of the picture's size."""
    w, h = PICTURE.w, PICTURE.h
    rides = {
        2: (_seesaw, 96), 3: (_bumper_cars, 140), 4: (_merry_go_round, 180), 8: (_swing, 160),
        9: (park_map.slide, 170), 10: (park_map.ferris_wheel, 196), 11: (park_map.trampoline, 180),
        12: (park_map.roller_coaster, 130),
    }
    drawn = {1: _park, 5: _ice_cream, 6: _popcorn, 7: _balloons}
    if index in drawn:
        drawn[index](c)
    ride = index - 11 if index >= 13 else index  # the "let's" lines show the ride with the children
    if ride in rides:
        draw, height = rides[ride]
        _paste(c, draw(), (w / 2, max(h * 0.72 - height / 2 + 6, height / 2 + 12)), height)
    if index >= 13:
        _children(c, cheer=True)


def picture(index):
    """Picture `index` (1 ... 15) of the book: its drawing on a framed card."""
    c = _card()
    draw_word(c, index)
    return c.result()


# -- decorations, page buttons, the turning page ---------------------------------------------------
def pencil(colour, length=150, angle=-20):
    size = 170
    c = Canvas(size, 70)
    cx, cy = size / 2, 35
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    half, body = 11, length / 2

    def at(t, s):
        return (cx + dx * t + nx * s, cy + dy * t + ny * s)

    c.polygon([at(-body, -half), at(body - 26, -half), at(body - 26, half), at(-body, half)], colour, outline=INK,
              width=3)
    c.polygon([at(body - 26, -half), at(body, 0), at(body - 26, half)], P.WOOD, outline=INK, width=3)
    c.polygon([at(body - 8, -3.5), at(body, 0), at(body - 8, 3.5)], INK)
    c.polygon([at(-body - 12, -half), at(-body, -half), at(-body, half), at(-body - 12, half)], P.PINK, outline=INK,
              width=3)
    c.line([at(-body + 8, -4), at(body - 30, -4)], P.lighter(colour, 0.4), 3)
    return c.result()


def eraser():
    c = Canvas(96, 64)
    c.polygon([(10, 24), (62, 8), (88, 30), (36, 50)], P.lighter(P.PINK, 0.3), outline=INK, width=3)
    c.polygon([(10, 24), (36, 50), (36, 58), (10, 32)], P.darker(P.PINK, 0.85), outline=INK, width=3)
    c.polygon([(36, 50), (88, 30), (88, 38), (36, 58)], P.PINK, outline=INK, width=3)
    c.polygon([(36, 16), (62, 8), (88, 30), (62, 38)], P.BLUE, outline=INK, width=2.5)
    return c.result()


def _arrow_icon(direction, c, cx, cy, size):
    shapes.arrow(c, cx, cy, size * 0.9, direction)


def page_button(direction, glowing):
    """The page button; its second frame glows, so the button blinks while the child may turn."""
    colour = P.YELLOW if glowing else P.ORANGE
    button = ui.round_button(BUTTON_SIZE - 12, colour, partial(_arrow_icon, direction), False)
    c = Canvas(BUTTON_SIZE, BUTTON_SIZE)
    if glowing:
        c.circle((BUTTON_SIZE / 2, BUTTON_SIZE / 2), BUTTON_SIZE / 2 - 1, P.lighter(P.YELLOW, 0.5) + (170,))
    picture = c.result()
    offset = ((BUTTON_SIZE - button.width) // 2, (BUTTON_SIZE - button.height) // 2)
    picture.alpha_composite(button, offset)
    return picture


def turning_page(frame):
    """Frame 1 ... 7 of a page turning from the right page over to the left one."""
    w, h = TURN.w, TURN.h
    c = Canvas(w, h)
    theta = math.radians(15 + (frame - 1) * 25)
    page_w = SPINE_X - BOOK[0]
    spine = w / 2
    reach = math.cos(theta) * page_w
    lift = math.sin(theta) * 60
    top, bottom = 20, h - 16
    edge_x = spine + reach
    shade = P.darker(P.CREAM, 0.92 if frame != 4 else 0.85)
    c.polygon([(spine, top), (edge_x, top - lift * 0.6), (edge_x, bottom - lift), (spine, bottom)], shade,
              outline=INK, width=3)
    for i in range(1, 4):
        y = top + i * (bottom - top) / 4
        c.line([(spine + reach * 0.12, y - lift * 0.1), (spine + reach * 0.85, y - lift * 0.75)], P.darker(shade, 0.9),
               3)
    return c.result()


# -- the printed words ----------------------------------------------------------------------------
def printed_word(text):
    w, h = WORD.w, WORD.h
    c = Canvas(w, h)
    size = c.fit_size(text, w - 16, 58)
    if size >= 38 or " " not in text:
        c.text((w / 2, h / 2), text, size, INK)
    else:  # a long line goes on two lines, split at the middle space
        words = text.split()
        best = min(range(1, len(words)), key=lambda k: abs(len(" ".join(words[:k])) - len(" ".join(words[k:]))))
        lines = [" ".join(words[:best]), " ".join(words[best:])]
        size = min(c.fit_size(line, w - 16, 46) for line in lines)
        for i, line in enumerate(lines):
            c.text((w / 2, h / 2 + (i - 0.5) * size * 1.15), line, size, INK)
    return c.result()


# -- the companions -------------------------------------------------------------------------------
CW, CH = COMPANION_SIZE
LION_HEAD = (126, 104)
LION_R = 66
LION_REST = ((70, 236), (182, 236))
LION_EAR = (180, 50)
LION_POINT = (244, 170)
LION_BOOK = (236, 262)


def _lerp(a, b, t):
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t


def _wave(frame, count):
    return math.sin(2 * math.pi * (frame - 1) / count)


def _talking_mouth(c, x, y, r, openness):
    c.ellipse((x - r * 0.16, y - r * 0.04 * openness, x + r * 0.16, y + r * 0.22 * openness), (200, 60, 70),
              outline=INK, width=max(1.5, r * 0.05))
    c.ellipse((x - r * 0.08, y + r * 0.08 * openness, x + r * 0.08, y + r * 0.2 * openness), P.lighter(P.RED, 0.4))


def lion_pose(paws=LION_REST, eyes="open", mouth="smile", tilt=0.0, bob=0.0, talk=0.0, stars=False):
    c = Canvas(CW, CH)
    hx, hy = LION_HEAD
    hy += bob
    figures.lion(c, hx, hy, LION_R, paws, eyes=eyes, mouth=mouth, tilt=tilt)
    if talk:
        _talking_mouth(c, hx + tilt * LION_R, hy + LION_R * 0.3, LION_R, talk)
    if stars:
        for x, y in ((30, 40), (224, 30), (230, 120)):
            shapes.star(c, x, y, 13, P.YELLOW)
    return c.result()


def lion_frames(stem, count):
    """The lion's series: stem -> a function of the frame number."""
    def breath(i):
        return lion_pose(bob=3 * _wave(i, count), eyes="closed" if i == 4 else "open")

    def look(i):
        return lion_pose(tilt=0.16 * _wave(i, count))

    def face(i):
        return lion_pose(tilt=0.12 * _wave(i, count), eyes="closed" if i % 2 else "open", mouth="open",
                         talk=0.8 if i % 2 == 0 else 0)

    def point_out(i):
        return lion_pose((LION_REST[0], _lerp(LION_REST[1], LION_POINT, i / count)))

    def listen(i):
        return lion_pose((LION_REST[0], _lerp(LION_REST[1], LION_EAR, i / count)), tilt=0.1 * i / count)

    def listen_loop(i):
        return lion_pose((LION_REST[0], LION_EAR), tilt=0.1 + 0.05 * _wave(i, count), eyes="closed" if i == 3 else "open")

    def speak(i):
        lift = (16 * abs(_wave(i, count)), -12 * abs(_wave(i, count)))
        paws = (LION_REST[0], (LION_REST[1][0] + lift[0], LION_REST[1][1] + lift[1]))
        return lion_pose(paws, talk=(0.3, 1.0, 0.6, 1.1, 0.4, 0.9, 0.2)[i - 1])

    def point_more(i):
        return lion_pose((LION_REST[0], _lerp(LION_REST[1], LION_BOOK, i / count)), talk=0.7 if i > 3 else 0)

    def cheer(i):
        up = 40 + 14 * abs(_wave(i, count))
        return lion_pose(((40, LION_HEAD[1] + 30 - up), (212, LION_HEAD[1] + 30 - up)), mouth="open", stars=i % 2 == 0)

    draw = {"t14breath": breath, "t14wait": look, "t14face": face, "t14pointout": point_out, "t14listen": listen,
            "t14listen2": listen_loop, "t14speak": speak, "t14pointmore": point_more, "t14pointmore2": cheer}[stem]
    return {"%s%d.png" % (stem, i): partial(draw, i) for i in range(1, count + 1)}


CAT_FUR = (168, 172, 196)
CAT_DARK = (120, 124, 152)
CAT_LIGHT = (246, 246, 250)
CAT_HEAD = (126, 92)
CAT_R = 54
CAT_REST = ((100, 240), (152, 240))
CAT_EAR = (178, 36)
CAT_POINT = (242, 160)
CAT_MOUTH = (138, 112)


def cat(c, paws, eyes="open", talk=0.0, tilt=0.0, tail=0.0, stars=False):
    """A sitting cat filling the frame: its head (radius CAT_R) tilted sideways by `tilt` radii,
    front legs ending in paws at the given points, its tail swung by `tail` (-1 ... 1)."""
    line = 3.5
    hx, hy = CAT_HEAD[0] + tilt * CAT_R, CAT_HEAD[1]
    # the tail curling up on the right
    sway = tail * 26
    tail_points = [(176, 252), (214, 244), (232 + sway * 0.3, 212), (226 + sway, 178), (210 + sway * 1.2, 160)]
    c.line(tail_points, INK, 22)
    c.line(tail_points, CAT_FUR, 15)
    c.circle(tail_points[-1], 9, CAT_DARK)
    # the body and its white chest
    c.ellipse((56, 132, 196, 276), CAT_FUR, outline=INK, width=line)
    c.ellipse((92, 146, 160, 252), CAT_LIGHT)
    for y in (170, 196):
        c.arc((60, y - 10, 100, y + 10), 200, 300, CAT_DARK, 4)
        c.arc((152, y - 10, 192, y + 10), 240, 340, CAT_DARK, 4)
    c.ellipse((70, 258, 116, 278), CAT_FUR, outline=INK, width=line)
    c.ellipse((136, 258, 182, 278), CAT_FUR, outline=INK, width=line)
    # the front legs
    for start, paw in zip(((100, 170), (152, 170)), paws):
        c.line([start, paw], INK, 24)
        c.line([start, paw], CAT_FUR, 17)
        c.circle(paw, 13, CAT_LIGHT, outline=INK, width=line)
    # the head: ears, face, stripes, eyes, nose, whiskers, mouth
    for side in (-1, 1):
        ear = [(hx + side * CAT_R * 0.95, hy - CAT_R * 0.2), (hx + side * CAT_R * 0.8, hy - CAT_R * 1.25),
               (hx + side * CAT_R * 0.2, hy - CAT_R * 0.8)]
        c.polygon(ear, CAT_FUR, outline=INK, width=line)
        inner = [(hx + side * CAT_R * 0.8, hy - CAT_R * 0.35), (hx + side * CAT_R * 0.76, hy - CAT_R * 1.0),
                 (hx + side * CAT_R * 0.36, hy - CAT_R * 0.75)]
        c.polygon(inner, P.lighter(P.PINK, 0.45))
    c.ellipse((hx - CAT_R * 1.05, hy - CAT_R * 0.9, hx + CAT_R * 1.05, hy + CAT_R * 0.85), CAT_FUR, outline=INK,
              width=line)
    for dx in (-0.18, 0, 0.18):
        c.line([(hx + dx * CAT_R, hy - CAT_R * 0.88), (hx + dx * CAT_R * 0.8, hy - CAT_R * 0.6)], CAT_DARK, 5)
    c.ellipse((hx - CAT_R * 0.5, hy + CAT_R * 0.05, hx + CAT_R * 0.5, hy + CAT_R * 0.72), CAT_LIGHT)
    for side in (-1, 1):
        ex, ey = hx + side * CAT_R * 0.42, hy - CAT_R * 0.12
        if eyes == "closed":
            c.arc((ex - 11, ey - 8, ex + 11, ey + 8), 15, 165, INK, 4)
        else:
            c.ellipse((ex - 11, ey - 14, ex + 11, ey + 14), (110, 190, 90), outline=INK, width=3)
            c.ellipse((ex - 4, ey - 11, ex + 4, ey + 11), INK)
            c.circle((ex + 3, ey - 6), 3, P.WHITE)
        c.circle((hx + side * CAT_R * 0.66, hy + CAT_R * 0.3), 8, P.BLUSH)
        for k in (-1, 1):
            c.line([(hx + side * CAT_R * 0.36, hy + CAT_R * 0.3), (hx + side * CAT_R * 1.15, hy + CAT_R * (0.24 + k * 0.16))],
                   INK, 2)
    c.polygon([(hx - 8, hy + CAT_R * 0.14), (hx + 8, hy + CAT_R * 0.14), (hx, hy + CAT_R * 0.28)], P.PINK, outline=INK,
              width=2)
    if talk:
        _talking_mouth(c, hx, hy + CAT_R * 0.4, CAT_R, talk)
    else:
        c.arc((hx - 14, hy + CAT_R * 0.2, hx, hy + CAT_R * 0.46), 20, 160, INK, 3)
        c.arc((hx, hy + CAT_R * 0.2, hx + 14, hy + CAT_R * 0.46), 20, 160, INK, 3)
    if stars:
        for x, y in ((24, 40), (228, 28), (232, 110)):
            shapes.star(c, x, y, 12, P.YELLOW)


def cat_pose(paws=CAT_REST, **kwargs):
    c = Canvas(CW, CH)
    cat(c, paws, **kwargs)
    return c.result()


def cat_frames(stem, count):
    def waiting(i):
        return cat_pose(tail=_wave(i, count), eyes="closed" if i == 5 else "open")

    def wash(i):
        t = abs(_wave(i, count * 2))
        return cat_pose((CAT_REST[0], _lerp(CAT_REST[1], CAT_MOUTH, t)), tilt=0.12 * t, eyes="closed" if t > 0.7 else "open")

    def shake(i):
        return cat_pose(tilt=0.2 * (1 if i % 2 else -1) * (1 - i / (count + 1)), tail=-_wave(i, count), eyes="closed")

    def listen(i):
        return cat_pose((CAT_REST[0], _lerp(CAT_REST[1], CAT_EAR, i / count)), tilt=0.12 * i / count)

    def listen_loop(i):
        return cat_pose((CAT_REST[0], CAT_EAR), tilt=0.12 + 0.04 * _wave(i, count), tail=_wave(i, count),
                        eyes="closed" if i == 5 else "open")

    def speak(i):
        return cat_pose(talk=(0.4, 1.0, 0.5, 1.1, 0.3)[i - 1], tail=0.3 * _wave(i, count))

    def point(i):
        return cat_pose((CAT_REST[0], _lerp(CAT_REST[1], CAT_POINT, i / count)), talk=0.7 if i > 3 else 0)

    def cheer(i):
        up = 14 * abs(_wave(i, count))
        return cat_pose(((56, 70 - up), (198, 70 - up)), talk=0.8, stars=i % 2 == 0)

    draw = {"t14catwaiting": waiting, "t14catwait": wash, "t14catout": shake, "t14catlisten": listen,
            "t14catlisten2": listen_loop, "t14catspeak": speak, "t14catpoint": point, "t14catpoint2": cheer}[stem]
    return {"%s%d.png" % (stem, i): partial(draw, i) for i in range(1, count + 1)}


def lion_sheet(part):
    series = ([("t14breath", 7), ("t14wait", 6), ("t14face", 7), ("t14pointout", 5)] if part == 0
              else [("t14listen", 3), ("t14listen2", 5), ("t14speak", 7), ("t14pointmore", 6), ("t14pointmore2", 6)])
    frames = {"t14lion.png": lion_pose} if part == 0 else {}
    for stem, count in series:
        frames.update(lion_frames(stem, count))
    return frames


def cat_sheet():
    frames = {"t14lion.png": cat_pose}
    for stem, count in (("t14catwaiting", 9), ("t14catwait", 8), ("t14catout", 7), ("t14catlisten", 3),
                        ("t14catlisten2", 9), ("t14catspeak", 5), ("t14catpoint", 6), ("t14catpoint2", 5)):
        frames.update(cat_frames(stem, count))
    return frames


# -- the book's sheets and layout -----------------------------------------------------------------
DECORATIONS = [  # tag, frame, drawing, screen point
    (501, "t14pencil.png", partial(pencil, P.YELLOW, 150, -24), (150, 150)),
    (502, "t14crayon.png", partial(pencil, P.BLUE, 124, 14), (150, 70)),
    (503, "t14eraser.png", eraser, (1206, 318)),
]


def picture_sheet():
    frames = {"t14pic%d.png" % i: partial(picture, i) for i in range(1, 16)}
    frames.update({name: draw for _, name, draw, _ in DECORATIONS})
    for i, glowing in ((1, False), (2, True)):
        frames["t14last%d.png" % i] = partial(page_button, "left", glowing)
        frames["t14next%d.png" % i] = partial(page_button, "right", glowing)
    frames.update({"t14turn%d.png" % i: partial(turning_page, i) for i in range(1, 8)})
    return frames


BOOK_LAYOUT = (
    [Placed("t14pic%d.png" % i, PICTURE.x, PICTURE.y, tag=i, z=1, hidden=i != 1) for i in range(1, 16)]
    + [Placed(name, x, y, tag=tag, z=2) for tag, name, _, (x, y) in DECORATIONS]
    + [Placed("t14last1.png", *PREVIOUS_AT, tag=504, z=3, hidden=True), Placed("t14next1.png", *NEXT_AT, tag=505, z=3)]
)


# -- the listen button ----------------------------------------------------------------------------
def _ear_icon(c, cx, cy, size):
    r = size / 2
    c.rect((cx - r * 0.62, cy - r * 0.26, cx - r * 0.26, cy + r * 0.26), P.WHITE, radius=r * 0.08, outline=INK, width=2)
    c.polygon([(cx - r * 0.3, cy - r * 0.26), (cx + r * 0.08, cy - r * 0.62), (cx + r * 0.08, cy + r * 0.62),
               (cx - r * 0.3, cy + r * 0.26)], P.WHITE, outline=INK, width=2)
    for k in (0.36, 0.62):
        c.arc((cx + r * 0.1 - r * k, cy - r * k, cx + r * 0.1 + r * k, cy + r * k), -50, 50, P.WHITE, r * 0.12)


def listen_button(pressed):
    return ui.round_button(62, P.GREEN, _ear_icon, pressed, depth=5)


# -- the menu -------------------------------------------------------------------------------------
def menu_background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 520), P.SKY_TOP, P.SKY_LOW)
    for x, y, size in ((200, 120, 150), (1080, 90, 170), (640, 60, 110)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 470, P.HILL, bumps=1.3, amplitude=50, phase=0.4)
    c.rect((0, 500, w, h), P.GRASS)
    shapes.bunting(c, [(0, 300), (320, 350), (640, 320), (960, 350), (1280, 300)], 34)
    for x, y, rx in ((387, 660, 240), (1041, 700, 200)):  # a round stage under each animal
        c.ellipse((x - rx, y - 34, x + rx, y + 34), P.darker(P.WOOD, 0.8))
        c.ellipse((x - rx, y - 44, x + rx, y + 24), P.WOOD, outline=INK, width=4)
    for x, y, size in ((40, 560, 150), (1240, 540, 140), (720, 540, 90)):
        shapes.tree(c, x, y, size)
    return squash_to(c.result(), 1024)


def menu_lion():
    c = Canvas(300, 340)
    figures.lion(c, 150, 110, 92, ((60, 200), (250, 150)), mouth="open")
    c.rect((60, 290, 240, 334), P.WHITE, radius=20, outline=INK, width=4)
    c.text((150, 312), "Lion", 32, P.ORANGE)
    return c.result()


def menu_cat():
    frame = cat_pose(((100, 240), (210, 110)), talk=0.6).resize((CW * 9 // 10, CH * 9 // 10), Image.LANCZOS)
    c = Canvas(260, 258)
    c.image.alpha_composite(frame.resize((frame.width * 4, frame.height * 4), Image.LANCZOS), (16 * 4, 0))
    c.rect((60, 212, 200, 254), P.WHITE, radius=20, outline=INK, width=4)
    c.text((130, 233), "Cat", 32, P.PURPLE)
    return c.result()


def menu_title():
    w, h = 600, 140
    c = Canvas(w, h)
    c.rect((6, 12, w - 6, h - 4), P.darker(P.ORANGE, 0.7), radius=40)
    c.rect((6, 6, w - 6, h - 12), P.WHITE, radius=40, outline=INK, width=5)
    c.text((w / 2, 48), "Read with me!", 54, P.RED, outline=INK, outline_width=1.5)
    c.text((w / 2, 100), "Tap the lion or the cat", 28, INK)
    return c.result()


# -- sounds ---------------------------------------------------------------------------------------
# A soft lullaby-like loop in C major, four beats a bar: 16 bars, a 19.2 s loop.
C4, D4, E4, F4, G4, A4, B4, C5, D5, E5 = 262, 294, 330, 349, 392, 440, 494, 523, 587, 659
C3, F3, G3, A3 = 131, 175, 196, 220
BEAT = 0.3
MELODY = [(E4, 1), (G4, 1), (C5, 2), (B4, 1), (A4, 1), (G4, 2), (A4, 1), (G4, 1), (E4, 1), (D4, 1), (C4, 4),
          (E4, 1), (F4, 1), (G4, 2), (A4, 1), (B4, 1), (C5, 2), (D5, 1), (C5, 1), (A4, 1), (B4, 1), (C5, 4),
          (G4, 1), (E4, 1), (G4, 2), (A4, 1), (F4, 1), (A4, 2), (G4, 1), (E4, 1), (D4, 1), (E4, 1), (G4, 4),
          (C5, 1), (B4, 1), (A4, 2), (G4, 1), (F4, 1), (E4, 2), (D4, 1), (E4, 1), (D4, 1), (B4 / 2, 1), (C4, 4)]
ROOTS = [C3, A3, F3, C3, C3, F3, G3, C3, C3, F3, G3, C3, F3, C3, G3, C3]
BASS = [(root, 2) for root in ROOTS for _ in range(2)]
MUSIC = [beat_notes(MELODY, BEAT, "sine", 0.42, attack=0.006),
         beat_notes(BASS, BEAT, "triangle", 0.35, 0.8, attack=0.006)]

PAGE_SWISH = [Note(1, 0.28, "pinknoise", volume=0.5, attack=0.03, release=0.2)]
PAGE_FLAP = [Note(0, 0.2), Note(180, 0.06, "sine", volume=0.4, attack=0.002, glide_to=90)]
PEN_TICK = [Note(3200, 0.02, "square", volume=0.25, attack=0.001), Note(0, 0.05),
            Note(2400, 0.03, "square", volume=0.2, attack=0.001)]
ERASER_SQUEAK = [Note(700, 0.1, "sine", volume=0.6, attack=0.005, glide_to=1100),
                 Note(1100, 0.12, "sine", volume=0.5, attack=0.002, release=0.1, glide_to=760)]
CAT_SHAKE = [Note(1, 0.1, "brownnoise", volume=0.5, attack=0.01), Note(0, 0.04),
             Note(1, 0.1, "brownnoise", volume=0.5, attack=0.01), Note(0, 0.04),
             Note(1, 0.1, "brownnoise", volume=0.45, attack=0.01)]
CAT_JINGLE = [Note(0, 0.05), Note(2637, 0.08, "sine", volume=0.3, release=0.07), Note(0, 0.06),
              Note(3136, 0.08, "sine", volume=0.3, release=0.07), Note(0, 0.06), Note(2637, 0.1, "sine", volume=0.25)]

LION_VOICE = dict(voice="en-us+m3", speed=125, pitch=35)
CAT_VOICE = dict(voice="en-us+f4", speed=140, pitch=85)
GUIDE_VOICE = dict(voice="en-us+f3", speed=125, pitch=60)

ASSETS = [
    Picture("t14bg.jpg", background),
    Sheet("FollowRead", picture_sheet()),
    Sheet("FollowRead_en", {"t14word%d.png" % i: partial(printed_word, word) for i, word in enumerate(WORDS, 1)}),
    SharedSheets([Sheet("FollowRead_lion", lion_sheet(0)), Sheet("FollowRead_lion1", lion_sheet(1))]),
    Sheet("FollowRead_cat", cat_sheet()),
    Layout("SKFollowReadSprite.plist", {"FollowRead": BOOK_LAYOUT}, sheets=["FollowRead"]),
    Picture("t14listen.png", partial(listen_button, False)),
    Picture("t14listen1.png", partial(listen_button, True)),
    Picture("t14menubg.jpg", menu_background),
    Picture("t10menulion.png", menu_lion),
    Picture("t10menucat.png", menu_cat),
    Picture("t14menuword.png", menu_title),
    Tune("t10bgmusic.mp3", MUSIC, loop=True),
    Speech("t10gendu.wav", "Hello! Listen, and say it after me.", **GUIDE_VOICE),
    Speech("titlefollowme.mp3", "Follow me! Who will read with you?", **GUIDE_VOICE),
    Speech("t10lion3.mp3", "Ho ho ho!", **LION_VOICE),
    Speech("t10lion1.mp3", "Roar! Hee hee!", **LION_VOICE),
    Speech("t10lion2.mp3", "Look over there!", **LION_VOICE),
    Speech("t10catwait.wav", "Meow!", **CAT_VOICE),
    Tune("t10catshake.mp3", [CAT_SHAKE, CAT_JINGLE]),
    Tune("t10clickeraser.wav", [ERASER_SQUEAK]),
    Tune("t10clickpen.wav", [PEN_TICK]),
    Tune("t10page.mp3", [PAGE_SWISH, PAGE_FLAP]),
] + [Speech(name, text) for name, text in LETS_LINES]
