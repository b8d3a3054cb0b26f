"""The snack store: the shop wall with three ice-cream machines and the counter ("S85Bj.jpg");
the machines' buttons and plates, the ice-cream streams, the cones, the dispensing swirls, the
popcorn machine with its fan, button and boxes, the shadows, both children blinking and every
snack at each of its four bites (sheet "storeImage"); the two word signs (sheet
"storeBrandImage" and the layout "strorBrandSprite.plist"); the sounds, the spoken lines and
the music.

Screen points are x right, y up; each frame is placed by its centre and drawn through Frame,
which turns screen points into its pixels, so the cones sit under the nozzles and the swirls in
the cones wherever the scene puts them."""

from functools import partial

from PIL import Image, ImageChops, ImageDraw

from assetkit import figures
from assetkit import palette as P
from assetkit import shapes, ui
from assetkit.assets import Layout, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed
from assetkit.sound import Note, beat_notes

SCREEN = (1280, 768)
INK = P.INK
COUNTER_TOP = 268  # screen y of the counter, where the cones and boxes stand


class Frame:
    """A frame of w x h pixels whose centre is at the screen point (x, y)."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def local(self, sx, sy):
        return sx - (self.x - self.w / 2), (self.y + self.h / 2) - sy

    def canvas(self):
        return Canvas(self.w, self.h)


# -- the machines --------------------------------------------------------------------------------
# Ice-cream machines A, B, C: where their bodies stand, their flavour colour and their letter.
MACHINES = [
    ("A", 254, (250, 140, 180)),  # strawberry
    ("B", 400, (255, 236, 160)),  # vanilla
    ("C", 562, (150, 95, 60)),  # chocolate
]
BODY_HALF = 62
NOZZLE_Y = 468
BUTTONS = {"A": (262, 646), "B": (408, 651), "C": (566, 656)}
PLATES = {"A": (256, 607), "B": (410, 606), "C": (568, 609)}
STREAMS = {"A": (254, 406), "B": (400, 407), "C": (562, 406)}
POPCORN_MACHINE = Frame(998, 609, 240, 230)
FAN_AT = (994, 665)
FAN_RADIUS = 34
POPCORN_BUTTON = (898, 474)
BOX_AT = (1016, 331)
POP_WHITE = (255, 250, 225)
POP_GOLD = (255, 214, 110)


def flavour(letter):
    return next(colour for name, _, colour in MACHINES if name == letter)


# -- cutting bites ---------------------------------------------------------------------------------
def take_bites(c, bites, rim):
    """Cuts round bites (centre x, centre y, radius in frame pixels) out of everything drawn on the
    canvas so far, with a darker rim along the bitten edge so the bite reads as a bite."""
    big = c.image
    hole = Image.new("L", big.size, 0)
    edge = Image.new("L", big.size, 0)
    for x, y, r in bites:
        ImageDraw.Draw(hole).ellipse([c._s(x - r), c._s(y - r), c._s(x + r), c._s(y + r)], fill=255)
        g = r + 4
        ImageDraw.Draw(edge).ellipse([c._s(x - g), c._s(y - g), c._s(x + g), c._s(y + g)], fill=255)
    alpha = big.getchannel("A")
    edge = ImageChops.multiply(ImageChops.subtract(edge, hole), alpha)
    big.paste(Image.new("RGBA", big.size, tuple(rim) + (255,)), mask=edge)
    big.putalpha(ImageChops.multiply(alpha, ImageChops.invert(hole)))


# -- cones and ice cream ---------------------------------------------------------------------------
# Cone A (variant 1): a tall waffle cone standing in a little red holder; cone B (variant 2): a
# wide waffle cup. Sizes in pixels, drawn around the cone's centre.
CONE_SIZE = {"A": (80, 124), "B": (96, 84)}
WAFFLE = (226, 164, 90)
WAFFLE_LINE = (176, 112, 52)
SWIRL_SIZE = (100, 130)
SWIRL_BASE = 86  # swirl frame pixels from its top to where the swirl sits in the cone
FOOD_SIZE = {"A": (104, 284), "B": (112, 236)}
RIM_DROP = {"A": 6, "B": 12}  # from the top of a cone's picture down to its rim
SWIRL_SINK = {"A": 3, "B": 11}  # how far the ice cream sits below the rim, as the dispensing swirl does


def _waffle(c, polygon, box):
    """A waffle-patterned shape: the criss-cross lines are kept inside the polygon."""
    c.polygon(polygon, WAFFLE, outline=INK, width=3)
    pattern = Canvas(c.width, c.height, supersample=c.ss)
    x0, y0, x1, y1 = box
    for i in range(-8, 10):
        x = x0 + i * 12
        pattern.line([(x, y0), (x + (y1 - y0) * 0.6, y1)], WAFFLE_LINE, 1.5, round_caps=False)
        pattern.line([(x + (y1 - y0) * 0.6, y0), (x, y1)], WAFFLE_LINE, 1.5, round_caps=False)
    inside = Image.new("L", c.image.size, 0)
    ImageDraw.Draw(inside).polygon(c._points(polygon), fill=255)
    lines = ImageChops.multiply(pattern.image.getchannel("A"), inside)
    c.image.paste(Image.new("RGBA", c.image.size, WAFFLE_LINE + (255,)), mask=lines)
    c.polygon(polygon, None, outline=INK, width=3)


def draw_cone(c, kind, cx, cy):
    """A cone of kind "A" or "B" whose centre is at (cx, cy) in canvas pixels."""
    w, h = CONE_SIZE[kind]
    top, bottom = cy - h / 2, cy + h / 2
    rim = top + RIM_DROP[kind]
    if kind == "A":
        tip = bottom - 12
        _waffle(c, [(cx - 34, rim), (cx + 34, rim), (cx, tip)], (cx - 34, rim, cx + 34, tip))
        c.rect((cx - 37, rim - 5, cx + 37, rim + 7), P.darker(WAFFLE, 0.92), radius=5, outline=INK, width=3)
        c.polygon([(cx - 22, bottom - 34), (cx + 22, bottom - 34), (cx + 15, bottom - 2), (cx - 15, bottom - 2)],
                  P.RED, outline=INK, width=3)
        c.rect((cx - 24, bottom - 38, cx + 24, bottom - 30), P.lighter(P.RED, 0.3), radius=3, outline=INK, width=2)
    else:
        _waffle(c, [(cx - 44, rim), (cx + 44, rim), (cx + 26, bottom - 4), (cx - 26, bottom - 4)],
                (cx - 44, rim, cx + 44, bottom - 4))
        c.rect((cx - 47, rim - 6, cx + 47, rim + 8), P.darker(WAFFLE, 0.92), radius=6, outline=INK, width=3)


def draw_swirl(c, cx, base, colour, size):
    """Soft-serve ice cream sitting on the canvas line y = base, centred on cx: size 1 a first
    dollop, 2 two rings, 3 the full swirl with its curl on top."""
    shade = P.darker(colour, 0.85)
    rings = [(44, 30), (35, 28), (24, 24)][:size]
    y = base
    for half, height in rings:
        c.ellipse((cx - half, y - height, cx + half, y + 6), colour, outline=INK, width=3)
        c.arc((cx - half + 8, y - height + 8, cx + half - 8, y + 2), 20, 160, shade, 3)
        y -= height - 8
    if size == 3:
        c.polygon([(cx - 10, y + 4), (cx + 10, y + 4), (cx + 2, y - 16)], colour, outline=INK, width=3)
        c.circle((cx + 2, y - 16), 4, colour)
    c.ellipse((cx - 30, base - 16, cx - 16, base - 8), P.lighter(colour, 0.5))
    return y


def cone_picture(kind):
    frame = Frame(0, 0, *CONE_SIZE[kind])
    c = frame.canvas()
    draw_cone(c, kind, frame.w / 2, frame.h / 2)
    return c.result()


def dispensing(letter, step):
    """Machine letter's dispensing frame 1..3: the stream from the nozzle and the swirl growing
    on the line SWIRL_BASE pixels below the frame's top."""
    w, h = SWIRL_SIZE
    c = Canvas(w, h)
    colour = flavour(letter)
    draw_swirl(c, w / 2, SWIRL_BASE, colour, step)
    c.rect((w / 2 - 7, 0, w / 2 + 7, SWIRL_BASE - 20 - 20 * step), colour, radius=6)
    return c.result()


