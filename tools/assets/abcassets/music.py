"""Music that loops without a seam: notes are laid on a circular timeline, so tails wrap round."""

import numpy as np

from . import synth as S
from .sound import RATE, master, write_mp3

BGM_BPM = 96
BGM_BARS = 16
# I - vi - IV - V, as chord tones from the root
PROGRESSION = [("C", (0, 4, 7)), ("A", (0, 3, 7)), ("F", (0, 4, 7)), ("G", (0, 4, 7))]
PENTATONIC = [0, 2, 4, 7, 9]


def semitone(base, steps):
    return base * 2 ** (steps / 12)


def chord_root(name, octave):
    return S.note("%s%d" % (name, octave))


def bgm():
    beat = 60 / BGM_BPM
    bar = beat * 4
    track = np.zeros(int(round(RATE * bar * BGM_BARS)))
    rng = np.random.default_rng(2024)
    c5 = S.note("C5")
    for b in range(BGM_BARS):
        name, tones = PROGRESSION[b % 4]
        t0 = b * bar
        root = chord_root(name, 3)
        for tone in tones:
            S.mix_at(track, S.pad(semitone(root, tone + 12), bar, attack=0.4), t0, 0.08, wrap=True)
        S.mix_at(track, S.bass(root / 2, beat * 1.8), t0, 0.35, wrap=True)
        S.mix_at(track, S.bass(root / 2 * 1.5, beat * 1.8), t0 + beat * 2, 0.25, wrap=True)
        # A gentle melody on the pentatonic scale, resting now and then
        for e in range(8):
            if rng.random() < (0.45 if e % 2 else 0.2):
                continue
            step = PENTATONIC[rng.integers(0, 5)] + 12 * rng.integers(0, 2)
            S.mix_at(track, S.marimba(semitone(c5, step), 0.9), t0 + e * beat / 2, 0.22, wrap=True)
    return track


# Tempo, root note, melody voice and seed of each finale loop
FINALE = [
    (128, "C5", "marimba", 1), (132, "D5", "bell", 2), (120, "F5", "pluck", 3),
    (140, "G5", "marimba", 4), (126, "A4", "pluck", 5), (136, "C5", "bell", 6),
    (124, "E5", "marimba", 7), (138, "F5", "pluck", 8), (130, "G4", "bell", 9),
    (134, "D5", "marimba", 10),
]
VOICES = {"marimba": S.marimba, "bell": S.bell, "pluck": S.pluck}
MAJOR = [0, 2, 4, 5, 7, 9, 11, 12]


def finale(bpm, root_name, voice, seed):
    """Two cheerful bars: bouncing bass, a hand-clap, and a melody of eighth notes."""
    beat = 60 / bpm
    track = np.zeros(int(round(RATE * beat * 8)))
    rng = np.random.default_rng(seed)
    root = S.note(root_name)
    play = VOICES[voice]
    for k in range(8):
        bass_note = root / 4 * (1.5 if k % 4 == 2 else 1.0)
        S.mix_at(track, S.bass(bass_note, beat * 0.9), k * beat, 0.4, wrap=True)
        if k % 2 == 1:
            clap = S.band(S.noise(0.08, seed * 100 + k), 800, 6000) * S.decay(0.08, 0.015)
            S.mix_at(track, clap, k * beat, 0.25, wrap=True)
    for e in range(16):
        step = MAJOR[rng.integers(0, len(MAJOR))]
        if e % 4 == 0:
            step = [0, 4, 7, 12][rng.integers(0, 4)]
        S.mix_at(track, play(semitone(root, step), beat), e * beat / 2, 0.3, wrap=True)
    return track


def generate(out):
    write_mp3(out.path("bgm.mp3"), master(bgm(), loop=True))
    for i, params in enumerate(FINALE, 1):
        write_mp3(out.path("F%d.mp3" % i), master(finale(*params), loop=True))
