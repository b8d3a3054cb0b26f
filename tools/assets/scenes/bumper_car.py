"""The bumper cars: the arena with the waiting path in front ("s87bg.jpg", drawn 1536 wide because it
stands unscaled at (512, 384)); the cars, their fronts, the signs with their health bars, the
riders waiting, dragged and seated, their faces for the signs, the speech bubbles and the pictures
(sheet "Bumpercar"); the child's frames and face for the boy and the girl ("Bumpercar_boy_f",
"Bumpercar_girl_f"); the crash and win particles; the music, honks, voices, crash and win sounds.

Screen points are x right, y up, on the scene's 1024-wide layout; pictures are drawn in pixels,
y down."""

from functools import partial

from assetkit import animals, figures, particles, shapes
from assetkit import palette as P
from assetkit.assets import Particles, Picture, Sheet, Speech, Tune
from assetkit.canvas import Canvas
from assetkit.particles import Emitter
from assetkit.sound import Note, beat_notes

INK = P.INK
BACKGROUND = (1536, 768)
LEFT_EDGE = 512 - BACKGROUND[0] / 2  # the screen x of the background's left edge

# -- the background --------------------------------------------------------------------------------
FLOOR_TOP, FLOOR_BOTTOM = 700, 250  # screen y of the arena floor
RAIL_Y = 222


def _px(x, y):
    """A screen point as a pixel of the background."""
    return x - LEFT_EDGE, BACKGROUND[1] - y