def stream(letter):
    c = Canvas(24, 120)
    colour = flavour(letter)
    c.rect((4, 0, 20, 120), colour, radius=8, outline=INK, width=2)
    c.rect((8, 6, 11, 110), P.lighter(colour, 0.5), radius=2)
    return c.result()


# Bites on a cone's swirl (dx from the centre, dy from the swirl's base, radius), after bites 1,
# 2 and 3; after the third only the cone's own bottom is left.
SWIRL_BITES = [
    [(24, -66, 26)],
    [(24, -66, 26), (-22, -62, 26), (0, -84, 26)],
    [(24, -66, 26), (-22, -62, 26), (0, -84, 26), (38, -34, 24), (-38, -30, 24), (0, -46, 26)],
]


def food_cone(kind, letter, stage):
    """Machine letter's filled cone of kind "A" or "B" at eating stage 1 (whole) ... 4 (only the
    cone's bottom left). The cone sits at the frame's centre, as the cone it replaces."""
    w, h = FOOD_SIZE[kind]
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    colour = flavour(letter)
    rim = cy - CONE_SIZE[kind][1] / 2 + RIM_DROP[kind]
    base = rim + SWIRL_SINK[kind]
    if stage < 4:
        draw_swirl(c, cx, base, colour, 3)
    draw_cone(c, kind, cx, cy)
    if stage > 1 and stage < 4:
        bites = SWIRL_BITES[stage - 2]
        take_bites(c, [(cx + dx, base + dy, r) for dx, dy, r in bites], P.darker(colour, 0.75))
    if stage == 4:
        cut = rim + 24 if kind == "A" else rim + 20
        take_bites(c, [(cx - 26, cut - 12, 20), (cx + 4, cut - 16, 20), (cx + 32, cut - 10, 20),
                       (cx - 40, cut - 30, 30), (cx + 40, cut - 30, 30), (cx, cut - 40, 30)], WAFFLE_LINE)
    return c.result()


