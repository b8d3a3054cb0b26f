"""Friendly simple objects of the park, drawn onto a Canvas around a centre point and scaled by
a size, so the same drawing serves a small button icon and a big background piece."""

import math

from . import palette as P
from .canvas import Canvas


def _outline(size):
    return max(1.5, size * 0.035)


def cloud(c, cx, cy, w, colour=P.CLOUD):
    """A puffy cloud w wide: a flat base and three bumps."""
    h = w * 0.42
    c.rect((cx - w / 2, cy - h * 0.05, cx + w / 2, cy + h / 2), colour, radius=h * 0.27)
    c.circle((cx - w * 0.22, cy), h * 0.42, colour)
    c.circle((cx + w * 0.02, cy - h * 0.2), h * 0.56, colour)
    c.circle((cx + w * 0.26, cy + h * 0.02), h * 0.38, colour)


def sun(c, cx, cy, r, face=True):
    """A smiling sun of radius r with twelve rounded rays."""
    for i in range(12):
        a = math.radians(i * 30)
        x0, y0 = cx + math.cos(a) * r * 1.15, cy + math.sin(a) * r * 1.15
        x1, y1 = cx + math.cos(a) * r * 1.5, cy + math.sin(a) * r * 1.5
        c.line([(x0, y0), (x1, y1)], P.SUN_RAY, r * 0.16)
    c.circle((cx, cy), r, P.SUN, outline=P.SUN_RAY, width=r * 0.06)
    if face:
        _smile_face(c, cx, cy + r * 0.05, r * 0.8)


def _smile_face(c, cx, cy, r, ink=P.INK):
    eye = r * 0.12
    c.circle((cx - r * 0.35, cy - r * 0.2), eye, ink)
    c.circle((cx + r * 0.35, cy - r * 0.2), eye, ink)
    c.circle((cx - r * 0.32, cy - r * 0.25), eye * 0.4, P.WHITE)
    c.circle((cx + r * 0.38, cy - r * 0.25), eye * 0.4, P.WHITE)
    c.circle((cx - r * 0.6, cy + r * 0.12), r * 0.14, P.BLUSH)
    c.circle((cx + r * 0.6, cy + r * 0.12), r * 0.14, P.BLUSH)
    c.arc((cx - r * 0.35, cy - r * 0.2, cx + r * 0.35, cy + r * 0.4), 20, 160, ink, r * 0.08)


def ferris_wheel(c, cx, cy, r, rim=P.RED, legs=P.BLUE, with_legs=True, cabins=P.BRIGHT):
    """A ferris wheel of radius r centred on its hub, on two legs reaching 1.3 r below the hub."""
    ink = P.INK
    line = _outline(r * 2)
    if with_legs:
        foot = cy + r * 1.3
        for side in (-1, 1):
            c.line([(cx, cy), (cx + side * r * 0.7, foot)], ink, r * 0.13 + line * 2)
            c.line([(cx, cy), (cx + side * r * 0.7, foot)], legs, r * 0.13)
        c.rect((cx - r * 0.95, foot - r * 0.06, cx + r * 0.95, foot + r * 0.1), legs, radius=r * 0.08,
               outline=ink, width=line)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c.line([(cx, cy), (cx + math.cos(a) * r, cy + math.sin(a) * r)], P.WHITE, r * 0.05)
    c.circle((cx, cy), r, None, outline=ink, width=r * 0.11 + line * 2)
    c.circle((cx, cy), r - line, None, outline=rim, width=r * 0.11)
    c.circle((cx, cy), r * 0.62, None, outline=P.lighter(rim, 0.35), width=r * 0.045)
    for i in range(8):
        a = math.radians(i * 45)
        px, py = cx + math.cos(a) * r, cy + math.sin(a) * r
        cab = r * 0.2
        colour = cabins[i % len(cabins)]
        c.line([(px, py), (px, py + cab * 0.6)], ink, line * 1.2)
        c.pieslice((px - cab, py + cab * 0.1, px + cab, py + cab * 2.1), 0, 180, ink)
        c.pieslice((px - cab + line, py + cab * 0.1 + line, px + cab - line, py + cab * 2.1 - line),
                   0, 180, colour)
        c.rect((px - cab * 1.05, py + cab * 0.95, px + cab * 1.05, py + cab * 1.2), ink, radius=cab * 0.1)
    c.circle((cx, cy), r * 0.16, P.YELLOW, outline=ink, width=line)


