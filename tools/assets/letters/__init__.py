"""The per-letter art of the 26 levels and the layout tables tied to it.

generate_all(out) is the one call: it writes every per-letter picture and skeleton through an
abcassets Output, the generated layout source into game/ and the big jigsaw letters that the
asset tests rebuild from the pieces into tests/assets/letters/. generate, write_layout and
write_masters do one of those each.
"""

import importlib.util
import multiprocessing
import os
import sys

if importlib.util.find_spec("scipy") is None:
    sys.exit("assets: the letters need the Debian package python3-scipy")

from abcassets import canvas  # noqa: E402

from . import alphabet, cards, character, jigsaw, layout, objects  # noqa: E402

COMMAND = "cd tools/assets && /usr/bin/python3 -m letters"
REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def jigsaws():
    # Each letter's cut is searched on its own, so the 26 are made side by side
    if not hasattr(jigsaws, "made"):
        with multiprocessing.Pool() as pool:
            jigsaws.made = dict(zip(range(1, 27), pool.map(jigsaw.Jigsaw, range(1, 27))))
    return jigsaws.made


def pieces_at(grain):
    """Every letter's pieces at grain pixels a unit, drawn side by side from the one cut."""
    if grain == 1:
        return {n: puzzle.pieces for n, puzzle in jigsaws().items()}
    with multiprocessing.Pool() as pool:
        drawn = pool.starmap(jigsaw.Jigsaw.pieces_at, [(p, grain) for p in jigsaws().values()])
    return dict(zip(jigsaws(), drawn))


def generate(out):
    """Every per-letter picture and skeleton, at canvas.scale() pixels a unit."""
    alphabet.generate(out)
    for n, pieces in pieces_at(canvas.scale()).items():
        for k, piece in enumerate(pieces, start=1):
            out.png("Latter_%d_piece%d.png" % (n, k), piece.picture)
            out.png("Latter_%d_pieceShadow_%d.png" % (n, k), piece.slot)
    character.generate(out)
    objects.generate(out)
    cards.generate(out)


def write_layout(game_dir):
    points = {n: [p.point for p in puzzle.pieces] for n, puzzle in jigsaws().items()}
    layout.write_source(game_dir, points, COMMAND)


def write_masters(directory):
    os.makedirs(directory, exist_ok=True)
    for n, puzzle in jigsaws().items():
        puzzle.window_mask().save(os.path.join(directory, "jigsaw_%d.png" % n), optimize=False,
                                  compress_level=9)


def generate_all(out):
    generate(out)
    write_layout(os.path.join(REPO, "game"))
    write_masters(os.path.join(REPO, "tests", "assets", "letters"))
