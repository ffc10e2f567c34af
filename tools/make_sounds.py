#!/usr/bin/python3
"""Synthesises every sound and music track of the game.

Effects are written as 16-bit mono PCM WAVE files at 22050 Hz into
data/MAIN/GAME/SOUNDS/ and data/MAIN/LOGO/SOUNDS/; the music tracks are
rendered at 22050 Hz stereo and encoded as Ogg Vorbis with oggenc (Debian
package vorbis-tools) into data/MAIN/MUSIC/, each carrying the "ORIGSIZE"
comment (its decoded size in bytes) that the game sizes its buffer by.
The looping tracks are rendered circularly, so that their end runs into
their start without a seam.

Run with Debian's python3 (it needs numpy):  /usr/bin/python3 tools/make_sounds.py
The outputs are committed; the build does not run this script.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN")
RNG = np.random.default_rng(20261218)


# ---- building blocks -------------------------------------------------------

class Snd(np.ndarray):
    """A mono sound; adding two sounds of different lengths pads the shorter
    with silence, so effects are built by plain sums."""

    def __add__(self, other):
        if isinstance(other, np.ndarray) and self.ndim == other.ndim == 1 and len(self) != len(other):
            out = np.zeros(max(len(self), len(other)))
            out[:len(self)] += self
            out[:len(other)] += other
            return out.view(Snd)
        return np.ndarray.__add__(self, other)

    __radd__ = __add__


def t_axis(seconds):
    return (np.arange(int(seconds * RATE)) / RATE).view(Snd)


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


NYQUIST_SAFE = 0.45 * RATE


def partial(hz):
    """1 for a partial the sample rate can carry, 0 for one that would fold
    back as a false tone."""
    return 1.0 if hz < NYQUIST_SAFE else 0.0


def envelope(n, attack=0.005, decay=0.2, curve=1.0):
    """Fast attack, exponential decay (decay = time constant in seconds)."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-t / max(decay, 1e-4)) ** curve


def fade_edges(x, ms=4):
    n = min(len(x) // 2, int(RATE * ms / 1000))
    if n > 0:
        ramp = np.linspace(0, 1, n)
        x[:n] *= ramp
        x[-n:] *= ramp[::-1]
    return x


def bell(hz, seconds, decay=0.35, bright=1.0):
    """A struck bell or glockenspiel: inharmonic partials that die faster
    the higher they are."""
    t = t_axis(seconds)
    partials = [(1.0, 1.0), (2.0, 0.45 * bright), (3.01, 0.22 * bright), (4.17, 0.12 * bright), (5.43, 0.06 * bright)]
    out = np.zeros_like(t)
    for ratio, amp in partials:
        out += partial(hz * ratio) * amp * np.sin(2 * np.pi * hz * ratio * t) * np.exp(-t / (decay / ratio ** 0.7))
    return out * envelope(len(t), 0.002, 10)


def marimba(hz, seconds, decay=0.12):
    t = t_axis(seconds)
    out = np.sin(2 * np.pi * hz * t) + partial(hz * 4) * 0.25 * np.sin(2 * np.pi * hz * 4 * t) * np.exp(-t / 0.02)
    return out * envelope(len(t), 0.001, decay)


def pluck(hz, seconds, decay=0.4):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for k in range(1, 8):
        out += partial(hz * k) * np.sin(2 * np.pi * hz * k * t) * np.exp(-t * k / decay / 3) / k ** 1.2
    return out * envelope(len(t), 0.002, decay)


def brass(hz, seconds, attack=0.04):
    t = t_axis(seconds)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t)
    phase = 2 * np.pi * hz * np.cumsum(vib) / RATE
    out = np.zeros_like(t)
    for k in range(1, 9):
        out += partial(hz * k * 1.01) * np.sin(k * phase) * (0.8 ** k)
    env = np.clip(t / attack, 0, 1) * np.clip((seconds - t) / 0.08, 0, 1)
    return out * env


def pad(hz, seconds, attack=0.5, release=0.8):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for detune in (-0.004, 0.0, 0.005):
        f = hz * (1 + detune)
        out += sum(partial(f * k) * amp * np.sin(2 * np.pi * k * f * t) for k, amp in ((1, 1.0), (2, 0.3), (3, 0.12)))
    env = np.clip(t / attack, 0, 1) * np.clip((seconds - t) / release, 0, 1)
    return out * env / 3