def cards(c, cx, cy, s):
    """Two flashcards fanned out, the front one showing "Aa", about s wide."""
    cw, ch = s * 0.56, s * 0.74
    for angle, colour, letter in ((14, P.BLUE, None), (-10, P.WHITE, "Aa")):
        card = Canvas(int(cw + 8), int(ch + 8), supersample=c.ss)
        card.rect((4, 4, 4 + cw, 4 + ch), colour, radius=cw * 0.14, outline=P.INK, width=_outline(s))
        if letter:
            card.text((4 + cw / 2, 4 + ch * 0.48), letter, cw * 0.5, P.RED)
            card.rect((4 + cw * 0.2, 4 + ch * 0.78, 4 + cw * 0.8, 4 + ch * 0.84), P.lighter(P.INK, 0.6),
                      radius=ch * 0.03)
        else:
            star(card, 4 + cw / 2, 4 + ch / 2, cw * 0.3, P.YELLOW)
        offset = -s * 0.1 if letter is None else s * 0.08
        c.stamp_canvas(card, (cx + offset, cy), angle)


def star(c, cx, cy, r, colour, outline=P.INK):
    points = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        points.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.polygon(points, colour, outline=outline, width=max(1, r * 0.08))


def lion_face(c, cx, cy, r):
    """A smiling lion's head of radius r (mane included)."""
    ink = P.INK
    line = _outline(r * 2)
    for i in range(12):
        a = math.radians(i * 30)
        c.circle((cx + math.cos(a) * r * 0.74, cy + math.sin(a) * r * 0.74), r * 0.3, ink)
    for i in range(12):
        a = math.radians(i * 30)
        c.circle((cx + math.cos(a) * r * 0.74, cy + math.sin(a) * r * 0.74), r * 0.3 - line, P.LION_MANE)
    c.circle((cx, cy), r * 0.76, P.LION_MANE)
    for side in (-1, 1):
        c.circle((cx + side * r * 0.45, cy - r * 0.48), r * 0.17, P.LION_FUR, outline=ink, width=line)
    face_r = r * 0.62
    c.circle((cx, cy + r * 0.04), face_r, P.LION_FUR, outline=ink, width=line)
    c.ellipse((cx - r * 0.3, cy + r * 0.08, cx + r * 0.3, cy + r * 0.5), P.lighter(P.LION_FUR, 0.5))
    eye = r * 0.08
    for side in (-1, 1):
        c.circle((cx + side * r * 0.24, cy - r * 0.12), eye, ink)
        c.circle((cx + side * r * 0.24 + eye * 0.3, cy - r * 0.12 - eye * 0.35), eye * 0.38, P.WHITE)
        c.circle((cx + side * r * 0.42, cy + r * 0.16), r * 0.09, P.BLUSH)
    c.polygon([(cx - r * 0.11, cy + r * 0.1), (cx + r * 0.11, cy + r * 0.1), (cx, cy + r * 0.22)],
              P.WOOD_DARK, outline=ink, width=line * 0.6)
    c.arc((cx - r * 0.2, cy + r * 0.1, cx + r * 0.2, cy + r * 0.42), 20, 160, ink, line)


def speech_bubble(c, cx, cy, w, tail="left"):
    """A white round speech bubble w wide with three dots, its tail pointing down to one side."""
    h = w * 0.72
    line = _outline(w)
    tx = cx - w * 0.28 if tail == "left" else cx + w * 0.28
    tip = (cx - w * 0.5 if tail == "left" else cx + w * 0.5, cy + h * 0.62)
    c.polygon([(tx - w * 0.1, cy + h * 0.2), (tx + w * 0.12, cy + h * 0.25), tip], P.INK)
    c.ellipse((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), P.WHITE, outline=P.INK, width=line)
    c.polygon([(tx - w * 0.1 + line, cy + h * 0.18), (tx + w * 0.12 - line, cy + h * 0.22),
               (tip[0] + (line if tail == "left" else -line) * 1.5, tip[1] - line * 2)], P.WHITE)
    for i in (-1, 0, 1):
        c.circle((cx + i * w * 0.22, cy), w * 0.07, P.TEAL)


