"""Assets shared by many scenes: the back button, the click sounds and the park words."""

from functools import partial

from assetkit import palette as P
from assetkit import shapes, ui
from assetkit.assets import Picture, Speech, Tune
from assetkit.sound import Note


def back_button(pressed):
    return ui.round_button(84, P.TEAL, _left_arrow, pressed)


def ride_back_button():
    """The rides' back button: one picture, pressed = the same at a larger scale."""
    return ui.round_button(84, P.ORANGE, _left_arrow, False)


def _left_arrow(c, cx, cy, size):
    shapes.arrow(c, cx - size * 0.04, cy, size * 1.05, "left")


# The twelve park words, each a recording spoken slowly and clearly.
PARK_WORDS = [
    ("unittitle.wav", "Amusement park"),
    ("pubballoon.wav", "balloon"),
    ("pubbumpercars.wav", "bumper cars"),
    ("pubferriswheel.wav", "ferris wheel"),
    ("pubmerrygoround.wav", "merry-go-round"),
    ("pubicecream.wav", "ice cream"),
    ("pubpopcorn.wav", "popcorn"),
    ("pubrollercoaster.wav", "roller coaster"),
    ("pubseesaw.wav", "seesaw"),
    ("pubslide.wav", "slide"),
    ("pubswing.wav", "swing"),
    ("pubtrampoline.wav", "trampoline"),
]

CLICK = [Note(2200, 0.035, "sine", volume=0.9, attack=0.001, glide_to=900)]

# A quick upward pop followed by a bell-like high note.
BUTTON_POP = [
    Note(520, 0.05, "sine", volume=0.8, attack=0.002, glide_to=1500),
    Note(1568, 0.24, "triangle", volume=0.5, attack=0.003, release=0.22),
]
BUTTON_SPARKLE = [Note(0, 0.05), Note(2349, 0.2, "sine", volume=0.3, attack=0.003)]

ASSETS = [
    Picture("public/UnitBtnBegin.png", partial(back_button, False)),
    Picture("public/UnitBtnEnd.png", partial(back_button, True)),
    Picture("s78_Button.png", ride_back_button),
    Tune("pubclick.mp3", [CLICK]),
    Tune("pubBtnClickAudio.mp3", [BUTTON_POP, BUTTON_SPARKLE]),
] + [Speech(name, text) for name, text in PARK_WORDS]
