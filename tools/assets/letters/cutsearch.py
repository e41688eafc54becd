"""Finds the cuts of the letters whose piece points are ours to choose.

    python3 -m letters.cutsearch [N ...]

Each letter is cut from a clustering of its ink, its cells grown to shares that move apart while
two pieces look alike (jigsaw.search_cut). The search takes minutes for the letters of many
pieces, so its result is kept in catalogue.CUTS: the start and the shares of each letter's cut,
as this prints them, with how the cut misses (room at the homes, the spread of the pieces' areas,
pinched pieces, likeness over jigsaw.ALIKE; all zero when it does not). The same run gives the
same rows.
"""

import multiprocessing
import sys

from . import catalogue, glyphs, jigsaw


def row(n, found, note=""):
    miss, start, targets = found
    return ("# %s%s: %.1f pixels over the room, %.2f over the spread of areas, %d pinched, "
            "%.3f over the likeness\n"
            "%d: (%d, [%s]),") % ((catalogue.LETTERS[n - 1], note) + miss +
                                  (n, start, ", ".join("%.4f" % t for t in targets)))


def search(n):
    side = 2 * jigsaw.REGION * jigsaw.SS
    mask = glyphs.as_array(glyphs.mask(catalogue.LETTERS[n - 1], (side, side),
                                       (side / 2, side / 2), 1.0 / (jigsaw.SCALE * jigsaw.SS)))
    # A long search shows its best so far on the error stream
    return n, jigsaw.search_cut(mask, catalogue.PIECES[n - 1], jigsaw.SCALE * jigsaw.SS,
                                lambda best: print(row(n, best, " so far"), file=sys.stderr,
                                                   flush=True))


def main(argv):
    letters = [int(a) for a in argv] or [n for n in range(1, 27)
                                          if n not in catalogue.FIXED_PIECE_POINTS]
    with multiprocessing.Pool() as pool:
        for n, found in pool.imap_unordered(search, letters):
            print(row(n, found), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
