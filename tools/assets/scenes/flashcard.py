"""The flashcards: the English and the Chinese backgrounds (a picture frame at the top, a letter
tray at the bottom), the sheet "PGFlashCard" (the coloured letters, their grey slots and the small
letters that fill a slot, for A-Z and the hyphen mark "0"; the page buttons and their plates; the
language toggle; a picture and a Chinese word card for each of the twelve words), the card list
"PGFlashcardList.plist", the two sparkles, the letter names, the Mandarin words and the effects.

Screen points are x right, y up; pictures are drawn with y down. The card list's slot strings
are the sheet's letter names: "A" ... "Z", "0" (the hyphen, drawn raised) and "1" (a gap)."""

import string
from functools import partial

from PIL import Image

from assetkit import palette as P
from assetkit import particles, shapes, ui
from assetkit.assets import DataList, Particles, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.particles import Emitter
from assetkit.sound import Note

from . import park_map as park

SCREEN = (1280, 768)
STORED_WIDTH = 1024  # the scene draws both backgrounds at x-scale 1.25
INK = P.INK

# Where the scene puts things (screen points, y up).
PICTURE_AT = (659, 508)
PICTURE_SIZE = (320, 250)
CHINESE_SIZE = (560, 170)  # shown at scale 0.65 around (640, 177)
TRAY = (300, 96, 1020, 250)  # x0, y0, x1, y1: where the letter rows stand (y 138 ... 215)
# The coloured letters are touch targets: at least 48 dp on a 7-inch tablet each way (64.7 points
# across, 62.1 up) even when they stand level.
LETTER_SIZE = (66, 64)
SLOT_SIZE = (58, 58)

# -- the twelve words -----------------------------------------------------------------------------
# key, slot strings of row 1 and row 2, Chinese word, pinyin shown, pinyin spoken (tone numbers),
# the English recording whose stem names the Mandarin one.
WORDS = [
    ("balloon", "BALLOON", "", "气球", "qì qiú", "qi4 qiu2", "pubballoon.wav"),
    ("bumpercars", "BUMPER", "CARS", "碰碰车", "pèng pèng chē", "peng4 peng4 che1", "pubbumpercars.wav"),
    ("ferriswheel", "FERRIS", "WHEEL", "摩天轮", "mó tiān lún", "mo2 tian1 lun2", "pubferriswheel.wav"),
    ("merrygoround", "MERRY0", "GO0ROUND", "旋转木马", "xuán zhuǎn mù mǎ", "xuan2 zhuan3 mu4 ma3",
     "pubmerrygoround.wav"),
    ("icecream", "ICE1CREAM", "", "冰淇淋", "bīng qí lín", "bing1 qi2 lin2", "pubicecream.wav"),
    ("park", "AMUSEMENT", "PARK", "游乐园", "yóu lè yuán", "you2 le4 yuan2", "unittitle.wav"),
    ("popcorn", "POPCORN", "", "爆米花", "bào mǐ huā", "bao4 mi3 hua1", "pubpopcorn.wav"),
    ("rollercoaster", "ROLLER", "COASTER", "过山车", "guò shān chē", "guo4 shan1 che1", "pubrollercoaster.wav"),
    ("seesaw", "SEESAW", "", "跷跷板", "qiāo qiāo bǎn", "qiao1 qiao1 ban3", "pubseesaw.wav"),
    ("slide", "SLIDE", "", "滑梯", "huá tī", "hua2 ti1", "pubslide.wav"),
    ("swing", "SWING", "", "秋千", "qiū qiān", "qiu1 qian1", "pubswing.wav"),
    ("trampoline", "TRAMPOLINE", "", "蹦床", "bèng chuáng", "beng4 chuang2", "pubtrampoline.wav"),
]


def picture_frame(key):
    return "fcPicture_%s.png" % key


def chinese_frame(key):
    return "fcChinese_%s.png" % key


def mandarin_sound(english):
    return english[: -len(".wav")] + "C.mp3"


# Scatter places: ten on the left and nine on the right, 80 or more points apart, above the letter
# tray and clear of the picture (x 499 ... 819 from y 383), the page buttons ((411, 313) and
# (852, 315)), the toggle (1191, 703) and the back button (64, 719).
POSITION_LEFT = [(80, 300), (180, 300), (280, 300), (80, 410), (180, 410), (290, 410), (400, 440),
                 (180, 520), (290, 520), (400, 540)]
