"""The win celebration: a sunburst backdrop with its cheer, four round decorations that spin, the
lion cheering with a trophy (it wags about its feet), the burst of sparkles and the fanfare."""

import math

from assetkit import figures, particles
from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Layout, Particles, Sheet, Tune
from assetkit.canvas import Canvas, squash_to
from assetkit.particles import Emitter
from assetkit.plists import Placed
from assetkit.sound import Note

SCREEN = (1280, 768)
STORED_WIDTH = 1024
DECORATION = 200
FIGURE_SIZE = (300, 400)
# The scene lowers the lion by this much from its layout position and stands it on its feet.
FIGURE_DROP = 180
FIGURE_FEET = (640, 70)


def backdrop():
    """Rays of sunshine from the middle, bunting along the top and the cheer above the lion; drawn
    at screen width and stored 1024 wide (the scene stretches untagged sprites by 1.25 in x)."""
    w, h = SCREEN
    c = Canvas(w, h, background=P.lighter(P.YELLOW, 0.5), supersample=2)
    cx, cy = w / 2, h * 0.55
    rays = 24
    for i in range(rays):
        if i % 2:
            continue
        a0, a1 = math.radians(i * 360 / rays), math.radians((i + 1) * 360 / rays)
        far = 1400
        c.polygon([(cx, cy), (cx + math.cos(a0) * far, cy + math.sin(a0) * far),
                   (cx + math.cos(a1) * far, cy + math.sin(a1) * far)], P.lighter(P.ORANGE, 0.55))
    c.circle((cx, cy), 250, P.lighter(P.YELLOW, 0.35))
    shapes.bunting(c, [(0, 20), (320, 70), (640, 44), (960, 70), (1280, 20)], 34)
    c.text((w / 2, 150), "Well done!", 96, P.RED, outline=P.WHITE, outline_width=7)
    c.rect((0, h - 60, w, h), P.GRASS)
    shapes.hills(c, w, h - 60, P.GRASS, bumps=2, amplitude=14, phase=1.0)
    for i, (x, y) in enumerate(((90, 730), (230, 748), (1050, 740), (1190, 726), (420, 752), (860, 752))):
        shapes.flower(c, x, y, 12, P.BRIGHT[i % len(P.BRIGHT)])
    return squash_to(c.result(), STORED_WIDTH)


def rosette(colour, points):
    """A prize rosette: a ring of petals round a star, so its turning shows."""
    s = DECORATION
    c = Canvas(s, s)
    cx = cy = s / 2
    for i in range(points):
        a = math.radians(i * 360 / points)
        px, py = cx + math.cos(a) * s * 0.33, cy + math.sin(a) * s * 0.33
        c.circle((px, py), s * 0.14, P.lighter(colour, 0.35) if i % 2 else colour, outline=P.INK, width=3)
    c.circle((cx, cy), s * 0.3, P.WHITE, outline=P.INK, width=4)
    shapes.star(c, cx, cy + 4, s * 0.24, colour)
    return c.result()


def pinwheel(colours):
    """A four-bladed pinwheel with a yellow pin."""
    s = DECORATION
    c = Canvas(s, s)
    cx = cy = s / 2
    r = s * 0.46
    for i, colour in enumerate(colours):
        a = math.radians(i * 90)
        tip = (cx + math.cos(a) * r, cy + math.sin(a) * r)
        side = (cx + math.cos(a + math.radians(90)) * r * 0.55, cy + math.sin(a + math.radians(90)) * r * 0.55)
        c.polygon([(cx, cy), tip, side], colour, outline=P.INK, width=3)
    c.circle((cx, cy), s * 0.08, P.YELLOW, outline=P.INK, width=3)
    return c.result()


def wheel():
    """The ferris wheel without its legs, cabins all round."""
    s = DECORATION
    c = Canvas(s, s)
    shapes.ferris_wheel(c, s / 2, s / 2, s * 0.3, with_legs=False)
    return c.result()