# -- the popcorn machine, its button, fan and boxes ------------------------------------------------
def popcorn_puff(c, x, y, r):
    for dx, dy, rr in ((-0.45, 0.1, 0.6), (0.4, 0.15, 0.6), (0, -0.35, 0.65), (0, 0.3, 0.55)):
        c.circle((x + dx * r, y + dy * r), rr * r, POP_WHITE, outline=P.darker(POP_GOLD, 0.85), width=1.2)
    c.circle((x, y + 0.1 * r), 0.3 * r, POP_GOLD)


# Puffs inside the machine's glass (frame pixels) by frame: a few kernels, popping, filling, full.
MACHINE_POPS = [
    [(96, 172), (126, 176), (150, 172)],
    [(96, 172), (126, 176), (150, 172), (86, 122), (150, 108), (184, 140)],
    [(76, 170), (100, 172), (126, 176), (150, 172), (176, 170), (86, 150), (116, 152), (146, 148),
     (176, 150), (100, 128), (150, 118), (122, 96), (184, 110)],
]


def popcorn_machine(step):
    """S85Popcorn1 ... 4: the red cart's glass case with its kettle; the popcorn pops and fills
    the case over frames 2 ... 4. A round window in the top panel shows the fan behind."""
    f = POPCORN_MACHINE
    c = f.canvas()
    left, right = 16, f.w - 16
    panel_top, glass_top, glass_bottom = f.local(0, 700)[1], f.local(0, 628)[1], f.local(0, 520)[1]
    c.rect((left, panel_top, right, glass_top + 8), P.RED, radius=14, outline=INK, width=4)
    fx, fy = f.local(*FAN_AT)
    c.circle((fx, fy), FAN_RADIUS + 7, P.YELLOW, outline=INK, width=4)
    c.circle((fx, fy), FAN_RADIUS, (0, 0, 0, 0))
    c.rect((left, glass_top, right, glass_bottom), (200, 235, 255, 120), outline=INK, width=4)
    c.line([(left + 16, glass_top + 12), (left + 40, glass_top + 12)], P.WHITE, 4)
    c.polygon([(f.w / 2 - 40, glass_top + 26), (f.w / 2 + 40, glass_top + 26), (f.w / 2 + 28, glass_top + 62),
               (f.w / 2 - 28, glass_top + 62)], (190, 195, 210), outline=INK, width=3)
    c.line([(f.w / 2, glass_top), (f.w / 2, glass_top + 26)], INK, 3)
    for x, y in MACHINE_POPS[min(step, 3) - 1]:
        popcorn_puff(c, x, y, 11)
    if step == 4:
        for x in range(40, f.w - 30, 22):
            popcorn_puff(c, x, glass_bottom - 12, 11)
    chute_left = f.local(956, 0)[0]
    c.rect((left, glass_bottom - 6, right, glass_bottom + 8), P.darker(P.RED, 0.8), radius=5, outline=INK, width=3)
    c.polygon([(chute_left, glass_bottom + 8), (chute_left + 90, glass_bottom + 8), (chute_left + 74, f.h - 2),
               (chute_left + 16, f.h - 2)], P.darker(P.RED, 0.8), outline=INK, width=3)
    return c.result()


