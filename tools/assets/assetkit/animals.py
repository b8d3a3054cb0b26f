"""The park's animal riders as whole friendly figures: elephant, sheep, cayman, mouse, dog, cat and
rabbit. Each is drawn around the point between its feet, about 10 u tall, in a pose (arm angles,
leg angles, a bob, an open or smiling mouth, and a look to the left or right), so one drawing gives
every frame of a wave, a wriggle or a ride. Canvas coordinates: y down. Angles as in figures.py."""

import math
from dataclasses import dataclass

from . import palette as P

INK = P.INK


@dataclass(frozen=True)
class Kind:
    fur: tuple
    belly: tuple
    ears: str  # "elephant", "round", "floppy", "pointed", "long", "none"
    muzzle: str  # "trunk", "snout", "button", "long_snout"
    inner_ear: tuple = P.BLUSH
    woolly: bool = False


KINDS = {
    "elephant": Kind((150, 172, 205), (196, 210, 230), "elephant", "trunk", inner_ear=(240, 170, 190)),
    "sheep": Kind((250, 248, 240), (255, 255, 255), "floppy", "button", inner_ear=(240, 190, 170), woolly=True),
    "cayman": Kind((96, 186, 96), (200, 236, 150), "none", "long_snout"),
    "mouse": Kind((170, 170, 185), (225, 225, 235), "round", "button"),
    "dog": Kind((205, 140, 80), (245, 215, 170), "floppy", "snout", inner_ear=(150, 95, 55)),
    "cat": Kind((255, 165, 70), (255, 225, 180), "pointed", "button"),
    "rabbit": Kind((245, 240, 245), (255, 255, 255), "long", "button"),
}


@dataclass(frozen=True)
class Pose:
    arms: tuple = (20, 20)
    legs: tuple = (0, 0)
    bob: float = 0
    mouth: str = "smile"
    look: float = 0  # -1 looks left, 1 looks right


def _end(start, angle, length, side):
    a = math.radians(angle)
    return (start[0] + (side or 1) * math.sin(a) * length, start[1] + math.cos(a) * length)


def _limb(c, start, end, width, colour):
    c.line([start, end], INK, width * 1.3)
    c.line([start, end], colour, width)


def _ears(c, kind, hx, hy, r, line):
    k = KINDS[kind]
    if k.ears == "elephant":
        for side in (-1, 1):
            box = (hx + side * r * 1.35 - r * 0.75, hy - r * 0.75, hx + side * r * 1.35 + r * 0.75, hy + r * 0.75)
            c.ellipse(box, k.fur, outline=INK, width=line)
            inner = (box[0] + r * 0.25, box[1] + r * 0.25, box[2] - r * 0.25, box[3] - r * 0.25)
            c.ellipse(inner, k.inner_ear)
    elif k.ears == "round":
        for side in (-1, 1):
            centre = (hx + side * r * 0.85, hy - r * 0.85)
            c.circle(centre, r * 0.55, k.fur, outline=INK, width=line)
            c.circle(centre, r * 0.35, k.inner_ear)
    elif k.ears == "floppy":
        for side in (-1, 1):
            x = hx + side * r * 0.95
            c.ellipse((x - r * 0.33, hy - r * 0.55, x + r * 0.33, hy + r * 0.55), k.inner_ear, outline=INK, width=line)
    elif k.ears == "pointed":
        for side in (-1, 1):
            pts = [(hx + side * r * 0.2, hy - r * 0.8), (hx + side * r * 0.95, hy - r * 1.35),
                   (hx + side * r * 0.95, hy - r * 0.3)]
            c.polygon(pts, k.fur, outline=INK, width=line)
    elif k.ears == "long":
        for side in (-1, 1):
            x = hx + side * r * 0.45
            c.ellipse((x - r * 0.3, hy - r * 2.3, x + r * 0.3, hy - r * 0.5), k.fur, outline=INK, width=line)
            c.ellipse((x - r * 0.14, hy - r * 2.05, x + r * 0.14, hy - r * 0.7), k.inner_ear)


def _wool(c, cx, cy, r, colour, line):
    """A woolly round shape: a ring of bumps around a disc."""
    for i in range(10):
        a = math.radians(i * 36)
        c.circle((cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8), r * 0.38, colour, outline=INK, width=line)
    c.circle((cx, cy), r * 0.85, colour)


