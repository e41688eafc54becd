"""The level-complete popup (panel, rays, three animals, stars) and the exit panel."""

import math

from PIL import Image

from . import icons as I
from . import palette as P
from .canvas import Canvas, intersect, scale, subtract, union
from .shapes import glossy, icon_on, shrink

# Centred on the window's middle, the panel reaches 36 units lower than it rises: its top stays
# behind the animals' chins while the lowest buttons (their boxes end 209 units up) sit on its
# face, 13 units clear of the inner border
PANEL = (600, 456)
PANEL_CLEAR_TOP = 28
STAR = 130
ANIMAL = (150, 150)


def panel():
    w, h = PANEL
    c = Canvas(w, h)
    box = (10, PANEL_CLEAR_TOP + 8, w - 10, h - 16)
    glossy(c, c.rrect(box, 56), box, P.ORANGE)
    inner = (34, PANEL_CLEAR_TOP + 32, w - 34, h - 40)
    c.fill(c.rrect(inner, 36), c.vgradient(P.CREAM, P.lighter(P.YELLOW, 0.55), inner[1], inner[3]))
    return c.result()


def rays():
    size = 1024
    c = Canvas(size, size, ss=2)
    centre = size / 2
    rays_mask = c.blank()
    for i in range(18):
        a = math.radians(i * 20)
        b = math.radians(i * 20 + 10)
        rays_mask = union(rays_mask, c.polygon([(centre, centre),
                                                (centre + math.cos(a) * 800, centre + math.sin(a) * 800),
                                                (centre + math.cos(b) * 800, centre + math.sin(b) * 800)]))
    c.fill(rays_mask, c.rgradient((255, 240, 140, 200), (255, 240, 140, 0), centre, centre, 510))
    c.fill(c.circle(centre, centre, 520), c.rgradient((255, 255, 220, 120), (255, 255, 220, 0),
                                                      centre, centre, 500))
    return c.result()


def star(shadow):
    c = Canvas(STAR, STAR)
    cx, cy = STAR / 2, STAR / 2 + 3
    m = c.star(cx, cy, 60, 28, roundness=2.5)
    if shadow:
        c.fill(m, (60, 40, 90, 110))
        c.fill(c.star(cx, cy + 3, 52, 24, roundness=2.0), (40, 20, 70, 60))
        return c.result()
    c.shadow(m, offset=(0, 4), blur=3, opacity=0.4)
    c.fill(m, P.darker(P.ORANGE, 0.1))
    face = c.star(cx, cy, 53, 24, roundness=2.0)
    c.fill(face, c.vgradient((255, 245, 140), P.YELLOW, cy - 55, cy + 50))
    c.fill(intersect(c.ellipse((cx - 40, cy - 62, cx + 20, cy - 6)), face), (255, 255, 255, 130))
    return c.result()


def _eyes(c, cx, cy, spread, r):
    for dx in (-spread, spread):
        c.fill(c.circle(cx + dx, cy, r), P.WHITE)
        c.fill(c.circle(cx + dx + r * 0.15, cy + r * 0.1, r * 0.55), P.INK)
        c.fill(c.circle(cx + dx + r * 0.35, cy - r * 0.2, r * 0.2), P.WHITE)


def _smile(c, cx, cy, w):
    c.fill(c.arc(cx, cy - w * 0.4, w * 0.6, 30, 150, w * 0.16), P.INK)


def _paws(c, colour, y):
    for x in (38, 112):
        m = c.ellipse((x - 22, y - 14, x + 22, y + 14))
        c.shadow(m, offset=(0, 2), blur=2, opacity=0.3)
        c.fill(m, colour)


