"""The ticket booth: the park's entrance with a path along the bottom ("s82bglittle.jpg"), the
booth (front with an open window, back wall) and the lion waving in it (sheet
"BuyTicketImage1"), the walking and standing children and the ticket (sheet "BuyTicketImage2"),
the blinking hint that points at the lion ("uislide.png"), the greeting and the ticket's sound.
The booth's music, "s82backgroundmusic.mp3", is the park map's.

Screen points are x right, y up. Every frame is placed by its centre; BoothFrame turns screen
points into a frame's pixels, so the window, the lion and the counter line up."""

import math
from functools import partial

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.sound import Note

SCREEN = (1280, 768)


class BoothFrame:
    """A frame centred on a screen point."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def local(self, sx, sy):
        return sx - (self.x - self.w / 2), (self.y + self.h / 2) - sy

    def box(self, x0, y0, x1, y1):
        """A screen rectangle (left, bottom, right, top) in the frame's pixels."""
        a = self.local(x0, y1)
        b = self.local(x1, y0)
        return (a[0], a[1], b[0], b[1])


BOOTH = BoothFrame(1024, 416, 400, 540)
LION = BoothFrame(1022, 424, 240, 260)
WINDOW = (894, 356, 1154, 536)  # screen: left, bottom, right, top; the counter top is its bottom
HINT = BoothFrame(1120, 230, 150, 150)
TICKET_SIZE = (300, 150)

BOOTH_WALL = (255, 214, 120)
INTERIOR = (240, 200, 150)

CHILDREN = {
    # stem: (look, frame height, unit)
    "boy": (figures.ChildLook("boy"), 280, 25),
    "girl": (figures.ChildLook("girl"), 262, 23.5),
}
CHILD_WIDTH = 164
WALK_FRAMES = {"s82boy": ("boy", 6), "s82gril": ("girl", 8)}


# -- the background ------------------------------------------------------------------------------
def background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 520), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 330, 110, 44)
    for x, y, size in ((560, 80, 170), (170, 230, 120), (760, 190, 130)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 430, P.HILL, bumps=1.4, amplitude=50, phase=0.4)
    shapes.ferris_wheel(c, 640, 300, 100, rim=P.lighter(P.PURPLE, 0.3), legs=P.lighter(P.TEAL, 0.3))
    shapes.tent(c, 300, 470, 150, (P.lighter(P.RED, 0.2), P.WHITE))
    shapes.bunting(c, [(0, 40), (300, 90), (620, 60), (900, 90), (1280, 40)], 32)
    c.rect((0, 460, w, h), P.GRASS)
    shapes.hills(c, w, 470, P.GRASS, bumps=1.1, amplitude=14, phase=1.7)
    # the park's fence, with the path running along it to the booth
    for x in range(10, w, 46):
        c.rect((x, 455, x + 16, 540), P.WHITE, radius=6, outline=P.INK, width=2)
    c.rect((0, 480, w, 494), P.WHITE, outline=P.INK, width=2)
    c.rect((0, 510, w, 524), P.WHITE, outline=P.INK, width=2)
    path_top, path_bottom = h - 200, h - 60
    c.rect((0, path_top, w, path_bottom), P.PATH)
    for x in range(0, w, 90):
        c.ellipse((x + 10, path_top + 40, x + 60, path_top + 60), P.darker(P.PATH, 0.92))
        c.ellipse((x + 50, path_bottom - 40, x + 86, path_bottom - 26), P.darker(P.PATH, 0.92))
    c.line([(0, path_top), (w, path_top)], P.darker(P.PATH, 0.8), 3)
    c.line([(0, path_bottom), (w, path_bottom)], P.darker(P.PATH, 0.8), 3)
    for x, base, height in ((60, 560, 130), (470, 555, 110)):
        shapes.tree(c, x, base, height)
    for i, x in enumerate((40, 190, 350, 520, 700, 860, 1010, 1180)):
        shapes.flower(c, x, 738, 11, P.BRIGHT[(i * 3) % len(P.BRIGHT)])
    return squash_to(c.result(), 1024)


