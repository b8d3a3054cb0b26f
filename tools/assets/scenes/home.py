"""The home scene: background, parents' sign, big start button, the sliding panel's bar, the
unit-menu sheet (activity buttons, captions, panel toggles) and the panel's layout."""

from functools import partial

from PIL import Image

from assetkit import palette as P
from assetkit import shapes, ui
from assetkit.assets import Layout, Picture, Sheet
from assetkit.canvas import Canvas, squash_to
from assetkit.plists import Placed

SCREEN = (1280, 768)
BUTTON_SIZE = (150, 130)
CAPTION_SIZE = (170, 40)
# A caption is a touch target: its pill stands in the middle of a transparent frame tall enough for
# a child's finger (48 dp on a 7-inch tablet, 62.1 points up the canvas).
CAPTION_FRAME_HEIGHT = 64
TOGGLE_SIZE = (110, 110)
BAR_HEIGHT = 190


# -- activity icons (canvas, centre, size of the button face) ---------------------------------
def icon_park(c, cx, cy, s):
    shapes.ferris_wheel(c, cx, cy - s * 0.12, s * 0.34)


def icon_cards(c, cx, cy, s):
    shapes.cards(c, cx, cy, s * 0.95)


def icon_follow(c, cx, cy, s):
    shapes.lion_face(c, cx - s * 0.15, cy + s * 0.12, s * 0.34)
    shapes.speech_bubble(c, cx + s * 0.27, cy - s * 0.26, s * 0.44, tail="left")


def icon_gift(c, cx, cy, s):
    shapes.gift_box(c, cx, cy + s * 0.05, s * 0.95)


def icon_puzzle(c, cx, cy, s):
    shapes.puzzle_question(c, cx, cy - s * 0.02, s * 0.95)


# Activity i is the panel button with tag 103 + i and the caption with tag 3 + i.
ACTIVITIES = [
    ("Park", P.TEAL, icon_park),
    ("Flashcards", P.YELLOW, icon_cards),
    ("Follow me", P.GREEN, icon_follow),
    ("Test", P.PINK, icon_gift),
    ("Practice", P.ORANGE, icon_puzzle),
]


def activity_button(index, pressed):
    _, colour, icon = ACTIVITIES[index]
    return ui.tile_button(*BUTTON_SIZE, colour, icon, pressed)


def activity_caption(index, highlighted):
    pill = ui.caption(*CAPTION_SIZE, ACTIVITIES[index][0], highlighted)
    frame = Image.new("RGBA", (CAPTION_SIZE[0], CAPTION_FRAME_HEIGHT), (0, 0, 0, 0))
    frame.paste(pill, (0, (CAPTION_FRAME_HEIGHT - CAPTION_SIZE[1]) // 2))
    return frame


def toggle(direction, pressed):
    icon = partial(_toggle_arrow, direction)
    return ui.tile_button(*TOGGLE_SIZE, P.ORANGE, icon, pressed, depth=8)


def _toggle_arrow(direction, c, cx, cy, s):
    shapes.arrow(c, cx, cy, s * 0.78, direction)


def unit_menu_frames():
    frames = {}
    for i in range(len(ACTIVITIES)):
        frames["btn%dbegin.png" % i] = partial(activity_button, i, False)
        frames["btn%dend.png" % i] = partial(activity_button, i, True)
        frames["aword%d.png" % i] = partial(activity_caption, i, False)
        frames["bword%d.png" % i] = partial(activity_caption, i, True)
    frames["showBegin.png"] = partial(toggle, "up", False)
    frames["showEnd.png"] = partial(toggle, "up", True)
    frames["hiddenBegin.png"] = partial(toggle, "down", False)
    frames["hiddenEnd.png"] = partial(toggle, "down", True)
    return frames


# -- the panel layout, in panel points (the bar spans y 21 ... 211 when the panel is up) --------
PANEL_BUTTON_X = (290, 470, 650, 830, 1010)
BUTTON_Y = 128
CAPTION_Y = 42
TOGGLE_AT = (75, 205)  # inside the toggle hit area x 0 ... 150, y 130 ... 280

PANEL = (
    [Placed("btn%dbegin.png" % i, x, BUTTON_Y, tag=103 + i, z=2) for i, x in enumerate(PANEL_BUTTON_X)]
    + [Placed("aword%d.png" % i, x, CAPTION_Y, tag=3 + i, z=3) for i, x in enumerate(PANEL_BUTTON_X)]
    + [
        Placed("showBegin.png", *TOGGLE_AT, tag=99, z=5, hidden=True),
        Placed("hiddenBegin.png", *TOGGLE_AT, tag=98, z=5),
    ]
)


# -- plain pictures ------------------------------------------------------------------------------
def home_background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 560), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 92, 88, 46)
    for x, y, size in ((400, 95, 190), (690, 165, 140), (930, 80, 150), (300, 250, 110)):
        shapes.cloud(c, x, y, size)
    shapes.hills(c, w, 535, P.HILL, bumps=2.3, amplitude=55, phase=0.6)
    shapes.ferris_wheel(c, 255, 318, 158)
    shapes.coaster(c, 860, 1290, 545, 270)
    shapes.tent(c, 1060, 560, 200, (P.BLUE, P.WHITE))
    shapes.bunting(c, [(390, 190), (520, 222), (640, 230), (760, 222), (890, 190)], 30)
    c.rect((0, 540, w, h), P.GRASS)
    shapes.hills(c, w, 560, P.GRASS, bumps=1.5, amplitude=22, phase=2.0)
    c.polygon([(600, 545), (680, 545), (900, h), (380, h)], P.PATH)
    for x, base, height, colour in ((455, 560, 110, P.GREEN), (820, 565, 95, P.darker(P.GREEN, 0.9)),
                                     (40, 590, 130, P.GREEN), (1240, 600, 120, P.darker(P.GREEN, 0.9))):
        shapes.tree(c, x, base, height, colour)
    for i, (x, y) in enumerate(((140, 640), (260, 700), (330, 610), (980, 630), (1100, 700), (1200, 650),
                                (60, 720), (1010, 740), (520, 600), (760, 610))):
        shapes.flower(c, x, y, 11, P.BRIGHT[i % len(P.BRIGHT)])
    return c.result()


