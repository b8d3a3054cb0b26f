"""The loading screen's background (shared with the character choice): a sunny fairground with
open ground in the middle where the children stand, and a calm dark strip at the bottom right
where the yellow "Loading" text runs (screen point (1112, 39))."""

from assetkit import palette as P
from assetkit import shapes
from assetkit.assets import Picture
from assetkit.canvas import Canvas, squash_to

SCREEN = (1280, 768)
STORED_WIDTH = 1024  # the scenes draw it at x-scale 1.25


def loading_background():
    w, h = SCREEN
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, 520), P.SKY_TOP, P.SKY_LOW)
    shapes.sun(c, 1140, 160, 48)
    for x, y, size in ((260, 150, 170), (620, 90, 150), (900, 190, 120)):
        shapes.cloud(c, x, y, size)
    shapes.bunting(c, [(0, 20), (320, 70), (640, 40), (960, 70), (1280, 20)], 34)
    shapes.hills(c, w, 470, P.HILL, bumps=1.7, amplitude=60, phase=1.2)
    shapes.ferris_wheel(c, 470, 330, 95, rim=P.lighter(P.RED, 0.35), legs=P.lighter(P.BLUE, 0.4))
    shapes.tent(c, 960, 500, 150, (P.lighter(P.PURPLE, 0.3), P.WHITE))
    c.rect((0, 500, w, h), P.GRASS)
    shapes.hills(c, w, 512, P.GRASS, bumps=1.2, amplitude=18, phase=0.3)
    c.ellipse((90, 540, 1190, 700), P.lighter(P.GRASS, 0.25))
    c.rect((0, 690, w, h), P.GRASS_DARK)
    shapes.hills(c, w, 700, P.GRASS_DARK, bumps=3.0, amplitude=14)
    for x, y, r, colour in ((70, 330, 34, P.RED), (130, 270, 30, P.YELLOW), (1210, 360, 34, P.PURPLE),
                            (1150, 300, 28, P.TEAL), (1240, 250, 26, P.PINK)):
        shapes.balloon(c, x, y, r, colour)
    for x, base, height in ((40, 560, 140), (1245, 575, 150)):
        shapes.tree(c, x, base, height)
    for i, x in enumerate((120, 260, 410, 560, 700)):
        shapes.flower(c, x, 735, 12, P.BRIGHT[(i * 3) % len(P.BRIGHT)])
    return squash_to(c.result(), STORED_WIDTH)


ASSETS = [Picture("s81bg.jpg", loading_background)]
