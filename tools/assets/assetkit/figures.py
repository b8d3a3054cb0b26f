"""The park's characters as whole figures: the girl and the boy whom the child plays, and the
lion who sells tickets and balloons. Each is drawn around a point in a pose (leg and arm angles,
face), so one drawing gives every frame of a walk, a wave or a reach. Canvas coordinates: y down.

Angles are in degrees. A leg's angle is measured from straight down, positive swinging its foot
to the right (the way the children walk). An arm's angle is measured from hanging down, positive
lifting it away from the body on its own side (90: straight out, 180: straight up)."""

import math
from dataclasses import dataclass

from . import palette as P
from . import shapes

SKIN = (255, 221, 189)
GIRL_HAIR = (120, 72, 40)
BOY_HAIR = (70, 50, 40)
SHOE = (90, 60, 50)


@dataclass(frozen=True)
class Pose:
    """legs: (left, right) leg angles; arms: (left, right) arm angles; reach stretches the arms
    (1: normal length); bob lifts the body above the feet by that many units; mouth "smile" or
    "open"."""

    legs: tuple = (0, 0)
    arms: tuple = (12, 12)
    reach: float = 1.0
    bob: float = 0
    mouth: str = "smile"


@dataclass(frozen=True)
class ChildLook:
    sex: str  # "girl" or "boy"

    @property
    def top(self):
        return P.PINK if self.sex == "girl" else P.BLUE

    @property
    def bottom(self):
        return P.lighter(P.PINK, 0.2) if self.sex == "girl" else (40, 90, 120)


def _limb_end(start, angle, length, side):
    """Where a limb from start at angle ends (see the module note; side -1 left, +1 right, for
    arms; 0 for legs, whose angle is signed by itself)."""
    a = math.radians(angle)
    direction = side if side else 1
    return (start[0] + direction * math.sin(a) * length, start[1] + math.cos(a) * length)


def _limb(c, start, end, width, colour):
    c.line([start, end], P.INK, width * 1.35)
    c.line([start, end], colour, width)


def _shoulder_y(feet, u, pose):
    return feet - 5.3 * u - pose.bob * u


def _arm_start(cx, feet, u, pose, side):
    return (cx + side * 1.05 * u, _shoulder_y(feet, u, pose) + 0.35 * u)


def child_hands(cx, feet, u, pose=None):
    """The (left, right) hand points of child(c, look, cx, feet, u, pose), without drawing."""
    pose = pose or Pose()
    return [_limb_end(_arm_start(cx, feet, u, pose, side), angle, 2.4 * u * pose.reach, side)
            for side, angle in zip((-1, 1), pose.arms)]


def _face(c, cx, cy, u, mouth):
    for side in (-1, 1):
        ex = cx + side * 0.78 * u
        c.circle((ex, cy), 0.26 * u, P.INK)
        c.circle((ex + 0.08 * u, cy - 0.09 * u), 0.09 * u, P.WHITE)
        c.circle((cx + side * 1.25 * u, cy + 0.62 * u), 0.3 * u, P.BLUSH)
    if mouth == "open":
        c.ellipse((cx - 0.45 * u, cy + 0.55 * u, cx + 0.45 * u, cy + 1.2 * u), (200, 60, 70), outline=P.INK,
                  width=0.1 * u)
    else:
        c.arc((cx - 0.55 * u, cy + 0.1 * u, cx + 0.55 * u, cy + 1.0 * u), 25, 155, P.INK, 0.16 * u)


def _head(c, look, cx, cy, u, mouth):
    r = 2.1 * u
    line = 0.14 * u
    if look.sex == "girl":
        for side in (-1, 1):
            px, py = cx + side * 2.0 * u, cy - 0.2 * u
            c.circle((px, py), 0.85 * u, GIRL_HAIR, outline=P.INK, width=line)
            c.circle((px - side * 0.15 * u, py - 0.85 * u), 0.38 * u, P.RED, outline=P.INK, width=line * 0.8)
    c.circle((cx, cy), r, SKIN, outline=P.INK, width=line)
    hair = GIRL_HAIR if look.sex == "girl" else BOY_HAIR
    c.pieslice((cx - r - line, cy - r - line, cx + r + line, cy + r * 0.9), 180, 360, P.INK)
    c.pieslice((cx - r, cy - r, cx + r, cy + r * 0.8), 180, 360, hair)
    if look.sex == "boy":
        for i in range(5):
            x = cx - r * 0.8 + i * r * 0.4
            c.polygon([(x - 0.35 * u, cy - r * 0.35), (x + 0.35 * u, cy - r * 0.35), (x + 0.15 * u, cy + 0.05 * u)],
                      hair)
        c.arc((cx - 0.1 * u, cy - r - 0.55 * u, cx + 0.7 * u, cy - r + 0.25 * u), 150, 330, P.INK, line * 1.6)
    else:
        c.pieslice((cx - r * 0.95, cy - r * 0.75, cx + r * 0.2, cy + r * 0.15), 180, 360, hair)
        c.pieslice((cx - r * 0.1, cy - r * 0.75, cx + r * 0.95, cy + r * 0.1), 180, 360, hair)
    _face(c, cx, cy + 0.25 * u, u, mouth)