def background():
    w, h = BACKGROUND
    c = Canvas(w, h, supersample=2)
    c.vertical_gradient((0, 0, w, h), P.SKY_TOP, P.SKY_LOW)
    shapes.cloud(c, *_px(1150, 740), 140)
    # The arena: a roofed floor of blue tiles with a red and white rubber rim.
    top = _px(0, FLOOR_TOP + 30)[1]
    floor = (0, _px(0, FLOOR_TOP)[1], w, _px(0, FLOOR_BOTTOM)[1])
    c.rect((0, 0, w, top), P.RED)
    stripe = 64
    for i in range(w // stripe + 1):
        colour = P.WHITE if i % 2 else P.RED
        c.pieslice((i * stripe, top - 22, (i + 1) * stripe, top + 22), 0, 180, colour)
    c.rect(floor, (70, 90, 160))
    tile = 48
    for row in range(int((floor[3] - floor[1]) / tile) + 1):
        for col in range(w // tile + 1):
            if (row + col) % 2 == 0:
                y0 = floor[1] + row * tile
                c.rect((col * tile, y0, (col + 1) * tile, min(floor[3], y0 + tile)), (90, 112, 185))
    for i in range(w // 40 + 1):
        c.circle((i * 40 + 20, floor[3]), 11, P.RED if i % 2 else P.WHITE, outline=INK, width=2)
    # Poles holding the roof, and the rail between the arena and the path.
    for x in range(-200, 1300, 250):
        px, _ = _px(x, 0)
        c.line([(px, top), (px, floor[1] + 6)], INK, 12)
        c.line([(px, top), (px, floor[1] + 6)], P.YELLOW, 7)
    path_top = _px(0, RAIL_Y - 20)[1]
    c.rect((0, floor[3] + 11, w, h), P.GRASS)
    c.rect((0, path_top, w, h), P.PATH)
    for x in range(-250, 1300, 90):
        px, _ = _px(x, 0)
        c.rect((px - 6, floor[3] + 12, px + 6, path_top + 8), P.WOOD, radius=3, outline=INK, width=2)
    c.rect((0, floor[3] + 20, w, floor[3] + 32), P.WOOD, outline=INK, width=2)
    # Grass and flowers along the front of the path, where the riders wait, and balloons on the rail.
    c.rect((0, _px(0, 24)[1], w, h), P.GRASS)
    for x in range(-240, 1300, 56):
        shapes.flower(c, *_px(x, 14 + (x // 56) % 2 * 8), 12, P.PINK if (x // 56) % 3 else P.YELLOW)
    for x in (870, 960, 1210):
        shapes.flower(c, *_px(x, 180), 14, P.PINK)
        shapes.flower(c, *_px(x + 40, 150), 11, P.YELLOW)
    for x, colour in ((40, P.RED), (70, P.YELLOW), (990, P.BLUE), (1020, P.GREEN)):
        shapes.balloon(c, *_px(x, RAIL_Y + 70), 20, colour, string_length=60)
    # The ride's name on a board beside the arena, in the part of the screen right of the layout.
    bx, by = _px(1150, 300)
    c.line([(bx, by), (bx, by + 200)], INK, 14)
    c.line([(bx, by), (bx, by + 200)], P.WOOD_DARK, 9)
    c.rect((bx - 115, by - 70, bx + 115, by + 50), P.CREAM, radius=22, outline=INK, width=4)
    c.text((bx, by - 36), "Bumper", 42, P.RED)
    c.text((bx, by + 12), "cars", 42, P.BLUE)
    return c.result()


# -- the cars ----------------------------------------------------------------------------------------
# The ram brings the cars' centres 280 apart. The riders sit at about (130, 160..210) in the car, and
# their speech bubbles 119 above that: the car is tall (clear above the rider) so that, with the car
# at y 592, the riders and their bubbles stay under the signs.
CAR = (280, 620)
FRONT_TOP = 120  # car-space y of the top of the front panel, which hides the riders' legs
BACK_TOP = 200  # car-space y of the top of the seat back
POLE_TOP = 370  # the pole ends just under the sign
CAR_COLOURS = {1: P.ORANGE, 2: P.PURPLE}  # right car 1 faces left, left car 2 faces right
CAR_FACING = {1: -1, 2: 1}


def _car_body(c, colour, facing, front_only):
    w, h = CAR
    base = h - 6
    if not front_only:
        back = w - 40 if facing < 0 else 40
        c.line([(back, base - 60), (back, h - POLE_TOP)], INK, 9)
        c.line([(back, base - 60), (back, h - POLE_TOP)], P.lighter(INK, 0.65), 5)
        c.circle((back, h - POLE_TOP + 4), 9, P.YELLOW, outline=INK, width=2.5)
        c.rect((20, h - BACK_TOP, w - 20, base - 30), P.darker(colour, 0.75), radius=30, outline=INK, width=3)
        c.rect((34, h - BACK_TOP + 12, w - 34, base - 40), P.darker(colour, 0.55), radius=22)
    front = (4, h - FRONT_TOP, w - 4, base)
    c.rect(front, INK, radius=34)
    c.rect((front[0] + 10, front[1] + 4, front[2] - 10, front[3] - 20), colour, radius=28)
    c.rect((front[0] + 24, front[1] + 12, front[2] - 60, front[1] + 22), P.lighter(colour, 0.45), radius=5)
    lamp_x = w - 30 if facing > 0 else 30
    c.circle((lamp_x, front[1] + 34), 12, P.YELLOW, outline=INK, width=2.5)
    c.circle((w / 2, front[1] + 46), 20, P.WHITE, outline=INK, width=2.5)
    c.text((w / 2, front[1] + 46), "1" if facing < 0 else "2", 26, INK)
    for i in range(14):  # the rubber bumper all round
        x = front[0] + 12 + i * (front[2] - front[0] - 24) / 13
        c.circle((x, front[3] - 8), 9, P.RED if i % 2 == 0 else P.WHITE, outline=INK, width=1.5)


def car_back(n):
    c = Canvas(*CAR)
    _car_body(c, CAR_COLOURS[n], CAR_FACING[n], front_only=False)
    return c.result()


def car_front(n):
    c = Canvas(*CAR)
    _car_body(c, CAR_COLOURS[n], CAR_FACING[n], front_only=True)
    return c.result()


# -- the signs, health bar and faces -------------------------------------------------------------------
SIGN = (300, 90)  # the face hole on the right of the sign, the bar on its left
FACE_CENTRE = (262, 45)
BAR = (170, 26)


def sign():
    w, h = SIGN
    c = Canvas(w, h)
    c.rect((3, 3, w - 3, h - 3), P.CREAM, radius=24, outline=INK, width=4)
    bar_centre = 237 - (255 - w / 2)
    c.rect((bar_centre - BAR[0] / 2 - 5, h / 2 - BAR[1] / 2 - 2, bar_centre + BAR[0] / 2 + 5, h / 2 + BAR[1] / 2 + 4),
           P.lighter(INK, 0.5), radius=14, outline=INK, width=2.5)
    c.circle(FACE_CENTRE, 38, P.lighter(P.SKY_TOP, 0.5), outline=INK, width=3)
    return c.result()


def health_bar():
    w, h = BAR
    c = Canvas(w, h)
    c.rect((1, 1, w - 1, h - 1), P.RED, radius=h / 2, outline=INK, width=2)
    c.rect((8, 5, w - 8, 10), P.lighter(P.RED, 0.5), radius=3)
    for x in range(18, w - 10, 30):
        shapes.star(c, x, h / 2 + 1, 6, P.YELLOW, outline=None)
    return c.result()


FACE_RADIUS = 36


def face_frame(draw_figure):
    """The face on the sign: a frame the size of the sign with a round cut of the head, drawn by
    draw_figure(canvas, cx, feet, u) with its head centred at (120, 120), in the sign's face hole."""
    c = Canvas(240, 240)
    draw_figure(c)
    head = c.result().crop((120 - FACE_RADIUS, 120 - FACE_RADIUS, 120 + FACE_RADIUS, 120 + FACE_RADIUS))
    mask = Canvas(2 * FACE_RADIUS, 2 * FACE_RADIUS)
    mask.circle((FACE_RADIUS, FACE_RADIUS), FACE_RADIUS - 1, P.WHITE)
    picture = Canvas(*SIGN).result()
    picture.paste(head, (FACE_CENTRE[0] - FACE_RADIUS, FACE_CENTRE[1] - FACE_RADIUS), mask.result())
    return picture


def _animal_head(kind):
    u = 15
    return face_frame(lambda c: animals.animal(c, kind, 120, 120 + 7.4 * u + 6, u))


def _child_head(sex):
    u = 14
    return face_frame(lambda c: figures.child(c, figures.ChildLook(sex), 120, 120 + 7.5 * u - 2, u))


# -- the riders --------------------------------------------------------------------------------------
ANIMAL_U = 13.0  # the riders are about 150 points tall
FIGURE = (170, 200)


def _rider_canvas(draw):
    c = Canvas(*FIGURE)
    draw(c)
    return c.result()


def _animal(kind, pose, u=ANIMAL_U):
    return _rider_canvas(lambda c: animals.animal(c, kind, FIGURE[0] / 2, FIGURE[1] - 12, u, pose))


def _child(sex, pose, u=13.5):
    return _rider_canvas(lambda c: figures.child(c, figures.ChildLook(sex), FIGURE[0] / 2, FIGURE[1] - 12, u, pose))


SEATED = (170, 240)
SEATED_U = 11.0
HIP = 112  # car-space y of every seated rider's hips, just under the top of the car's front


def _seated_feet(seat_y):
    """The pixel row of a seated figure's feet in its frame, for a frame centred at car-space
    seat_y, so that its hips come to car-space HIP whatever the seat point."""
    frame_top = seat_y + SEATED[1] / 2
    return frame_top - HIP + 2.6 * SEATED_U


def _seated_animal(kind, seat_y, pose):
    c = Canvas(*SEATED)
    animals.animal(c, kind, SEATED[0] / 2, _seated_feet(seat_y), SEATED_U, pose)
    return c.result()


def _seated_child(sex, seat_y, pose):
    c = Canvas(*SEATED)
    figures.child(c, figures.ChildLook(sex), SEATED[0] / 2, _seated_feet(seat_y) + 2, SEATED_U, pose)
    return c.result()


# Waiting: frame 1 stands, 2 and 3 wave. Dragged: arms up, legs swinging. Seated (facing left, the
# right car's way; the left car mirrors them): 1 happy, 2 shaken after a bump.
WAIT_ANIMAL = [animals.Pose(), animals.Pose(arms=(20, 150), bob=0.2), animals.Pose(arms=(20, 120))]
PULL_ANIMAL = [animals.Pose(arms=(160, 160), legs=(-18, 18), mouth="open"),
               animals.Pose(arms=(170, 150), legs=(18, -18), mouth="open"),
               animals.Pose(arms=(150, 170), legs=(-8, 8), mouth="open")]
SIT_ANIMAL = [animals.Pose(arms=(60, 40), look=-1), animals.Pose(arms=(150, 150), bob=0.4, mouth="open", look=-1)]
WAIT_CHILD = [figures.Pose(), figures.Pose(arms=(12, 160)), figures.Pose(arms=(12, 130))]
PULL_CHILD = [figures.Pose(arms=(160, 160), legs=(-15, 15), mouth="open"),
              figures.Pose(arms=(170, 150), legs=(15, -15), mouth="open"),
              figures.Pose(arms=(150, 170), legs=(-5, 5), mouth="open")]
SIT_CHILD = [figures.Pose(arms=(60, 40)), figures.Pose(arms=(150, 150), bob=0.4, mouth="open")]

RIDERS = [("s87elephant", "elephant"), ("s87sheep", "sheep"), ("s87cayman", "cayman")]
PULL_FRAMES = {"s87elephant": 2, "s87sheep": 2, "s87cayman": 3}
SEAT_Y = {"s87elephant": 210, "s87sheep": 159, "s87cayman": 178, "boy": 196, "girl": 192}
FACES = {"s87elephant": "s87face1.png", "s87sheep": "s87face5.png", "s87cayman": "s87face2.png"}


# -- the bubbles and pictures ------------------------------------------------------------------------
def bubble(text, tail):
    w, h = 170, 100
    c = Canvas(w, h)
    tip = (16, h - 4) if tail == "left" else (w - 16, h - 4)
    base = (w * 0.3, h * 0.6) if tail == "left" else (w * 0.7, h * 0.6)
    c.polygon([(base[0] - 18, base[1]), (base[0] + 18, base[1]), tip], P.WHITE, outline=INK, width=3)
    c.ellipse((6, 6, w - 6, h - 26), P.WHITE, outline=INK, width=3)
    c.polygon([(base[0] - 15, base[1] - 6), (base[0] + 15, base[1] - 6), (tip[0], tip[1] - 8)], P.WHITE)
    c.text((w / 2, (h - 20) / 2), text, c.fit_size(text, w - 36, 30), P.RED)
    return c.result()


def banner(text, colour):
    w, h = 380, 110
    c = Canvas(w, h)
    c.rect((4, 8, w - 4, h - 4), P.darker(colour, 0.7), radius=40, outline=INK, width=4)
    c.rect((4, 4, w - 4, h - 12), colour, radius=40, outline=INK, width=4)
    c.text((w / 2, h / 2 - 4), text, 56, P.WHITE, outline=INK, outline_width=3)
    return c.result()


def sheet_frames():
    frames = {}
    for stem, kind in RIDERS:
        for i, pose in enumerate(WAIT_ANIMAL, 1):
            frames["%s%d.png" % (stem, i)] = partial(_animal, kind, pose)
        for i in range(PULL_FRAMES[stem]):
            frames["%spull%d.png" % (stem, i + 1)] = partial(_animal, kind, PULL_ANIMAL[i])
        for i, pose in enumerate(SIT_ANIMAL, 1):
            frames["%ssit%d.png" % (stem, i)] = partial(_seated_animal, kind, SEAT_Y[stem], pose)
        frames[FACES[stem]] = partial(_animal_head, kind)
    for n in (1, 2):
        frames["s87carsit%d.png" % n] = partial(car_back, n)
        frames["s87car%d.png" % n] = partial(car_front, n)
    frames["s87sign.png"] = sign
    frames["s87blood1.png"] = health_bar
    frames["s83word1.png"] = partial(bubble, "Beep beep!", "left")
    frames["s83word2.png"] = partial(bubble, "Bump!", "right")
    frames["s83sentence2.png"] = partial(banner, "Let's go!", P.GREEN)
    return frames


def child_frames(sex):
    frames = {}
    for i, pose in enumerate(WAIT_CHILD, 1):
        frames["s87child%d.png" % i] = partial(_child, sex, pose)
    for i, pose in enumerate(PULL_CHILD, 1):
        frames["s87childpull%d.png" % i] = partial(_child, sex, pose)
    for i, pose in enumerate(SIT_CHILD, 1):
        frames["s87childsit%d.png" % i] = partial(_seated_child, sex, SEAT_Y[sex], pose)
    frames["s87face%s.png" % sex] = partial(_child_head, sex)
    return frames


def boy_badge():
    """The boy's round badge (preloaded with the scene)."""
    return _child_head("boy").crop((FACE_CENTRE[0] - 44, 1, FACE_CENTRE[0] + 44, 89))


# -- the particles -----------------------------------------------------------------------------------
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
    start_colour=(1.0, 0.75, 0.35, 1.0),
    start_colour_variance=(0.0, 0.25, 0.65, 0.0),
    finish_colour=(1.0, 0.9, 0.5, 0.3),
)

# -- the sounds --------------------------------------------------------------------------------------


def _honk(freq, shape, beats):
    notes = []
    for seconds in beats:
        notes += [Note(freq, seconds, shape, volume=0.5, attack=0.01, release=0.05), Note(0, 0.06)]
    return [notes]


CRASH_SOUND = [[Note(1, 0.35, "brownnoise", volume=0.9, attack=0.002, release=0.3)],
               [Note(140, 0.3, "sine", volume=0.9, attack=0.002, release=0.25, glide_to=45)]]
C5, E5, G5, C6 = 523, 659, 784, 1047
WIN_SOUND = [[Note(C5, 0.12, "triangle", 0.6), Note(E5, 0.12, "triangle", 0.6), Note(G5, 0.12, "triangle", 0.6),
              Note(C6, 0.5, "triangle", 0.6, release=0.4)],
             [Note(0, 0.36), Note(G5 / 2, 0.5, "sine", 0.4, release=0.4)]]

# A jolly tune in G major, four beats a bar, for driving round: 16 bars, a 12.8 s loop.
G4, A4, B4, C5_, D5, E5_, Fs5, G5_ = 392, 440, 494, 523, 587, 659, 740, 784
G2, C3, D3 = 98, 131, 147
BEAT = 0.2
MELODY = [(G4, 1), (B4, 1), (D5, 2), (B4, 1), (D5, 1), (G5_, 2), (Fs5, 1), (E5_, 1), (D5, 1), (B4, 1), (C5_, 2),
          (A4, 2), (A4, 1), (C5_, 1), (E5_, 2), (D5, 1), (C5_, 1), (B4, 1), (A4, 1), (G4, 2), (B4, 1), (D5, 1),
          (G5_, 3), (0, 1), (E5_, 1), (D5, 1), (C5_, 1), (E5_, 1), (D5, 2), (B4, 2), (C5_, 1), (B4, 1), (A4, 1),
          (Fs5, 1), (G5_, 4), (0, 4), (B4, 1), (D5, 1), (G5_, 2), (E5_, 1), (C5_, 1), (A4, 2), (D5, 1), (B4, 1),
          (G4, 2), (0, 4)]
ROOTS = [G2, G2, C3, D3, D3, G2, G2, C3, C3, G2, D3, G2, G2, C3, D3, G2]
BASS = [(root * (1 if beat % 2 == 0 else 1.5), 1) for root in ROOTS for beat in range(4)]


MUSIC = [beat_notes(MELODY, BEAT, "triangle", 0.45), beat_notes(BASS, BEAT, "sine", 0.5, 0.7)]

ASSETS = [
    Picture("s87bg.jpg", background),
    Sheet("Bumpercar", sheet_frames()),
    Sheet("Bumpercar_boy_f", child_frames("boy")),
    Sheet("Bumpercar_girl_f", child_frames("girl")),
    Picture("Bumpercar_boy_nf.png", boy_badge),
    Particles("bumper_crash.plist", CRASH, particles.sparkle_star),
    Particles("bumper_win.plist", WIN, particles.sparkle_star),
    Tune("s87backgroundmusic.mp3", MUSIC, loop=True),
    Tune("s87elebumper.mp3", _honk(233, "square", (0.2, 0.35))),
    Tune("s87sheepbumper.mp3", _honk(466, "triangle", (0.14, 0.14, 0.3))),
    Tune("s87crocbumper.mp3", _honk(156, "sawtooth", (0.3, 0.3))),
    Speech("s87eleletsgoon.mp3", "Let's go!", voice="en-us+m3", speed=120, pitch=25),
    Speech("s87sheepletsgoon.mp3", "Let's go! Baa!", voice="en-us+f4", speed=135, pitch=80),
    Speech("s87crocletsgoon.mp3", "Let's go, go, go!", voice="en-us+m1", speed=140, pitch=40),
    Tune("s87crash.mp3", CRASH_SOUND),
    Tune("s87win.mp3", WIN_SOUND),
]
