"""The game's name, ABC Hatch, in bright outlined letters with a hatching egg."""

import math

from PIL import ImageDraw, ImageFont

from . import fonts
from . import palette as P
from .canvas import Canvas, grow, intersect, scale

ABC_COLOURS = [P.RED, P.ORANGE, P.BLUE]
HATCH_COLOURS = [P.GREEN, P.PINK, P.PURPLE, P.TEAL, P.ORANGE]


def lettering(c, text, colours, cx, cy, size, wave=6.0):
    """Each letter its own colour, with a white outline, a dark rim and a shadow."""
    font = ImageFont.truetype(fonts.source_path("GROBOLD.ttf"), int(size * c.ss))
    widths = [font.getlength(ch) / c.ss for ch in text]
    total = sum(widths)
    x = cx - total / 2
    for i, ch in enumerate(text):
        colour = colours[i % len(colours)]
        if ch != " ":
            y = cy + wave * math.sin(i * 1.3)
            glyph = c.blank()
            ImageDraw.Draw(glyph).text(((x + widths[i] / 2) * c.ss, y * c.ss), ch, font=font,
                                       fill=255, anchor="mm")
            rim = grow(glyph, size * 0.09 * c.ss)
            outer = grow(glyph, size * 0.16 * c.ss)
            c.shadow(outer, offset=(0, size * 0.06), blur=size * 0.03, opacity=0.45)
            c.fill(outer, P.WHITE)
            c.fill(rim, P.darker(colour, 0.35))
            c.fill(glyph, c.vgradient(P.lighter(colour, 0.35), colour, y - size * 0.4,
                                      y + size * 0.4))
            shine = c.rrect((x, y - size * 0.45, x + widths[i], y - size * 0.05), size * 0.1)
            c.fill(intersect(shine, glyph), (255, 255, 255, 90))
        x += widths[i]


def little_egg(c, cx, cy, r):
    """A cracked egg with a chick peeking out: the hatch of the name."""
    body = c.ellipse((cx - r * 0.78, cy - r, cx + r * 0.78, cy + r))
    c.shadow(body, offset=(0, r * 0.08), blur=r * 0.06, opacity=0.4)
    c.fill(c.circle(cx, cy - r * 0.45, r * 0.55), P.YELLOW)
    c.fill(c.circle(cx - r * 0.2, cy - r * 0.55, r * 0.08), P.INK)
    c.fill(c.circle(cx + r * 0.2, cy - r * 0.55, r * 0.08), P.INK)
    c.fill(c.polygon([(cx - r * 0.12, cy - r * 0.38), (cx + r * 0.12, cy - r * 0.38),
                      (cx, cy - r * 0.22)]), P.ORANGE)
    cup = []
    for i in range(9):
        cup.append((cx - r * 0.8 + i * r * 0.2, cy - r * 0.05 + (r * 0.14 if i % 2 else -r * 0.08)))
    cup += [(cx + r * 0.9, cy + r * 1.1), (cx - r * 0.9, cy + r * 1.1)]
    lower = intersect(c.polygon(cup), body)
    c.fill(grow(lower, r * 0.05 * c.ss), P.darker(P.EGG_SHADE, 0.25))
    c.fill(lower, c.rgradient(P.WHITE, P.EGG_SHADE, cx - r * 0.3, cy, r * 1.2))


def title(w, h):
    c = Canvas(w, h)
    lettering(c, "ABC", ABC_COLOURS, w * 0.5, h * 0.27, h * 0.5)
    lettering(c, "Hatch", HATCH_COLOURS, w * 0.44, h * 0.7, h * 0.46)
    little_egg(c, w * 0.86, h * 0.66, h * 0.2)
    return c.result()


def icon(size):
    """The app's icon: the hatching egg on a rounded sky tile."""
    c = Canvas(size, size)
    tile = c.rrect((size * 0.04, size * 0.04, size * 0.96, size * 0.96), size * 0.2)
    c.fill(tile, c.vgradient(P.lighter(P.BLUE, 0.45), P.BLUE, 0, size))
    little_egg(c, size * 0.5, size * 0.55, size * 0.34)
    return c.result()


def generate(out):
    out.png("Loding_Screen_Title.png", title(620, 300))
    out.png("title.png", title(580, 270))
    # The desktop's window icon is no texture of the frame: one size serves every screen
    if scale() == 1:
        out.png("icon.png", icon(256))
