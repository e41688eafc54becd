"""Contact sheets for looking at the per-letter art: python3 -m letters.sheets DIRECTORY."""

import math
import os
import sys

from PIL import Image, ImageDraw

from abcassets.previews import checkerboard

from . import alphabet, catalogue, character, jigsaws, spine

FRAMES = 4


def letters_sheet():
    sheet = checkerboard(216 * 13, 216 * 4)
    for n in range(1, 27):
        i = n - 1
        sheet.alpha_composite(alphabet.filled(n), ((i % 13) * 216, (i // 13) * 432))
        sheet.alpha_composite(alphabet.outline(n), ((i % 13) * 216, (i // 13) * 432 + 216))
    return sheet


def jigsaw_sheet(n):
    """Letter n's pieces assembled at their points (left) and spread out (right)."""
    puzzle = jigsaws()[n]
    sheet = checkerboard(2048, 768)
    for p in puzzle.pieces:
        x = int(round(p.point[0] - p.picture.width / 2))
        y = int(round(768 - p.point[1] - p.picture.height / 2))
        sheet.alpha_composite(p.slot, (x + 1024, y))
    for p in puzzle.pieces:
        x = int(round(p.point[0] - p.picture.width / 2))
        y = int(round(768 - p.point[1] - p.picture.height / 2))
        sheet.alpha_composite(p.picture, (x, y))
    count = len(puzzle.pieces)
    for k, p in enumerate(puzzle.pieces):
        angle = 6.283 * k / count
        cx, cy = 1024 + 512 + 330 * math.cos(angle), 384 + 280 * math.sin(angle)
        small = p.picture.resize((p.picture.width * 3 // 4, p.picture.height * 3 // 4))
        sheet.alpha_composite(small, (int(cx - small.width / 2), int(cy - small.height / 2)))
    return sheet


def character_sheet(letter):
    sk = character.build(letter)
    names = ["setup"] + list(sk.animations)
    sheet = checkerboard(300 * FRAMES, 330 * len(names))
    draw = ImageDraw.Draw(sheet)
    for row, name in enumerate(names):
        anim = None if name == "setup" else name
        timelines = sk.animations[anim]["bones"].values() if anim else []
        length = max((k.get("time", 0) for tl in timelines for ks in tl.values() for k in ks),
                     default=0)
        for f in range(FRAMES):
            t = length * f / FRAMES
            img = spine.render(sk, anim, t, (300, 330), (150, 225 if letter not in "BH" else 290))
            sheet.alpha_composite(img, (f * 300, row * 330))
            draw.text((f * 300 + 4, row * 330 + 4), "%s %.2f" % (name, t), fill=(0, 0, 0))
    return sheet


def main(directory):
    os.makedirs(directory, exist_ok=True)
    letters_sheet().save(os.path.join(directory, "letters.png"))
    for n in range(1, 27):
        letter = catalogue.LETTERS[n - 1]
        character_sheet(letter).save(os.path.join(directory, "character_%s.png" % letter))
    for n in range(1, 27):
        jigsaw_sheet(n).save(os.path.join(directory, "jigsaw_%d.png" % n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