def _face(c, kind, hx, hy, r, pose, line):
    k = KINDS[kind]
    look = pose.look * r * 0.25
    fx = hx + look
    for side in (-1, 1):
        ex, ey = fx + side * r * 0.38, hy - r * 0.12
        c.circle((ex, ey), r * 0.15, INK)
        c.circle((ex + r * 0.05, ey - r * 0.05), r * 0.05, P.WHITE)
        c.circle((fx + side * r * 0.62, hy + r * 0.3), r * 0.14, P.BLUSH)
    if k.muzzle == "trunk":
        d = -1 if pose.look < 0 else 1
        pts = [(fx, hy + r * 0.1), (fx + d * r * 0.15, hy + r * 0.9), (fx + d * r * 0.55, hy + r * 1.15)]
        c.line(pts, INK, r * 0.42)
        c.line(pts, k.fur, r * 0.3)
    elif k.muzzle == "long_snout":
        d = -1 if pose.look < 0 else 1
        sx0, sx1 = fx - r * 0.5, fx + r * 0.5
        if pose.look:
            sx0, sx1 = (fx - r * 1.4, fx + r * 0.3) if d < 0 else (fx - r * 0.3, fx + r * 1.4)
        c.rect((sx0, hy + r * 0.2, sx1, hy + r * 0.85), k.belly, radius=r * 0.3, outline=INK, width=line)
        for i in range(4):
            tx = sx0 + (sx1 - sx0) * (0.2 + i * 0.2)
            c.polygon([(tx - r * 0.07, hy + r * 0.52), (tx + r * 0.07, hy + r * 0.52), (tx, hy + r * 0.68)], P.WHITE)
        c.circle((sx0 + r * 0.2 if d < 0 else sx1 - r * 0.2, hy + r * 0.32), r * 0.06, INK)
    elif k.muzzle == "snout":
        c.ellipse((fx - r * 0.4, hy + r * 0.15, fx + r * 0.4, hy + r * 0.75), k.belly, outline=INK, width=line)
        c.circle((fx, hy + r * 0.28), r * 0.13, INK)
    else:
        c.circle((fx, hy + r * 0.22), r * 0.1, (230, 110, 130) if kind != "sheep" else (200, 120, 110))
        if kind == "cat" or kind == "mouse":
            for side in (-1, 1):
                for dy in (0.18, 0.32):
                    c.line([(fx + side * r * 0.3, hy + r * dy), (fx + side * r * 0.85, hy + r * (dy - 0.08))],
                           INK, max(1, r * 0.04))
    mouth_y = hy + (r * 0.55 if k.muzzle in ("snout", "button") else r * 0.95)
    if k.muzzle in ("trunk", "long_snout"):
        mouth_y = hy + r * 0.55
        mx = fx - r * 0.35 if k.muzzle == "trunk" else fx
    else:
        mx = fx
    if k.muzzle == "long_snout":
        return
    if pose.mouth == "open":
        c.ellipse((mx - r * 0.18, mouth_y - r * 0.05, mx + r * 0.18, mouth_y + r * 0.3), (200, 60, 70), outline=INK,
                  width=line * 0.8)
    else:
        c.arc((mx - r * 0.22, mouth_y - r * 0.15, mx + r * 0.22, mouth_y + r * 0.15), 20, 160, INK, line)


def animal(c, kind, cx, feet, u, pose=None):
    """An animal standing with its feet on y = feet, about 10 u tall, centred on cx."""
    pose = pose or Pose()
    k = KINDS[kind]
    line = max(1.2, 0.14 * u)
    lift = pose.bob * u
    hip_y = feet - 2.6 * u - lift
    shoulder_y = feet - 5.4 * u - lift
    head_r = 2.0 * u
    head_y = feet - 7.4 * u - lift
    if kind == "cayman" or kind == "mouse":
        tail = [(cx + 1.2 * u, hip_y + 0.8 * u), (cx + 2.8 * u, hip_y + 1.2 * u), (cx + 3.6 * u, hip_y + 0.2 * u)]
        width = 0.8 * u if kind == "cayman" else 0.25 * u
        c.line(tail, INK, width + line * 2)
        c.line(tail, k.fur, width)
    for side, angle in zip((-1, 1), pose.legs):
        start = (cx + side * 0.8 * u, hip_y)
        end = _end(start, angle, 2.6 * u - lift * 0.5, 0)
        _limb(c, start, end, 0.9 * u, k.fur)
        c.ellipse((end[0] - 0.6 * u, end[1] - 0.35 * u, end[0] + 0.6 * u, end[1] + 0.3 * u), P.darker(k.fur, 0.85),
                  outline=INK, width=line)
    body = (cx - 1.7 * u, shoulder_y - 0.4 * u, cx + 1.7 * u, hip_y + 0.9 * u)
    if k.woolly:
        _wool(c, cx, (body[1] + body[3]) / 2, 1.9 * u, k.fur, line)
    else:
        c.ellipse(body, k.fur, outline=INK, width=line)
    c.ellipse((cx - 1.0 * u, shoulder_y + 0.3 * u, cx + 1.0 * u, hip_y + 0.6 * u), k.belly)
    if kind == "cayman":
        for i in range(3):
            y = shoulder_y + (0.6 + i * 0.8) * u
            c.line([(cx - 0.6 * u, y), (cx + 0.6 * u, y)], P.darker(k.belly, 0.85), line)
    for side, angle in zip((-1, 1), pose.arms):
        start = (cx + side * 1.3 * u, shoulder_y + 0.4 * u)
        hand = _end(start, angle, 2.3 * u, side)
        _limb(c, start, hand, 0.7 * u, k.fur)
        c.circle(hand, 0.45 * u, k.belly, outline=INK, width=line)
    _ears(c, kind, cx, head_y, head_r, line)
    if k.woolly:
        _wool(c, cx, head_y - head_r * 0.45, head_r * 0.75, k.fur, line)
        c.ellipse((cx - head_r * 0.8, head_y - head_r * 0.6, cx + head_r * 0.8, head_y + head_r * 0.85),
                  (245, 220, 200), outline=INK, width=line)
        _wool(c, cx, head_y - head_r * 0.75, head_r * 0.42, k.fur, line)
    else:
        c.circle((cx, head_y), head_r, k.fur, outline=INK, width=line)
    _face(c, kind, cx, head_y, head_r, pose, line)
