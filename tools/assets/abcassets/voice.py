"""The voice: festival with the us-slt HTS voice, brightened and fitted to the game's limits."""

import os
import subprocess
import tempfile

import numpy as np

from .effects import MP3_MARGIN
from .sound import RATE, fit, master, read_wav, sox, write_mp3

WORDS = ["Apple", "Bat", "Crab", "Drum", "Elephant", "Frog", "Giraffe", "Horse", "Iron", "Jelly",
         "Koala", "Lamp", "Mouse", "Nut", "Octopus", "Panda", "Quail", "Rocket", "Sun", "Turtle",
         "U F O", "Vase", "Whale", "X-ray", "Yacht", "Zebra"]

# Letter names, as syllables of festival's phone set
NAMES = ["ey", "b iy", "s iy", "d iy", "iy", "eh f", "jh iy", "ey ch", "ay", "jh ey", "k ey",
         "eh l", "eh m", "eh n", "ow", "p iy", "k y uw", "aa r", "eh s", "t iy", "y uw", "v iy",
         "d ah|b ax l|y uw", "eh k s", "w ay", "z iy"]

# Each letter's sound as it is heard at the start of its word (C as in crab, G as in giraffe)
SOUNDS = ["ae", "b ah", "k ah", "d ah", "eh", "f f ah", "jh ah", "hh ah", "ay", "jh ah", "k ah",
          "l l ah", "m m ah", "n n ah", "aa", "p ah", "k w ah", "r r ah", "s s ah", "t ah", "y uw",
          "v v ah", "w ah", "eh k s", "y ah", "z z ah"]

# Limits the game cuts at, less the padding the MP3 frames may add
LETTER_LIMIT = 0.9
WORD_LIMIT = 1.03
VOCAL_LIMIT = 2.27
WELL_DONE_LIMIT = 0.89
# Pause between a letter's name and its sound
VOCAL_GAP = 0.3


def lexicon_entry(token, phones):
    syllables = " ".join("((%s) 1)" % s for s in phones.split("|"))
    return '(lex.add.entry \'("%s" n (%s)))' % (token, syllables)


def letter_token(kind, index):
    # Lower-case letters only, so festival's tokenizer keeps the token whole
    return "zz%s%s" % (kind, chr(ord("a") + index))


def synthesise(jobs, lexicon=()):
    """Speaks each (text, key) with festival; returns the samples by key at 44.1 kHz."""
    with tempfile.TemporaryDirectory() as tmp:
        lines = ["(voice_cmu_us_slt_arctic_hts)"] + list(lexicon)
        lines.append("(define (say text file) (let ((u (eval (list 'Utterance 'Text text)))) "
                     "(utt.synth u) (utt.save.wave u file 'riff)))")
        for text, key in jobs:
            lines.append('(say "%s" "%s")' % (text, os.path.join(tmp, key + ".wav")))
        script = os.path.join(tmp, "voice.scm")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["festival", "-b", script], check=True, capture_output=True)
        return {key: read_wav(os.path.join(tmp, key + ".wav")) for _text, key in jobs}


def brighten(x):
    """Higher and lighter for children: up three semitones, a little more presence."""
    return sox(x, "highpass", "90", "pitch", "300", "equalizer", "3200", "1.2q", "+4",
               "treble", "+2")


def spoken(x, limit):
    return fit(master(brighten(x)), limit - MP3_MARGIN)


def generate(out):
    lexicon = []
    jobs = [("Well done!", "well_done")]
    for i in range(26):
        lexicon.append(lexicon_entry(letter_token("name", i), NAMES[i]))
        lexicon.append(lexicon_entry(letter_token("sound", i), SOUNDS[i]))
        jobs += [(letter_token("name", i) + ".", "name%d" % (i + 1)),
                 (letter_token("sound", i) + ".", "sound%d" % (i + 1)),
                 (WORDS[i] + ".", "word%d" % (i + 1))]
    said = synthesise(jobs, lexicon)
    for i in range(1, 27):
        name = spoken(said["name%d" % i], LETTER_LIMIT)
        write_mp3(out.path("Letters_%d.mp3" % i), name, LETTER_LIMIT - MP3_MARGIN)
        write_mp3(out.path("Sound%d.mp3" % i), spoken(said["word%d" % i], WORD_LIMIT),
                  WORD_LIMIT - MP3_MARGIN)
        sound = spoken(said["sound%d" % i], LETTER_LIMIT)
        vocal = np.concatenate([name, np.zeros(int(RATE * VOCAL_GAP)), sound])
        write_mp3(out.path("AlphaVocal%d.mp3" % i), fit(master(vocal), VOCAL_LIMIT - MP3_MARGIN),
                  VOCAL_LIMIT - MP3_MARGIN)
    write_mp3(out.path("well_done.mp3"), spoken(said["well_done"], WELL_DONE_LIMIT),
              WELL_DONE_LIMIT - MP3_MARGIN)
