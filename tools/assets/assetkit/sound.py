"""Sound makers: spoken words with espeak-ng, tones and tunes with sox, MP3 with lame.

Every WAV leaves here as canonical 16-bit PCM with the plain 44-byte header (RIFF, "fmt " of
16 bytes, "data"), which the game's own WAV reader expects. sox runs in repeatable mode without
dither and lame with fixed settings and no ID3 tag, so the bytes are the same on every run."""

import io
import os
import shutil
import subprocess
import tempfile
import wave
from dataclasses import dataclass

from .output import MissingTool

SPEECH_RATE = 22050
EFFECT_RATE = 44100
TOOLS = {"espeak-ng": "espeak-ng", "sox": "sox", "lame": "lame"}


def check_tools():
    missing = [pkg for tool, pkg in TOOLS.items() if shutil.which(tool) is None]
    if missing:
        raise MissingTool("missing sound tools: install them with `apt-get install %s`" % " ".join(missing))


def _run(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], result.stderr.decode(errors="replace").strip()))


def _sox(*args):
    _run(["sox", "-R", "-D", "-V1"] + [str(a) for a in args])


def canonical_wav(path):
    """The PCM samples of a WAV file rewritten with the plain 44-byte header."""
    with wave.open(path, "rb") as src:
        params = src.getparams()
        frames = src.readframes(params.nframes)
    if params.sampwidth != 2:
        raise RuntimeError("%s: expected 16-bit samples, got %d-bit" % (path, 8 * params.sampwidth))
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(params.nchannels)
        out.setsampwidth(2)
        out.setframerate(params.framerate)
        out.writeframes(frames)
    return buffer.getvalue()


def speech_wav(text, voice="en-us+f3", speed=130, pitch=60):
    """text spoken by espeak-ng, as mono 16-bit WAV at 22050 Hz with the leading and trailing
    silence trimmed (a 20 ms margin kept so the word does not start with a click), normalised
    to -1 dBFS."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        trimmed = os.path.join(tmp, "trimmed.wav")
        _run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text])
        _sox(
            raw, "-b", 16, "-c", 1, "-r", SPEECH_RATE, trimmed,
            "silence", 1, 0.005, "0.5%", "reverse", "silence", 1, 0.005, "0.5%", "reverse",
            "pad", 0.02, 0.02, "gain", "-n", -1,
        )
        return canonical_wav(trimmed)


@dataclass(frozen=True)
class Note:
    """One sound of a tune: a tone gliding from freq to glide_to (or steady), or a rest when freq
    is 0. shape is a sox synth wave (sine, triangle, square, ...); the level falls over release
    seconds at the end of the note (the whole note when release is None)."""

    freq: float
    seconds: float
    shape: str = "sine"
    volume: float = 0.6
    attack: float = 0.004
    release: float = None
    glide_to: float = None


def beat_notes(pitches, beat, shape, volume, release_fraction=0.6, attack=0.005):
    """One voice of a tune from (frequency or 0 for a rest, beats) pairs, beat seconds a beat; each
    note fades out over release_fraction of its length."""
    return [Note(f, beats * beat, shape, volume=volume, attack=attack, release=beats * beat * release_fraction)
            for f, beats in pitches]


def _note_file(note, path, rate):
    if note.freq <= 0:
        _sox("-n", "-r", rate, "-c", 1, "-b", 16, path, "trim", 0, note.seconds)
        return
    freq = "%g" % note.freq if note.glide_to is None else "%g-%g" % (note.freq, note.glide_to)
    release = note.seconds if note.release is None else note.release
    _sox(
        "-n", "-r", rate, "-c", 1, "-b", 16, path,
        "synth", note.seconds, note.shape, freq,
        "fade", "h", note.attack, note.seconds, min(release, note.seconds - note.attack),
        "vol", note.volume,
    )


def tune_wav(*voices, rate=EFFECT_RATE, loop=False):
    """Voices (each a list of Notes played one after another) mixed together, as mono 16-bit
    WAV. With loop, every voice is padded to the longest so the tune repeats without a gap."""
    with tempfile.TemporaryDirectory() as tmp:
        tracks = []
        for v, notes in enumerate(voices):
            parts = []
            for n, note in enumerate(notes):
                part = os.path.join(tmp, "v%d_%04d.wav" % (v, n))
                _note_file(note, part, rate)
                parts.append(part)
            track = os.path.join(tmp, "voice%d.wav" % v)
            if len(parts) > 1:
                _sox(*parts, track)
            else:
                shutil.copy(parts[0], track)
            tracks.append(track)
        mixed = os.path.join(tmp, "mixed.wav")
        if len(tracks) == 1:
            shutil.copy(tracks[0], mixed)
        else:
            longest = max(sum(n.seconds for n in notes) for notes in voices) if loop else None
            if longest:
                padded = []
                for i, track in enumerate(tracks):
                    out = os.path.join(tmp, "padded%d.wav" % i)
                    _sox(track, out, "pad", 0, "%.6f" % (longest - sum(n.seconds for n in voices[i])))
                    padded.append(out)
                tracks = padded
            _sox("-m", *tracks, mixed)
        final = os.path.join(tmp, "final.wav")
        _sox(mixed, "-b", 16, final, "gain", "-n", -1)
        return canonical_wav(final)


def mp3_bytes(wav_data):
    """WAV data encoded by lame: mono, constant 96 kbit/s, no ID3 tag, no replay-gain scan."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        dst = os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(wav_data)
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", "96", "-q", "2", src, dst])
        with open(dst, "rb") as f:
            return f.read()