# -- the booth -----------------------------------------------------------------------------------
def booth_front():
    """Walls, awning, sign and counter; the window is cut out so the lion shows through."""
    c = Canvas(BOOTH.w, BOOTH.h)
    window = BOOTH.box(*WINDOW)
    wall = (24, 118, BOOTH.w - 24, BOOTH.h - 4)
    c.rect(wall, BOOTH_WALL, radius=14, outline=P.INK, width=4)
    for x in range(44, BOOTH.w - 30, 36):
        c.line([(x, window[3] + 40), (x, wall[3] - 50)], P.darker(BOOTH_WALL, 0.9), 3)
    c.rect((wall[0], wall[3] - 40, wall[2], wall[3]), P.darker(BOOTH_WALL, 0.75), radius=10, outline=P.INK, width=4)
    shapes.star(c, BOOTH.w / 2, (window[3] + wall[3] - 40) / 2 + 14, 46, P.RED)
    c.rect((window[0] - 12, window[1] - 12, window[2] + 12, window[3]), P.WHITE, radius=16, outline=P.INK, width=4)
    c.rect(window, (0, 0, 0, 0), radius=12)
    c.rect(window, None, radius=12, outline=P.INK, width=4)
    ledge = (window[0] - 30, window[3] - 6, window[2] + 30, window[3] + 22)
    c.rect(ledge, P.WOOD, radius=8, outline=P.INK, width=4)
    c.line([(ledge[0] + 10, ledge[1] + 9), (ledge[2] - 10, ledge[1] + 9)], P.lighter(P.WOOD, 0.4), 3)
    # the striped awning with its scalloped edge, and the sign board above it
    stripe = (BOOTH.w - 8) / 8
    for i in range(8):
        x0 = 4 + i * stripe
        colour = P.RED if i % 2 == 0 else P.WHITE
        c.rect((x0, 78, x0 + stripe, 122), colour)
        c.pieslice((x0, 122 - stripe / 2, x0 + stripe, 122 + stripe / 2), 0, 180, colour)
    c.rect((4, 78, BOOTH.w - 4, 122), None, outline=P.INK, width=4)
    c.rect((40, 6, BOOTH.w - 40, 82), P.TEAL, radius=18, outline=P.INK, width=4)
    c.text((BOOTH.w / 2, 45), "TICKETS", 46, P.WHITE, outline=P.INK, outline_width=2)
    return c.result()


def booth_back():
    """The inside of the booth, seen through the window: a warm wall with rolls of tickets."""
    c = Canvas(BOOTH.w, BOOTH.h)
    window = BOOTH.box(*WINDOW)
    inside = (window[0] - 14, window[1] - 14, window[2] + 14, window[3] + 10)
    c.rect(inside, INTERIOR, radius=12, outline=P.INK, width=3)
    shelf_y = window[1] + 70
    c.rect((inside[0], shelf_y, inside[2], shelf_y + 10), P.WOOD_DARK)
    for i, colour in enumerate((P.RED, P.YELLOW, P.BLUE, P.GREEN)):
        x = inside[0] + 28 + i * 34
        c.circle((x, shelf_y - 16), 15, colour, outline=P.INK, width=2)
        c.circle((x, shelf_y - 16), 5, P.WHITE)
    c.rect((inside[2] - 86, shelf_y - 42, inside[2] - 22, shelf_y), P.lighter(P.ORANGE, 0.3), radius=6,
           outline=P.INK, width=2)
    return c.result()


# The lion's waving paw in frames 1 ... 4 (screen points): side to side above its shoulder.
WAVE_PAWS = ((1098, 500), (1112, 506), (1124, 500), (1112, 506))


def lion(frame):
    """Frame 1..4 of the lion waving from its window, saying hello."""
    c = Canvas(LION.w, LION.h)
    head = LION.local(1022, 462)
    paws = (LION.local(958, 366), LION.local(*WAVE_PAWS[frame - 1]))
    figures.lion(c, head[0], head[1], 60, paws=paws, mouth="open" if frame in (2, 3) else "smile")
    return c.result()


