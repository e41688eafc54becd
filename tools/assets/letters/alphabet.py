"""The filled letters and their outlines: "alphabet_%d.png" and "alphabet_%d_shadow.png"."""

from abcassets import canvas

from . import catalogue, glyphs, paint

SS = 2


def letter_mask(letter, ss=SS, scale=1.0):
    """The letter's mask at ss pixels a unit of the finished picture (at canvas.scale())."""
    grain = canvas.scale()
    side = int(round(glyphs.BOX * scale)) * ss * grain
    return glyphs.as_array(glyphs.mask(letter, (side, side), (side / 2, side / 2),
                                       1.0 / (ss * scale * grain), grain))


def filled(n, ss=SS, scale=1.0):
    """The filled letter in a square of glyphs.BOX units, drawn at scale."""
    letter = catalogue.LETTERS[n - 1]
    unit = ss * scale * canvas.scale()
    return paint.downsample(paint.filled(letter_mask(letter, ss, scale), paint.letter_colour(n),
                                         unit), ss)


def outline(n, ss=SS):
    letter = catalogue.LETTERS[n - 1]
    return paint.downsample(paint.outline_place(letter_mask(letter, ss), ss * canvas.scale()),
                            ss)


def generate(out):
    for n in range(1, 27):
        out.png("alphabet_%d.png" % n, filled(n))
        out.png("alphabet_%d_shadow.png" % n, outline(n))