def giraffe():
    c = Canvas(*ANIMAL)
    for x in (52, 98):
        c.fill(c.lines([(x, 40), (x - (6 if x < 75 else -6), 12)], 8), P.GIRAFFE_SPOT)
        c.fill(c.circle(x - (6 if x < 75 else -6), 12, 8), P.GIRAFFE_SPOT)
    head = c.ellipse((28, 24, 122, 118))
    c.shadow(head, offset=(0, 3), blur=3, opacity=0.35)
    c.fill(head, P.GIRAFFE)
    for x, y, r in ((44, 50, 8), (104, 46, 7), (60, 34, 6), (96, 92, 6)):
        c.fill(intersect(c.circle(x, y, r), head), P.GIRAFFE_SPOT)
    c.fill(c.ellipse((46, 78, 104, 116)), P.lighter(P.GIRAFFE, 0.45))
    _eyes(c, 75, 62, 17, 10)
    _smile(c, 75, 100, 24)
    _paws(c, P.GIRAFFE, 126)
    return c.result()


def frog():
    c = Canvas(*ANIMAL)
    head = union(c.ellipse((18, 48, 132, 122)), c.circle(48, 44, 24), c.circle(102, 44, 24))
    c.shadow(head, offset=(0, 3), blur=3, opacity=0.35)
    c.fill(head, c.vgradient(P.lighter(P.FROG, 0.25), P.FROG, 20, 122))
    _eyes(c, 75, 42, 27, 14)
    c.fill(c.arc(75, 72, 34, 25, 155, 6), P.FROG_DARK)
    c.fill(c.circle(40, 92, 7), (255, 150, 170, 160))
    c.fill(c.circle(110, 92, 7), (255, 150, 170, 160))
    _paws(c, P.FROG, 126)
    return c.result()


def panda():
    c = Canvas(*ANIMAL)
    for x in (36, 114):
        c.fill(c.circle(x, 34, 18), P.PANDA_DARK)
    head = c.ellipse((22, 26, 128, 120))
    c.shadow(head, offset=(0, 3), blur=3, opacity=0.35)
    c.fill(head, P.PANDA)
    for x in (55, 95):
        c.fill(c.ellipse((x - 14, 52, x + 14, 80)), P.PANDA_DARK)
    for x in (55, 95):
        c.fill(c.circle(x + 2, 65, 7), P.WHITE)
        c.fill(c.circle(x + 3, 66, 4), P.INK)
    c.fill(c.ellipse((67, 84, 83, 94)), P.PANDA_DARK)
    _smile(c, 75, 104, 18)
    _paws(c, P.PANDA_DARK, 126)
    return c.result()


# The exit panel is drawn stretched by (W / 768, H / 1024): draw it as seen, then squeeze it
EXIT_STRETCH = (1024 / 768, 768 / 1024)
# Where the scene puts the panel's middle and the three buttons (yes, no, more games), and the
# buttons' shown radius (110 pixels at scale 1.2)
EXIT_AT = (512, 125)
EXIT_BUTTONS_X = 850
EXIT_BUTTONS_Y = (250, 400, 550)
EXIT_BUTTON_R = 66
# The panel as seen, in window units: a bar along the bottom that asks the question and a
# column on its right that rises behind the three buttons
# The bar's top stays under the level-complete popup's buttons (their boxes end 209 units up),
# so opened over the popup the panel covers none of them by half
EXIT_BAR = (232, 18, 944, 198)
EXIT_COLUMN = (756, 18, 944, 640)
EXIT_RADIUS = 44
# Darker and wider than a button's, so the panel reads as lifted over the dimmed scene
EXIT_SHADOW = dict(offset=(0, 10), blur=12, opacity=0.55)
# Under the panel, one dark veil over the whole window, from 21:9 (1792 x 768 units, the veil
# drawn 1.1 times as wide) to 3:4 (1024 x 1365): no larger, as its pixels are all decoded
VEIL_SIZE = (1632, 1368)
VEIL = (14, 8, 34, 120)


