"""Letter shapes: the heavy rounded display face, thickened, as masks at any size and place."""

import functools
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from abcassets import fonts

# Each letter's picture (filled, outline, skeleton body) is this many units square
BOX = 216
# A letter fits in this box, its stroke widened for a chubby look
MAX_W, MAX_H = 176, 172
# Wide letters may be narrowed this much before the whole letter shrinks
MIN_SQUEEZE = 0.84
REFERENCE_HEIGHT = 900
STROKE = 0.018


@functools.lru_cache(maxsize=None)
def reference(letter, grain=1):
    """The letter at a high resolution, cropped to its ink: (mask as float array, width, height).

    A grain of 2 renders it from the outlines at twice the resolution, for the HD pictures; its
    stroke is twice the design-size one in whole pixels, so both are the same shape.
    """
    height = REFERENCE_HEIGHT * grain
    font = ImageFont.truetype(fonts.source_path("GROBOLD.ttf"), height)
    stroke = int(REFERENCE_HEIGHT * STROKE) * grain
    img = Image.new("L", (height * 2, height * 2), 0)
    ImageDraw.Draw(img).text((height // 2, height // 3), letter, font=font,
                             fill=255, stroke_width=stroke, stroke_fill=255)
    box = img.getbbox()
    crop = img.crop(box)
    return crop, crop.width, crop.height


@functools.lru_cache(maxsize=None)
def size(letter):
    """The letter's width and height in picture units."""
    _, w, h = reference(letter)
    scale = MAX_H / h
    squeeze = 1.0
    if w * scale > MAX_W:
        squeeze = max(MIN_SQUEEZE, MAX_W / (w * scale))
        if w * scale * squeeze > MAX_W:
            scale = MAX_W / (w * squeeze)
    return w * scale * squeeze, h * scale


def mask(letter, canvas_size, centre, units_per_pixel=1.0, grain=1):
    """The letter as an "L" picture of canvas_size pixels with its ink box centred at centre.

    units_per_pixel below 1 draws the letter larger (0.5 is twice the picture size). Its size
    in units is always the design-size reference's; grain picks the reference it is drawn from.
    """
    crop, _, _ = reference(letter, grain)
    w, h = size(letter)
    pw, ph = w / units_per_pixel, h / units_per_pixel
    scaled = crop.resize((max(1, int(math.ceil(pw))), max(1, int(math.ceil(ph)))), Image.LANCZOS)
    # Exact size and sub-pixel place through one affine step
    sx, sy = scaled.width / pw, scaled.height / ph
    x0, y0 = centre[0] - pw / 2, centre[1] - ph / 2
    out = scaled.transform(canvas_size, Image.AFFINE, (sx, 0, -x0 * sx, 0, sy, -y0 * sy),
                           resample=Image.BILINEAR)
    return out


def as_array(picture):
    return np.asarray(picture, dtype=np.float32) / 255.0
