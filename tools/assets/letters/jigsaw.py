"""The jigsaw: the big letter cut into its pieces, each with a slot of the same size and centre.

The big letter is the letter's drawing at twice its picture size, standing over the egg. Pieces
come from a balanced clustering of the letter's ink, cleared of thin strips and joined by round
tabs where a tab leaves both pieces chunky. A piece picture is centred on its piece point and
holds little more than the piece, so the box the game tests is the shape a child sees. Where the
points are given (A, B, N) the cut comes from seeds that letters.cutfit fits to the points.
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
# Where the clustering starts: the first ink sample in each of these orders (x, y sort keys)
ORDERS = [(1, 1), (-1, -1), (1, -1), (-1, 1), (1, 0), (-1, 0), (0, 1), (0, -1)]
# Then the same clusterings with their centres jostled, each by its own seed, which slants the cuts:
# three seeds from four of the orders, then more seeds from every order for the letters whose
# pieces are many look-alike arcs and bars (O, W, X)
STARTS = [(order, 0) for order in ORDERS] + [(order, seed) for seed in range(1, 4)
                                             for order in ORDERS[:4]] + \
    [(order, seed) for seed in range(4, 13) for order in ORDERS]
# How far a jostled centre moves, as a share of the cells' spacing
JOSTLE = 0.3
REGION = 240
# In glyph units (a letter picture's pixels): the big letter's strokes are about 40 across
TAB_RADIUS = 9.0
# Strips of a cell thinner than this across go to the piece beside them
SLIVER = 8.0
# And spikes of a finished piece thinner than this
SPIKE = 1.5
# The share of its thickness and of its area a piece keeps where a neighbour's tab bites into it
TAB_KEEPS_THICKNESS = 0.65
TAB_KEEPS_AREA = 0.8
# The smaller tab tried where the full one bites too much, as a share of TAB_RADIUS
SMALL_TAB = 0.7
# The alpha from which a pixel of a piece shows
VISIBLE = 16
# How far a cell's area strays from an even split, up and down
UNEVEN = 0.22
# Two pieces look alike when their shapes, laid centre of area on centre of area, overlap this
# much (intersection over union), one of them turned by quarter turns and flipped or not; a few
# hundredths under what the pictures must keep, since they are resampled from the cut
ALIKE = 0.72
# The narrowest neck a piece may have, in picture pixels, with two more for the resampling: a
# disc this wide rolled inside the piece must reach all of it but crumbs
NECK = 14
# A part the disc leaves is a crumb while smaller than a disc twice the neck's width
CRUMB = np.pi * 12.0 ** 2
# How much smaller than the room at its homes a piece is kept, in picture pixels
ROOM_MARGIN = 6.0
# Cuts tried from each start while two pieces look alike, and how much the shares of the two most
# alike move apart each time
REGROWS = 30
REGROW = 0.1
# The most the largest piece's share may be of the smallest's, and of their drawn areas: a few
# tenths under what the asset test allows, since tabs move ink between pieces
SHARE_SPREAD = 2.5
AREA_SPREAD = 2.4
# The most a piece's box centre may stand off its given point, in design units
FIXED_CENTRE_SLACK = 2.5
# How far the steps of a cut are rounded off when it is drawn at a finer grain, in the cut's
# pixels (the Gaussian's deviation)
STEP_ROUNDING = 0.5


class Piece:
    def __init__(self, picture, slot, point):
        self.picture, self.slot, self.point = picture, slot, point


class Jigsaw:
    """The pieces of letter n and the big letter they rebuild, as a window-sized mask."""

    def __init__(self, n):
        self.n = n
        letter = catalogue.LETTERS[n - 1]
        side = 2 * REGION * SS
        scale = SCALE * catalogue.FIXED_CUT_SCALES.get(n, 1.0)
        self.mask = glyphs.as_array(glyphs.mask(letter, (side, side), (side / 2, side / 2),
                                                1.0 / (scale * SS)))
        unit = scale * SS
        count = catalogue.PIECES[n - 1]
        fixed = catalogue.FIXED_PIECE_POINTS.get(n)
        self.place(CENTRE)
        if fixed is None:
            start, targets = catalogue.CUTS[n] if n in catalogue.CUTS else \
                search_cut(self.mask, count, unit)[1:]
            labels = cut(self.mask, count, unit, STARTS[start], np.array(targets))
        else:
            labels = self.seeded_cut(catalogue.FIXED_CUTS[n], count, unit)
        # Kept small: the cut goes back from the worker that made it and is drawn again at 2x
        self.labels = labels.astype(np.int8)
        self.count, self.unit = count, unit
        drawn = self.drawn(self.mask, self.shares(1), unit)
        # What shows of each piece decides its picture: the faint rim of the ink does not
        boxes = [visible_box(picture) for picture, _ in drawn]
        if fixed is None:
            points = [self.to_design(box_centre(b)) for b in boxes]
        else:
            self.stand_on(fixed, boxes)
            points = fixed
        self.sizes = [picture_size(box, self.to_pixels(point)) for box, point in zip(boxes, points)]
        self.pieces = self.sampled(drawn, points, 1)

    def drawn(self, mask, shares, unit):
        """Each piece and its slot as region pictures, from the big letter's mask and each
        piece's share of its pixels."""
        colour = paint.letter_colour(self.n)
        letter = paint.filled(mask, colour, unit)
        ink = np.clip(mask * 4, 0, 1)
        drawn = []
        for share in shares:
            piece_mask = share * ink
            drawn.append((paint.piece(letter, mask, piece_mask, unit),
                          paint.slot(piece_mask, colour, unit)))
        return drawn

    def sampled(self, drawn, points, grain):
        return [Piece(self.sample(picture, point, size, grain),
                      self.sample(slot, point, size, grain), point)
                for (picture, slot), point, size in zip(drawn, points, self.sizes)]

    def shares(self, grain):
        """Each piece's share of every pixel of the big letter drawn at grain times the cut's
        pixels: at 1 the cut itself, above it the same cut with its steps rounded at the finer
        pixels. The shares of a pixel add up to one, so the pieces tile the letter."""
        if grain == 1:
            for k in range(self.count):
                yield (self.labels == k).astype(np.float32)
            return
        # Every pixel off the ink takes its nearest piece, so that the finer ink's rim is shared
        _, (iy, ix) = ndimage.distance_transform_edt(self.labels < 0, return_indices=True)
        owners = self.labels[iy, ix]
        for k in range(self.count):
            finer = np.repeat(np.repeat((owners == k).astype(np.float32), grain, 0), grain, 1)
            yield ndimage.gaussian_filter(finer, grain * STEP_ROUNDING, mode="nearest")

    def pieces_at(self, grain):
        """The same pieces drawn at grain pixels a unit: the same cut, points and picture places,
        each picture exactly grain times its design-size twin."""
        if grain == 1:
            return self.pieces
        letter = catalogue.LETTERS[self.n - 1]
        side = self.mask.shape[0] * grain
        unit = self.unit * grain
        mask = glyphs.as_array(glyphs.mask(letter, (side, side), (side / 2, side / 2),
                                           1.0 / unit, grain))
        return self.sampled(self.drawn(mask, self.shares(grain), unit),
                            [p.point for p in self.pieces], grain)

    def place(self, centre):
        self.centre = centre
        self.left, self.top = centre[0] - REGION, centre[1] + REGION

    def seeded_cut(self, seeds, count, unit):
        """The cut the seeds give: each takes the ink nearest to it for its piece, tabbed.

        Seeds are (x, y, piece) in design units from the letter's middle, y up, as
        letters.cutfit finds them; the tabs leave every piece's box as the seeds made it.
        """
        ink = self.mask > 0.02
        side = self.mask.shape[0]
        at = np.array([(side / 2 + x * SS, side / 2 - y * SS) for x, y, _ in seeds])
        owners = np.array([k - 1 for _, _, k in seeds])
        ys, xs = np.nonzero(ink)
        nearest = np.argmin(np.stack([(xs - x) ** 2 + (ys - y) ** 2 for x, y in at]), axis=0)
        labels = -np.ones(self.mask.shape, int)
        labels[ys, xs] = owners[nearest]
        labels = merge_fragments(labels, ink, count)
        middles = np.array([np.argwhere(labels == k).mean(axis=0)[::-1] for k in range(count)])
        labels = add_tabs(labels, ink, middles, TAB_RADIUS * unit, keep_boxes=True)
        labels = without_spikes(labels, ink, count, unit)
        labels[~ink] = -1
        return labels

    def stand_on(self, points, boxes):
        """Moves the letter so that each piece's box is centred on its given point."""
        side = self.mask.shape[0]
        middles = [(((b[0] + b[2]) / 2 - side / 2) / SS, (side / 2 - (b[1] + b[3]) / 2) / SS)
                   for b in boxes]
        dx = [p[0] - m[0] for p, m in zip(points, middles)]
        dy = [p[1] - m[1] for p, m in zip(points, middles)]
        self.place(((min(dx) + max(dx)) / 2, (min(dy) + max(dy)) / 2))
        worst = max(max(dx) - min(dx), max(dy) - min(dy)) / 2
        if worst > FIXED_CENTRE_SLACK:
            raise ValueError("letter %d: a piece's box is %.1f units off its point; run "
                             "letters.cutfit" % (self.n, worst))

    def to_design(self, px):
        return (self.left + px[0] / SS, self.top - px[1] / SS)

    def to_pixels(self, point):
        return ((point[0] - self.left) * SS, (self.top - point[1]) * SS)

    def sample(self, picture, point, size, grain=1):
        """The part of a region picture that a sprite of size, centred on point, covers, at grain
        pixels a unit (the region picture then holds grain times SS pixels a unit)."""
        w, h = size
        x0 = (point[0] - w / 2 - self.left) * SS * grain
        y0 = (self.top - point[1] - h / 2) * SS * grain
        premul = picture.convert("RGBa")
        out = premul.transform((w * grain, h * grain), Image.AFFINE, (SS, 0, x0, 0, SS, y0),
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


def search_cut(mask, count, unit, tried=lambda best: None):
    """The first cut whose pieces all differ in shape, hang together, are of a size and fit the
    window at every home, else the one that misses least: how it misses, its start and its
    shares.

    From each start the cells are grown to about even shares; while two pieces look alike
    the larger of the two most alike grows and the smaller shrinks, and the cut is made again.
    Shares are kept to four places, so that the catalogue can hold the cut found. After each
    start, tried is told the best cut so far.
    """
    room = catalogue.home_room(count)
    best = None
    for start in range(len(STARTS)):
        targets = np.round(shares(count), 4)
        for _ in range(REGROWS):
            labels = cut(mask, count, unit, STARTS[start], targets)
            # A cell grown small may lose all its ink to its neighbours
            if len(np.unique(labels[labels >= 0])) < count:
                break
            shapes = drawn_shapes(labels, count)
            boxes = [ink_box(labels == k) for k in range(count)]
            too_big = sum(max(0.0, (b[2] - b[0]) / SS + ROOM_MARGIN - room[0]) +
                          max(0.0, (b[3] - b[1]) / SS + ROOM_MARGIN - room[1]) for b in boxes)
            (i, j), alike = most_alike(shapes)
            areas = [int(s.sum()) for s in shapes]
            uneven = max(0.0, max(areas) / min(areas) - AREA_SPREAD)
            miss = (too_big, uneven, sum(necked(s) for s in shapes), max(0.0, alike - ALIKE))
            if best is None or miss < best[0]:
                best = (miss, start, [float(t) for t in targets])
            if miss == (0.0, 0.0, 0, 0.0):
                return best
            bigger, smaller = (i, j) if shapes[i].sum() >= shapes[j].sum() else (j, i)
            grown, shrunk = targets[bigger] * (1 + REGROW), targets[smaller] * (1 - REGROW)
            # Pieces of a letter stay of a size: neither share strays past the others' spread
            if grown / targets.min() > SHARE_SPREAD or targets.max() / shrunk > SHARE_SPREAD:
                break
            targets = targets.copy()
            targets[bigger], targets[smaller] = grown, shrunk
            targets = np.round(targets / targets.sum(), 4)
        tried(best)
    return best


def cut(mask, count, unit, start, targets):
    """Labels 0..count-1 for every pixel of the ink: cells of the target shares, tabbed cuts.

    The cells grow from a clustering of the ink to their shares of it, so that the pieces of a
    symmetric letter, grown to unlike shares, are not each other's mirror images.
    """
    ink = mask > 0.02
    ys, xs = np.nonzero(ink)
    samples = np.stack([xs, ys], axis=1)[::7].astype(np.float64)
    order, jostle = start
    centres = clusters(samples, count, order)
    if jostle:
        spacing = np.sqrt(len(samples) * 7 / count)
        centres = centres + np.random.default_rng(jostle).normal(0, JOSTLE * spacing,
                                                                 centres.shape)
    weights = balance(samples, centres, targets)
    grid = np.stack(np.mgrid[0:mask.shape[0], 0:mask.shape[1]][::-1], axis=-1).astype(np.float64)
    cost = np.stack([((grid - c) ** 2).sum(axis=-1) - w for c, w in zip(centres, weights)])
    labels = np.argmin(cost, axis=0)
    labels = merge_fragments(labels, ink, count)
    labels = clear_slivers(labels, ink, count, SLIVER * unit)
    labels = merge_fragments(labels, ink, count)
    labels = add_tabs(labels, ink, centres, TAB_RADIUS * unit)
    labels = without_spikes(labels, ink, count, unit)
    labels[~ink] = -1
    return labels


def without_spikes(labels, ink, count, unit):
    """Spikes a tab or a slanted cut leaves go to the piece beside them: drawn, one would show as
    a crumb apart from its piece."""
    labels = merge_fragments(labels, ink, count)
    labels = clear_slivers(labels, ink, count, SPIKE * unit)
    return merge_fragments(labels, ink, count)


def clusters(samples, count, start, rounds=40):
    """Centres of a k-means clustering of the ink samples."""
    # A farthest-point start from a fixed corner keeps the result the same every run
    first = np.lexsort((start[0] * samples[:, 0], start[1] * samples[:, 1]))[0]
    centres = [samples[first]]
    d = np.hypot(*(samples - centres[0]).T)
    for _ in range(count - 1):
        centres.append(samples[np.argmax(d)])
        d = np.minimum(d, np.hypot(*(samples - centres[-1]).T))
    centres = np.array(centres)
    for _ in range(rounds):
        nearest = np.argmin(np.stack([((samples - c) ** 2).sum(axis=1) for c in centres]), axis=0)
        centres = np.array([samples[nearest == k].mean(axis=0) if np.any(nearest == k)
                            else centres[k] for k in range(count)])
    return centres


def shares(count):
    """The share of the ink each cell is grown to: about even, but no two alike."""
    k = np.arange(count)
    spread = 1 + UNEVEN * np.sin(2.39996 * (k + 1))
    return spread / spread.sum()


def balance(samples, centres, targets, rounds=60):
    """Per-cell weights of a power diagram that grows each cell to its target share."""
    count = len(centres)
    weights = np.zeros(count)
    spread = ((samples - samples.mean(axis=0)) ** 2).sum(axis=1).mean()
    for _ in range(rounds):
        cost = np.stack([((samples - c) ** 2).sum(axis=1) - w for c, w in zip(centres, weights)])
        share = np.bincount(np.argmin(cost, axis=0), minlength=count) / len(samples)
        weights += 0.15 * spread * (targets - share) * count
    return weights


def merge_fragments(labels, ink, count):
    """Every piece in one part: stray islands go to the neighbour they touch most."""
    labels = labels.copy()
    for k in range(count):
        parts, found = ndimage.label((labels == k) & ink)
        if found <= 1:
            continue
        sizes = ndimage.sum(np.ones_like(parts), parts, range(1, found + 1))
        keep = 1 + int(np.argmax(sizes))
        for p, (rows, cols) in enumerate(ndimage.find_objects(parts), start=1):
            if p == keep:
                continue
            # The ring two pixels round an island lies in its box and two pixels more
            near = (slice(max(0, rows.start - 2), rows.stop + 2),
                    slice(max(0, cols.start - 2), cols.stop + 2))
            island = parts[near] == p
            ring = ndimage.binary_dilation(island, iterations=2) & ~island & ink[near]
            neighbours = labels[near][ring]
            neighbours = neighbours[neighbours != k]
            if len(neighbours):
                labels[near][island] = np.bincount(neighbours).argmax()
    return labels


def clear_slivers(labels, ink, count, radius):
    """Thin strips a straight cut leaves along another piece's edge join that piece.

    A piece keeps what a disc of the given radius reaches rolling inside it, and of that only its
    largest part; every other ink pixel takes the piece of the nearest pixel that is kept.
    """
    kept = np.zeros_like(ink)
    for k in range(count):
        whole = (labels == k) & ink
        if not whole.any():
            continue
        # Within the piece's box and a clear pixel round it the distances are those of the window
        x0, y0, x1, y1 = ink_box(whole)
        window = (slice(max(0, y0 - 1), y1 + 1), slice(max(0, x0 - 1), x1 + 1))
        piece = whole[window]
        core = ndimage.distance_transform_edt(piece) > radius
        if not core.any():
            kept[window] |= piece
            continue
        opened = piece & (ndimage.distance_transform_edt(~core) <= radius + 1)
        # Two lumps joined by a thin neck: the smaller goes to the pieces around it
        parts, found = ndimage.label(opened)
        if found > 1:
            sizes = ndimage.sum(opened, parts, range(1, found + 1))
            opened = parts == 1 + int(np.argmax(sizes))
        kept[window] |= opened
    stray = ink & ~kept
    if not stray.any() or not kept.any():
        return labels
    _, (iy, ix) = ndimage.distance_transform_edt(~kept, return_indices=True)
    labels = labels.copy()
    labels[stray] = labels[iy[stray], ix[stray]]
    return labels


def thickness(piece):
    """The radius of the largest disc inside a piece, in pixels."""
    ys, xs = np.nonzero(piece)
    if len(ys) == 0:
        return 0.0
    crop = piece[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    return float(ndimage.distance_transform_edt(np.pad(crop, 1)).max())


def add_tabs(labels, ink, centres, radius, keep_boxes=False):
    """A round tab in the middle of every long cut, pointing from one piece into the other.

    The tab bites into the piece that loses least by it; a tab that would leave a piece thin,
    small, in two parts or pinched is left out, so every piece stays a chunk of the letter. With
    keep_boxes a tab that would move the edge of either piece's box is left out too.
    """
    labels = labels.copy()
    count = len(centres)
    # A piece takes one bite at most: two from either side would leave a ring
    bitten = set()
    yy, xx = np.mgrid[0:labels.shape[0], 0:labels.shape[1]]
    boxes = [ink_box((labels == k) & ink) if np.any((labels == k) & ink) else None
             for k in range(count)]
    for i, j in itertools.combinations(range(count), 2):
        # Pieces whose boxes stand apart share no cut; a cell left without ink has none
        if boxes[i] is None or boxes[j] is None or (
                boxes[i][0] > boxes[j][2] or boxes[j][0] > boxes[i][2] or
                boxes[i][1] > boxes[j][3] or boxes[j][1] > boxes[i][3]):
            continue
        a = (labels == i) & ink
        b = (labels == j) & ink
        border = a & ndimage.binary_dilation(b)
        if border.sum() < 3 * radius:
            continue
        by, bx = np.nonzero(border)
        mean = np.array([bx.mean(), by.mean()])
        m = np.argmin(np.hypot(bx - mean[0], by - mean[1]))
        best = None
        # A smaller tab where the full one would bite too much away
        for r in (radius, radius * SMALL_TAB):
            for owner, other in ((i, j), (j, i)):
                if other in bitten:
                    continue
                direction = centres[other] - centres[owner]
                direction /= np.hypot(*direction)
                cx, cy = np.array([bx[m], by[m]]) + direction * r * 0.6
                disc = np.hypot(xx - cx, yy - cy) <= r
                # A tab that would leave the ink or bite into a third piece is left out
                if (disc & ink).sum() < 0.97 * disc.sum():
                    continue
                if np.any(disc & ink & (labels != owner) & (labels != other)):
                    continue
                before = (labels == other) & ink
                after = before & ~disc
                if after.sum() < TAB_KEEPS_AREA * before.sum():
                    continue
                kept = thickness(after) / max(1.0, thickness(before))
                if kept < TAB_KEEPS_THICKNESS or ndimage.label(after)[1] != 1:
                    continue
                # A bite beside another cut can pinch a piece into two lumps on a neck
                if necked(after[::SS, ::SS]):
                    continue
                if keep_boxes and (ink_box(after) != ink_box(before) or
                                   ink_box(((labels == owner) & ink) | (disc & before)) !=
                                   ink_box((labels == owner) & ink)):
                    continue
                if best is None or kept > best[0]:
                    best = (kept, owner, other, disc)
            if best is not None:
                break
        if best is not None:
            _, owner, other, disc = best
            labels[disc & (labels == other)] = owner
            boxes[owner] = ink_box((labels == owner) & ink)
            boxes[other] = ink_box((labels == other) & ink)
            bitten.add(other)
    return labels


def turns(shape):
    """The shape in its eight quarter turns and mirror images."""
    for quarter in range(4):
        turned = np.rot90(shape, quarter)
        yield turned
        yield turned[:, ::-1]


def area_centre(shape):
    ys, xs = np.nonzero(shape)
    return ys.mean(), xs.mean()


def likeness(a, b):
    """How much two shapes overlap, centre of area on centre of area, the second turned by
    quarter turns and flipped as fits best: intersection over union."""
    ay, ax = area_centre(a)
    best = 0.0
    for t in turns(b):
        ty, tx = area_centre(t)
        dy, dx = int(np.floor(ay - ty + 0.5)), int(np.floor(ax - tx + 0.5))
        y0, y1 = max(0, dy), min(a.shape[0], t.shape[0] + dy)
        x0, x1 = max(0, dx), min(a.shape[1], t.shape[1] + dx)
        both = 0
        if y1 > y0 and x1 > x0:
            both = int((a[y0:y1, x0:x1] & t[y0 - dy:y1 - dy, x0 - dx:x1 - dx]).sum())
        best = max(best, both / (a.sum() + t.sum() - both))
    return best


def drawn_shapes(labels, count):
    """Each piece's shape at the size it is drawn, cropped to its box."""
    shapes = []
    for k in range(count):
        piece = labels[::SS, ::SS] == k
        ys, xs = np.nonzero(piece)
        shapes.append(piece[ys.min():ys.max() + 1, xs.min():xs.max() + 1])
    return shapes


def most_alike(shapes):
    """The two pieces most alike and their likeness."""
    return max(((pair, likeness(shapes[pair[0]], shapes[pair[1]]))
                for pair in itertools.combinations(range(len(shapes)), 2)),
               key=lambda found: found[1], default=((0, 0), 0.0))


def necked(shape, pixel=1.0):
    """Whether a disc NECK wide rolled inside the shape leaves it in more than one chunk (a neck
    narrower than the disc between two lumps), or in none (all of it that thin). The shape's
    pixels are that many picture pixels across."""
    width = int(round(NECK / pixel))
    across = np.arange(width) + 0.5 - width / 2
    disc = across[:, None] ** 2 + across[None, :] ** 2 <= (width / 2) ** 2
    opened = ndimage.binary_opening(np.pad(shape, width), structure=disc)
    parts, found = ndimage.label(opened)
    sizes = ndimage.sum(opened, parts, range(1, found + 1))
    return int(np.count_nonzero(sizes >= CRUMB / pixel ** 2) != 1)


def visible_box(picture):
    """The box of a region picture's pixels that show, as ink_box gives it."""
    alpha = np.asarray(picture.getchannel("A"))
    return ink_box(alpha >= VISIBLE)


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
