"""Particle descriptions in the property-list format particle editors write: a gravity-mode emitter
with a finite duration and a texture file beside the list. An Emitter holds the settings in the
editors' units (points, degrees, seconds, colour components from 0 to 1); particle_bytes writes
every key the editors write, in their alphabetical order, so the files load in any reader of the
format. Textures are always separate files: no embedded image data is written.

Also a few soft particle pictures (glow dot, star, puff) that emitters of any scene can use."""

import math
import plistlib
from dataclasses import dataclass
from typing import Tuple

from . import palette as P
from .canvas import Canvas
from .shapes import star

GRAVITY_MODE = 0
# OpenGL blend factors as the editors store them.
GL_ONE = 1
GL_SRC_ALPHA = 0x0302
GL_ONE_MINUS_SRC_ALPHA = 0x0303
# A finish size of -1 keeps each particle at its start size.
SAME_SIZE = -1

Colour = Tuple[float, float, float, float]
NO_VARIANCE = (0.0, 0.0, 0.0, 0.0)


@dataclass(frozen=True)
class Emitter:
    """A gravity-mode emitter that stops emitting after `duration` seconds; the system is finished
    (and removes itself) once its last particle has died, about duration + life later."""

    duration: float
    max_particles: int
    life: float
    life_variance: float = 0.0
    angle: float = 90.0  # degrees, counter-clockwise from +x, y up
    angle_variance: float = 0.0
    speed: float = 0.0  # points per second
    speed_variance: float = 0.0
    gravity: Tuple[float, float] = (0.0, 0.0)  # points per second squared
    source_variance: Tuple[float, float] = (0.0, 0.0)
    radial_accel: float = 0.0
    radial_accel_variance: float = 0.0
    tangential_accel: float = 0.0
    tangential_accel_variance: float = 0.0
    start_size: float = 16.0
    start_size_variance: float = 0.0
    finish_size: float = SAME_SIZE
    finish_size_variance: float = 0.0
    rotation_start: float = 0.0
    rotation_start_variance: float = 0.0
    rotation_end: float = 0.0
    rotation_end_variance: float = 0.0
    start_colour: Colour = (1.0, 1.0, 1.0, 1.0)
    start_colour_variance: Colour = NO_VARIANCE
    finish_colour: Colour = (1.0, 1.0, 1.0, 0.0)
    finish_colour_variance: Colour = NO_VARIANCE
    additive: bool = False

    def check(self, name):
        """Raises ValueError for a description the game could not use: one that never finishes
        (it would never remove itself), emits nothing, or has colours outside 0 … 1."""
        if not (math.isfinite(self.duration) and self.duration > 0):
            raise ValueError("%s: the duration must be finite and positive, not %r" % (name, self.duration))
        if self.max_particles <= 0 or self.life <= 0:
            raise ValueError("%s: an emitter needs particles with a positive life" % name)
        if self.life_variance >= self.life:
            raise ValueError("%s: the life variance must stay below the life" % name)
        for colour in (self.start_colour, self.finish_colour):
            if len(colour) != 4 or not all(0.0 <= c <= 1.0 for c in colour):
                raise ValueError("%s: colours are four components from 0 to 1" % name)


def _colour_keys(prefix, colour):
    return {prefix + part: float(value) for part, value in zip(("Red", "Green", "Blue", "Alpha"), colour)}


def particle_bytes(emitter, texture_name):
    """The description of `emitter` drawing the texture file `texture_name` (relative to the
    description's own folder)."""
    e = emitter
    keys = {
        "configName": texture_name.rsplit(".", 1)[0],
        "emitterType": GRAVITY_MODE,
        "duration": float(e.duration),
        "maxParticles": int(e.max_particles),
        "particleLifespan": float(e.life),
        "particleLifespanVariance": float(e.life_variance),
        "angle": float(e.angle),
        "angleVariance": float(e.angle_variance),
        "speed": float(e.speed),
        "speedVariance": float(e.speed_variance),
        "gravityx": float(e.gravity[0]),
        "gravityy": float(e.gravity[1]),
        "sourcePositionx": 0.0,
        "sourcePositiony": 0.0,
        "sourcePositionVariancex": float(e.source_variance[0]),
        "sourcePositionVariancey": float(e.source_variance[1]),
        "radialAcceleration": float(e.radial_accel),
        "radialAccelVariance": float(e.radial_accel_variance),
        "tangentialAcceleration": float(e.tangential_accel),
        "tangentialAccelVariance": float(e.tangential_accel_variance),
        "startParticleSize": float(e.start_size),
        "startParticleSizeVariance": float(e.start_size_variance),
        "finishParticleSize": float(e.finish_size),
        "finishParticleSizeVariance": float(e.finish_size_variance),
        "rotationStart": float(e.rotation_start),
        "rotationStartVariance": float(e.rotation_start_variance),
        "rotationEnd": float(e.rotation_end),
        "rotationEndVariance": float(e.rotation_end_variance),
        # The radius-mode settings, unused in gravity mode but written as the editors write them.
        "maxRadius": 0.0,
        "maxRadiusVariance": 0.0,
        "minRadius": 0.0,
        "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0,
        "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if e.additive else GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": texture_name,
    }
    keys.update(_colour_keys("startColor", e.start_colour))
    keys.update(_colour_keys("startColorVariance", e.start_colour_variance))
    keys.update(_colour_keys("finishColor", e.finish_colour))
    keys.update(_colour_keys("finishColorVariance", e.finish_colour_variance))
    return plistlib.dumps(keys, fmt=plistlib.FMT_XML, sort_keys=True)


# -- particle pictures: white or light shapes, tinted by the emitter's colours ------------------------

def glow_dot(size=32):
    """A round dot that fades from an opaque centre to a transparent rim."""
    c = Canvas(size, size)
    steps = 12
    for i in range(steps):
        r = size / 2 * (1 - i / steps)
        alpha = round(255 * ((i + 1) / steps) ** 1.6)
        c.circle((size / 2, size / 2), r, (255, 255, 255, alpha))
    return c.result()


def sparkle_star(size=32, colour=P.WHITE):
    """A five-pointed star without an outline, for twinkles and confetti."""
    c = Canvas(size, size)
    star(c, size / 2, size / 2 + size * 0.04, size * 0.46, colour, outline=None)
    return c.result()


def puff(size=48):
    """A soft cloud of smoke: three overlapping faded dots."""
    c = Canvas(size, size)
    for dx, dy, r in ((-0.16, 0.06, 0.26), (0.14, 0.08, 0.24), (0.0, -0.1, 0.3)):
        for i in range(6):
            rr = size * r * (1 - i / 6)
            c.circle((size / 2 + dx * size, size / 2 + dy * size), rr, (255, 255, 255, 40))
    return c.result()
