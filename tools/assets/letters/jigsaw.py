"""The jigsaw: the big letter cut into its pieces, each with a slot of the same size and centre.

The big letter is the letter's drawing at twice its picture size, standing over the egg. Pieces
come from a balanced clustering of the letter's ink, joined by round tabs along their cuts. A
piece picture is centred on its piece point: for letters whose points are given, transparent
padding moves the picture's centre onto the point.
"""

import itertools

import numpy as np
from PIL import Image
from scipy import ndimage

from . import catalogue, glyphs, paint

SS = 2
SCALE = 2.0
# Where the big letter's ink box stands when its points are ours to choose
CENTRE = (512.0, 470.0)
# For the given rows: the place that makes those points fall on sensible pieces
FIXED_CENTRES = {1: (512.0, 488.0), 2: (512.0, 392.0), 14: (544.0, 406.0)}
REGION = 240
TAB_RADIUS = 13.0


class Piece:
    def __init__(self, picture, slot, point):
        self.picture, self.slot, self.point = picture, slot, point


class Jigsaw:
    """The pieces of letter n and the big letter they rebuild, as a window-sized mask."""

    def __init__(self, n):
        self.n = n
        letter = catalogue.LETTERS[n - 1]
        self.centre = FIXED_CENTRES.get(n, CENTRE)
        self.left, self.top = self.centre[0] - REGION, self.centre[1] + REGION
        side = 2 * REGION * SS
        upp = 1.0 / (SCALE * SS)
        self.mask = glyphs.as_array(glyphs.mask(letter, (side, side), (side / 2, side / 2), upp))
        unit = SCALE * SS
        colour = paint.letter_colour(n)
        labels = cut(self.mask, catalogue.PIECES[n - 1], unit)
        fixed = catalogue.FIXED_PIECE_POINTS.get(n)
        boxes = [ink_box(labels == k) for k in range(labels.max() + 1)]
        order = range(len(boxes)) if fixed is None else match(boxes, fixed, self.to_design)
        self.pieces = []
        for i, k in enumerate(order):
            piece_mask = (labels == k).astype(np.float32) * np.clip(self.mask * 4, 0, 1)
            picture = paint.piece(self.mask, piece_mask, colour, unit)
            slot = paint.slot(piece_mask, colour, unit)
            point = fixed[i] if fixed else self.to_design(box_centre(boxes[k]))
            size = picture_size(boxes[k], self.to_pixels(point))
            self.pieces.append(Piece(self.sample(picture, point, size),
                                     self.sample(slot, point, size), point))

    def to_design(self, px):
        return (self.left + px[0] / SS, self.top - px[1] / SS)

    def to_pixels(self, point):
        return ((point[0] - self.left) * SS, (self.top - point[1]) * SS)

    def sample(self, picture, point, size):
        """The part of a region picture that a sprite of size, centred on point, covers."""
        w, h = size
        x0 = (point[0] - w / 2 - self.left) * SS
        y0 = (self.top - point[1] - h / 2) * SS
        premul = picture.convert("RGBa")
        out = premul.transform((w, h), Image.AFFINE, (SS, 0, x0, 0, SS, y0),
                               resample=Image.BILINEAR)
        return out.convert("RGBA")

    def window_mask(self, width=1024, height=768):
        """The big letter's ink as the alpha of a window-sized picture, rows from the top."""
        img = Image.fromarray(np.uint8(self.mask * 255), "L")
        small = img.resize((img.width // SS, img.height // SS), Image.BOX)
        alpha = Image.new("L", (width, height), 0)
        alpha.paste(small, (int(round(self.left)), int(round(height - self.top))))
        out = Image.new("RGBA", (width, height), (255, 255, 255, 0))
        out.putalpha(alpha)
        return out


def cut(mask, count, unit):
    """Labels 0..count-1 for every pixel of the ink: balanced cells with tabbed cuts."""
    ink = mask > 0.02
    ys, xs = np.nonzero(ink)
    samples = np.stack([xs, ys], axis=1)[::7].astype(np.float64)
    centres = kmeans(samples, count)
    grid = np.stack(np.mgrid[0:mask.shape[0], 0:mask.shape[1]][::-1], axis=-1).astype(np.float64)
    dist = np.stack([np.hypot(*(grid - c).transpose(2, 0, 1)) for c in centres])
    labels = np.argmin(dist, axis=0)
    labels = merge_fragments(labels, ink, count)
    labels = add_tabs(labels, ink, centres, TAB_RADIUS * unit)
    labels = merge_fragments(labels, ink, count)
    labels[~ink] = -1
    return labels


def kmeans(samples, count, rounds=40):
    # Farthest-point start from the top-left sample keeps the result the same every run
    start = np.lexsort((samples[:, 0], samples[:, 1]))[0]
    centres = [samples[start]]
    d = np.hypot(*(samples - centres[0]).T)
    for _ in range(count - 1):
        centres.append(samples[np.argmax(d)])
        d = np.minimum(d, np.hypot(*(samples - centres[-1]).T))
    centres = np.array(centres)
    for _ in range(rounds):
        d = np.stack([np.hypot(*(samples - c).T) for c in centres])
        nearest = np.argmin(d, axis=0)
        centres = np.array([samples[nearest == k].mean(axis=0) if np.any(nearest == k)
                            else centres[k] for k in range(count)])
    return centres


def merge_fragments(labels, ink, count):
    """Every piece in one part: stray islands go to the neighbour they touch most."""
    labels = labels.copy()
    for k in range(count):
        parts, found = ndimage.label((labels == k) & ink)
        if found <= 1:
            continue
        sizes = ndimage.sum(np.ones_like(parts), parts, range(1, found + 1))
        keep = 1 + int(np.argmax(sizes))
        for p in range(1, found + 1):
            if p == keep:
                continue
            island = parts == p
            ring = ndimage.binary_dilation(island, iterations=2) & ~island & ink
            neighbours = labels[ring]
            neighbours = neighbours[neighbours != k]
            if len(neighbours):
                labels[island] = np.bincount(neighbours).argmax()
    return labels


def add_tabs(labels, ink, centres, radius):
    """A round tab in the middle of every long cut, pointing from one piece into the other."""
    labels = labels.copy()
    count = len(centres)
    yy, xx = np.mgrid[0:labels.shape[0], 0:labels.shape[1]]
    for i, j in itertools.combinations(range(count), 2):
        a = (labels == i) & ink
        b = (labels == j) & ink
        border = a & ndimage.binary_dilation(b)
        if border.sum() < 3 * radius:
            continue
        by, bx = np.nonzero(border)
        mean = np.array([bx.mean(), by.mean()])
        m = np.argmin(np.hypot(bx - mean[0], by - mean[1]))
        owner, other = (i, j) if (i + j) % 2 == 0 else (j, i)
        direction = centres[other] - centres[owner]
        direction /= np.hypot(*direction)
        cx, cy = np.array([bx[m], by[m]]) + direction * radius * 0.6
        disc = np.hypot(xx - cx, yy - cy) <= radius
        # A tab that would leave the ink or bite into a third piece is left out
        if (disc & ink).sum() < 0.97 * disc.sum():
            continue
        if np.any(disc & ink & (labels != owner) & (labels != other)):
            continue
        labels[disc & (labels == other)] = owner
    return labels


def ink_box(piece):
    ys, xs = np.nonzero(piece)
    return (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1)


def box_centre(box):
    # Whole output pixels: the box grows to even pixel edges of the supersampled grid
    x0, y0 = (box[0] - 2) // SS * SS, (box[1] - 2) // SS * SS
    x1, y1 = -(-(box[2] + 2) // SS) * SS, -(-(box[3] + 2) // SS) * SS
    return ((x0 + x1) / 2, (y0 + y1) / 2)


def picture_size(box, centre_px):
    """The smallest whole size of a picture centred at centre_px that holds the box."""
    hx = max(centre_px[0] - box[0], box[2] - centre_px[0]) + 2
    hy = max(centre_px[1] - box[1], box[3] - centre_px[1]) + 2
    return (int(np.ceil(2 * hx / SS)), int(np.ceil(2 * hy / SS)))


def match(boxes, points, to_design):
    """The order of pieces that puts each given point nearest its piece."""
    centres = [to_design(((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)) for b in boxes]
    best = min(itertools.permutations(range(len(boxes))),
               key=lambda order: sum(np.hypot(centres[k][0] - p[0], centres[k][1] - p[1])
                                     for k, p in zip(order, points)))
    return best