def hint():
    """A fat yellow arrow pointing up at the lion, and "Tap!" under it."""
    c = Canvas(HINT.w, HINT.h)
    arrow = Canvas(110, 110, supersample=c.ss)
    shapes.arrow(arrow, 55, 55, 96, "up", colour=P.YELLOW)
    c.stamp_canvas(arrow, (70, 58), angle=25)
    c.text((92, 128), "Tap!", 34, P.WHITE, outline=P.INK, outline_width=3)
    return c.result()


def ticket():
    w, h = TICKET_SIZE
    c = Canvas(w, h)
    c.rect((4, 10, w - 4, h - 4), P.darker(P.ORANGE, 0.8), radius=14)
    c.rect((4, 4, w - 4, h - 10), P.YELLOW, radius=14, outline=P.INK, width=4)
    for x in (4, w - 4):
        c.circle((x, h / 2 - 3), 16, (0, 0, 0, 0))
        c.circle((x, h / 2 - 3), 16, None, outline=P.INK, width=4)
    stub = 86
    for y in range(18, h - 18, 16):
        c.line([(stub, y), (stub, y + 8)], P.INK, 3)
    shapes.ferris_wheel(c, stub / 2 + 4, h / 2 - 12, 24, with_legs=False)
    c.text(((stub + w) / 2, h / 2 - 20), "TICKET", 44, P.RED, outline=P.INK, outline_width=1.5)
    c.text(((stub + w) / 2, h / 2 + 28), "Merrivale Park", 22, P.INK, weight="medium")
    return c.result()


# -- the children --------------------------------------------------------------------------------
def _child_canvas(sex):
    look, height, unit = CHILDREN[sex]
    return Canvas(CHILD_WIDTH, height), look, height - 12, unit


def walking(stem, frame):
    """Frame 1..n of a walk to the right: the legs swing, the arms swing the other way."""
    sex, count = WALK_FRAMES[stem]
    c, look, feet, unit = _child_canvas(sex)
    phase = 2 * math.pi * (frame - 1) / count
    swing = math.sin(phase)
    pose = figures.Pose(legs=(24 * swing, -24 * swing), arms=(16 + 14 * swing, 16 - 14 * swing),
                        bob=0.15 * abs(math.cos(phase)))
    figures.child(c, look, CHILD_WIDTH / 2, feet, unit, pose)
    return c.result()


def standing(sex):
    c, look, feet, unit = _child_canvas(sex)
    figures.child(c, look, CHILD_WIDTH / 2, feet, unit, figures.Pose(arms=(14, 30)))
    return c.result()


def ticket_sheet_frames():
    frames = {"%s%d.png" % (stem, i): partial(walking, stem, i)
              for stem, (_, count) in WALK_FRAMES.items() for i in range(1, count + 1)}
    frames["s82boystand.png"] = partial(standing, "boy")
    frames["s82grilstand.png"] = partial(standing, "girl")
    frames["s82ticket.png"] = ticket
    return frames


def booth_sheet_frames():
    frames = {"s82halfhouse.png": booth_front, "s82lionback.png": booth_back}
    frames.update({"s82lion%d.png" % i: partial(lion, i) for i in range(1, 5)})
    return frames


# -- sounds --------------------------------------------------------------------------------------
# A cash-register "ka-ching": a quick rattle, then two bright bell notes.
TICKET_RATTLE = [Note(1400, 0.03, "square", volume=0.25, glide_to=900), Note(0, 0.02),
                 Note(1500, 0.03, "square", volume=0.25, glide_to=1000)]
TICKET_BELL = [Note(0, 0.08), Note(2093, 0.32, "triangle", volume=0.55, release=0.3),
               Note(2637, 0.45, "triangle", volume=0.5, release=0.42)]

ASSETS = [
    Picture("s82bglittle.jpg", background),
    Picture("uislide.png", hint),
    Sheet("BuyTicketImage1", booth_sheet_frames()),
    Sheet("BuyTicketImage2", ticket_sheet_frames()),
    Speech("s82ilovepark.mp3", "I love the park!", voice="en-us+f4", speed=140, pitch=78),
    Tune("s82ticket.mp3", [TICKET_RATTLE, TICKET_BELL]),
]