def fan():
    c = Canvas(2 * FAN_RADIUS + 4, 2 * FAN_RADIUS + 4)
    o = FAN_RADIUS + 2
    c.circle((o, o), FAN_RADIUS, (210, 240, 255))
    for i, colour in enumerate((P.TEAL, P.ORANGE, P.TEAL, P.ORANGE)):
        a = i * 90
        c.pieslice((o - FAN_RADIUS + 4, o - FAN_RADIUS + 4, o + FAN_RADIUS - 4, o + FAN_RADIUS - 4), a, a + 50, colour)
    c.circle((o, o), 7, P.WHITE, outline=INK, width=2.5)
    return c.result()


def roof():
    """S85Popcorn_Fan0: the popcorn cart's striped roof with its name."""
    w, h = 252, 60
    c = Canvas(w, h)
    stripe = (w - 8) / 8
    for i in range(8):
        c.rect((4 + i * stripe, 4, 4 + (i + 1) * stripe, h - 16), P.RED if i % 2 == 0 else P.WHITE)
        c.pieslice((4 + i * stripe, h - 26, 4 + (i + 1) * stripe, h - 4), 0, 180, P.RED if i % 2 == 0 else P.WHITE)
    c.rect((4, 4, w - 4, h - 16), None, radius=6, outline=INK, width=3)
    c.rect((50, 10, w - 50, 38), P.YELLOW, radius=12, outline=INK, width=2.5)
    c.text((w / 2, 24), "POPCORN", 20, INK)
    return c.result()


def popcorn_button(frame):
    """S85Popcorn_Boutton1 / 2 blink between a yellow and an orange face; the pressed look is the
    pushed-down orange one."""
    colour = P.YELLOW if frame == 1 else P.ORANGE
    return ui.round_button(74, colour, lambda c, x, y, s: popcorn_puff(c, x, y, s * 0.32), frame == 0)


BOXES = {"B": (P.RED, "S85PopcornB"), "A": (P.BLUE, "S85PopcornA")}
BOX_SIZE = (100, 130)
FOOD_BOX_SIZE = {"B": (104, 170), "A": (104, 210)}
# The popcorn A snack is placed 20 points lower than its box: its picture is raised to match.
FOOD_BOX_RAISE = {"B": 0, "A": 20}
HEAP = [(-30, 0), (-10, -4), (10, -2), (30, 0), (-20, -20), (0, -22), (20, -20), (-9, -38), (11, -36), (1, -52)]