POSITION_RIGHT = [(960, 300), (1070, 300), (1180, 300), (880, 440), (990, 420), (1100, 420), (1200, 420),
                  (940, 540), (1060, 540)]


def card_list():
    cards = []
    for key, row1, row2, _, _, _, _ in WORDS:
        cards.append({
            "wordImg": picture_frame(key),
            "lineNum": 2 if row2 else 1,
            "wCount": len(row1),
            "wCount2": len(row2),
            "wordStr": list(row1),
            "wordStr2": list(row2),
            "wordC": chinese_frame(key),
            "wordC1": chinese_frame(key),
        })
    places = lambda points: [{"w_x": x, "w_y": y} for x, y in points]  # noqa: E731
    return {"info": cards, "PositionLeft": places(POSITION_LEFT), "PositionRight": places(POSITION_RIGHT)}


# -- letters ---------------------------------------------------------------------------------------
MARKS = list(string.ascii_uppercase) + ["0"]


def letter_colour(mark):
    return P.BRIGHT[MARKS.index(mark) % len(P.BRIGHT)]


def _glyph(c, mark, centre, size, fill, outline=None, outline_width=0):
    """The letter, or for the mark "0" a short round-ended hyphen."""
    if mark == "0":
        x, y = centre
        half = size * 0.3
        if outline:
            c.line([(x - half, y), (x + half, y)], outline, size * 0.2 + 2 * outline_width)
        c.line([(x - half, y), (x + half, y)], fill, size * 0.2)
        return
    c.text(centre, mark, size, fill, outline=outline, outline_width=outline_width)


def colour_letter(mark):
    """A bright tile with the letter in white: what the child picks up and drags."""
    w, h = LETTER_SIZE
    c = Canvas(w, h)
    colour = letter_colour(mark)
    c.rect((2, 4, w - 2, h - 2), P.darker(colour, 0.7), radius=12, outline=INK, width=2.5)
    c.rect((2, 2, w - 2, h - 6), colour, radius=12, outline=INK, width=2.5)
    c.rect((10, 7, w - 10, 13), P.lighter(colour, 0.45), radius=3)
    _glyph(c, mark, (w / 2, h / 2 - 1), 44, P.WHITE, outline=INK, outline_width=2.4)
    return c.result()


def gray_slot(mark):
    """The empty place of a letter: a sunken grey square with the letter pale inside."""
    w, h = SLOT_SIZE
    c = Canvas(w, h)
    c.rect((1, 1, w - 1, h - 1), (206, 210, 220), radius=12, outline=(150, 156, 172), width=2.5)
    c.rect((5, 5, w - 5, h - 5), (226, 229, 236), radius=9)
    _glyph(c, mark, (w / 2, h / 2), 40, (168, 174, 190))
    return c.result()


def small_letter(mark):
    """A filled slot: the letter in its colour on a white square edged in the same colour."""
    w, h = SLOT_SIZE
    c = Canvas(w, h)
    colour = letter_colour(mark)
    c.rect((1, 1, w - 1, h - 1), colour, radius=12, outline=INK, width=2)
    c.rect((6, 6, w - 6, h - 6), P.WHITE, radius=8)
    _glyph(c, mark, (w / 2, h / 2), 36, P.darker(colour, 0.85), outline=INK, outline_width=1.2)
    return c.result()


# -- buttons and the toggle ------------------------------------------------------------------------
def page_button(direction):
    return ui.round_button(84, P.ORANGE, partial(_arrow, direction), False)


def _arrow(direction, c, cx, cy, size):
    shapes.arrow(c, cx + (size * 0.04 if direction == "left" else -size * 0.04), cy, size * 1.05, direction)


def button_plate():
    """A soft cloud behind a page button, bulging to the left; the next button's plate is the same
    picture mirrored."""
    w, h = 128, 112
    c = Canvas(w, h)
    for fill, grow in ((INK, 3), (P.lighter(P.YELLOW, 0.55), 0)):
        c.circle((w / 2 + 8, h / 2), 50 + grow, fill)
        c.circle((28, h / 2 + 14), 24 + grow, fill)
        c.circle((30, h / 2 - 18), 20 + grow, fill)
    for x, y in ((22, 40), (20, 72)):
        shapes.star(c, x, y, 7, P.YELLOW)
    return c.result()


