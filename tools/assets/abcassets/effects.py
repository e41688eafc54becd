"""Short effects, all synthesised: clicks, pops, chimes, the egg's crack and the hatch whoosh."""

import numpy as np

from . import synth as S
from .sound import RATE, db, fade, master, write_mp3


def click():
    return S.partials(1800, 0.07, (1, 1.5), (1, 0.5), (0.012, 0.008)) + \
        0.3 * S.band(S.noise(0.07, 1), 2000, 8000) * S.decay(0.07, 0.004)


def button_sound():
    return S.sweep(380, 950, 0.16, curve=0.6) * S.decay(0.16, 0.06, attack=0.003)


def chat():
    out = np.zeros(int(RATE * 0.3))
    S.mix_at(out, S.sweep(650, 800, 0.09) * S.decay(0.09, 0.04), 0.0)
    S.mix_at(out, S.sweep(950, 1250, 0.14) * S.decay(0.14, 0.06), 0.12)
    return out


def tap():
    return S.partials(620, 0.1, (1, 2.3), (1, 0.3), (0.025, 0.01)) + \
        0.25 * S.band(S.noise(0.1, 2), 300, 3000) * S.decay(0.1, 0.006)


def tap_sound():
    out = np.zeros(int(RATE * 0.4))
    S.mix_at(out, tap(), 0.0)
    S.mix_at(out, S.bell(S.note("C7"), 0.35), 0.04, 0.5)
    return out


def tool_pick_up():
    return S.sweep(300, 1300, 0.22, shape="triangle", curve=1.6) * S.decay(0.22, 0.12, 0.01)


def title_jingle():
    out = np.zeros(int(RATE * 1.7))
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        S.mix_at(out, S.bell(S.note(n), 0.8), i * 0.12, 0.7)
        S.mix_at(out, S.marimba(S.note(n) / 2, 0.5), i * 0.12, 0.5)
    for n in ("C5", "E5", "G5", "C6"):
        S.mix_at(out, S.bell(S.note(n), 1.2), 0.5, 0.35)
    return out


def pop_up_open():
    out = np.zeros(int(RATE * 0.55))
    S.mix_at(out, S.sweep(300, 1100, 0.2, curve=0.7) * S.decay(0.2, 0.1), 0.0)
    for i, n in enumerate(("G6", "C7", "E7")):
        S.mix_at(out, S.bell(S.note(n), 0.3), 0.12 + i * 0.06, 0.35)
    return out


def star_put():
    out = np.zeros(int(RATE * 0.23))
    S.mix_at(out, S.bell(S.note("G6"), 0.23), 0.0)
    S.mix_at(out, S.bell(S.note("C7"), 0.18), 0.05, 0.6)
    return fade(out, fade_out=0.06)


def put():
    """A happy snap: a click, then two rising notes."""
    out = np.zeros(int(RATE * 0.45))
    S.mix_at(out, click(), 0.0, 0.8)
    S.mix_at(out, S.marimba(S.note("G5"), 0.3), 0.03)
    S.mix_at(out, S.marimba(S.note("C6"), 0.4), 0.11)
    return out


def wrong():
    """A soft 'not there': two round low notes going down, no buzz."""
    out = np.zeros(int(RATE * 0.6))
    for i, n in enumerate(("E4", "C4")):
        t = S.times(0.26)
        tone = np.sin(2 * np.pi * S.note(n) * t) * np.sin(np.pi * t / 0.26) ** 1.5
        S.mix_at(out, tone, i * 0.24)
    return out


def egg_crack():
    out = np.zeros(int(RATE * 0.32))
    rng = np.random.default_rng(5)
    for k, at in enumerate((0.0, 0.03, 0.05, 0.09, 0.14)):
        burst = S.band(S.noise(0.05, 10 + k), 1500, 9000) * S.decay(0.05, 0.006, attack=0.0005)
        S.mix_at(out, burst, at, rng.uniform(0.5, 1.0))
    S.mix_at(out, S.sweep(180, 90, 0.08) * S.decay(0.08, 0.03), 0.0, 0.5)
    return out


def swipe_up():
    """An upward whoosh: noise through a band that rises."""
    seconds = 0.7
    n = S.noise(seconds, 7)
    t = S.times(seconds)
    low = S.band(n, 300, 900)
    mid = S.band(n, 900, 2500)
    high = S.band(n, 2500, 7000)
    u = t / seconds
    out = low * np.clip(1 - 2 * u, 0, 1) + mid * np.sin(np.pi * u) + high * np.clip(2 * u - 1, 0, 1)
    # Starts at once, then fades as it rises away
    return out * np.minimum(1, u / 0.05) * (1 - u) ** 1.5


# Name: (maker, longest allowed duration in seconds)
EFFECTS = {
    "click.mp3": (click, None),
    "button_sound.mp3": (button_sound, None),
    "chat.mp3": (chat, None),
    "tap.mp3": (tap, None),
    "tap_sound.mp3": (tap_sound, None),
    "toolPickUp.mp3": (tool_pick_up, None),
    "TitalSound.mp3": (title_jingle, None),
    "pop_up_open.mp3": (pop_up_open, None),
    "StarPut.mp3": (star_put, 0.31),
    "Put_1.mp3": (put, None),
    "Wrong13.mp3": (wrong, None),
    "Eggcrek.mp3": (egg_crack, None),
}

# Up to twelve copies start together, so one stays at a twelfth of full scale
SWIPE_PEAK = db(-21.6)
# The MP3 frames can add up to this much; limits keep clear of it
MP3_MARGIN = 0.07


def generate(out):
    for name, (make, limit) in EFFECTS.items():
        x = master(make())
        write_mp3(out.path(name), x, None if limit is None else limit - MP3_MARGIN)
    x = master(swipe_up(), peak=SWIPE_PEAK)
    write_mp3(out.path("swipeup.mp3"), x, 0.89 - MP3_MARGIN)
