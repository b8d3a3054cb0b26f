"""Buttons and captions. Every button comes in two states drawn by one function: normal (the face
raised on a darker edge) and pressed (the face pushed down onto the edge and darkened), so a
child sees the press."""

from . import palette as P
from .canvas import Canvas, darken_picture

PRESSED_DARKEN = 0.8
OUTLINE = 3


def tile_button(width, height, colour, draw_icon, pressed, depth=10):
    """A rounded square button. draw_icon(canvas, cx, cy, size) paints the icon on the face."""
    c = Canvas(width, height)
    pad = OUTLINE
    sink = depth - 3 if pressed else 0
    face_bottom = height - pad - depth
    edge = (pad, pad + depth, width - pad, height - pad)
    radius = min(width, height) * 0.2
    c.rect(edge, P.darker(colour, 0.65), radius=radius, outline=P.INK, width=OUTLINE)
    face = (pad, pad + sink, width - pad, face_bottom + sink)
    c.rect(face, colour, radius=radius, outline=P.INK, width=OUTLINE)
    inset = OUTLINE + 5
    c.rect((face[0] + inset + radius * 0.3, face[1] + inset * 0.7, face[2] - inset - radius * 0.3, face[1] + inset * 0.7 + 8),
           P.lighter(colour, 0.45), radius=4)
    cx = (face[0] + face[2]) / 2
    cy = (face[1] + face[3]) / 2 + 2
    draw_icon(c, cx, cy, min(face[2] - face[0], face[3] - face[1]) - 2 * inset)
    picture = c.result()
    return darken_picture(picture, PRESSED_DARKEN) if pressed else picture


def round_button(diameter, colour, draw_icon, pressed, depth=7):
    """A round button diameter wide (plus its edge below). draw_icon(canvas, cx, cy, size)."""
    size = diameter + depth
    c = Canvas(size, size)
    r = diameter / 2 - OUTLINE
    cx = size / 2
    sink = depth - 2 if pressed else 0
    c.circle((cx, size / 2 + depth / 2), r, P.darker(colour, 0.65), outline=P.INK, width=OUTLINE)
    cy = size / 2 - depth / 2 + sink
    c.circle((cx, cy), r, colour, outline=P.INK, width=OUTLINE)
    c.circle((cx, cy), r - OUTLINE - 3, None, outline=P.lighter(colour, 0.45), width=3)
    draw_icon(c, cx, cy, r * 1.1)
    picture = c.result()
    return darken_picture(picture, PRESSED_DARKEN) if pressed else picture


def caption(width, height, text, highlighted):
    """A pill-shaped word label; the highlighted state is sunshine yellow with a glowing rim."""
    c = Canvas(width, height)
    fill = P.YELLOW if highlighted else P.WHITE
    rim = P.ORANGE if highlighted else P.INK
    c.rect((1, 1, width - 1, height - 1), fill, radius=(height - 2) / 2, outline=rim, width=OUTLINE)
    size = c.fit_size(text, width - 28, height * 0.62)
    c.text((width / 2, height / 2 + 1), text, size, P.INK)
    return c.result()
