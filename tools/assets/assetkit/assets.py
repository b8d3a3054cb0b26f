"""The kinds of asset a scene table lists. Each knows the files it writes (paths relative to the
resources root) and renders them to bytes; nothing is written here."""

import posixpath
from dataclasses import dataclass, field
from typing import Callable, Dict, Sequence

from . import output, particles, plists, sound
from . import packer


@dataclass
class Picture:
    """One image file; draw() returns a PIL image, encoded as PNG or JPEG by the file's extension."""

    name: str
    draw: Callable

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        picture = self.draw()
        return {self.name: output.image_bytes(picture, self.name)}


@dataclass
class Sheet:
    """A sprite sheet: "<stem>.png" packed from the frames and "<stem>.plist" naming it.
    frames maps frame name -> function drawing that frame."""

    stem: str
    frames: Dict[str, Callable]

    @property
    def name(self):
        return self.stem

    def outputs(self):
        return [self.stem + ".png", self.stem + ".plist"]

    def render(self, catalogue):
        return self.files(*packer.pack({frame: draw() for frame, draw in self.frames.items()}))

    def files(self, texture, placements):
        texture_name = posixpath.basename(self.stem) + ".png"
        return {
            self.stem + ".png": output.png_bytes(texture),
            self.stem + ".plist": plists.frame_list_bytes(texture_name, texture.size, placements),
        }


@dataclass
class SharedSheets:
    """Two sprite sheets that a scene always loads together and whose frames it takes by name only,
    so any frame may live in either: each frame stays in the sheet that lists it unless moving
    frames makes the two textures take fewer bytes together."""

    sheets: Sequence[Sheet]

    def __post_init__(self):
        if len(self.sheets) != 2:
            raise ValueError("shared sheets come in pairs")

    @property
    def name(self):
        return "+".join(self.stems)

    @property
    def stems(self):
        return [sheet.stem for sheet in self.sheets]

    def outputs(self):
        return [path for sheet in self.sheets for path in sheet.outputs()]

    def render(self, catalogue):
        trimmed = [packer.trim_all({frame: draw() for frame, draw in sheet.frames.items()}) for sheet in self.sheets]
        everything = {**trimmed[0], **trimmed[1]}
        homes = [{name: t[0].size for name, t in frames.items()} for frames in trimmed]
        files = {}
        for sheet, (_, spots) in zip(self.sheets, packer.place_pair(homes)):
            files.update(sheet.files(*packer.arrange({name: everything[name] for name in spots})))
        return files


@dataclass
class Layout:
    """A sprite layout plist: groups maps group name -> list of plists.Placed. Every frame name
    must be a frame of one of the sheets named in `sheets` (checked when rendering)."""

    name: str
    groups: Dict[str, Sequence[plists.Placed]]
    sheets: Sequence[str] = field(default_factory=list)

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        known = catalogue.frames_in(self.sheets)
        for group, records in self.groups.items():
            for record in records:
                if record.name not in known:
                    raise ValueError("%s, group %s: frame %s is in none of %s"
                                     % (self.name, group, record.name, ", ".join(self.sheets)))
        return {self.name: plists.layout_bytes(self.groups)}


@dataclass
class DataList:
    """A property list of data the game reads (not a layout): build() returns its root dict."""

    name: str
    build: Callable

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        return {self.name: plists.plist_bytes(self.build())}


@dataclass
class Particles:
    """A particle description "<stem>.plist" (particles.Emitter in the editors' format) and the
    texture "<stem>.png" beside it, drawn by texture() (a PIL image)."""

    name: str
    emitter: particles.Emitter
    texture: Callable

    @property
    def texture_name(self):
        if not self.name.endswith(".plist"):
            raise ValueError("a particle description is a .plist, not %s" % self.name)
        return self.name[: -len(".plist")] + ".png"

    def outputs(self):
        return [self.name, self.texture_name]

    def render(self, catalogue):
        self.emitter.check(self.name)
        texture_file = posixpath.basename(self.texture_name)
        return {
            self.name: particles.particle_bytes(self.emitter, texture_file),
            self.texture_name: output.png_bytes(self.texture()),
        }


def _sound_bytes(name, wav_data):
    if name.endswith(".mp3"):
        return sound.mp3_bytes(wav_data)
    if name.endswith(".wav"):
        return wav_data
    raise ValueError("no sound encoder for %s" % name)


@dataclass
class Speech:
    """A word or phrase spoken by espeak-ng; WAV or MP3 by the file's extension."""

    name: str
    text: str
    voice: str = "en-us+f3"
    speed: int = 130
    pitch: int = 60

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        wav = sound.speech_wav(self.text, self.voice, self.speed, self.pitch)
        return {self.name: _sound_bytes(self.name, wav)}


@dataclass
class Tune:
    """An effect or a piece of music made with sox from voices of sound.Note; WAV or MP3 by the
    file's extension. loop pads the voices to one length so music repeats seamlessly."""

    name: str
    voices: Sequence[Sequence[sound.Note]]
    loop: bool = False

    def outputs(self):
        return [self.name]

    def render(self, catalogue):
        wav = sound.tune_wav(*self.voices, loop=self.loop)
        return {self.name: _sound_bytes(self.name, wav)}


class Catalogue:
    """Every asset of every scene table, by scene; output paths must be unique."""

    def __init__(self, scenes):
        self.scenes = scenes
        self.by_output = {}
        self._sheets = {}
        self._shared_with = {}
        for scene, assets in scenes.items():
            for asset in assets:
                for path in asset.outputs():
                    if path in self.by_output:
                        raise ValueError("%s is made twice (scenes %s and %s)"
                                         % (path, self.by_output[path][0], scene))
                    self.by_output[path] = (scene, asset)
                if isinstance(asset, Sheet):
                    self._add_sheets([asset])
                elif isinstance(asset, SharedSheets):
                    self._add_sheets(asset.sheets)

    def _add_sheets(self, sheets):
        stems = [sheet.stem for sheet in sheets]
        for sheet in sheets:
            self._sheets[sheet.stem] = sheet
            self._shared_with[sheet.stem] = stems

    def sheet(self, stem):
        if stem not in self._sheets:
            raise ValueError("no sheet %s in the tables" % stem)
        return self._sheets[stem]

    def frames_in(self, stems):
        """The frame names that are in one of the named sheets. A frame of shared sheets may be in
        either of them, so it counts only when both are named."""
        known = set()
        for stem in stems:
            frames = self.sheet(stem).frames
            if all(other in stems for other in self._shared_with[stem]):
                known.update(frames)
        return known

    def select(self, names):
        """The assets named by scene, by asset name (a sheet's stem) or by output path; all of
        them when names is empty. Unknown names raise ValueError."""
        everything = [a for assets in self.scenes.values() for a in assets]
        if not names:
            return everything
        chosen, seen = [], set()
        for name in names:
            if name in self.scenes:
                matches = list(self.scenes[name])
            else:
                matches = [a for a in everything
                           if a.name == name or name in a.outputs() or name in getattr(a, "stems", ())]
            if not matches:
                raise ValueError("no scene or asset named %s" % name)
            for match in matches:
                if id(match) not in seen:
                    seen.add(id(match))
                    chosen.append(match)
        return chosen
