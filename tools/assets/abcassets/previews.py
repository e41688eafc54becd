"""Previews: every screen composed as the scenes lay it out, and a contact sheet of all pictures."""

import os

from PIL import Image, ImageDraw, ImageFont

from . import fonts

CHECKER = ((225, 225, 232), (245, 245, 250))


def checkerboard(w, h, cell=12):
    img = Image.new("RGB", (w, h), CHECKER[0])
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, cell * 2):
            d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=CHECKER[1])
    return img.convert("RGBA")


def contact_sheet(pictures, cell=150, columns=10):
    """Every picture fitted into a cell over a checkerboard, with its name and size."""
    names = sorted(pictures, key=str.lower)
    rows = (len(names) + columns - 1) // columns
    sheet = checkerboard(columns * cell, rows * (cell + 28))
    draw = ImageDraw.Draw(sheet)
    label = ImageFont.truetype(fonts.source_path("arial.ttf"), 11)
    for i, name in enumerate(names):
        pic = pictures[name]
        x, y = (i % columns) * cell, (i // columns) * (cell + 28)
        fit = pic.copy()
        fit.thumbnail((cell - 10, cell - 10), Image.LANCZOS)
        sheet.alpha_composite(fit, (x + (cell - fit.width) // 2, y + (cell - fit.height) // 2))
        draw.rectangle((x, y, x + cell - 1, y + cell + 27), outline=(180, 180, 190))
        draw.text((x + 4, y + cell), name[:26], font=label, fill=(20, 20, 40))
        draw.text((x + 4, y + cell + 13), "%d x %d" % pic.size, font=label, fill=(90, 90, 110))
    return sheet


def save(pictures, directory):
    os.makedirs(directory, exist_ok=True)
    contact_sheet(pictures).convert("RGB").save(os.path.join(directory, "contact_sheet.png"),
                                                optimize=False, compress_level=9)