def parents_sign():
    c = Canvas(120, 100)
    for top, bottom in (((24, 0), (30, 24)), ((96, 0), (90, 24))):
        c.line([top, bottom], P.WOOD_DARK, 4)
    c.rect((4, 20, 116, 97), P.WOOD, radius=14, outline=P.INK, width=3)
    c.rect((11, 27, 109, 90), P.CREAM, radius=9)
    c.circle((30, 20), 5, P.YELLOW, outline=P.INK, width=2)
    c.circle((90, 20), 5, P.YELLOW, outline=P.INK, width=2)
    c.text((60, 44), "For", 21, P.INK)
    c.text((60, 71), "parents", c.fit_size("parents", 92, 25), P.RED)
    return c.result()


def big_button():
    w, h = 360, 300
    c = Canvas(w, h)
    # the content stays in the top 276 rows, so the pulsing button barely touches the panel
    cx, cy, r = 180, 112, 106
    c.circle((cx, cy + 10), r, P.darker(P.RED, 0.6), outline=P.INK, width=4)
    c.circle((cx, cy), r, P.RED, outline=P.INK, width=4)
    c.circle((cx, cy), r - 18, None, outline=P.lighter(P.RED, 0.35), width=4)
    c.circle((cx, cy), r - 24, P.SKY_LOW, outline=P.INK, width=3)
    shapes.cloud(c, cx - 42, cy - 42, 46)
    shapes.ferris_wheel(c, cx, cy - 20, 48)
    banner = (66, 192, 294, 274)
    c.rect((banner[0], banner[1] + 8, banner[2], banner[3]), P.darker(P.ORANGE, 0.7), radius=30, outline=P.INK, width=4)
    c.rect((banner[0], banner[1], banner[2], banner[3] - 8), P.YELLOW, radius=30, outline=P.INK, width=4)
    c.text((cx, (banner[1] + banner[3] - 8) / 2 + 2), "PLAY", 52, P.RED, outline=P.INK, outline_width=3)
    return c.result()


def button_bar():
    """The panel's bar, drawn at screen width and stored 1024 wide (the scene stretches it)."""
    w, h = SCREEN[0], BAR_HEIGHT
    c = Canvas(w, h, supersample=2)
    c.rect((0, 14, w, h), P.WOOD_DARK, radius=26)
    c.vertical_gradient((6, 22, w - 6, h - 8), P.lighter(P.WOOD, 0.55), P.lighter(P.WOOD, 0.2))
    for y in (70, 118, 160):
        c.line([(24, y), (w - 24, y)], P.lighter(P.WOOD, 0.05), 2)
    stripe = 64
    for i in range(w // stripe):
        colour = P.RED if i % 2 == 0 else P.WHITE
        x0 = i * stripe
        c.rect((x0, 0, x0 + stripe, 22), colour)
        c.pieslice((x0, 22 - stripe / 4, x0 + stripe, 22 + stripe / 4), 0, 180, colour)
    c.rect((0, 0, w, 4), P.INK)
    return squash_to(c.result(), 1024)


ASSETS = [
    Picture("home/home_bg.png", home_background),
    Picture("home/target.png", parents_sign),
    Picture("home/home_niou.png", big_button),
    Picture("home/btnBg.png", button_bar),
    Sheet("home/unitMenu", unit_menu_frames()),
    Layout("home/UnitMenuList.plist", {"publicSprite": PANEL}, sheets=["home/unitMenu"]),
]
