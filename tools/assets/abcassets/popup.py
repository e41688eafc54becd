"""The level-complete popup (panel, rays, three animals, stars) and the exit panel."""

import math

from PIL import Image

from . import icons as I
from . import palette as P
from .canvas import Canvas, intersect, union
from .shapes import glossy, icon_on

PANEL = (600, 400)
STAR = 130
ANIMAL = (150, 150)


def panel():
    w, h = PANEL
    c = Canvas(w, h)
    box = (10, 8, w - 10, h - 16)
    glossy(c, c.rrect(box, 56), box, P.ORANGE)
    inner = (34, 32, w - 34, h - 40)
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
EXIT_SHOWN = (560, 195)
EXIT_STRETCH = (1024 / 768, 768 / 1024)


def exit_panel():
    w, h = EXIT_SHOWN
    c = Canvas(w, h)
    box = (10, 8, w - 10, h - 16)
    glossy(c, c.rrect(box, 44), box, P.BLUE)
    # A house with an arrow going out: leave the letter?
    icon_on(c, I.home(c, w * 0.34, h * 0.5, h * 0.62), h)
    icon_on(c, I.arrow(c, w * 0.6, h * 0.5, h * 0.5, -1), h)
    q = c.circle(w * 0.82, h * 0.45, h * 0.26)
    c.fill(q, P.YELLOW)
    mark = union(c.arc(w * 0.82, h * 0.39, h * 0.09, 180, 400, h * 0.06),
                 c.lines([(w * 0.82 + h * 0.05, h * 0.47), (w * 0.82, h * 0.52)], h * 0.06),
                 c.circle(w * 0.82, h * 0.61, h * 0.04))
    c.fill(mark, P.INK)
    shown = c.result()
    size = (round(w / EXIT_STRETCH[0]), round(h / EXIT_STRETCH[1]))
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
