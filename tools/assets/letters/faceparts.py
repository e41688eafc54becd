"""The pictures of a letter character's face and limbs: eyes, brows, mouths, legs and trims."""

from abcassets import palette as P
import math

from abcassets.canvas import Canvas, round_mask, subtract, union

INK = P.INK
MOUTH = (120, 30, 60)
TONGUE = (255, 120, 150)
HORN = (255, 236, 190)
BOW = P.PINK
CHEEK = (255, 140, 170)
SHOE = P.WHITE


def eye_white(w, h):
    c = Canvas(w + 4, h + 4)
    c.fill(c.ellipse((2, 2, w + 2, h + 2)), INK)
    c.fill(c.ellipse((4.5, 4.5, w - 0.5, h - 0.5)), P.WHITE)
    return c.result()


def eyeball(d):
    c = Canvas(d + 2, d + 2)
    c.fill(c.circle(d / 2 + 1, d / 2 + 1, d / 2), INK)
    c.fill(c.circle(d * 0.36 + 1, d * 0.34 + 1, d * 0.17), P.WHITE)
    c.fill(c.circle(d * 0.66 + 1, d * 0.68 + 1, d * 0.08), P.WHITE)
    return c.result()


def eyebrow(w):
    h = max(10, w * 0.32)
    c = Canvas(int(w + 6), int(h + 6))
    c.fill(c.arc(w / 2 + 3, h * 1.9 + 3, w * 0.62, 232, 308, max(4.5, w * 0.14)), INK)
    return c.result()


def mouth(w):
    h = w * 0.55
    c = Canvas(int(w + 6), int(h + 6))
    shape = c.polygon([(3, 5)] + [(3 + w / 2 + w / 2 * cos, 5 + h * 0.92 * sin)
                                  for cos, sin in half_circle()] + [(w + 3, 5)])
    c.fill(shape, INK)
    inner = c.polygon([(5.5, 7)] + [(3 + w / 2 + (w / 2 - 2.5) * cos, 7 + (h * 0.92 - 4) * sin)
                                    for cos, sin in half_circle()] + [(w + 0.5, 7)])
    c.fill(inner, MOUTH)
    return c.result()


def half_circle(steps=24):
    return [(math.cos(math.pi * i / steps), math.sin(math.pi * i / steps))
            for i in range(steps, -1, -1)]


def tongue(w):
    c = Canvas(int(w + 4), int(w * 0.7 + 4))
    c.fill(c.ellipse((2, 2, w + 2, w * 0.7 + 2)), TONGUE)
    c.fill(c.rrect((w / 2 + 1.2, 3, w / 2 + 2.8, w * 0.4), 1), P.darker(TONGUE, 0.2))
    return c.result()


def smile_with_tongue(w):
    """A closed smile with the tongue out, for letters whose face has no open mouth."""
    h = w * 0.75
    c = Canvas(int(w + 6), int(h + 6))
    t = c.ellipse((w * 0.3 + 3, h * 0.3, w * 0.7 + 3, h * 0.95))
    c.fill(t, TONGUE)
    c.fill(c.rrect((w / 2 + 2.2, h * 0.38, w / 2 + 3.8, h * 0.7), 1), P.darker(TONGUE, 0.2))
    c.fill(c.arc(w / 2 + 3, -h * 0.55, h * 0.95, 40, 140, 5), INK)
    return c.result()


def teeth_and_tongue(w):
    """The teeth and tongue that sit in an open mouth of width w."""
    h = w * 0.55
    c = Canvas(int(w + 6), int(h + 6))
    c.fill(c.rrect((w * 0.2 + 3, 6, w * 0.8 + 3, 6 + h * 0.22), 2), P.WHITE)
    c.fill(c.rrect((w / 2 + 2.4, 6, w / 2 + 3.6, 6 + h * 0.22), 0), (220, 220, 230))
    c.fill(c.ellipse((w * 0.28 + 3, h * 0.5, w * 0.72 + 3, h * 0.92)), TONGUE)
    return c.result()


def leg(length, colour):
    w = 34
    c = Canvas(w, int(length + 16))
    c.fill(c.rrect((w / 2 - 6, 0, w / 2 + 6, length + 4), 6), P.darker(colour, 0.45))
    shoe = c.ellipse((2, length - 2, w - 2, length + 14))
    c.shadow(shoe, offset=(0, 1.5), blur=1.5, opacity=0.3)
    c.fill(shoe, INK)
    c.fill(c.ellipse((4, length, w - 4, length + 11)), SHOE)
    c.fill(c.ellipse((6, length + 1, w * 0.55, length + 6)), (255, 255, 255))
    return c.result()


def horn(w, h):
    c = Canvas(int(w + 4), int(h + 4))
    shape = c.polygon([(2, h + 2), (w * 0.5 + 2, 2), (w + 2, h + 2)])
    shape = round_mask(shape, 3 * c.ss)
    c.fill(shape, P.darker(HORN, 0.35))
    c.fill(c.polygon([(5, h), (w * 0.5 + 2, 6), (w - 1, h)]), HORN)
    return c.result()


def tail(colour):
    """A tail curling up from the letter's side, with a tuft at its tip."""
    c = Canvas(48, 44)
    pts = [(2 + 30 * math.sin(math.pi / 2 * i / 12), 40 - 26 * (1 - math.cos(math.pi / 2 * i / 12)))
           for i in range(13)]
    c.fill(c.lines(pts, 7), P.darker(colour, 0.3))
    c.fill(c.circle(pts[-1][0] + 4, pts[-1][1] - 6, 8), P.darker(colour, 0.3))
    c.fill(c.circle(pts[-1][0] + 3, pts[-1][1] - 7, 5), P.lighter(colour, 0.2))
    return c.result()


def bow():
    c = Canvas(52, 34)
    left = c.polygon([(26, 17), (3, 3), (3, 31)])
    right = c.polygon([(26, 17), (49, 3), (49, 31)])
    wings = round_mask(union(left, right), 2.5 * c.ss)
    c.fill(wings, P.darker(BOW, 0.25))
    c.fill(subtract(wings, c.circle(26, 17, 30)), BOW)
    c.fill(c.circle(26, 17, 7), P.darker(BOW, 0.25))
    c.fill(c.circle(26, 17, 5), P.lighter(BOW, 0.3))
    return c.result()


def cheeks(span):
    c = Canvas(int(span + 26), 18)
    for x in (13, span + 13):
        c.fill(c.ellipse((x - 11, 3, x + 11, 15)), CHEEK, opacity=0.8)
    return c.result()
