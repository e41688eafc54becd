"""Finds the cuts of the letters whose piece points are given.

    python3 -m letters.cutfit [N ...]            a new search
    python3 -m letters.cutfit --refine [N ...]   the catalogue's seeds moved a little further


A piece picture is centred on its piece point, so the box of the piece's ink must be centred on
that point too. For A, B and N the points are fixed. Here a few seeds move over the big letter,
each claiming the ink nearest to it for one piece, until every piece's box is centred on its
point (the letter moving as a whole), every piece is one chunk of a fair size, the cuts are
short and the letter stands clear of the word row. It prints the seeds for
catalogue.FIXED_CUTS; the same run gives the same seeds.
"""

import multiprocessing
import sys

import numpy as np
from scipy import ndimage

from . import catalogue, glyphs
from .jigsaw import ink_box, necked

# Design units per cell of the coarse pass, then of the fine one
CELLS = (4.0, 2.0)
STEPS = (12000, 8000)
RESTARTS = 6
# Where the big letter may stand: above the word row, inside the window, off the piece homes
BOTTOM, TOP, LEFT, RIGHT = 240.0, 760.0, 280.0, 744.0
# A piece under this share of an even split is too small to hold
SMALLEST = 0.5
# The radius of the largest disc every piece holds, in design units
THINNEST = 26.0


def cells(letter, scale, cell):
    """The ink of the big letter drawn at scale, one boolean per cell; the ink box centred."""
    w, h = glyphs.size(letter)
    nx = int(np.ceil(2 * scale * w / cell)) + 2
    ny = int(np.ceil(2 * scale * h / cell)) + 2
    ss = 4
    picture = glyphs.mask(letter, (nx * ss, ny * ss), (nx * ss / 2, ny * ss / 2),
                          cell / (2 * scale * ss))
    cover = glyphs.as_array(picture).reshape(ny, ss, nx, ss).mean(axis=(1, 3))
    return cover > 0.5


class Fit:
    """The cost of seeds on one grid: box centres off their points, thin or torn pieces."""

    def __init__(self, n, scale, cell):
        self.cell = cell
        self.ink = cells(catalogue.LETTERS[n - 1], scale, cell)
        self.ys, self.xs = np.nonzero(self.ink)
        self.points = np.array(catalogue.FIXED_PIECE_POINTS[n], np.float64)
        self.count = len(self.points)
        ny, nx = self.ink.shape
        self.middle = np.array([nx / 2, ny / 2])
        rows, cols = np.nonzero(self.ink.any(axis=1))[0], np.nonzero(self.ink.any(axis=0))[0]
        # The ink box from its middle, in design units (y up)
        self.half = ((cols.max() + 1 - cols.min()) * cell / 2, (rows.max() + 1 - rows.min()) * cell / 2)

    def to_cells(self, seeds):
        """Seeds in design units from the letter's middle (y up) to cell coordinates."""
        return np.stack([self.middle[0] + seeds[:, 0] / self.cell,
                         self.middle[1] - seeds[:, 1] / self.cell], axis=1)

    def to_design(self, xs, ys):
        """Cell coordinates to design units from the letter's middle (y up)."""
        return np.stack([(xs - self.middle[0]) * self.cell, (self.middle[1] - ys) * self.cell],
                        axis=-1)

    def labels(self, seeds, owners):
        at = self.to_cells(seeds)
        d = ((self.xs[None, :] + 0.5 - at[:, 0:1]) ** 2 +
             (self.ys[None, :] + 0.5 - at[:, 1:2]) ** 2)
        labels = -np.ones(self.ink.shape, int)
        labels[self.ys, self.xs] = owners[np.argmin(d, axis=0)]
        return labels

    def centres(self, labels):
        """Each piece's box centre in design units from the letter's middle (y up)."""
        boxes = np.array([ink_box(labels == k) for k in range(self.count)])
        return self.to_design((boxes[:, 0] + boxes[:, 2]) / 2, (boxes[:, 1] + boxes[:, 3]) / 2)

    def cost(self, seeds, owners):
        labels = self.labels(seeds, owners)
        areas = np.bincount(labels[labels >= 0], minlength=self.count)
        if (areas == 0).any():
            return None
        # Stray islands go to the piece they touch most, as the jigsaw's cut does
        torn = 0
        for k in range(self.count):
            parts, found = ndimage.label(labels == k)
            if found <= 1:
                continue
            sizes = ndimage.sum(np.ones_like(parts), parts, range(1, found + 1))
            torn += sizes.sum() - sizes.max()
            for p in range(1, found + 1):
                if p == 1 + np.argmax(sizes):
                    continue
                island = parts == p
                ring = ndimage.binary_dilation(island) & ~island & (labels >= 0) & (labels != k)
                if ring.any():
                    labels[island] = np.bincount(labels[ring]).argmax()
        areas = np.bincount(labels[labels >= 0], minlength=self.count)
        if (areas == 0).any():
            return None
        # A piece thinner than a finger across is hard to hold and reads as a scrap
        thin = 0.0
        for k in range(self.count):
            across = ndimage.distance_transform_edt(np.pad(labels == k, 1)).max() * self.cell
            thin += max(0.0, THINNEST - across) ** 2
        # Two lumps on a thin neck read as two pieces and leave a hairline across the letter
        necks = sum(necked(labels == k, self.cell) for k in range(self.count))
        c = self.centres(labels)
        # The letter's middle that best puts the box centres on the points
        middle = (self.points - c).mean(axis=0)
        off = self.points - c - middle
        even = len(self.xs) / self.count
        small = np.clip(SMALLEST * even - areas, 0, None).sum() / even
        cut = (((labels[:, 1:] != labels[:, :-1]) & (labels[:, 1:] >= 0) &
                (labels[:, :-1] >= 0)).sum() +
               ((labels[1:] != labels[:-1]) & (labels[1:] >= 0) & (labels[:-1] >= 0)).sum())
        place = (max(0, BOTTOM - (middle[1] - self.half[1])) +
                 max(0, middle[1] + self.half[1] - TOP) +
                 max(0, LEFT - (middle[0] - self.half[0])) +
                 max(0, middle[0] + self.half[0] - RIGHT))
        # A finger holding a piece by its picture's middle should be on the piece
        held = self.to_cells(self.points - middle)
        off_ink = sum(1 for k, (x, y) in enumerate(held)
                      if not (0 <= int(y) < labels.shape[0] and 0 <= int(x) < labels.shape[1])
                      or labels[int(y), int(x)] != k)
        # Off by more than a unit or so shows as a piece floating from the finger
        wide = np.clip(np.abs(off) - 1.0, 0, None)
        total = ((off ** 2).sum() + 200 * (wide ** 2).sum() + 30 * thin + 2000 * small + 3 * torn * self.cell + cut * self.cell +
                 500 * place + 300 * off_ink + 3000 * necks)
        return total, float(np.abs(off).max())