def gift_box(c, cx, cy, s, box=P.RED, ribbon=P.YELLOW):
    """A wrapped present about s wide with a bow on its lid."""
    ink = P.INK
    line = _outline(s)
    bw, bh = s * 0.74, s * 0.5
    top = cy - s * 0.05
    for side in (-1, 1):
        c.ellipse((cx + side * s * 0.2 - s * 0.15, top - s * 0.3, cx + side * s * 0.2 + s * 0.15, top - s * 0.06),
                  ribbon, outline=ink, width=line)
    c.rect((cx - bw / 2, top, cx + bw / 2, top + bh), box, radius=s * 0.05, outline=ink, width=line)
    c.rect((cx - bw * 0.58, top - s * 0.1, cx + bw * 0.58, top + s * 0.08), P.lighter(box, 0.15), radius=s * 0.04,
           outline=ink, width=line)
    c.rect((cx - s * 0.07, top - s * 0.1, cx + s * 0.07, top + bh), ribbon, outline=ink, width=line)
    c.circle((cx, top - s * 0.12), s * 0.08, ribbon, outline=ink, width=line)


def puzzle_question(c, cx, cy, s, colour=P.PURPLE):
    """A jigsaw piece about s wide carrying a big question mark."""
    ink = P.INK
    line = _outline(s)
    half = s * 0.33
    knob = s * 0.13
    body = (cx - half, cy - half + knob * 0.5, cx + half, cy + half + knob * 0.5)
    for fill, grow in ((ink, line), (colour, 0)):
        c.rect((body[0] - grow, body[1] - grow, body[2] + grow, body[3] + grow), fill, radius=s * 0.08)
        c.circle((cx, body[1] - knob * 0.6), knob + grow, fill)
        c.circle((body[2] + knob * 0.6, cy + knob * 0.5), knob + grow, fill)
    c.text((cx - s * 0.02, cy + knob * 0.55), "?", s * 0.6, P.WHITE, outline=ink, outline_width=line * 0.8)


