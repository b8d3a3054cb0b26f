"""The bumper cars: the crash burst where two cars meet and the win shower over the winner's sign."""

from assetkit import particles
from assetkit.assets import Particles
from assetkit.particles import Emitter

# Yellow and orange sparks flying out of the crash point and falling back, gone within a second.
CRASH = Emitter(
    duration=0.3,
    max_particles=80,
    life=0.6,
    life_variance=0.2,
    angle=90,
    angle_variance=180,
    speed=260,
    speed_variance=80,
    gravity=(0, -500),
    source_variance=(10, 10),
    start_size=30,
    start_size_variance=10,
    finish_size=10,
    rotation_start=0,
    rotation_start_variance=90,
    rotation_end=360,
    rotation_end_variance=90,
    start_colour=(1.0, 0.85, 0.25, 1.0),
    start_colour_variance=(0.0, 0.15, 0.2, 0.0),
    finish_colour=(1.0, 0.45, 0.1, 0.0),
)

# Stars of every colour bursting up over the winner's sign and raining down.
WIN = Emitter(
    duration=1.2,
    max_particles=120,
    life=1.3,
    life_variance=0.3,
    angle=90,
    angle_variance=70,
    speed=300,
    speed_variance=90,
    gravity=(0, -380),
    source_variance=(60, 10),
    start_size=34,
    start_size_variance=10,
    finish_size=18,
    rotation_start_variance=180,
    rotation_end=540,
    rotation_end_variance=180,
    start_colour=(0.7, 0.6, 0.5, 1.0),
    start_colour_variance=(0.3, 0.4, 0.5, 0.0),
    finish_colour=(0.9, 0.8, 0.6, 0.2),
)

ASSETS = [
    Particles("bumper_crash.plist", CRASH, particles.sparkle_star),
    Particles("bumper_win.plist", WIN, particles.sparkle_star),
]
