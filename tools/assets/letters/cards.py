"""The letter selection's pictures: "Level_Card_%d.png" (the letter with its object on a card)
and "LevelAlpha%d.png" (the letter of the strip above the cards)."""

from PIL import Image, ImageChops

from abcassets import canvas
from abcassets import palette as P
from abcassets.canvas import Canvas, subtract
from abcassets.shapes import glossy

from . import alphabet, catalogue, glyphs, objects, paint

# The visible card; the picture adds transparent rows under it
CARD = (300, 400)
# The carousel centres a card picture on y 330, the frame over it hangs about 35 units higher:
# rows of nothing under the card lift the visible card into the frame
CARD_PAD_BOTTOM = 70
STRIP_HEIGHT = 90
# What shows through the frame's opening, in card rows and columns (cutBg.png over the card)
OPENING = (8, 17, 292, 376)
# The object's round place in the lower part of the card
BADGE_CENTRE = (150, 306)
BADGE_RADIUS = 64
OBJECT_SIZE = 120
# Emoji drawn cut off at their own edge: shown through the round badge so the cut is round
CUT_AT_EDGE = {"Zebra"}


def object_on_badge(name, colour):
    """The word object over a soft round badge, as a picture of the badge's size."""
    size = 2 * BADGE_RADIUS
    c = Canvas(size, size, ss=2)
    disc = c.circle(BADGE_RADIUS, BADGE_RADIUS, BADGE_RADIUS)
    c.fill(disc, P.lighter(colour, 0.55) + (150,))
    c.fill(subtract(disc, c.circle(BADGE_RADIUS, BADGE_RADIUS, BADGE_RADIUS - 3)),
           (255, 255, 255, 200))
    badge = c.result()
    grain = canvas.scale()
    thing = objects.rasterise(objects.svg_source(name), OBJECT_SIZE * grain)
    layer = Image.new("RGBA", badge.size, (0, 0, 0, 0))
    inset = (size - OBJECT_SIZE) // 2
    if name in CUT_AT_EDGE:
        # The cut edges reach the badge's rim, the head stays inside it and the rim rounds the cut
        side = round(BADGE_RADIUS / 0.6)
        thing = objects.rasterise(objects.svg_source(name), side * grain)
        layer.alpha_composite(thing, ((size - side) * grain, (size - side) * grain))
        round_ = Canvas(size, size, ss=2)
        mask = round_.circle(BADGE_RADIUS, BADGE_RADIUS, BADGE_RADIUS - 1)
        mask = mask.resize(badge.size, Image.LANCZOS)
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    else:
        layer.alpha_composite(thing, (inset * grain, inset * grain))
    badge.alpha_composite(layer)
    return badge


def card(n):
    w, h = CARD
    colour = paint.letter_colour(n)
    c = Canvas(w, h + CARD_PAD_BOTTOM, ss=2)
    box = (5, 7, w - 5, h - 10)
    glossy(c, c.rrect(box, 34), box, P.lighter(colour, 0.6))
    c.fill(c.rrect((26, 30, w - 26, 238), 26), (255, 255, 255, 150))
    picture = c.result()
    grain = canvas.scale()
    letter = alphabet.filled(n, scale=1.0)
    picture.alpha_composite(letter, ((w - glyphs.BOX) // 2 * grain, 26 * grain))
    badge = object_on_badge(catalogue.OBJECTS[n - 1], colour)
    picture.alpha_composite(badge, ((BADGE_CENTRE[0] - BADGE_RADIUS) * grain,
                                    (BADGE_CENTRE[1] - BADGE_RADIUS) * grain))
    return picture


def strip_letter(n):
    """The letter cut to its ink and 3 units round it, the ink of its design-size drawing."""
    scale = (STRIP_HEIGHT - 6) / glyphs.MAX_H
    grain = canvas.scale()
    with canvas.drawn_at(1):
        design = alphabet.filled(n, scale=scale)
    letter = design if grain == 1 else alphabet.filled(n, scale=scale)
    box = design.getbbox()
    return letter.crop(tuple(grain * v for v in (box[0] - 3, box[1] - 3, box[2] + 3, box[3] + 3)))


def generate(out):
    for n in range(1, 27):
        out.png("Level_Card_%d.png" % n, card(n))
        out.png("LevelAlpha%d.png" % n, strip_letter(n))