def draw_box(c, kind, cx, cy, heap):
    """A striped popcorn box whose centre is (cx, cy), heaped with the first `heap` puffs."""
    colour = BOXES[kind][0]
    w, h = BOX_SIZE
    top, bottom = cy - h / 2 + 40, cy + h / 2 - 2
    for x, y in HEAP[:heap]:
        popcorn_puff(c, cx + x, top + 8 + y, 15)
    body = [(cx - 44, top), (cx + 44, top), (cx + 34, bottom), (cx - 34, bottom)]
    c.polygon(body, P.WHITE, outline=INK, width=3)
    for i in (-2, 0, 2):
        c.polygon([(cx + i * 15 - 8, top), (cx + i * 15 + 8, top), (cx + i * 12 + 6, bottom), (cx + i * 12 - 6, bottom)],
                  colour)
    c.polygon(body, None, outline=INK, width=3)
    c.rect((cx - 24, top + 26, cx + 24, top + 52), P.YELLOW, radius=10, outline=INK, width=2)
    c.text((cx, top + 39), "POP", 15, INK)


def box_picture(kind, frame):
    w, h = BOX_SIZE
    c = Canvas(w, h)
    draw_box(c, kind, w / 2, h / 2, 0 if frame == 1 else len(HEAP))
    return c.result()


# Bites on the heap (dx, dy from the box's top edge, radius) after bites 1, 2 and 3.
HEAP_BITES = [
    [(20, -40, 20)],
    [(20, -40, 20), (-20, -30, 20)],
    [(20, -40, 20), (-20, -30, 20), (32, -8, 16), (-30, -6, 16)],
]


def food_box(kind, stage):
    """The filled box of kind "B" or "A" at eating stage 1 ... 4 (a few crumbs left)."""
    w, h = FOOD_BOX_SIZE[kind]
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2 - FOOD_BOX_RAISE[kind]
    heap = {1: len(HEAP), 2: len(HEAP), 3: 7, 4: 4}[stage]
    draw_box(c, kind, cx, cy, heap)
    top = cy - BOX_SIZE[1] / 2 + 40
    if stage > 1:
        take_bites(c, [(cx + dx, top + dy, r) for dx, dy, r in HEAP_BITES[stage - 2]], P.darker(POP_GOLD, 0.8))
    return c.result()


def shadow(size, ground):
    """A soft shadow on the counter at `ground` pixels from the bottom of a frame of that size."""
    w, h = size
    c = Canvas(w, h)
    c.ellipse((6, h - ground - 12, w - 6, h - ground + 6), (40, 45, 80, 70))
    c.ellipse((16, h - ground - 8, w - 16, h - ground + 3), (40, 45, 80, 50))
    return c.result()


# -- buttons and plates ----------------------------------------------------------------------------
def ice_icon(letter):
    def draw(c, cx, cy, size):
        s = size / 60
        c.polygon([(cx - 12 * s, cy), (cx + 12 * s, cy), (cx, cy + 24 * s)], WAFFLE, outline=INK, width=2)
        c.circle((cx, cy - 6 * s), 13 * s, flavour(letter), outline=INK, width=2)
        c.text((cx + 26 * s, cy + 6 * s), letter, 22 * s, INK, outline=P.WHITE, outline_width=1.5)
    return draw


def ice_button(letter, pressed):
    return ui.tile_button(96, 70, P.lighter(flavour(letter), 0.15), ice_icon(letter), pressed)


def plate(letter):
    c = Canvas(124, 48)
    c.rect((3, 3, 121, 45), (200, 210, 225), radius=14, outline=INK, width=3)
    c.rect((12, 30, 112, 38), P.lighter(flavour(letter), 0.2), radius=4)
    for x in (14, 110):
        c.circle((x, 14), 4, P.WHITE, outline=INK, width=1.5)
    return c.result()


# -- the children ----------------------------------------------------------------------------------
CHILD_FRAME = (240, 290)
CHILD_FEET = 282
CHILD_UNIT = 26
LOOKS = {"Girl": figures.ChildLook("girl"), "Boy": figures.ChildLook("boy")}
# The girl stands at the left and reaches right towards the snack, the boy the other way round.
REACH = {"Girl": (12, 62), "Boy": (62, 12)}
EYES = {1: "open", 2: "open", 3: "open", 4: "half", 5: "closed", 6: "half"}


