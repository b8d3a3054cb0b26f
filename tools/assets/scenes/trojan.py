"""The merry-go-round: the shower of coloured lights when every rider sits and after each ride."""

from assetkit import particles
from assetkit.assets import Particles
from assetkit.particles import Emitter

# Soft lights of every colour rising all over the carousel and fading out.
LIGHTS = Emitter(
    duration=1.5,
    max_particles=160,
    life=1.6,
    life_variance=0.4,
    angle=90,
    angle_variance=40,
    speed=90,
    speed_variance=40,
    gravity=(0, 30),
    source_variance=(420, 220),
    start_size=36,
    start_size_variance=14,
    finish_size=8,
    start_colour=(0.7, 0.6, 0.6, 1.0),
    start_colour_variance=(0.3, 0.4, 0.4, 0.0),
    finish_colour=(1.0, 1.0, 0.8, 0.0),
    additive=True,
)

ASSETS = [
    Particles("trojan_par.plist", LIGHTS, particles.glow_dot),
]
