"""Full-screen backgrounds and the two full-window overlays.

Each background is the 1024 x 768 design area with the scene going on around it, as far as a
21:9 window shows beside the frame and a 3:4 one above and below it. The design area in the
middle is the very picture drawn without the margins, pixel for pixel; around it the same sky,
hills and glow roll on, with clouds, flowers or sparkles of their own that keep clear of the
design area's edges, so none is cut there.

A window is wider or taller than the frame, never both, so each background is saved as three
bands and the game decodes only the one its window needs: NAME.png the design area alone,
NAME_wide.png the middle rows (the margins beside it) and NAME_tall.png the middle columns (the
margins above and below it).
"""

import math

from PIL import Image

from . import palette as P
from . import scenery as S
from .canvas import Canvas, scale

W, H = 1024, 768
# Beside a 4:3 frame in a 21:9 window, and above and below it in a 3:4 one
MARGIN = (round((H * 21 / 9 - W) / 2), math.ceil((W * 4 / 3 - H) / 2))
# Backgrounds are large and soft: twice the size is smooth enough
BG_SUPERSAMPLE = 2
# Scenery of the margins stays this far from the design area's edges
CLEAR = 24


def sky(top, bottom, margin):
    c = Canvas(W, H, ss=BG_SUPERSAMPLE, margin=margin)
    c.fill(c.blank().point(lambda v: 255), c.vgradient(top, bottom))
    return c


def bands(c):
    """The margins, clear of the design area: left, right, above, below."""
    return [(c.left, -c.my, -CLEAR, c.bottom), (W + CLEAR, -c.my, c.right, c.bottom),
            (0, -c.my, W, -CLEAR), (0, H + CLEAR, W, c.bottom)]


def opening(margin=(0, 0)):
    c = sky(P.SKY_TOP, P.SKY_BOTTOM, margin)
    S.sun(c, 880, 110, 60)
    for x, y, w in ((170, 120, 230), (560, 70, 170), (760, 230, 200), (90, 330, 150)):
        S.cloud(c, x, y, w)
    if c.mx:
        for x, y, w in ((-230, 150, 210), (-120, 380, 140), (1220, 90, 200), (1320, 320, 130),
                        (240, -170, 200), (720, -110, 170), (-250, -180, 160), (1280, -220, 180)):
            S.cloud(c, x, y, w)
    S.hill(c, 560, 30, 1.2, 0.7, P.HILL_FAR)
    S.hill(c, 640, 26, 1.6, 2.0, P.GRASS)
    S.flowers(c, 26, 11, (680, 750), [P.PINK, P.WHITE, P.RED, P.PURPLE])
    if c.mx:
        margin_flowers(c, 12, (680, 750), [P.PINK, P.WHITE, P.RED, P.PURPLE])
    return c.result()


def main_menu(margin=(0, 0)):
    c = sky((70, 175, 250), (200, 240, 255), margin)
    S.sun(c, 120, 100, 56)
    for x, y, w in ((330, 80, 190), (700, 120, 240), (930, 60, 150), (520, 260, 140)):
        S.cloud(c, x, y, w)
    if c.mx:
        for x, y, w in ((-200, 230, 220), (-290, 40, 130), (1200, 200, 210), (1330, 60, 120),
                        (420, -150, 210), (860, -200, 170), (-230, -190, 170), (1250, -140, 150)):
            S.cloud(c, x, y, w)
    S.hill(c, 470, 36, 1.0, 1.4, P.HILL_FAR)
    S.hill(c, 520, 22, 1.8, 0.2, P.GRASS)
    S.flowers(c, 40, 7, (560, 760), [P.PINK, P.WHITE, P.ORANGE, P.PURPLE, P.RED])
    if c.mx:
        margin_flowers(c, 17, (560, 760), [P.PINK, P.WHITE, P.ORANGE, P.PURPLE, P.RED])
    return c.result()


def margin_flowers(c, seed, y_range, colors):
    """Flowers on the grass beside the design area and below it."""
    S.flowers(c, 12, seed, y_range, colors, x_range=(c.left + 10, -CLEAR))
    S.flowers(c, 12, seed + 1, y_range, colors, x_range=(W + CLEAR, c.right - 10))
    S.flowers(c, 60, seed + 2, (H + CLEAR, c.bottom - 10), colors,
              x_range=(c.left + 10, c.right - 10))


def level_select(margin=(0, 0)):
    c = sky(P.NIGHT_TOP, P.NIGHT_BOTTOM, margin)
    glow = c.rgradient((255, 255, 255, 110), (255, 255, 255, 0), W / 2, H * 0.52, 520)
    c.fill(c.blank().point(lambda v: 255), glow)
    colors = [P.YELLOW, P.WHITE, P.PINK, (140, 230, 255)]
    S.sparkles(c, 70, 5, colors, size=(5, 14), opacity=0.7)
    if c.mx:
        for seed, (band, count) in enumerate(zip(bands(c), (30, 30, 25, 25)), 6):
            S.sparkles(c, count, seed, colors, area=band, size=(5, 14), opacity=0.7)
    return c.result()


def play_area(margin=(0, 0)):
    """Soft and low in contrast, so letters, pieces and the egg stand out."""
    c = sky((178, 226, 250), (236, 248, 255), margin)
    for x, y, w in ((140, 110, 200), (470, 60, 150), (860, 140, 220)):
        S.cloud(c, x, y, w, opacity=0.7)
    if c.mx:
        for x, y, w in ((-210, 160, 200), (-300, 420, 120), (1230, 80, 190), (1300, 380, 140),
                        (300, -160, 190), (780, -210, 160), (-220, -150, 150), (1260, -190, 170)):
            S.cloud(c, x, y, w, opacity=0.7)
    S.hill(c, 610, 18, 1.1, 0.4, (190, 232, 170), light=0.2)
    S.hill(c, 660, 14, 1.7, 2.4, (165, 220, 140), light=0.2)
    return c.result()


def surrounded(draw):
    """The picture with its margins, the design area in its middle exactly as drawn without them."""
    picture = draw(MARGIN)
    picture.paste(draw(), (MARGIN[0] * scale(), MARGIN[1] * scale()))
    return picture


def save_bands(out, name, draw):
    """The plain design area and the wide and tall bands cut from the surrounded picture."""
    s = scale()
    mx, my = MARGIN
    whole = surrounded(draw)
    out.png(f"{name}.png", draw())
    out.png(f"{name}_wide.png", whole.crop((0, my * s, whole.width, (my + H) * s)))
    out.png(f"{name}_tall.png", whole.crop((mx * s, 0, (mx + W) * s, whole.height)))


def generate(out):
    save_bands(out, "Loding_Screen_Landscape_Bg", opening)
    save_bands(out, "main_screen_bg", main_menu)
    save_bands(out, "level_screen_bg", level_select)
    save_bands(out, "play_area_bg", play_area)
    # One colour: the popup stretches it over all the window shows
    out.png("popup_bg.png", Image.new("RGBA", (W * scale(), H * scale()), (20, 10, 40, 150)))