def blinking(who, frame):
    w, h = CHILD_FRAME
    c = Canvas(w, h)
    cx, u = w / 2, CHILD_UNIT
    figures.child(c, LOOKS[who], cx, CHILD_FEET, u, figures.Pose(arms=REACH[who], mouth="open"))
    eyes = EYES[frame]
    if eyes != "open":
        cy = CHILD_FEET - 7.5 * u + 0.25 * u
        for side in (-1, 1):
            ex = cx + side * 0.78 * u
            r = 0.34 * u
            if eyes == "closed":
                c.circle((ex, cy), r, figures.SKIN)
                c.arc((ex - 0.26 * u, cy - 0.2 * u, ex + 0.26 * u, cy + 0.2 * u), 10, 170, INK, 0.12 * u)
            else:
                c.pieslice((ex - r, cy - r, ex + r, cy + r), 180, 360, figures.SKIN)
                c.line([(ex - 0.27 * u, cy), (ex + 0.27 * u, cy)], INK, 0.1 * u)
    return c.result()


# -- the background --------------------------------------------------------------------------------
def background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    wall = (214, 244, 232)
    c.rect((0, 0, w, h), wall)
    for x in range(0, w, 80):
        c.rect((x, 0, x + 40, h), P.lighter(wall, 0.4))
    stripe = w / 16
    for i in range(16):
        colour = P.PINK if i % 2 == 0 else P.WHITE
        c.rect((i * stripe, 0, (i + 1) * stripe, 34), colour)
        c.pieslice((i * stripe, 18, (i + 1) * stripe, 52), 0, 180, colour)
    c.line([(0, 34), (w, 34)], INK, 3)
    # the middle of the wall: a big board with an ice cream and a popcorn box
    board = (640, 110, 864, 260)
    c.rect(board, P.CREAM, radius=18, outline=INK, width=4)
    c.text(((board[0] + board[2]) / 2, board[1] + 30), "SNACKS", 34, P.RED, outline=INK, outline_width=1.5)
    c.polygon([(700, 196), (730, 196), (715, 240)], WAFFLE, outline=INK, width=3)
    c.circle((715, 186), 20, flavour("A"), outline=INK, width=3)
    c.polygon([(782, 182), (826, 182), (818, 240), (790, 240)], P.RED, outline=INK, width=3)
    for x in (790, 804, 818):
        popcorn_puff(c, x, 178, 10)
    # the ice-cream machines, each with its nozzle over the counter and a drip tray under it
    for letter, x, colour in MACHINES:
        top = h - 708
        bottom = h - NOZZLE_Y - 14
        c.rect((x - BODY_HALF, top, x + BODY_HALF, bottom), P.WHITE, radius=26, outline=INK, width=4)
        c.rect((x - BODY_HALF + 10, top + 120, x + BODY_HALF - 10, bottom - 14), P.lighter(colour, 0.35), radius=16,
               outline=INK, width=3)
        c.text((x, top + 168), letter, 40, INK, outline=P.WHITE, outline_width=2)
        c.polygon([(x - 18, bottom), (x + 18, bottom), (x + 10, h - NOZZLE_Y), (x - 10, h - NOZZLE_Y)],
                  (190, 195, 210), outline=INK, width=3)
        tray = h - COUNTER_TOP
        c.rect((x - 56, tray - 8, x + 56, tray + 4), (190, 195, 210), radius=4, outline=INK, width=3)
    # the popcorn cart's legs, down to the counter where its box is filled
    for x in (906, 1090):
        c.rect((x - 7, h - 500, x + 7, h - COUNTER_TOP), (190, 195, 210), radius=4, outline=INK, width=3)
    # the counter
    top = h - COUNTER_TOP
    c.rect((0, top, w, top + 22), P.WOOD, outline=INK, width=4)
    c.rect((0, top + 22, w, h), (255, 196, 214))
    for x in range(20, w, 90):
        c.rect((x, top + 40, x + 44, h - 10), P.lighter((255, 196, 214), 0.45), radius=14)
    c.line([(0, top + 22), (w, top + 22)], INK, 3)
    return squash_to(c.result(), 1024)


# -- the signs -------------------------------------------------------------------------------------
SIGN_SIZE = (360, 130)
SIGN_AT = (752, 420)
SIGNS = [(2, "s85Brand_IceCream.png", "ice cream", flavour("A")), (20, "s85Brand_Popcorn.png", "popcorn", P.RED)]


