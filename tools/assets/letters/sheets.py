"""Contact sheets for looking at the per-letter art: python3 -m letters.sheets DIRECTORY."""

import math
import os
import sys

from PIL import Image, ImageDraw

from abcassets.previews import checkerboard

from . import alphabet, catalogue, character, jigsaws, layout, objects, spine

FRAMES = 4


def letters_sheet():
    sheet = checkerboard(216 * 13, 216 * 4)
    for n in range(1, 27):
        i = n - 1
        sheet.alpha_composite(alphabet.filled(n), ((i % 13) * 216, (i // 13) * 432))
        sheet.alpha_composite(alphabet.outline(n), ((i % 13) * 216, (i // 13) * 432 + 216))
    return sheet


def jigsaw_sheet(n):
    """Letter n's pieces assembled at their points (left); its slots with the pieces spread
    around them (right)."""
    puzzle = jigsaws()[n]
    sheet = checkerboard(2048, 768)
    for p in puzzle.pieces:
        place(sheet, p.picture, *p.point)
        place(sheet, p.slot, p.point[0] + 1024, p.point[1])
    count = len(puzzle.pieces)
    for k, p in enumerate(puzzle.pieces):
        angle = 2 * math.pi * k / count
        place(sheet, p.picture, 1536 + 330 * math.cos(angle), 384 + 280 * math.sin(angle), 0.75)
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
        for name, screen in zip(("start", "playing", "finale"), play_screens(n)):
            screen.save(os.path.join(directory, "play_%d_%s.png" % (n, name)))
    menu_screen().save(os.path.join(directory, "menu.png"))
    return 0



def place(screen, picture, x, y, scale=1.0):
    """Draws a picture centred on the design point (x, y) at scale."""
    if scale != 1.0:
        picture = picture.resize((max(1, int(picture.width * scale)),
                                  max(1, int(picture.height * scale))), Image.LANCZOS)
    screen.alpha_composite(picture, (int(round(x - picture.width / 2)),
                                     int(round(768 - y - picture.height / 2))))


def draw_skeleton(screen, sk, animation, t, x, y, scale=1.0, flip_y=False):
    img = spine.render(sk, animation, t, (1024, 768), (x, 768 - y), scale, flip_y)
    screen.alpha_composite(img)


def background(name):
    path = os.path.join(ASSETS, name)
    if os.path.exists(path):
        return Image.open(path).convert("RGBA")
    return checkerboard(1024, 768)


def play_screens(n):
    """Letter n's level at its start, while the jigsaw and the word are played, and at the end."""
    word = catalogue.WORDS[n - 1]
    letter = catalogue.LETTERS[n - 1]
    start = background("play_area_bg.png")
    place(start, alphabet.outline(n), 512, 384)
    draw_skeleton(start, character.build(letter), "Jump", 0.3, 882.39, 400)
    playing = background("play_area_bg.png")
    place(playing, alphabet.filled(n), 141.61, 215.28)
    puzzle = jigsaws()[n]
    homes = catalogue.homes(len(puzzle.pieces))
    for piece in puzzle.pieces:
        place(playing, piece.slot, *piece.point)
    for piece in puzzle.pieces[: len(puzzle.pieces) // 2]:
        place(playing, piece.picture, *piece.point)
    for k, piece in enumerate(puzzle.pieces[len(puzzle.pieces) // 2:], len(puzzle.pieces) // 2):
        place(playing, piece.picture, *homes[k], scale=0.75)
    xs = layout.row_xs(word)
    targets = layout.targets(n)
    for i, c in enumerate(word):
        place(playing, alphabet.outline(catalogue.number(c)), xs[i], catalogue.ROW_Y, 0.6)
    for i, c in enumerate(word):
        if i % 2 == 0:
            draw_skeleton(playing, character.build(c), "Idle2", 0.0, *targets[i], scale=0.6)
        else:
            draw_skeleton(playing, character.build(c), "Walk", 0.15, 120 + 160 * i, 430)
    finale = background("play_area_bg.png")
    drop, scale = catalogue.FINALE.get(n, catalogue.FINALE_DEFAULT)
    scale = scale or catalogue.OBJECT_SCALES[n - 1]
    x, y = catalogue.OBJECT_POSITION
    draw_skeleton(finale, objects.build(n), "Tap", 0.3, x, y - drop, scale)
    return start, playing, finale


def menu_screen():
    screen = background("main_screen_bg.png")
    draw_skeleton(screen, character.build("A"), "Tap", 0.15, 38 + 75, 320)
    draw_skeleton(screen, character.build("F"), "Jump", 0.34, 950, 320)
    h = character.build("H")
    draw_skeleton(screen, h, "Jump", 0.55, 810, 960, flip_y=True)
    return screen


ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets"))
if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