def anneal(fit, seeds, owners, steps, rng, reach):
    """Moves one seed at a time, or hands it to another piece, cooling as it goes."""
    now = fit.cost(seeds, owners)
    while now is None:
        owners = rng.integers(fit.count, size=len(owners))
        now = fit.cost(seeds, owners)
    best = (now, seeds.copy(), owners.copy())
    hot, cold = 2000.0, 1.0
    for step in range(steps):
        heat = hot * (cold / hot) ** (step / steps)
        s, o = seeds.copy(), owners.copy()
        i = rng.integers(len(s))
        roll = rng.random()
        if roll < 0.7:
            s[i] += rng.normal(0, reach * (0.2 + (1 - step / steps)), 2)
        elif roll < 0.85:
            o[i] = rng.integers(fit.count)
        else:
            j = rng.integers(len(fit.xs))
            s[i] = fit.to_design(fit.xs[j] + 0.5, fit.ys[j] + 0.5)
        after = fit.cost(s, o)
        if after is None:
            continue
        if after[0] <= now[0] or rng.random() < np.exp((now[0] - after[0]) / heat):
            seeds, owners, now = s, o, after
            if now[0] < best[0][0]:
                best = (now, seeds.copy(), owners.copy())
    return best


def attempt(job):
    n, scale, restart = job
    rng = np.random.default_rng(1000 * n + restart)
    coarse = Fit(n, scale, CELLS[0])
    count = coarse.count
    seed_count = count + 7
    picks = rng.choice(len(coarse.xs), seed_count, replace=False)
    seeds = coarse.to_design(coarse.xs[picks] + 0.5, coarse.ys[picks] + 0.5)
    owners = np.concatenate([np.arange(count), rng.integers(count, size=seed_count - count)])
    _, seeds, owners = anneal(coarse, seeds, owners, STEPS[0], rng, 8 * CELLS[0])
    fine = Fit(n, scale, CELLS[1])
    (cost, worst), seeds, owners = anneal(fine, seeds, owners, STEPS[1], rng, CELLS[1])
    return cost, worst, scale, seeds, owners


def search(n):
    scale = catalogue.FIXED_CUT_SCALES[n]
    with multiprocessing.Pool() as pool:
        found = pool.map(attempt, [(n, scale, r) for r in range(RESTARTS)])
    return min(found, key=lambda f: f[0])


def refine(n):
    """The catalogue's seeds for letter n, moved a little further on the fine grid."""
    scale = catalogue.FIXED_CUT_SCALES[n]
    fine = Fit(n, scale, CELLS[1])
    seeds = np.array([(x, y) for x, y, _ in catalogue.FIXED_CUTS[n]], np.float64)
    owners = np.array([k - 1 for _, _, k in catalogue.FIXED_CUTS[n]])
    rng = np.random.default_rng(n)
    (cost, worst), seeds, owners = anneal(fine, seeds, owners, STEPS[1], rng, CELLS[1])
    return cost, worst, scale, seeds, owners


def main(argv):
    again = "--refine" in argv
    letters = [int(a) for a in argv if a != "--refine"]
    for n in letters or sorted(catalogue.FIXED_PIECE_POINTS):
        cost, worst, scale, seeds, owners = refine(n) if again else search(n)
        print("# %s: cost %.0f, a box centre at most %.1f units off its point" %
              (catalogue.LETTERS[n - 1], cost, worst))
        rows = ", ".join("(%.1f, %.1f, %d)" % (x, y, k + 1) for (x, y), k in zip(seeds, owners))
        print("%d: [%s]," % (n, rows), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
