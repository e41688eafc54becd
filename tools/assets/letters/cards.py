"""The letter selection's pictures: "Level_Card_%d.png" (the letter with its object on a card)
and "LevelAlpha%d.png" (the letter of the strip above the cards)."""

from abcassets import palette as P
from abcassets.canvas import Canvas
from abcassets.shapes import glossy

from . import alphabet, catalogue, glyphs, objects, paint

CARD = (300, 400)
STRIP_HEIGHT = 90


def card(n):
    w, h = CARD
    colour = paint.letter_colour(n)
    c = Canvas(w, h, ss=2)
    box = (8, 6, w - 8, h - 12)
    glossy(c, c.rrect(box, 34), box, P.lighter(colour, 0.6))
    c.fill(c.rrect((26, 24, w - 26, 246), 26), (255, 255, 255, 150))
    picture = c.result()
    letter = alphabet.filled(n, scale=1.0)
    picture.alpha_composite(letter, ((w - letter.width) // 2, 27))
    name = catalogue.OBJECTS[n - 1]
    thing = objects.rasterise(objects.svg_source(name), 126)
    picture.alpha_composite(thing, ((w - thing.width) // 2, 250))
    return picture


def strip_letter(n):
    letter = alphabet.filled(n, scale=(STRIP_HEIGHT - 6) / glyphs.MAX_H)
    box = letter.getbbox()
    return letter.crop((box[0] - 3, box[1] - 3, box[2] + 3, box[3] + 3))


def generate(out):
    for n in range(1, 27):
        out.png("Level_Card_%d.png" % n, card(n))
        out.png("LevelAlpha%d.png" % n, strip_letter(n))
