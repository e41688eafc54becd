"""The loading bar (frame and fill) and the two looping loading animations.

Between levels the spinner's frames also hold what fills the screen above the bar: balloons
that spell ABC over a rainbow, bobbing as the spinner turns, so that the ten seconds there have
something to look at. Each frame is centred on the spinner's place, so the picture reaches up
over the empty top of the screen.
"""

import math

from . import palette as P
from .canvas import Canvas, intersect
from .shapes import glossy
from .titles import lettering

# The fill's top-left corner stands at (264.11, 266.40) on the opening screen while the
# frame is centred on (512, 236); centred on the frame between levels, that fixes its size
FILL_W, FILL_H = 496, 61
# The fill's stripe is thinner than its picture, clear above and below by as much, so it stays
# centred on the frame on both screens
STRIPE_H = 37
STRIPE_TOP = (FILL_H - STRIPE_H) / 2
# Between levels the frame's middle is 56 units above the spinner's and the percentage's, whose
# line reaches 22.5 units up: the frame and its shadow end above that line
FRAME_W, FRAME_H = 524, 67
FRAME_BORDER = 7


def frame():
    c = Canvas(FRAME_W, FRAME_H)
    well = (FRAME_W / 2 - FILL_W / 2 - 2, FRAME_H / 2 - STRIPE_H / 2 - 2,
            FRAME_W / 2 + FILL_W / 2 + 2, FRAME_H / 2 + STRIPE_H / 2 + 2)
    box = (well[0] - FRAME_BORDER, well[1] - FRAME_BORDER, well[2] + FRAME_BORDER,
           well[3] + FRAME_BORDER)
    glossy(c, c.rrect(box, (box[3] - box[1]) / 2), box, P.PURPLE)
    c.fill(c.rrect(well, (well[3] - well[1]) / 2),
           c.vgradient((60, 30, 110), (110, 70, 170), well[1], well[3]))
    return c.result()


def fill():
    c = Canvas(FILL_W, FILL_H)
    bar = c.rrect((0, STRIPE_TOP, FILL_W, STRIPE_TOP + STRIPE_H), STRIPE_H / 2)
    c.fill(bar, c.vgradient(P.lighter(P.GREEN, 0.3), P.darker(P.GREEN, 0.1)))
    for i in range(-2, 30):
        x = i * 34
        stripe = c.polygon([(x, FILL_H), (x + 16, FILL_H), (x + 16 + FILL_H * 0.6, 0),
                            (x + FILL_H * 0.6, 0)])
        c.fill(intersect(stripe, bar), (255, 255, 255, 60))
    shine = c.rrect((10, STRIPE_TOP + 4, FILL_W - 10, STRIPE_TOP + STRIPE_H * 0.42), 10)
    c.fill(intersect(shine, bar), (255, 255, 255, 110))
    return c.result()


DOT_COLOURS = [P.RED, P.YELLOW, P.GREEN, P.BLUE]


def dots(frame_index):
    """Four dots; in each frame another one hops up."""
    w, h = 200, 70
    c = Canvas(w, h)
    for i, colour in enumerate(DOT_COLOURS):
        up = 16 if i == frame_index else 0
        x, y, r = 32 + i * 45, h - 24 - up, 15 if i == frame_index else 12
        m = c.circle(x, y, r)
        c.shadow(m, offset=(0, 3), blur=2, opacity=0.4)
        c.fill(m, P.WHITE)
        inner = c.circle(x, y, r - 3)
        c.fill(inner, c.vgradient(P.lighter(colour, 0.35), colour, y - r, y + r))
    return c.result()


# The between-level frame: centred on the spinner at (412, 144) of the 1024 x 768 screen, as
# large as it takes to reach the screen's top two thirds
SPINNER_AT = (412, 144)
SCENE_W, SCENE_H = 1000, 1200
BALLOONS = [("A", P.RED, 330, 560), ("B", P.BLUE, 520, 620), ("C", P.GREEN, 710, 555)]
BOB = 9


def to_scene(x, y):
    """A screen point (y up) in the between-level frame's pixels (y down)."""
    return SCENE_W / 2 + x - SPINNER_AT[0], SCENE_H / 2 - (y - SPINNER_AT[1])


def rainbow(c):
    cx, cy = to_scene(520, 330)
    colours = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE]
    for i, colour in enumerate(colours):
        r = 330 - i * 22
        band = c.arc(cx, cy, r, 180, 360, 22)
        c.fill(band, colour, 0.55)


def balloon(c, letter, colour, x, y):
    bx, by = to_scene(x, y)
    rx, ry = 74, 88
    body = c.ellipse((bx - rx, by - ry, bx + rx, by + ry))
    knot = c.polygon([(bx - 12, by + ry + 14), (bx + 12, by + ry + 14), (bx, by + ry - 4)])
    string = c.lines([(bx, by + ry + 12), (bx - 14, by + ry + 60), (bx + 10, by + ry + 110),
                      (bx - 6, by + ry + 170)], 3)
    c.fill(string, (255, 255, 255), 0.8)
    c.shadow(body, offset=(0, 8), blur=8, opacity=0.3)
    c.fill(knot, P.darker(colour, 0.2))
    c.fill(body, c.rgradient(P.lighter(colour, 0.45), colour, bx - 28, by - 34, 150))
    c.fill(c.ellipse((bx - 44, by - 62, bx - 14, by - 18)), (255, 255, 255), 0.5)
    lettering(c, letter, [P.lighter(colour, 0.2)], bx, by + 4, 92, wave=0)


# The ring with its shadow stays 23 units from the spinner's middle, under the bar's frame
RING_R, DOT_R = 13, (3, 6.5)


def spinner_ring(c, cx, cy, frame_index):
    colours = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.TEAL, P.BLUE, P.PURPLE, P.PINK]
    for i in range(8):
        a = math.radians(i * 45 + frame_index * 45 - 90)
        x, y = cx + RING_R * math.cos(a), cy + RING_R * math.sin(a)
        r = DOT_R[0] + (i / 7) * (DOT_R[1] - DOT_R[0])
        m = c.circle(x, y, r)
        c.shadow(m, offset=(0, 2), blur=2, opacity=0.35)
        c.fill(m, P.WHITE)
        c.fill(c.circle(x, y, r * 0.7), colours[i])


def spinner(frame_index):
    """A ring of eight dots that turns by an eighth of a turn each frame, under the balloons."""
    c = Canvas(SCENE_W, SCENE_H, ss=2)
    rainbow(c)
    for i, (letter, colour, x, y) in enumerate(BALLOONS):
        bob = BOB * math.sin(2 * math.pi * (frame_index + i) / 3)
        balloon(c, letter, colour, x, y + bob)
    spinner_ring(c, SCENE_W / 2, SCENE_H / 2, frame_index)
    return c.result()


def generate(out):
    out.png("Loding_Screen_Progress_2.png", frame())
    out.png("Loding_Screen_Progress_1.png", fill())
    for i in range(4):
        out.png("Loading_%d.png" % (i + 1), dots(i))
        out.png("loading_%02d.png" % (i + 1), spinner(i))
