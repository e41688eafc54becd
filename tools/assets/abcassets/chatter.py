"""The word letters' chatter and the giggle: the voice sped up and pitched like a chipmunk."""

import numpy as np

from . import voice
from .sound import RATE, fade, master, sox, trim_end, trim_start, write_mp3

# Text and how long the game waits before another chatter may start (busy time, s)
CHATTER = [
    ("Bidi bidi boo!", 0.86),
    ("Yippee hooray!", 0.96),
    ("Wheee!", 0.47),
    ("Ooh la la!", 0.91),
    ("Hello hello!", 0.91),
    ("Oopsie daisy!", 1.01),
    ("La la la, dee dee doo, here we go, badoo badoo, wheee, hee hee!", 3.2),
    ("Boing boing, yahoo!", 1.58),
]

GIGGLE = "Hee hee hee hee!"
# Decoders that honour the encoder's delay and padding play the exact length; others a
# little more. Aiming just under the busy time keeps both close to it
CHATTER_SHORTFALL = 0.03


def chipmunk(x):
    return sox(x, "pitch", "900", "highpass", "150", "treble", "+3")


def stretch_to(x, seconds):
    """Time-stretches, keeping the pitch, to the given length."""
    return sox(x, "tempo", "-s", "%.4f" % (len(x) / RATE / seconds))


def giggle_loop(x):
    """The giggle with a short rest, fading at both ends so the loop never clicks."""
    x = fade(trim_end(trim_start(x)), 0.01, 0.03)
    return np.concatenate([x, np.zeros(int(RATE * 0.25))])


def generate(out):
    jobs = [(text, "funny%d" % (i + 1)) for i, (text, _busy) in enumerate(CHATTER)]
    jobs.append((GIGGLE, "giggle"))
    said = voice.synthesise(jobs)
    for i, (_text, busy) in enumerate(CHATTER, 1):
        x = trim_end(trim_start(chipmunk(said["funny%d" % i])))
        x = master(stretch_to(x, busy - CHATTER_SHORTFALL))
        write_mp3(out.path("funny%d.mp3" % i), x, busy)
    x = giggle_loop(chipmunk(said["giggle"]))
    write_mp3(out.path("Chipmunks_sound.mp3"), master(x, loop=True))
