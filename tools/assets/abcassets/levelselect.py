"""The letter selection's bands, stage and the frame over the centred card."""

import math

from PIL import Image

from . import palette as P
from .canvas import Canvas, intersect, scale, subtract, union
from .shapes import glossy

W = 1024
# up_part is centred on y 584 of the window: 368 rows reach from y 400 to the top edge
UP_H = 368
# The awning's scalloped edge, in rows of the picture (window y 590)
UP_EDGE = 178
# down_part is centred on y 334: 540 rows reach from y 64 to 604
DOWN_H = 540
DOWN_CENTRE_Y = 334
CARD_FRAME = (340, 420)
# cutBg.png is placed at x 515.5 and the card under it at 512: empty columns on the right
# put the frame's middle over the card's
FRAME_PAD_RIGHT = 7


def window_to_down(y):
    """A window y as a row of down_part."""
    return DOWN_H / 2 - (y - DOWN_CENTRE_Y)


def awning_shape(c, edge):
    pts = [(0, 0), (W, 0)]
    scallops = 12
    for i in range(scallops * 8, -1, -1):
        x = W * i / (scallops * 8)
        phase = (i % 8) / 8
        pts.append((x, edge + 22 * math.sin(math.pi * phase)))
    return c.polygon(pts)


def up_part():
    c = Canvas(W, UP_H, ss=2)
    band = awning_shape(c, UP_EDGE)
    c.fill(band, P.darker(P.ORANGE, 0.2))
    inner = awning_shape(c, UP_EDGE - 8)
    stripes = c.blank()
    for i in range(0, 12):
        x = i * W / 12
        stripes = union(stripes, c.rrect((x, -10, x + W / 24, UP_H), 0))
    c.fill(inner, c.vgradient(P.YELLOW, P.lighter(P.ORANGE, 0.1), 0, UP_EDGE))
    c.fill(intersect(stripes, inner), c.vgradient(P.lighter(P.RED, 0.2), P.RED, 0, UP_EDGE))
    shine = c.rrect((0, 8, W, 50), 0)
    c.fill(intersect(shine, inner), (255, 255, 255, 70))
    return c.result()


def up_part_shadow():
    """A soft shade under the awning's edge, and nothing over the awning itself."""
    c = Canvas(W, UP_H, ss=2)
    band = awning_shape(c, UP_EDGE)
    c.shadow(band, offset=(0, 10), blur=10, opacity=0.45)
    c.cut(band)
    return c.result()


def stage_floor(c):
    y = window_to_down(118)
    return c.ellipse((70, y - 56, W - 70, y + 56))


def down_part():
    c = Canvas(W, DOWN_H, ss=2)
    top, bottom = window_to_down(600), window_to_down(118)
    beam = c.polygon([(330, top), (694, top), (860, bottom), (164, bottom)])
    c.fill(beam, c.vgradient((255, 255, 255, 70), (255, 255, 255, 20), top, bottom))
    floor = stage_floor(c)
    c.shadow(floor, offset=(0, 10), blur=10, opacity=0.4)
    y = window_to_down(118)
    c.fill(floor, P.darker(P.PURPLE, 0.35))
    c.fill(c.ellipse((82, y - 60, W - 82, y + 44)),
           c.rgradient(P.lighter(P.PINK, 0.4), P.PINK, W / 2, y - 20, 470))
    for i in range(14):
        a = math.radians(i * 360 / 14)
        bx, by = W / 2 + 420 * math.cos(a), y - 8 + 40 * math.sin(a)
        if math.sin(a) > -0.2:
            c.fill(c.circle(bx, by, 7), P.YELLOW)
    return c.result()


def down_part_shadow():
    c = Canvas(W, DOWN_H, ss=2)
    y = window_to_down(128)
    c.shadow(c.ellipse((512 - 170, y - 24, 512 + 170, y + 24)), offset=(0, 0), blur=12,
             opacity=0.45)
    return c.result()


def card_frame():
    w, h = CARD_FRAME
    c = Canvas(w, h)
    outer = (6, 4, w - 6, h - 12)
    glossy(c, c.rrect(outer, 40), outer, P.YELLOW)
    c.cut(c.rrect((28, 26, w - 28, h - 34), 24))
    for x, y in ((14, 14), (w - 14, 14), (14, h - 16), (w - 14, h - 16)):
        star = c.star(x, y, 16, 7, roundness=0.0)
        c.shadow(star, offset=(0, 2), blur=2, opacity=0.4)
        c.fill(star, P.WHITE)
        c.fill(c.star(x, y, 12, 5), P.PINK)
    frame = c.result()
    padded = Image.new("RGBA", ((w + FRAME_PAD_RIGHT) * scale(), h * scale()), (0, 0, 0, 0))
    padded.paste(frame, (0, 0))
    return padded


def generate(out):
    out.png("up_part.png", up_part())
    out.png("up_part_shadow.png", up_part_shadow())
    out.png("down_part.png", down_part())
    out.png("down_part_shadow.png", down_part_shadow())
    out.png("cutBg.png", card_frame())