def arrow(c, cx, cy, s, direction, colour=P.WHITE, outline=P.INK):
    """A fat rounded arrow about s long pointing "up", "down", "left" or "right"."""
    head, shaft = s * 0.5, s * 0.22
    # drawn pointing up, then turned
    pts = [(0, -s / 2), (head, 0), (shaft, 0), (shaft, s / 2), (-shaft, s / 2), (-shaft, 0), (-head, 0)]
    turn = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    a = math.radians(turn)
    rot = [(cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    c.polygon(rot, colour, outline=outline, width=_outline(s) * 1.6)


def balloon(c, cx, cy, r, colour, string_length=None):
    """A party balloon of radius r on a curly string hanging below it."""
    ink = P.INK
    line = _outline(r * 2)
    length = r * 1.8 if string_length is None else string_length
    knot_y = cy + r * 1.18
    pts = [(cx + math.sin(t / 6) * r * 0.12, knot_y + t * length / 24) for t in range(25)]
    c.line(pts, ink, line * 0.7)
    c.polygon([(cx, knot_y - r * 0.1), (cx - r * 0.14, knot_y + r * 0.08), (cx + r * 0.14, knot_y + r * 0.08)],
              colour, outline=ink, width=line * 0.6)
    c.ellipse((cx - r, cy - r * 1.15, cx + r, cy + r * 1.15), colour, outline=ink, width=line)
    c.ellipse((cx - r * 0.55, cy - r * 0.8, cx - r * 0.2, cy - r * 0.3), P.lighter(colour, 0.55))


def bunting(c, points, flag, colours=P.BRIGHT):
    """A string of triangular flags along a polyline; flag is each flag's width."""
    c.line(points, P.INK, max(1.5, flag * 0.06))
    n = 0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        steps = max(1, int(length // (flag * 1.2)))
        for i in range(steps):
            t0 = (i + 0.1) / steps
            t1 = (i + 0.9) / steps
            a = (x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0)
            b = (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)
            tip = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + flag * 0.95)
            c.polygon([a, b, tip], colours[n % len(colours)], outline=P.INK, width=max(1, flag * 0.05))
            n += 1


def tent(c, cx, base, w, colours=(P.RED, P.WHITE)):
    """A striped circus tent w wide standing on the line y = base, with a flag on top."""
    ink = P.INK
    line = _outline(w)
    h = w * 0.55
    wall_top = base - h * 0.45
    stripes = 6
    for i in range(stripes):
        x0 = cx - w / 2 + i * w / stripes
        c.rect((x0, wall_top, x0 + w / stripes, base), colours[i % 2])
    c.rect((cx - w / 2, wall_top, cx + w / 2, base), None, outline=ink, width=line)
    c.polygon([(cx - w * 0.14, base), (cx, wall_top + h * 0.08), (cx + w * 0.14, base)], P.INK)
    apex = (cx, base - h)
    for i in range(stripes):
        x0 = cx - w * 0.56 + i * w * 1.12 / stripes
        x1 = x0 + w * 1.12 / stripes
        c.polygon([apex, (x0, wall_top), (x1, wall_top)], colours[(i + 1) % 2])
    c.polygon([apex, (cx - w * 0.56, wall_top), (cx + w * 0.56, wall_top)], None, outline=ink, width=line)
    c.line([apex, (cx, apex[1] - w * 0.16)], ink, line)
    c.polygon([(cx, apex[1] - w * 0.16), (cx + w * 0.12, apex[1] - w * 0.12), (cx, apex[1] - w * 0.08)],
              P.YELLOW, outline=ink, width=line * 0.6)


def coaster(c, x0, x1, base, top, colour=P.PURPLE, support=P.WHITE):
    """A roller-coaster track from x0 to x1 swooping between the ground line base and height top,
    on white supports, with a little car on the first crest."""
    ink = P.INK
    line = max(2.0, (x1 - x0) * 0.008)
    n = 60
    pts = []
    for i in range(n + 1):
        t = i / n
        x = x0 + (x1 - x0) * t
        y = base - (base - top) * (0.55 + 0.45 * math.cos(t * math.pi * 3.2)) * (1 - 0.35 * t)
        pts.append((x, y))
    for x, y in pts[::5]:
        c.line([(x, y), (x, base)], ink, line * 2.2)
        c.line([(x, y), (x, base)], support, line * 1.2)
    c.line(pts, ink, line * 4.5)
    c.line(pts, colour, line * 2.8)
    cx, cy = pts[0]
    car = (x1 - x0) * 0.06
    c.rect((cx - car * 0.2, cy - car * 0.75, cx + car * 1.1, cy), P.RED, radius=car * 0.2, outline=ink, width=line)
    c.circle((cx + car * 0.45, cy - car * 0.95), car * 0.22, P.LION_FUR, outline=ink, width=line * 0.8)


def tree(c, cx, base, h, colour=P.GREEN):
    """A round friendly tree h tall standing on the line y = base."""
    ink = P.INK
    line = _outline(h)
    c.rect((cx - h * 0.07, base - h * 0.45, cx + h * 0.07, base), P.WOOD_DARK, radius=h * 0.03, outline=ink, width=line)
    r = h * 0.33
    c.circle((cx, base - h * 0.64), r, colour, outline=ink, width=line)
    c.circle((cx - r * 0.35, base - h * 0.7), r * 0.35, P.lighter(colour, 0.25))


def flower(c, cx, cy, r, colour):
    for i in range(5):
        a = math.radians(i * 72 - 90)
        c.circle((cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6), r * 0.45, colour)
    c.circle((cx, cy), r * 0.38, P.YELLOW)


def hills(c, width, horizon, colour, bumps, amplitude, phase=0.0):
    """A band of rolling hills over the whole width, their tops around y = horizon."""
    pts = [(0, c.height)]
    for i in range(81):
        x = width * i / 80
        y = horizon - amplitude * (0.5 + 0.5 * math.sin(phase + bumps * math.pi * 2 * i / 80))
        pts.append((x, y))
    pts.append((width, c.height))
    c.polygon(pts, colour)