def sign(text, rim, icon):
    w, h = SIGN_SIZE
    c = Canvas(w, h)
    c.rect((4, 10, w - 4, h - 2), P.darker(rim, 0.7), radius=26)
    c.rect((4, 4, w - 4, h - 8), P.WHITE, radius=26, outline=INK, width=4)
    c.rect((12, 12, w - 12, h - 16), None, radius=20, outline=rim, width=5)
    if icon == "ice cream":
        c.polygon([(40, 62), (66, 62), (53, 100)], WAFFLE, outline=INK, width=3)
        c.circle((53, 50), 19, rim, outline=INK, width=3)
    else:
        c.polygon([(32, 54), (74, 54), (68, 100), (38, 100)], rim, outline=INK, width=3)
        for x in (40, 53, 66):
            popcorn_puff(c, x, 50, 9)
    size = c.fit_size(text, w - 120, 52)
    c.text(((92 + w - 20) / 2, h / 2 - 2), text, size, INK)
    return c.result()


# -- the sheets --------------------------------------------------------------------------------------
def store_frames():
    frames = {}
    for letter, _, _ in MACHINES:
        frames["s85Ice_Button%s1.png" % letter] = partial(ice_button, letter, False)
        frames["s85Ice_Button%s2.png" % letter] = partial(ice_button, letter, True)
        frames["s85Ice_Button%s.png" % letter] = partial(plate, letter)
        frames["s85Ice_%spillar.png" % letter] = partial(stream, letter)
        for step in (1, 2, 3):
            frames["s85Ice_%s%d.png" % (letter, step)] = partial(dispensing, letter, step)
    frames["s85Ice_ConeA.png"] = partial(cone_picture, "A")
    frames["s85Ice_ConeB.png"] = partial(cone_picture, "B")
    frames["s85Ice_ConeAShadow.png"] = partial(shadow, CONE_SIZE["A"], 2)
    frames["s85Ice_ConeBShadow.png"] = partial(shadow, CONE_SIZE["B"], 4)
    for kind in BOXES:
        stem = BOXES[kind][1]
        frames["%s_Shadow.png" % stem] = partial(shadow, BOX_SIZE, 2)
        for frame in (1, 2):
            frames["%s%d.png" % (stem, frame)] = partial(box_picture, kind, frame)
        for stage in range(1, 5):
            frames["s85Food_popcorn%s%d.png" % (kind, stage)] = partial(food_box, kind, stage)
    for letter, _, _ in MACHINES:
        for stage in range(1, 5):
            frames["s85Food_Cone%s%d.png" % (letter, stage)] = partial(food_cone, "A", letter, stage)
            frames["s85Food_Cone%s%d.png" % (letter.lower(), stage)] = partial(food_cone, "B", letter, stage)
    frames["S85Popcorn_Boutton.png"] = partial(popcorn_button, 0)
    frames["S85Popcorn_Boutton1.png"] = partial(popcorn_button, 1)
    frames["S85Popcorn_Boutton2.png"] = partial(popcorn_button, 2)
    frames["S85Popcorn_Fan0.png"] = roof
    frames["S85Popcorn_Fan.png"] = fan
    for step in range(1, 5):
        frames["S85Popcorn%d.png" % step] = partial(popcorn_machine, step)
    for who in LOOKS:
        for frame in range(1, 7):
            frames["S85%s_Blink%04d.png" % (who, frame)] = partial(blinking, who, frame)
    return frames


def sign_frames():
    return {name: partial(sign, text, rim, text) for _, name, text, rim in SIGNS}


BRANDS = [Placed(name, *SIGN_AT, tag=tag, z=0, hidden=True) for tag, name, _, _ in SIGNS]


