"""Window-sized backgrounds (1024 x 768) and the two full-window overlays."""

from PIL import Image

from . import palette as P
from . import scenery as S
from .canvas import Canvas

W, H = 1024, 768
# Backgrounds are large and soft: twice the size is smooth enough
BG_SUPERSAMPLE = 2


def sky(top, bottom):
    c = Canvas(W, H, ss=BG_SUPERSAMPLE)
    c.fill(c.blank().point(lambda v: 255), c.vgradient(top, bottom))
    return c


def opening():
    c = sky(P.SKY_TOP, P.SKY_BOTTOM)
    S.sun(c, 880, 110, 60)
    for x, y, w in ((170, 120, 230), (560, 70, 170), (760, 230, 200), (90, 330, 150)):
        S.cloud(c, x, y, w)
    S.hill(c, 560, 30, 1.2, 0.7, P.HILL_FAR)
    S.hill(c, 640, 26, 1.6, 2.0, P.GRASS)
    S.flowers(c, 26, 11, (680, 750), [P.PINK, P.WHITE, P.RED, P.PURPLE])
    return c.result()


def main_menu():
    c = sky((70, 175, 250), (200, 240, 255))
    S.sun(c, 120, 100, 56)
    for x, y, w in ((330, 80, 190), (700, 120, 240), (930, 60, 150), (520, 260, 140)):
        S.cloud(c, x, y, w)
    S.hill(c, 470, 36, 1.0, 1.4, P.HILL_FAR)
    S.hill(c, 520, 22, 1.8, 0.2, P.GRASS)
    S.flowers(c, 40, 7, (560, 760), [P.PINK, P.WHITE, P.ORANGE, P.PURPLE, P.RED])
    return c.result()


def level_select():
    c = sky(P.NIGHT_TOP, P.NIGHT_BOTTOM)
    glow = c.rgradient((255, 255, 255, 110), (255, 255, 255, 0), W / 2, H * 0.52, 520)
    c.fill(c.blank().point(lambda v: 255), glow)
    S.sparkles(c, 70, 5, [P.YELLOW, P.WHITE, P.PINK, (140, 230, 255)], size=(5, 14), opacity=0.7)
    return c.result()


def play_area():
    """Soft and low in contrast, so letters, pieces and the egg stand out."""
    c = sky((178, 226, 250), (236, 248, 255))
    for x, y, w in ((140, 110, 200), (470, 60, 150), (860, 140, 220)):
        S.cloud(c, x, y, w, opacity=0.7)
    S.hill(c, 610, 18, 1.1, 0.4, (190, 232, 170), light=0.2)
    S.hill(c, 660, 14, 1.7, 2.4, (165, 220, 140), light=0.2)
    return c.result()


def generate(out):
    out.png("Loding_Screen_Landscape_Bg.png", opening())
    out.png("main_screen_bg.png", main_menu())
    out.png("level_screen_bg.png", level_select())
    out.png("play_area_bg.png", play_area())
    out.png("popup_bg.png", Image.new("RGBA", (W, H), (20, 10, 40, 150)))