def language_toggle(chinese):
    """A pill switch: "A" on the left, "中" on the right; the chosen side is lit."""
    w, h = 150, 70
    c = Canvas(w, h)
    c.rect((2, 2, w - 2, h - 2), P.CREAM, radius=(h - 4) / 2, outline=INK, width=3)
    lit = (w / 2, 6, w - 6, h - 6) if chinese else (6, 6, w / 2, h - 6)
    c.rect(lit, P.RED if chinese else P.BLUE, radius=(h - 12) / 2, outline=INK, width=2)
    c.text((w * 0.27, h / 2), "A", 38, P.WHITE if not chinese else P.lighter(INK, 0.5))
    c.text((w * 0.73, h / 2), "中", 34, P.WHITE if chinese else P.lighter(INK, 0.5), weight="chinese")
    return c.result()


# -- the word pictures -----------------------------------------------------------------------------
def _park_piece(draw, at, angle=0):
    return draw, at, angle


# Pictures put together from the park map's own drawings: the map region (x0, y0, x1, y1, map
# points, y up) and the pieces in drawing order (drawing, its centre on the map, turn in degrees).
MAP_PICTURES = {
    "bumpercars": ((1120, 270, 1420, 420), [
        _park_piece(park.bumper_arena, (park.BUMPER.x, park.BUMPER.y)),
        _park_piece(partial(park.bumper_car, P.RED, P.LION_FUR, 1), (1237, 331)),
        _park_piece(partial(park.bumper_car, P.BLUE, (214, 160, 100), -1), (1308, 331)),
    ]),
    "ferriswheel": ((1010, 440, 1310, 770), [_park_piece(park.ferris_wheel, (park.WHEEL.x, park.WHEEL.y))] + [
        _park_piece(partial(park.gondola, park.GONDOLA_COLOURS[i]), spot)
        for i, spot in enumerate(park.gondola_spots())]),
    "merrygoround": ((680, 510, 955, 770), [_park_piece(park.carousel, (park.CAROUSEL.x, park.CAROUSEL.y))] + [
        _park_piece(partial(park.horse, colour), at) for _, at, colour in park.HORSES]),
    "rollercoaster": ((248, 540, 672, 760), [
        _park_piece(park.roller_coaster, (park.ROLLER.x, park.ROLLER.y)),
        _park_piece(partial(park.train, 1), (park.ROLLER.x, park.ROLLER.y)),
    ]),
    "seesaw": ((480, 300, 760, 450), [
        _park_piece(park.seesaw_base, (park.SEESAW_BASE.x, park.SEESAW_BASE.y)),
        _park_piece(park.seesaw_plank, (park.SEESAW.x, park.SEESAW.y + 4), -12),
        _park_piece(partial(park.sheep, False), (520, 414)),
    ]),
    "slide": ((105, 330, 295, 510), [
        _park_piece(park.slide, (park.SLIDE.x, park.SLIDE.y)),
        _park_piece(partial(park.sheep, True), (140, 380)),
    ]),
    "swing": ((905, 70, 1197, 252), [
        _park_piece(park.swing, (park.SWING.x, park.SWING.y)),
        _park_piece(partial(park.dog, 16), (park.DOG.x, park.DOG.y)),
    ]),
    "trampoline": ((816, 280, 976, 466), [_park_piece(partial(park.rabbit_jump, 2), (park.TRAMPOLINE.x,
                                                                                   park.TRAMPOLINE.y))]),
}


def _from_map(region, pieces):
    x0, y0, x1, y1 = region
    picture = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
    for draw, (mx, my), angle in pieces:
        piece = draw()
        if angle:
            piece = piece.rotate(angle, resample=Image.BICUBIC, expand=True)
        left = round(mx - piece.width / 2 - x0)
        top = round(y1 - my - piece.height / 2)
        layer = Image.new("RGBA", picture.size, (0, 0, 0, 0))
        layer.paste(piece, (left, top))
        picture = Image.alpha_composite(picture, layer)
    return picture


