"""The park's colours, shared by every picture so the scenes look like one place."""

SKY_TOP = (70, 170, 240)
SKY_LOW = (190, 232, 255)
CLOUD = (255, 255, 255)
SUN = (255, 210, 63)
SUN_RAY = (255, 178, 40)

GRASS = (120, 200, 80)
GRASS_DARK = (62, 140, 60)
HILL = (160, 220, 120)
PATH = (246, 222, 170)

RED = (242, 84, 84)
ORANGE = (255, 150, 40)
YELLOW = (255, 210, 63)
GREEN = (90, 190, 90)
TEAL = (30, 180, 200)
BLUE = (60, 130, 230)
PURPLE = (150, 95, 225)
PINK = (242, 100, 175)

CREAM = (255, 248, 228)
WOOD = (214, 150, 90)
WOOD_DARK = (150, 95, 50)
WHITE = (255, 255, 255)
INK = (40, 45, 80)

LION_FUR = (255, 196, 70)
LION_MANE = (230, 120, 40)
BLUSH = (255, 150, 150)

BRIGHT = (RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK)


def darker(colour, factor=0.8):
    """The colour scaled towards black; alpha, if any, kept."""
    rgb = tuple(max(0, min(255, round(c * factor))) for c in colour[:3])
    return rgb + tuple(colour[3:])


def lighter(colour, amount=0.3):
    """The colour moved `amount` of the way towards white; alpha, if any, kept."""
    rgb = tuple(max(0, min(255, round(c + (255 - c) * amount))) for c in colour[:3])
    return rgb + tuple(colour[3:])