def exit_panel():
    cx, cy = EXIT_AT
    # Centred on its place, so it reaches as far below its middle as above
    half_w = max(cx - min(EXIT_BAR[0], EXIT_COLUMN[0]), max(EXIT_BAR[2], EXIT_COLUMN[2]) - cx)
    half_h = max(EXIT_BAR[3], EXIT_COLUMN[3]) - cy
    # Room for the white rim's shadow
    half_w, half_h = half_w + 34, half_h + 34
    w, h = 2 * half_w, 2 * half_h

    def at(x, y):
        return x - cx + half_w, half_h - (y - cy)

    def box(b):
        (x0, y1), (x1, y0) = at(b[0], b[1]), at(b[2], b[3])
        return x0, y0, x1, y1

    c = Canvas(w, h, ss=2)
    bar, column = box(EXIT_BAR), box(EXIT_COLUMN)
    outer = union(c.rrect(bar, EXIT_RADIUS), c.rrect(column, EXIT_RADIUS))
    # A rounded inner corner where the bar meets the column
    fillet = EXIT_RADIUS
    corner = c.rrect((column[0] - fillet, bar[1] - fillet, column[0], bar[1]), 0)
    corner = subtract(corner, c.circle(column[0] - fillet, bar[1] - fillet, fillet))
    outer = union(outer, corner)
    c.shadow(outer, **EXIT_SHADOW)
    c.fill(outer, P.WHITE)
    ring = shrink(c, outer, 12)
    c.fill(ring, P.darker(P.BLUE, 0.28))
    face = shrink(c, ring, 9)
    c.fill(face, c.vgradient(P.lighter(P.BLUE, 0.35), P.BLUE, column[1], bar[3]))
    gloss = c.rrect((bar[0] + 40, bar[1] + 14, column[0] - 30, bar[1] + 70), 28)
    c.fill(intersect(gloss, face), (255, 255, 255, 70))
    gloss = c.rrect((column[0] + 22, column[1] + 16, column[2] - 22, column[1] + 90), 36)
    c.fill(intersect(gloss, face), (255, 255, 255, 60))
    # A socket under each button
    for y in EXIT_BUTTONS_Y:
        x, py = at(EXIT_BUTTONS_X, y)
        socket = c.circle(x, py + 3, EXIT_BUTTON_R + 6)
        c.fill(socket, P.darker(P.BLUE, 0.38))
        c.fill(c.circle(x, py + 6, EXIT_BUTTON_R + 2), P.darker(P.BLUE, 0.2))
    # A house with an arrow going out: leave the letter?
    bar_h = bar[3] - bar[1]
    mid = (bar[1] + bar[3]) / 2 - 4
    left, right = bar[0], column[0]
    span = right - left
    icon_on(c, I.home(c, left + span * 0.22, mid, bar_h * 0.62), bar_h)
    icon_on(c, I.arrow(c, left + span * 0.5, mid, bar_h * 0.5, -1), bar_h)
    qx, qy, qr = left + span * 0.77, mid - 4, bar_h * 0.26
    c.shadow(c.circle(qx, qy, qr), offset=(0, 4), blur=3, opacity=0.35)
    c.fill(c.circle(qx, qy, qr), P.YELLOW)
    mark = union(c.arc(qx, qy - qr * 0.23, qr * 0.35, 180, 400, qr * 0.23),
                 c.lines([(qx + qr * 0.19, qy + qr * 0.08), (qx, qy + qr * 0.27)], qr * 0.23),
                 c.circle(qx, qy + qr * 0.62, qr * 0.15))
    c.fill(mark, P.INK)
    shown = c.result()
    # Rounded in units, so the HD panel is exactly twice its twin
    size = (round(w / EXIT_STRETCH[0]) * c.scale, round(h / EXIT_STRETCH[1]) * c.scale)
    return shown.resize(size, Image.LANCZOS)


def generate(out):
    out.png("popup_panel.png", panel())
    out.png("rays.png", rays())
    out.png("giraffepopup.png", giraffe())
    out.png("frogpopup.png", frog())
    out.png("pandapopup.png", panda())
    for i in (1, 2, 3):
        out.png("star%d.png" % i, star(shadow=False))
        out.png("star%d_shadow.png" % i, star(shadow=True))
    out.png("exit-popup_exitpopup.png", exit_panel())
    veil = (VEIL_SIZE[0] * scale(), VEIL_SIZE[1] * scale())
    out.png("Transparent_Bgvideonew.png", Image.new("RGBA", veil, VEIL))
