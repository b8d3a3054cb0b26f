"""The recommendation banner: a cream panel that slides up into the middle of the screen, a round
red close button for its top-right corner, and the built-in picture shown until the feed's own
picture has been downloaded; and the grown-up gate that opens when the picture is touched: a
smaller cream panel with a padlock, two answer boxes for the product the game writes beside them
("7 × 6 ="), and ten big digit keys in two rows.

The banner places the close button's centre at (1000, 680) from the panel's lower-left corner and
the picture at the panel's centre, so the panel is drawn 1080 x 720 (the picture 880 x 560 leaves a
strip above and below for the captions, clear of the close button)."""

from functools import partial

from assetkit import palette as P
from assetkit import shapes
from assetkit import ui
from assetkit.assets import Picture, Sheet
from assetkit.canvas import Canvas

PANEL = (1080, 720)
PICTURE = (880, 560)
CLOSE = 76
CLOSE_CENTRE = (1000, 680)  # from the panel's lower-left corner, y up


def panel():
    w, h = PANEL
    c = Canvas(w, h)
    c.rect((6, 6, w - 6, h - 6), P.CREAM, radius=48, outline=P.ORANGE, width=10)
    c.rect((22, 22, w - 22, h - 22), None, radius=36, outline=P.lighter(P.ORANGE, 0.45), width=4)
    top = (h - PICTURE[1]) / 2
    c.text((w / 2 - 40, top / 2 + 2), "A game you may like", 40, P.INK)
    c.text((w / 2, h - top / 2), "Tap the picture to get it", 34, P.PURPLE, weight="medium")
    return c.result()


def _cross(c, cx, cy, r):
    for dx, dy in ((1, 1), (1, -1)):
        c.line([(cx - r * dx, cy - r * dy), (cx + r * dx, cy + r * dy)], P.WHITE, r * 0.45)


def close_button():
    c = Canvas(CLOSE, CLOSE)
    r = CLOSE / 2 - 3
    c.circle((CLOSE / 2, CLOSE / 2), r, P.RED, outline=P.INK, width=5)
    _cross(c, CLOSE / 2, CLOSE / 2, r * 0.42)
    return c.result()


def built_in_picture():
    w, h = PICTURE
    c = Canvas(w, h, background=P.SKY_LOW, supersample=2)
    c.vertical_gradient((0, 0, w, h * 0.72), P.SKY_TOP, P.SKY_LOW)
    shapes.hills(c, w, h * 0.72, P.HILL, 3, 26)
    c.rect((0, h * 0.8, w, h), P.GRASS)
    shapes.sun(c, 90, 90, 52)
    shapes.cloud(c, 330, 80, 150)
    shapes.ferris_wheel(c, 690, 250, 150)
    shapes.balloon(c, 90, 390, 36, P.RED, 70)
    shapes.balloon(c, 160, 405, 30, P.YELLOW, 60)
    c.text((300, 220), "Word Park", 88, P.WHITE, outline=P.INK, outline_width=6)
    c.text((300, 312), "More English games!", 40, P.INK, weight="medium")
    c.rect((8, 8, w - 8, h - 8), None, radius=30, outline=P.WHITE, width=8)
    return c.result().convert("RGB")


# The gate's panel, in the panel's own pixels (y down). The game places the question, the digits in
# the answer boxes, the keys (centres 128 apart, rows at y 272 and 136 from the bottom) and the
# close button (the banner's, at (672, 552) from the bottom left) on it.
GATE = (720, 600)
GATE_SLOTS = ((510, 170), (616, 170))
GATE_SLOT = (84, 100)
GATE_KEY = 116
# The key colours by column, left to right: 1 to 5 above 6 to 9 and 0.
GATE_KEY_COLOURS = (P.RED, P.ORANGE, P.GREEN, P.BLUE, P.PURPLE)


def _padlock(c, cx, cy, s):
    c.arc((cx - s * 0.32, cy - s * 0.78, cx + s * 0.32, cy - s * 0.1), 180, 360, P.INK, s * 0.2)
    c.arc((cx - s * 0.32, cy - s * 0.78, cx + s * 0.32, cy - s * 0.1), 180, 360, P.lighter(P.INK, 0.6), s * 0.1)
    c.rect((cx - s * 0.5, cy - s * 0.42, cx + s * 0.5, cy + s * 0.42), P.YELLOW, radius=s * 0.12, outline=P.INK, width=4)
    c.circle((cx, cy - s * 0.06), s * 0.1, P.INK)
    c.line([(cx, cy - s * 0.04), (cx, cy + s * 0.2)], P.INK, s * 0.08)


def gate_panel():
    w, h = GATE
    c = Canvas(w, h)
    c.rect((6, 6, w - 6, h - 6), P.CREAM, radius=44, outline=P.ORANGE, width=10)
    c.rect((22, 22, w - 22, h - 22), None, radius=32, outline=P.lighter(P.ORANGE, 0.45), width=4)
    _padlock(c, 76, 70, 60)
    c.text((250, 66), "For grown-ups", 34, P.PURPLE, weight="medium")
    sw, sh = GATE_SLOT
    for x, y in GATE_SLOTS:
        c.rect((x - sw / 2, y - sh / 2, x + sw / 2, y + sh / 2), P.WHITE, radius=16, outline=P.INK, width=4)
    c.rect((40, 248, w - 40, 252), P.lighter(P.ORANGE, 0.45), radius=2)
    return c.result()


def _digit_icon(digit):
    def draw(c, cx, cy, size):
        c.text((cx, cy), str(digit), size * 0.9, P.WHITE, outline=P.INK, outline_width=4)
    return draw


def gate_key(digit, pressed):
    column = (digit - 1) % 5 if digit else 4
    return ui.tile_button(GATE_KEY, GATE_KEY, GATE_KEY_COLOURS[column], _digit_icon(digit), pressed)


GATE_KEYS = {}
for _digit in range(10):
    for _pressed, _suffix in ((False, ""), (True, "_down")):
        GATE_KEYS["gate_key%d%s.png" % (_digit, _suffix)] = partial(gate_key, _digit, _pressed)


ASSETS = [
    Picture("plugs/ads/images/Ad_bg.png", panel),
    Picture("plugs/ads/images/Ad_no.png", close_button),
    Picture("plugs/ads/images/banner.jpg", built_in_picture),
    Picture("plugs/ads/images/Gate_bg.png", gate_panel),
    Sheet("plugs/ads/images/GateKeys", GATE_KEYS),
]