def _balloons(c, cx, cy, w, h):
    knot = (cx, cy + h * 0.45)
    spots = [(-0.26, -0.18, P.RED), (0.0, -0.3, P.YELLOW), (0.26, -0.18, P.BLUE), (-0.13, 0.02, P.GREEN),
             (0.14, 0.02, P.PINK)]
    for dx, dy, _ in spots:
        c.line([(cx + dx * w, cy + dy * h + h * 0.2), knot], INK, 1.6)
    for dx, dy, colour in spots:
        shapes.balloon(c, cx + dx * w, cy + dy * h, h * 0.14, colour, string_length=0.1)
    c.polygon([(knot[0] - 8, knot[1] + 6), (knot[0] + 8, knot[1] + 6), knot], P.RED, outline=INK, width=1.5)


def _ice_cream(c, cx, cy, w, h):
    cone_top = cy + h * 0.02
    c.polygon([(cx - w * 0.16, cone_top), (cx + w * 0.16, cone_top), (cx, cy + h * 0.48)], P.WOOD,
              outline=INK, width=3)
    for i in range(1, 4):
        t = i / 4
        c.line([(cx - w * 0.16 * (1 - t), cone_top + (h * 0.46) * t), (cx + w * 0.16 * (1 - t) - 4, cone_top + 6)],
               P.WOOD_DARK, 2)
    for dy, colour, r in ((-0.08, P.PINK, 0.2), (-0.3, (250, 240, 210), 0.18)):
        c.circle((cx, cy + dy * h), h * r, colour, outline=INK, width=3)
        c.circle((cx - h * r * 0.35, cy + dy * h - h * r * 0.35), h * r * 0.25, P.lighter(colour, 0.5))
    c.circle((cx, cy - h * 0.49), h * 0.05, P.RED, outline=INK, width=2)


def _popcorn(c, cx, cy, w, h):
    top, bottom = cy - h * 0.12, cy + h * 0.46
    for i in range(9):
        a = i / 8
        x, y = cx - w * 0.2 + a * w * 0.4, top - (12 if i % 2 else 24)
        c.circle((x, y), h * 0.08, (255, 246, 210), outline=INK, width=2)
        c.circle((x - 3, y - 3), h * 0.03, P.lighter(P.YELLOW, 0.4))
    box = [(cx - w * 0.24, top), (cx + w * 0.24, top), (cx + w * 0.18, bottom), (cx - w * 0.18, bottom)]
    c.polygon(box, P.WHITE, outline=INK, width=3)
    for i in (-2, 0, 2):
        x = cx + i * w * 0.06
        c.polygon([(x - w * 0.04, top + 2), (x + w * 0.04, top + 2), (x + w * 0.03, bottom - 2),
                   (x - w * 0.03, bottom - 2)], P.RED)
    c.polygon(box, None, outline=INK, width=3)
    c.circle((cx, cy + h * 0.17), h * 0.09, P.YELLOW, outline=INK, width=2)


def _amusement_park(c, cx, cy, w, h):
    shapes.ferris_wheel(c, cx - w * 0.2, cy - h * 0.1, h * 0.28, rim=P.RED, legs=P.BLUE)
    shapes.tent(c, cx + w * 0.2, cy + h * 0.44, w * 0.42, (P.PURPLE, P.WHITE))
    shapes.bunting(c, [(cx - w / 2 + 6, cy - h * 0.44), (cx, cy - h * 0.34), (cx + w / 2 - 6, cy - h * 0.44)], 16)
    for x, y, colour in ((0.42, -0.08, P.YELLOW), (0.04, 0.02, P.PINK)):
        shapes.balloon(c, cx + x * w, cy + y * h, h * 0.07, colour)


DRAWN_PICTURES = {"balloon": _balloons, "icecream": _ice_cream, "popcorn": _popcorn, "park": _amusement_park}
CARD_COLOURS = [P.RED, P.ORANGE, P.TEAL, P.PURPLE, P.PINK, P.BLUE, P.RED, P.PURPLE, P.GREEN, P.ORANGE, P.TEAL,
                P.BLUE]