def child(c, look, cx, feet, u, pose=None):
    """A child standing (or walking) with its feet on the line y = feet, about 10 u tall.
    Returns the two hand points (left, right)."""
    pose = pose or Pose()
    lift = pose.bob * u
    hip = (cx, feet - 3.0 * u - lift)
    shoulder_y = _shoulder_y(feet, u, pose)
    head_y = feet - 7.5 * u - lift
    leg_len = 3.0 * u - lift * 0.5
    for side, angle in zip((-1, 1), pose.legs):
        start = (cx + side * 0.6 * u, hip[1])
        end = _limb_end(start, angle, leg_len, 0)
        _limb(c, start, end, 0.78 * u, SKIN)
        c.ellipse((end[0] - 0.55 * u + 0.2 * u, end[1] - 0.35 * u, end[0] + 0.55 * u + 0.2 * u, end[1] + 0.3 * u),
                  SHOE, outline=P.INK, width=0.12 * u)
    line = 0.14 * u
    if look.sex == "girl":
        c.polygon([(cx - 1.1 * u, shoulder_y), (cx + 1.1 * u, shoulder_y), (cx + 2.0 * u, hip[1] + 0.8 * u),
                   (cx - 2.0 * u, hip[1] + 0.8 * u)], look.top, outline=P.INK, width=line)
        for i in range(-1, 2):
            c.circle((cx + i * 0.9 * u, hip[1] + 0.1 * u), 0.22 * u, P.WHITE)
        c.pieslice((cx - 0.8 * u, shoulder_y - 0.5 * u, cx + 0.8 * u, shoulder_y + 0.7 * u), 0, 180, P.WHITE)
    else:
        c.rect((cx - 1.25 * u, hip[1] - 0.3 * u, cx + 1.25 * u, hip[1] + 0.9 * u), look.bottom, radius=0.3 * u,
               outline=P.INK, width=line)
        c.rect((cx - 1.3 * u, shoulder_y, cx + 1.3 * u, hip[1] + 0.1 * u), look.top, radius=0.5 * u, outline=P.INK,
               width=line)
        c.rect((cx - 1.2 * u, shoulder_y + 1.1 * u, cx + 1.2 * u, shoulder_y + 1.5 * u), P.YELLOW)
    hands = child_hands(cx, feet, u, pose)
    for side, hand in zip((-1, 1), hands):
        _limb(c, _arm_start(cx, feet, u, pose, side), hand, 0.62 * u, look.top)
        c.circle(hand, 0.45 * u, SKIN, outline=P.INK, width=0.12 * u)
    _head(c, look, cx, head_y, u, pose.mouth)
    return hands


def coin(c, cx, cy, r):
    c.circle((cx, cy), r, P.YELLOW, outline=P.INK, width=max(1.5, r * 0.18))
    shapes.star(c, cx, cy, r * 0.55, P.lighter(P.YELLOW, 0.5), outline=P.darker(P.YELLOW, 0.75))


def lion(c, cx, cy, r, paws, eyes="open", mouth="smile", tilt=0):
    """A lion's upper body: the head (mane radius r) at (cx, cy), the body below it and two arms
    ending in paws at the given points (left, right). tilt moves the head sideways by that many
    radii (a sleepy nod)."""
    ink = P.INK
    line = max(1.5, r * 0.07)
    body_top = cy + r * 0.55
    c.ellipse((cx - r * 0.95, body_top, cx + r * 0.95, body_top + r * 2.2), P.LION_FUR, outline=ink, width=line)
    c.ellipse((cx - r * 0.55, body_top + r * 0.35, cx + r * 0.55, body_top + r * 1.9), P.lighter(P.LION_FUR, 0.5))
    for side, paw in zip((-1, 1), paws):
        start = (cx + side * r * 0.7, body_top + r * 0.45)
        c.line([start, paw], ink, r * 0.42)
        c.line([start, paw], P.LION_FUR, r * 0.3)
        c.circle(paw, r * 0.24, P.LION_FUR, outline=ink, width=line)
    hx = cx + tilt * r
    shapes.lion_face(c, hx, cy, r)
    if eyes == "closed":
        for side in (-1, 1):
            ex, ey = hx + side * r * 0.24, cy - r * 0.12
            c.circle((ex, ey), r * 0.12, P.LION_FUR)
            c.arc((ex - r * 0.1, ey - r * 0.08, ex + r * 0.1, ey + r * 0.08), 10, 170, ink, line)
    if mouth == "open":
        c.ellipse((hx - r * 0.12, cy + r * 0.24, hx + r * 0.12, cy + r * 0.42), (200, 60, 70), outline=ink,
                  width=line * 0.7)