def sweep(f0, f1, seconds, shape="sine"):
    t = t_axis(seconds)
    f = f0 * (f1 / f0) ** (t / seconds)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    if shape == "square":
        return np.tanh(4 * np.sin(phase))
    return np.sin(phase)


def noise(seconds):
    return RNG.standard_normal(int(seconds * RATE)).view(Snd)


def band(x, low, high):
    """Keeps the frequencies between low and high (soft edges)."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    width = max((high - low) * 0.25, 20)
    mask = np.clip((freqs - low + width) / width, 0, 1) * np.clip((high + width - freqs) / width, 0, 1)
    return np.fft.irfft(spectrum * mask, len(x)).view(Snd)


def whoosh(seconds, f0, f1, peak=0.5):
    """Filtered noise whose band moves from f0 to f1, swelling to its peak."""
    n = int(seconds * RATE)
    steps = 24
    out = np.zeros(n)
    raw = noise(seconds)
    for i in range(steps):
        centre = f0 * (f1 / f0) ** (i / (steps - 1))
        part = band(raw, centre * 0.6, centre * 1.6)
        window = np.exp(-0.5 * ((np.arange(n) / n - i / (steps - 1)) * steps / 2.2) ** 2)
        out += part * window
    t = np.arange(n) / n
    swell = np.where(t < peak, t / peak, (1 - t) / (1 - peak)) ** 1.5
    return out * swell


def thud(seconds=0.4, hz=70):
    t = t_axis(seconds)
    f = hz * (1 + 1.5 * np.exp(-t / 0.03))
    body = np.sin(2 * np.pi * np.cumsum(f) / RATE) * envelope(len(t), 0.001, 0.12)
    click = band(noise(seconds), 1000, 5000) * envelope(len(t), 0.0005, 0.008)
    return body + 0.3 * click


def cymbal(seconds=1.5, decay=0.5):
    n = noise(seconds)
    return band(n, 4000, 10000) * envelope(len(n), 0.001, decay) + 0.3 * band(n, 2500, 4000) * envelope(len(n), 0.001, decay / 2)


def hat(seconds=0.05):
    n = noise(seconds)
    return band(n, 6000, 10000) * envelope(len(n), 0.0005, 0.015)


def snare(seconds=0.2):
    t = t_axis(seconds)
    tone = np.sin(2 * np.pi * 190 * t) * envelope(len(t), 0.001, 0.05)
    rattle = band(noise(seconds), 1500, 8000) * envelope(len(t), 0.001, 0.06)
    return 0.5 * tone + rattle


def sequence(events, seconds):
    """Mixes (start seconds, sound) pairs into one buffer."""
    out = np.zeros(int(seconds * RATE))
    for start, sound in events:
        i = int(start * RATE)
        n = min(len(sound), len(out) - i)
        if n > 0:
            out[i:i + n] += sound[:n]
    return out.view(Snd)


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_wav(path, x, peak=0.8, loudest_rms=0.15):
    x = normalise(np.asarray(x, dtype=float), peak)
    rms = np.sqrt(np.mean(x ** 2))
    if rms > loudest_rms:  # keeps buzzers and brass as loud as the rest, not louder
        x *= loudest_rms / rms
    x = fade_edges(x)
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def chord(names, seconds, voice=bell, **kw):
    return sum(voice(note_hz(n), seconds, **kw) for n in names)


def arpeggio(names, step, tail, voice=bell, **kw):
    seconds = step * len(names) + tail
    return sequence([(i * step, voice(note_hz(n), tail + step, **kw)) for i, n in enumerate(names)], seconds)


# ---- the effects -----------------------------------------------------------

def effects():
    s = {}
    s["BUTTONCLICK"] = (marimba(1900, 0.05, 0.012) + 0.4 * band(noise(0.05), 2000, 7000) * envelope(int(0.05 * RATE), 0.0005, 0.004), 0.6)
    s["TICK"] = (marimba(3200, 0.03, 0.006), 0.45)
    s["BADCLICK"] = (sequence([(0, sweep(240, 210, 0.12, "square") * envelope(int(0.12 * RATE), 0.003, 0.08)),
                               (0.12, sweep(200, 170, 0.16, "square") * envelope(int(0.16 * RATE), 0.003, 0.1))], 0.3), 0.5)
    s["DIALOGPOPUP"] = (arpeggio(["C6", "G6"], 0.07, 0.35, decay=0.2) + 0.3 * whoosh(0.45, 800, 3000, 0.3), 0.6)
    s["GAMEPLAYTIP"] = (arpeggio(["E5", "G5", "C6"], 0.09, 0.45, decay=0.3), 0.6)
    s["GOOD"] = (chord(["E6", "G#6"], 0.5, decay=0.25) + 0.5 * bell(note_hz("B6"), 0.5, 0.2), 0.65)
    sparkle = [(0.04 * i, bell(note_hz(n), 0.4, 0.12, 1.4)) for i, n in
               enumerate(["C6", "E6", "G6", "B6", "D7", "E7", "G7", "B7", "C8"])]
    s["CHEAT"] = (sequence(sparkle, 0.8) + 0.25 * whoosh(0.8, 1500, 7000, 0.4), 0.65)
    s["GAMEOVER"] = (arpeggio(["G4", "Eb4", "C4"], 0.3, 0.9, voice=brass) + 0.4 * chord(["C3", "G3"], 1.8, voice=pad), 0.7)
    s["INTROLETTERS"] = (sequence([(0.055 * i, marimba(note_hz(n), 0.25, 0.1)) for i, n in
                                   enumerate(["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"])], 0.9), 0.6)
    s["ADDLETTER"] = (marimba(note_hz("C5"), 0.16, 0.05) + 0.3 * marimba(note_hz("C6"), 0.16, 0.03), 0.6)
    s["REMOVELETTER"] = (sweep(note_hz("G4"), note_hz("D4"), 0.14) * envelope(int(0.14 * RATE), 0.001, 0.05), 0.55)
    s["WORD3"] = (arpeggio(["C5", "E5", "G5", "C6"], 0.07, 0.5, decay=0.3) + 0.3 * chord(["C5", "E5", "G5"], 0.8, voice=pad, attack=0.05, release=0.4)[:int(0.71 * RATE)], 0.7)
    s["SUBMITOLDWORD"] = (sequence([(0, marimba(note_hz("A3"), 0.2, 0.06)), (0.13, marimba(note_hz("A3"), 0.25, 0.08))], 0.4), 0.6)
    s["SUBMITBADWORD"] = (sweep(160, 120, 0.4, "square") * envelope(int(0.4 * RATE), 0.005, 0.2) * 0.7 +
                          0.3 * sweep(163, 123, 0.4, "square") * envelope(int(0.4 * RATE), 0.005, 0.2), 0.5)
    taps = [(0.035 * i + 0.01 * RNG.random(), marimba(note_hz(n), 0.1, 0.025)) for i, n in
            enumerate(["E5", "C5", "G5", "D5", "A5", "F5", "B5", "E5", "C6", "G5", "D6"])]
    s["SHUFFLELETTERS"] = (sequence(taps, 0.5) + 0.35 * whoosh(0.5, 600, 2500, 0.5), 0.6)
    s["HINTLETTERS"] = (sequence([(0.08 * i, bell(note_hz(n), 0.5, 0.2, 1.3)) for i, n in enumerate(["G6", "E6", "G6", "C7"])], 0.8), 0.6)
    s["PIECEAPPEAR"] = (0.6 * whoosh(0.45, 500, 2500, 0.7) + sequence([(0.3, chord(["G5", "D6"], 0.5, decay=0.25))], 0.8), 0.65)
    s["BLOCKERAPPEAR"] = (0.6 * whoosh(0.5, 1500, 300, 0.6) + sequence([(0.3, chord(["C3", "F#3"], 0.6, voice=brass))], 0.9), 0.65)
    s["TILESTOP"] = (marimba(note_hz("E5"), 0.05, 0.012), 0.4)
    s["BUTTONIN"] = (whoosh(0.28, 400, 3000, 0.8) + 0.3 * sweep(500, 1500, 0.28) * envelope(int(0.28 * RATE), 0.1, 0.3), 0.5)
    s["BUTTONOUT"] = (whoosh(0.28, 3000, 400, 0.3) + 0.3 * sweep(1500, 500, 0.28) * envelope(int(0.28 * RATE), 0.01, 0.1), 0.5)
    s["LEVELENDFLYIN"] = (whoosh(0.45, 300, 4000, 0.85), 0.6)
    s["LEVELENDHIT"] = (thud(0.6, 60) + 0.35 * cymbal(0.6, 0.2), 0.75)
    s["STATSFADEIN"] = (bell(note_hz("A5"), 0.25, 0.08, 0.6), 0.5)
    s["GAMEOVERFLYIN"] = (whoosh(0.55, 200, 2000, 0.85), 0.6)
    s["GAMEOVERHIT"] = (thud(1.0, 45) + 0.6 * chord(["A2", "C3", "E3"], 1.0, voice=brass, attack=0.01), 0.75)
    s["REVEALNOTFOUNDWORD"] = (marimba(note_hz("D4"), 0.25, 0.08) + 0.4 * marimba(note_hz("A4"), 0.25, 0.05), 0.55)
    fanfare = sequence([(0.0, brass(note_hz("C5"), 0.18)), (0.18, brass(note_hz("E5"), 0.18)),
                        (0.36, brass(note_hz("G5"), 0.18)), (0.54, chord(["C5", "E5", "G5", "C6"], 0.9, voice=brass)),
                        (0.54, 0.6 * cymbal(1.2, 0.4))], 1.7)
    s["PUZZLECOMPLETED"] = (fanfare + 0.4 * sequence([(0.54, arpeggio(["C6", "E6", "G6", "C7"], 0.06, 0.6))], 1.7), 0.8)
    s["PUZZLECOMPLETED0"] = (sequence([(0, brass(note_hz("G4"), 0.15)), (0.15, chord(["C5", "E5", "G5"], 0.7, voice=brass))], 1.0), 0.75)
    for racer, top in ((1, "E5"), (2, "D5"), (3, "C5")):
        s["PUZZLECOMPLETED%d" % racer] = (arpeggio(["G4", top], 0.12, 0.45, decay=0.25), 0.55)
    icy = [(0.05 * i, bell(note_hz(n), 0.5, 0.3, 1.6)) for i, n in enumerate(["E7", "B6", "G6", "E6", "B5", "G5"])]
    s["BLOCKERFREEZE"] = (sequence(icy, 0.8) + 0.3 * whoosh(0.8, 8000, 2000, 0.2), 0.6)
    s["BLOCKERUNFREEZE"] = (0.8 * band(noise(0.5), 1500, 9000) * envelope(int(0.5 * RATE), 0.001, 0.07) + 0.5 * whoosh(0.5, 600, 5000, 0.5), 0.65)
    s["PHOTOFLASH"] = (0.7 * band(noise(0.45), 2000, 9000) * envelope(int(0.45 * RATE), 0.0005, 0.01) +
                       0.4 * sweep(3000, 5000, 0.45) * envelope(int(0.45 * RATE), 0.02, 0.15), 0.6)
    s["WORDDUELAPPEAR"] = (sequence([(0, brass(note_hz("D3"), 0.25)), (0.25, chord(["A3", "D4", "F4"], 0.65, voice=brass)),
                                     (0.25, thud(0.5, 55))], 0.9), 0.75)
    s["WORDDUELFAILED"] = (sequence([(0, brass(note_hz("G3"), 0.3)), (0.3, brass(note_hz("F#3"), 0.3)),
                                     (0.6, brass(note_hz("F3"), 0.7) * (1 + 0.1 * np.sin(2 * np.pi * 6 * t_axis(0.7))))], 1.3), 0.7)
    s["WORDDUELSHRINK"] = (sweep(1200, 200, 0.5) * envelope(int(0.5 * RATE), 0.01, 0.4) + 0.3 * whoosh(0.5, 3000, 400, 0.3), 0.55)
    return s


def logo_sounds():
    hits = [(0.0, thud(0.5, 80)), (0.18, thud(0.4, 90)), (0.36, snare(0.3)), (0.5, snare(0.2)),
            (0.6, snare(0.2)), (0.7, snare(0.2)), (0.8, snare(0.2)), (0.9, thud(0.5, 70) + snare(0.3))]
    return {"DRUMS": (sequence(hits, 1.4), 0.8), "SYMBAL": (cymbal(2.2, 0.7) + 0.4 * thud(0.4, 60), 0.75)}


# ---- the music -------------------------------------------------------------

class Track:
    """A stereo piece on a beat grid; loops are rendered circularly."""

    def __init__(self, bpm, bars, loop=True, tail=0.0):
        self.beat = 60.0 / bpm
        self.length = bars * 4 * self.beat + tail
        self.loop = loop
        self.left = np.zeros(int(self.length * RATE))
        self.right = np.zeros(int(self.length * RATE))

    def add(self, beat, sound, gain=1.0, pan=0.0):
        start = int(beat * self.beat * RATE)
        n = len(self.left)
        index = np.arange(start, start + len(sound))
        if self.loop:
            index %= n
        else:
            keep = index < n
            index, sound = index[keep], sound[keep]
        left = gain * np.cos((pan + 1) * np.pi / 4) * np.sqrt(2)
        right = gain * np.sin((pan + 1) * np.pi / 4) * np.sqrt(2)
        np.add.at(self.left, index, sound * left)
        np.add.at(self.right, index, sound * right)

    def stereo(self):
        x = np.stack([self.left, self.right], axis=1)
        x = normalise(x, 0.5)  # under the effects, which carry the play
        if not self.loop:
            fade = int(1.0 * RATE)
            x[-fade:] *= np.linspace(1, 0, fade)[:, None]
        return x


def chord_notes(root, kind):
    steps = {"maj": [0, 4, 7], "min": [0, 3, 7], "sus": [0, 5, 7], "maj7": [0, 4, 7, 11], "min7": [0, 3, 7, 10]}[kind]
    base = note_hz(root)
    return [base * 2 ** (s / 12) for s in steps]


def groove(track, progression, bars, melody=None, arp_voice=bell, drums=True, hats=True, bass_octave=0.5, pad_gain=0.25,
           arp_gain=0.3, arp_pattern=(0, 1, 2, 1, 2, 0, 1, 2), swing=0.0):
    for bar in range(bars):
        root, kind = progression[bar % len(progression)]
        notes = chord_notes(root, kind)
        b0 = bar * 4
        # pad chord over the bar
        track.add(b0, sum(pad(f, 4 * track.beat + 0.6, 0.3, 0.6) for f in notes), pad_gain, -0.2)
        # bass on beats 1 and 3
        for beat in (0, 2, 2.5 if bar % 2 else 3):
            track.add(b0 + beat, pluck(notes[0] * bass_octave, track.beat * 1.5, 0.35), 0.55, 0.0)
        # arpeggio in eighths
        for i, k in enumerate(arp_pattern):
            f = notes[k % len(notes)] * 2
            track.add(b0 + i * 0.5 + (swing if i % 2 else 0), arp_voice(f, track.beat * 1.2, 0.25) if arp_voice is bell
                      else arp_voice(f, track.beat * 1.2), arp_gain, 0.35 if i % 2 else -0.35)
        if drums:
            track.add(b0, thud(0.35, 60), 0.5)
            track.add(b0 + 2, thud(0.35, 60), 0.45)
            track.add(b0 + 1, snare(0.2), 0.15, 0.1)
            track.add(b0 + 3, snare(0.2), 0.15, 0.1)
        if hats:
            for i in range(8):
                track.add(b0 + i * 0.5 + (swing if i % 2 else 0), hat(0.05), 0.13 if i % 2 else 0.09, 0.4)
    if melody:
        for beat, name, length in melody:
            track.add(beat, marimba(note_hz(name), track.beat * length + 0.2, 0.3), 0.45, 0.15)


def melody_from(phrase, start=0):
    """(note, beats) pairs laid end to end from a beat."""
    out, beat = [], start
    for name, length in phrase:
        if name:
            out.append((beat, name, length))
        beat += length
    return out


def music():
    tracks = {}
    # Title: bright and welcoming, played once (about 18 s).
    title = Track(104, 7, loop=False, tail=1.6)
    prog = [("C4", "maj"), ("A3", "min"), ("F3", "maj"), ("G3", "sus")]
    groove(title, prog, 7, drums=True, hats=True, pad_gain=0.25)
    tune = [("E5", 1), ("G5", 1), ("C6", 2), ("B5", 1), ("A5", 1), ("G5", 2), ("A5", 1), ("F5", 1), ("C6", 2),
            ("D6", 1), ("B5", 1), ("G5", 2), ("E5", 1), ("G5", 1), ("C6", 2), ("E6", 2), ("D6", 2), ("C6", 4)]
    for beat, name, length in melody_from(tune, 0):
        title.add(beat, bell(note_hz(name), title.beat * length + 0.4, 0.4), 0.35, 0.2)
    title.add(28, chord(["C4", "E4", "G4", "C5"], 2.4, voice=brass), 0.35)
    title.add(28, cymbal(2.0, 0.6), 0.3)
    tracks["TITLE"] = title

    # Play 1: easy-going major loop.
    p1 = Track(96, 16)
    prog1 = [("C4", "maj"), ("A3", "min7"), ("F3", "maj7"), ("G3", "maj")]
    tune1 = [("G5", 1.5), ("E5", 0.5), ("C5", 2), ("A5", 1.5), ("G5", 0.5), ("E5", 2), ("F5", 1), ("A5", 1), ("C6", 2),
             ("B5", 1.5), ("A5", 0.5), ("G5", 2)]
    groove(p1, prog1, 16, melody=melody_from(tune1, 16) + melody_from(tune1, 48), arp_voice=marimba, arp_gain=0.28)
    tracks["PLAY1"] = p1

    # Play 2: calm minor loop with a lilt.
    p2 = Track(88, 16)
    prog2 = [("A3", "min"), ("F3", "maj"), ("C4", "maj"), ("G3", "maj")]
    tune2 = [("E5", 1), ("A5", 1), ("C6", 1.5), ("B5", 0.5), ("A5", 2), ("G5", 2), ("F5", 1), ("A5", 1), ("C6", 2),
             ("B5", 1), ("G5", 1), ("E5", 2)]
    groove(p2, prog2, 16, melody=melody_from(tune2, 0) + melody_from(tune2, 32), swing=0.08, pad_gain=0.3,
           arp_pattern=(0, 2, 1, 2, 0, 2, 1, 2))
    tracks["PLAY2"] = p2

    # Play 3: the duel, driving and tense.
    p3 = Track(124, 24)
    prog3 = [("D4", "min"), ("D4", "min"), ("Bb3", "maj"), ("C4", "maj"), ("D4", "min"), ("F3", "maj"), ("G3", "min"), ("A3", "maj")]
    groove(p3, prog3, 24, arp_voice=pluck, arp_gain=0.3, arp_pattern=(0, 0, 1, 0, 2, 0, 1, 2), pad_gain=0.2)
    for bar in range(0, 24, 2):
        p3.add(bar * 4 + 3.5, snare(0.2), 0.25, -0.1)
    stabs = [("D5", 0), ("F5", 1.5), ("A5", 3)]
    for bar in range(8, 24, 4):
        for name, beat in stabs:
            p3.add(bar * 4 + beat, brass(note_hz(name), 0.3), 0.25, 0.2)
    tracks["PLAY3"] = p3

    # Play 4: menus and scores, cheerful.
    p4 = Track(108, 16)
    prog4 = [("F3", "maj"), ("D3", "min"), ("Bb3", "maj"), ("C4", "maj")]
    tune4 = [("A5", 1), ("C6", 1), ("F6", 2), ("E6", 1), ("D6", 1), ("C6", 2), ("D6", 1), ("Bb5", 1), ("F5", 2),
             ("G5", 1), ("A5", 1), ("C6", 2)]
    groove(p4, prog4, 16, melody=melody_from(tune4, 16) + melody_from(tune4, 48), arp_gain=0.25)
    tracks["PLAY4"] = p4
    return tracks


def write_ogg(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "track.wav")
        with wave.open(source, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["oggenc", "-Q", "-q", "4", "-c", "ORIGSIZE=%d" % (pcm.size * 2), "-o", path, source], check=True)


def main():
    for name, (sound, peak) in effects().items():
        write_wav(os.path.join(ROOT, "GAME", "SOUNDS", name + ".WAV"), sound, peak)
    for name, (sound, peak) in logo_sounds().items():
        write_wav(os.path.join(ROOT, "LOGO", "SOUNDS", name + ".WAV"), sound, peak)
    only = set(sys.argv[1:])
    for name, track in music().items():
        if not only or name in only:
            write_ogg(os.path.join(ROOT, "MUSIC", name + ".OGG"), track.stereo())


if __name__ == "__main__":
    main()