# -- sounds ----------------------------------------------------------------------------------------
# A sweet ice-cream-van waltz in C major: 24 bars of three beats, a 14.4 s loop.
C4, D4, E4, F4, G4, A4, B4, C5, D5, E5, F5, G5, A5 = 262, 294, 330, 349, 392, 440, 494, 523, 587, 659, 698, 784, 880
C3, F3, G3 = 131, 175, 196
BEAT = 0.2
MELODY = [(E5, 1), (G5, 1), (E5, 1), (C5, 3), (D5, 1), (E5, 1), (F5, 1), (E5, 2), (D5, 1),
          (C5, 1), (E5, 1), (G5, 1), (A5, 3), (G5, 1), (F5, 1), (E5, 1), (D5, 3),
          (F5, 1), (A5, 1), (F5, 1), (D5, 3), (E5, 1), (F5, 1), (G5, 1), (F5, 2), (E5, 1),
          (D5, 1), (E5, 1), (F5, 1), (G5, 2), (B4, 1), (C5, 3), (0, 3),
          (G4, 1), (C5, 1), (E5, 1), (G5, 2), (E5, 1), (F5, 1), (D5, 1), (B4, 1), (C5, 3),
          (A4, 1), (C5, 1), (F5, 1), (E5, 2), (D5, 1), (C5, 3), (0, 3)]
ROOTS = [C3, C3, G3, C3, C3, F3, G3, G3, F3, F3, C3, G3, G3, C3, C3, C3, C3, C3, G3, C3, F3, C3, C3, C3]
BASS = [(root * (1 if beat == 0 else 2), 1) for root in ROOTS for beat in range(3)]
MUSIC = [beat_notes(MELODY, BEAT, "sine", 0.45), beat_notes(BASS, BEAT, "triangle", 0.4, 0.7)]

DING = [Note(660, 0.05, "square", volume=0.25, attack=0.002, glide_to=990),
        Note(1320, 0.28, "sine", volume=0.6, attack=0.003, release=0.25)]
POP_PRESS = [Note(300, 0.06, "sine", volume=0.8, attack=0.002, glide_to=900), Note(0, 0.03),
             Note(1200, 0.2, "triangle", volume=0.5, attack=0.002, release=0.18)]
POPS = [note for i in range(9) for note in (
    Note(0, 0.07 + 0.05 * (i % 3)),
    Note(500 + 90 * (i % 4), 0.05, "sine", volume=0.8, attack=0.001, release=0.04, glide_to=1500 + 150 * (i % 3)))]
POP_NOISE = [Note(0, 0.05), Note(1, 1.2, "brownnoise", volume=0.12, attack=0.1, release=0.5)]
LICK = [Note(500, 0.12, "sine", volume=0.7, attack=0.01, release=0.05, glide_to=800), Note(0, 0.03),
        Note(700, 0.14, "triangle", volume=0.6, attack=0.01, release=0.1, glide_to=380)]
LICK_AIR = [Note(1, 0.3, "pinknoise", volume=0.12, attack=0.05, release=0.2)]
CRUNCH = [note for i in range(3) for note in (Note(1, 0.05, "whitenoise", volume=0.5, attack=0.001, release=0.04),
                                               Note(0, 0.04))]
CRUNCH_LOW = [Note(180, 0.1, "square", volume=0.12, attack=0.001, release=0.08, glide_to=90), Note(0, 0.2)]

BOY_VOICE = dict(voice="en-us+m3", speed=135, pitch=82)
GIRL_VOICE = dict(voice="en-us+f3", speed=135, pitch=78)

ASSETS = [
    Picture("S85Bj.jpg", background),
    Sheet("storeImage", store_frames()),
    Sheet("storeBrandImage", sign_frames()),
    Layout("strorBrandSprite.plist", {"storeBrand": BRANDS}, sheets=["storeBrandImage"]),
    Tune("s85backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s85ponitice.mp3", [DING]),
    Speech("s85letsice.mp3", "Let's make ice cream!"),
    Tune("s85pointpop.wav", [POP_PRESS]),
    Speech("s85letspop.mp3", "Let's make popcorn!"),
    Tune("s85popdown.mp3", [POPS, POP_NOISE]),
    Tune("s85eatice.wav", [LICK, LICK_AIR]),
    Tune("s85eatpopcorn.wav", [CRUNCH, CRUNCH_LOW]),
    Speech("s85boyyummy.mp3", "Yummy!", **BOY_VOICE),
    Speech("s85girlyummy.mp3", "Yummy!", **GIRL_VOICE),
]
