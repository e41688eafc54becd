"""Small synthesiser: tones with envelopes, noise, FFT filters and rendering onto a timeline."""

import numpy as np

from .sound import RATE

A4 = 440.0


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return A4 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def times(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def decay(seconds, tau, attack=0.002):
    t = times(seconds)
    env = np.exp(-t / tau)
    if attack > 0:
        env *= np.clip(t / attack, 0, 1)
    return env


def partials(freq, seconds, ratios, amps, taus, attack=0.002):
    """A sum of decaying sine partials: marimba, bell and pluck voices."""
    t = times(seconds)
    out = np.zeros_like(t)
    for r, a, tau in zip(ratios, amps, taus):
        out += a * np.sin(2 * np.pi * freq * r * t) * np.exp(-t / tau)
    return out * np.clip(t / attack, 0, 1)


def marimba(freq, seconds=0.6):
    return partials(freq, seconds, (1, 3.93, 9.2), (1, 0.35, 0.1), (0.25, 0.08, 0.03))


def bell(freq, seconds=1.0):
    return partials(freq, seconds, (1, 2.76, 5.4, 8.9), (1, 0.45, 0.25, 0.1),
                    (0.45, 0.25, 0.12, 0.06))


def pluck(freq, seconds=0.5):
    return partials(freq, seconds, (1, 2, 3, 4), (1, 0.5, 0.25, 0.12), (0.3, 0.15, 0.08, 0.05))


def pad(freq, seconds, attack=0.3):
    t = times(seconds)
    out = sum(np.sin(2 * np.pi * freq * d * t) for d in (1.0, 1.003, 0.997))
    out += 0.3 * np.sin(2 * np.pi * freq * 2 * t)
    env = np.clip(t / attack, 0, 1) * np.clip((seconds - t) / attack, 0, 1)
    return out / 3.3 * env


def bass(freq, seconds):
    t = times(seconds)
    return (np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(4 * np.pi * freq * t)) * \
        np.exp(-t / (seconds * 0.7)) * np.clip(t / 0.005, 0, 1)


def sweep(f0, f1, seconds, shape="sine", curve=1.0):
    """A tone gliding from f0 to f1."""
    t = times(seconds)
    f = f0 + (f1 - f0) * (t / seconds) ** curve
    phase = 2 * np.pi * np.cumsum(f) / RATE
    if shape == "triangle":
        return 2 / np.pi * np.arcsin(np.sin(phase))
    return np.sin(phase)


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(RATE * seconds))


def band(x, low, high):
    """Keeps the frequencies between low and high (a brick-wall FFT filter with soft edges)."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    gain = np.clip((f - low * 0.7) / (low * 0.3 + 1e-9), 0, 1) if low > 0 else np.ones_like(f)
    gain *= np.clip((high * 1.3 - f) / (high * 0.3), 0, 1)
    return np.fft.irfft(spectrum * gain, len(x))


def mix_at(track, sound, at, gain=1.0, wrap=False):
    """Adds sound into track at a time in seconds; with wrap the tail comes round to the start."""
    start = int(round(at * RATE))
    n = len(sound)
    if wrap:
        idx = (start + np.arange(n)) % len(track)
        np.add.at(track, idx, sound * gain)
    else:
        end = min(len(track), start + n)
        track[start:end] += sound[: end - start] * gain
    return track