def cheering_lion():
    """The lion with both paws up, a gold trophy in its right paw; its feet on the bottom edge."""
    w, h = FIGURE_SIZE
    c = Canvas(w, h)
    r = 78
    cx, cy = w / 2, 150
    paws = ((cx - 118, 82), (cx + 112, 70))
    trophy_x, trophy_y = paws[1]
    figures.lion(c, cx, cy, r, paws, mouth="open")
    for side in (-1, 1):
        c.ellipse((cx + side * 42 - 34, h - 44, cx + side * 42 + 34, h - 4), P.LION_FUR, outline=P.INK, width=3)
    cup = (trophy_x - 30, trophy_y - 66, trophy_x + 30, trophy_y - 16)
    c.rect((trophy_x - 8, trophy_y - 20, trophy_x + 8, trophy_y - 4), P.darker(P.YELLOW, 0.8), outline=P.INK, width=2)
    c.pieslice((cup[0], cup[1] - 40, cup[2], cup[3]), 0, 180, P.YELLOW)
    c.rect((cup[0], cup[1], cup[2], cup[1] + 6), P.YELLOW, outline=P.INK, width=2)
    shapes.star(c, trophy_x, trophy_y - 40, 12, P.WHITE)
    return c.result()


FRAMES = {
    "win_backdrop.png": backdrop,
    "win_rosette_red.png": lambda: rosette(P.RED, 10),
    "win_pinwheel.png": lambda: pinwheel((P.BLUE, P.GREEN, P.PINK, P.ORANGE)),
    "win_wheel.png": wheel,
    "win_rosette_blue.png": lambda: rosette(P.TEAL, 8),
    "win_lion.png": cheering_lion,
}

# Layout points, y up. The lion's record sits FIGURE_DROP above its feet (see the scene).
BASE_LIST = [
    Placed("win_backdrop.png", 640, 384, z=-1),
    Placed("win_rosette_red.png", 170, 560, tag=103, z=1),
    Placed("win_pinwheel.png", 1110, 560, tag=104, z=1),
    Placed("win_wheel.png", 250, 230, tag=105, z=1),
    Placed("win_rosette_blue.png", 1030, 230, tag=106, z=1),
    Placed("win_lion.png", FIGURE_FEET[0], FIGURE_FEET[1] + FIGURE_DROP, tag=107, z=3),
]

# Stars of every colour bursting up from the middle of the screen and raining down.
SPARKLES = Emitter(
    duration=2.0,
    max_particles=220,
    life=1.6,
    life_variance=0.4,
    angle=90,
    angle_variance=60,
    speed=420,
    speed_variance=120,
    gravity=(0, -420),
    source_variance=(300, 40),
    start_size=36,
    start_size_variance=12,
    finish_size=16,
    rotation_start_variance=180,
    rotation_end=540,
    rotation_end_variance=180,
    start_colour=(0.8, 0.7, 0.6, 1.0),
    start_colour_variance=(0.2, 0.3, 0.4, 0.0),
    finish_colour=(1.0, 0.9, 0.7, 0.2),
)

# Ta-da: a rising arpeggio on a bright square lead over a held major chord.
C5, E5, G5, C6 = 523.25, 659.25, 783.99, 1046.5
LEAD = [Note(C5, 0.13, "square", 0.35), Note(E5, 0.13, "square", 0.35), Note(G5, 0.13, "square", 0.35),
        Note(C6, 0.7, "square", 0.4, release=0.5)]
CHORD_LOW = [Note(0, 0.39), Note(C5 / 2, 0.8, "triangle", 0.5, release=0.6)]
CHORD_MID = [Note(0, 0.39), Note(E5, 0.8, "triangle", 0.3, release=0.6)]
SPARKLE = [Note(0, 0.45), Note(2093, 0.08, "sine", 0.25), Note(2637, 0.08, "sine", 0.25), Note(3136, 0.3, "sine", 0.2)]

ASSETS = [
    Sheet("WinLayer", FRAMES),
    Layout("gamebaseimagelist.plist", {"baseList": BASE_LIST}, sheets=["WinLayer"]),
    Particles("shopwin.plist", SPARKLES, particles.sparkle_star),
    Tune("tgfgameWin.mp3", [LEAD, CHORD_LOW, CHORD_MID, SPARKLE]),
]
