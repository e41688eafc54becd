#!/usr/bin/python3
"""Lays the screenshots of one autoplay run out on one picture, a row per level.

The run's pictures are named NNNN-what.png and sort in the order they were taken; a row starts
at each play scene, so the screens before the first level share the first row.

  alphabet-sim --headless --autoplay --seed 1 --screenshots shots
  tools/contact-sheet.py shots docs/autoplay-contact-sheet.png \
      --screens docs/screens scene-menu A-egg-open A-letters-done A-popup

--screens also writes the named screenshots, made small, for the README.
"""

import argparse
import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

CAPTION_HEIGHT = 14
GAP = 4
BACKGROUND = (40, 40, 48)
CAPTION_COLOUR = (230, 230, 230)


def what_it_shows(path):
    """The name without its order number: '0012-A-egg-open.png' gives 'A-egg-open'."""
    return re.sub(r"^\d+-", "", path.stem)


def rows_of(paths):
    rows = [[]]
    for path in paths:
        if what_it_shows(path).startswith("scene-play-") and rows[-1]:
            rows.append([])
        rows[-1].append(path)
    return rows


def thumbnail(path, width):
    with Image.open(path) as picture:
        picture = picture.convert("RGB")
        height = round(picture.height * width / picture.width)
        return picture.resize((width, height), Image.LANCZOS)


def contact_sheet(paths, width):
    rows = rows_of(paths)
    thumbs = [[thumbnail(p, width) for p in row] for row in rows]
    # Portrait and landscape runs have cells of their own shape
    cell_height = max(t.height for row in thumbs for t in row) + CAPTION_HEIGHT
    columns = max(len(row) for row in rows)
    sheet = Image.new(
        "RGB",
        (GAP + columns * (width + GAP), GAP + len(rows) * (cell_height + GAP)),
        BACKGROUND,
    )
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.load_default()
    for r, (row, row_thumbs) in enumerate(zip(rows, thumbs)):
        y = GAP + r * (cell_height + GAP)
        for c, (path, thumb) in enumerate(zip(row, row_thumbs)):
            x = GAP + c * (width + GAP)
            sheet.paste(thumb, (x, y))
            draw.text((x + 2, y + thumb.height + 1), what_it_shows(path), fill=CAPTION_COLOUR,
                      font=font)
    return sheet


def save_small(picture, path):
    # A palette of 256 keeps the cartoon screens sharp at a fraction of the size
    picture.quantize(colors=256, method=Image.Quantize.MEDIANCUT).save(path, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("shots", type=pathlib.Path, help="the run's screenshot folder")
    parser.add_argument("sheet", type=pathlib.Path, help="the contact sheet to write")
    parser.add_argument("--width", type=int, default=160, help="width of one screen on the sheet")
    parser.add_argument("--screens", type=pathlib.Path, help="folder for the chosen screens")
    parser.add_argument("--screen-width", type=int, default=512)
    parser.add_argument("names", nargs="*", help="chosen screens, named as on the sheet")
    args = parser.parse_intermixed_args()

    paths = sorted(args.shots.glob("*.png"))
    if not paths:
        sys.exit(f"no screenshots in {args.shots}")
    save_small(contact_sheet(paths, args.width), args.sheet)

    if args.names and not args.screens:
        sys.exit("chosen screens need --screens")
    # The first of screens that come back, as the menu does at the end
    by_name = {}
    for path in paths:
        by_name.setdefault(what_it_shows(path), path)
    for name in args.names:
        if name not in by_name:
            sys.exit(f"no screenshot shows {name}")
        args.screens.mkdir(parents=True, exist_ok=True)
        save_small(thumbnail(by_name[name], args.screen_width), args.screens / f"{name}.png")


if __name__ == "__main__":
    main()