def word_picture(index):
    """The word's picture on a card: a coloured frame around a pale sky."""
    key = WORDS[index][0]
    w, h = PICTURE_SIZE
    c = Canvas(w, h)
    colour = CARD_COLOURS[index]
    c.rect((3, 3, w - 3, h - 3), colour, radius=26, outline=INK, width=3)
    inner = (14, 14, w - 14, h - 14)
    c.rect(inner, P.WHITE, radius=18)
    c.vertical_gradient((18, 18, w - 18, h * 0.7), P.lighter(P.SKY_LOW, 0.4), P.WHITE)
    c.rect((18, h * 0.78, w - 18, h - 18), P.lighter(P.GRASS, 0.55), radius=12)
    box_w, box_h = inner[2] - inner[0] - 24, inner[3] - inner[1] - 20
    if key in DRAWN_PICTURES:
        DRAWN_PICTURES[key](c, w / 2, h / 2, box_w, box_h)
        return c.result()
    card = c.result()
    art = _from_map(*MAP_PICTURES[key])
    scale = min(box_w / art.width, box_h / art.height)
    art = art.resize((round(art.width * scale), round(art.height * scale)), Image.LANCZOS)
    layer = Image.new("RGBA", card.size, (0, 0, 0, 0))
    layer.paste(art, ((w - art.width) // 2, (h - art.height) // 2 + 2))
    return Image.alpha_composite(card, layer)


def chinese_word(index):
    """The word in Chinese characters with its pinyin above, on a red paper card."""
    _, _, _, hanzi, pinyin, _, _ = WORDS[index]
    w, h = CHINESE_SIZE
    c = Canvas(w, h)
    c.rect((3, 3, w - 3, h - 3), P.RED, radius=30, outline=INK, width=4)
    c.rect((14, 14, w - 14, h - 14), P.CREAM, radius=22)
    c.text((w / 2, 46), pinyin, 38, P.darker(P.RED, 0.8))
    c.text((w / 2, 112), hanzi, 84, INK, weight="chinese")
    return c.result()


def sheet_frames():
    frames = {}
    for mark in MARKS:
        frames["letter%s.png" % mark] = partial(colour_letter, mark)
        frames["grayletter%s.png" % mark] = partial(gray_slot, mark)
        frames["letterSmall%s.png" % mark] = partial(small_letter, mark)
    frames["Flashcard_buttonL.png"] = partial(page_button, "left")
    frames["Flashcard_buttonR.png"] = partial(page_button, "right")
    frames["Flashcard_button2Bj.png"] = button_plate
    frames["Flashcard_button1.png"] = partial(language_toggle, False)
    frames["Flashcard_button2.png"] = partial(language_toggle, True)
    for i, word in enumerate(WORDS):
        frames[picture_frame(word[0])] = partial(word_picture, i)
        frames[chinese_frame(word[0])] = partial(chinese_word, i)
    return frames


# -- the backgrounds ---------------------------------------------------------------------------------
def _down(y):
    return SCREEN[1] - y


def background(chinese):
    """Sky, bunting and a meadow; a frame behind the word picture and a wooden tray under the letter
    rows. The Chinese side is a warm evening with lanterns."""
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    top, low = ((255, 160, 90), (255, 226, 170)) if chinese else (P.SKY_TOP, P.SKY_LOW)
    c.vertical_gradient((0, 0, w, h), top, low)
    if chinese:
        for x in (150, 1120):
            c.line([(x, 0), (x, 90)], INK, 3)
            c.ellipse((x - 40, 90, x + 40, 170), P.RED, outline=INK, width=3)
            c.rect((x - 18, 166, x + 18, 182), P.YELLOW, radius=4, outline=INK, width=2)
    else:
        for x, y, size in ((170, 120, 150), (1100, 210, 130), (380, 610, 110)):
            shapes.cloud(c, x, y, size)
    shapes.bunting(c, [(0, 12), (420, 56), (860, 56), (1280, 12)], 30)
    shapes.hills(c, w, _down(110), P.HILL if not chinese else (200, 190, 110), bumps=1.6, amplitude=40)
    c.rect((0, _down(70), w, h), P.GRASS)
    px, py = PICTURE_AT
    pw, ph = PICTURE_SIZE
    c.rect((px - pw / 2 - 18, _down(py + ph / 2 + 18), px + pw / 2 + 18, _down(py - ph / 2 - 18)),
           P.WHITE if not chinese else P.CREAM, radius=36, outline=P.lighter(INK, 0.5), width=3)
    x0, y0, x1, y1 = TRAY
    c.rect((x0, _down(y1), x1, _down(y0)), P.WOOD_DARK, radius=28, outline=INK, width=3)
    c.rect((x0 + 12, _down(y1) + 12, x1 - 12, _down(y0) - 12), P.lighter(P.WOOD, 0.55), radius=20)
    for x in (x0 + 30, x1 - 30):
        shapes.star(c, x, _down((y0 + y1) / 2), 12, P.YELLOW)
    return squash_to(c.result(), STORED_WIDTH)


# -- sparkles and sounds ----------------------------------------------------------------------------
# A quick ring of little stars where a right letter lands.
RIGHT_LETTER = Emitter(
    duration=0.3, max_particles=50, life=0.6, life_variance=0.15, angle=90, angle_variance=180, speed=190,
    speed_variance=50, source_variance=(8, 8), start_size=32, start_size_variance=8, finish_size=8,
    rotation_end=270, rotation_end_variance=90, start_colour=(1.0, 0.9, 0.35, 1.0),
    start_colour_variance=(0.0, 0.1, 0.3, 0.0), finish_colour=(1.0, 0.6, 0.2, 0.0), additive=True,
)
# The whole word spelt: a fountain of stars of every colour over the letter tray.
WORD_DONE = Emitter(
    duration=1.0, max_particles=150, life=1.4, life_variance=0.3, angle=90, angle_variance=55, speed=380,
    speed_variance=110, gravity=(0, -420), source_variance=(260, 10), start_size=34, start_size_variance=10,
    finish_size=14, rotation_start_variance=180, rotation_end=540, rotation_end_variance=180,
    start_colour=(0.7, 0.6, 0.5, 1.0), start_colour_variance=(0.3, 0.4, 0.5, 0.0),
    finish_colour=(0.9, 0.8, 0.6, 0.1), additive=True,
)

C5, E5, G5, C6, E6, G6 = 523, 659, 784, 1047, 1319, 1568
RIGHT_CHIME = [[Note(f, 0.12, "triangle", volume=0.6, attack=0.003, release=0.1) for f in (C6, E6)]
               + [Note(G6, 0.35, "triangle", volume=0.6, attack=0.003, release=0.3)]]
WRONG_BACK = [[Note(330, 0.16, "square", volume=0.25, attack=0.004, glide_to=250),
               Note(0, 0.04), Note(250, 0.26, "square", volume=0.25, attack=0.004, glide_to=160)]]
PAGE_POP = [[Note(600, 0.06, "sine", volume=0.8, attack=0.002, glide_to=1400),
             Note(1400, 0.12, "sine", volume=0.4, attack=0.003, release=0.1)]]
LANGUAGE_SWISH = [[Note(900, 0.18, "sine", volume=0.5, attack=0.02, glide_to=1800)]]
SCATTER = [[Note(f, 0.06, "triangle", volume=0.5, attack=0.002, release=0.05) for f in (C5, E5, G5, C6, E6, G6)]
           + [Note(0, 0.05)], [Note(2400, 0.4, "sine", volume=0.15, attack=0.01, glide_to=600)]]

ASSETS = (
    [
        Picture("Flashcard_Bj.jpg", partial(background, False)),
        Picture("Flashcard_CBj.jpg", partial(background, True)),
        Sheet("PGFlashCard", sheet_frames()),
        DataList("PGFlashcardList.plist", card_list),
        Particles("flashFC.plist", RIGHT_LETTER, particles.sparkle_star),
        Particles("fcRight.plist", WORD_DONE, particles.sparkle_star),
        Tune("fcwordRight.wav", RIGHT_CHIME),
        Tune("wrongback.mp3", WRONG_BACK),
        Tune("fcBtnMusic.mp3", PAGE_POP),
        Tune("fcECbtnMusic.mp3", LANGUAGE_SWISH),
        Tune("FcSankai.mp3", SCATTER),
    ]
    + [Speech("%s.mp3" % letter.lower(), letter) for letter in string.ascii_uppercase]
    + [Speech(mandarin_sound(english), spoken, voice="cmn-latn-pinyin+f3", speed=120)
       for _, _, _, _, _, spoken, english in WORDS]
)
