"""How a letter shape is painted: the candy fill, its outline place, piece edges and slots."""

import colorsys

import numpy as np
from PIL import Image, ImageFilter

from abcassets import palette as P


def letter_colour(n):
    """A bright colour of its own for letter n (1..26), neighbours far apart on the colour wheel."""
    hue = ((n - 1) * 11 % 26) / 26
    r, g, b = colorsys.hsv_to_rgb(hue, 0.72, 0.97)
    return (int(r * 255), int(g * 255), int(b * 255))


def shrink(mask, pixels):
    """The mask made smaller by pixels on every side (float arrays 0..1)."""
    if pixels <= 0:
        return mask
    img = Image.fromarray(np.uint8(np.clip(mask, 0, 1) * 255), "L")
    blurred = np.asarray(img.filter(ImageFilter.GaussianBlur(pixels)), np.float32) / 255
    return np.clip((blurred - 0.84) / 0.08, 0, 1) * mask


def shifted(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    out[yd, xd] = mask[ys, xs]
    return out


def compose(layers, shape):
    """Straight-alpha RGBA from (mask, colour, opacity) layers painted bottom to top."""
    rgb = np.zeros(shape + (3,), np.float32)
    alpha = np.zeros(shape, np.float32)
    for mask, colour, opacity in layers:
        a = np.clip(mask, 0, 1) * opacity
        c = np.asarray(colour, np.float32)
        if c.ndim == 1:
            c = np.broadcast_to(c, shape + (3,))
        out_a = a + alpha * (1 - a)
        safe = np.maximum(out_a, 1e-6)[..., None]
        rgb = (c * a[..., None] + rgb * (alpha * (1 - a))[..., None]) / safe
        alpha = out_a
    px = np.concatenate([rgb, alpha[..., None] * 255], axis=2)
    return Image.fromarray(np.uint8(np.clip(np.round(px), 0, 255)), "RGBA")


def vertical_gradient(shape, top, bottom, y0, y1):
    t = np.clip((np.arange(shape[0], dtype=np.float32) - y0) / max(1.0, y1 - y0), 0, 1)
    top, bottom = np.asarray(top, np.float32), np.asarray(bottom, np.float32)
    rows = top + (bottom - top) * t[:, None]
    return np.broadcast_to(rows[:, None, :], shape + (3,))


def ink_rows(mask):
    rows = np.nonzero(mask.max(axis=1) > 0.5)[0]
    return (rows[0], rows[-1]) if len(rows) else (0, mask.shape[0])


def filled(mask, colour, unit):
    """The filled letter: a glossy face inside a darker rim; unit is pixels per picture unit."""
    y0, y1 = ink_rows(mask)
    rim = shrink(mask, 5 * unit)
    shine = np.clip(rim - shifted(rim, int(3 * unit), int(5 * unit)), 0, 1) * shrink(rim, 2 * unit)
    face = vertical_gradient(mask.shape, P.lighter(colour, 0.35), colour, y0, y1)
    return compose([(mask, P.darker(colour, 0.3), 1.0), (rim, face, 1.0),
                    (shine, P.WHITE, 0.55)], mask.shape)


def dashes(shape, period, unit):
    """Diagonal stripes: a rim cut by them reads as a dashed line."""
    ys, xs = np.mgrid[0:shape[0], 0:shape[1]]
    phase = ((xs + ys) / (period * unit)) % 1.0
    return (phase < 0.55).astype(np.float32)


def outline_place(mask, unit):
    """The outline a letter is dropped on: a soft dark silhouette with a dashed white rim."""
    inner = shrink(mask, 6 * unit)
    rim = np.clip(shrink(mask, 1.5 * unit) - inner, 0, 1) * dashes(mask.shape, 14, unit)
    return compose([(mask, P.INK, 0.36), (rim, P.WHITE, 0.95)], mask.shape)


def piece(letter, mask, piece_mask, unit):
    """One jigsaw piece: the filled letter (filled(mask, ...)) inside the piece, its cut edges
    darkened."""
    full = np.asarray(letter, np.float32)
    inside = shrink(piece_mask, 2.5 * unit)
    edge = np.clip(piece_mask - inside, 0, 1) * mask
    alpha = full[..., 3] / 255 * piece_mask
    rgb = full[..., :3] * (1 - 0.35 * edge[..., None])
    px = np.concatenate([rgb, alpha[..., None] * 255], axis=2)
    return Image.fromarray(np.uint8(np.clip(np.round(px), 0, 255)), "RGBA")


def slot(piece_mask, colour, unit):
    """The place a piece snaps into: its shape as a darker hollow with a light rim."""
    inner = shrink(piece_mask, 3 * unit)
    rim = np.clip(piece_mask - inner, 0, 1)
    return compose([(piece_mask, P.darker(colour, 0.55), 0.45), (rim, P.WHITE, 0.7)],
                   piece_mask.shape)


def downsample(picture, factor):
    if factor == 1:
        return picture
    return picture.resize((picture.width // factor, picture.height // factor), Image.LANCZOS)
