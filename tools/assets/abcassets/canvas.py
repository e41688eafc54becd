"""Supersampled RGBA drawing: shapes are masks, masks are filled with colours or gradients."""

import contextlib
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPERSAMPLE = 4

# Pixels of the finished picture per unit of picture coordinates: 1 for the design-size set,
# 2 for the HD set. Set by the driver around a whole family, so a family's code is the same for
# both sets
_scale = 1


def scale():
    return _scale


@contextlib.contextmanager
def drawn_at(s):
    """Pictures made inside are drawn at s pixels a unit."""
    global _scale
    before, _scale = _scale, s
    try:
        yield
    finally:
        _scale = before


class Canvas:
    """A picture of w x h units, finished at scale() pixels a unit and drawn at SUPERSAMPLE times
    that, in picture coordinates.

    A margin (mx, my) adds that many units on each side, left and right, above and below: the
    picture goes on beyond (0, 0)-(w, h) into negative coordinates and past w and h.
    """

    def __init__(self, w, h, background=(0, 0, 0, 0), ss=SUPERSAMPLE, margin=(0, 0)):
        self.w, self.h = w, h
        self.scale = _scale
        # Supersampled pixels a unit
        self.ss = ss * self.scale
        self.mx, self.my = margin
        self.image = Image.new("RGBA", ((w + 2 * self.mx) * self.ss, (h + 2 * self.my) * self.ss),
                               background)

    @property
    def left(self):
        return -self.mx

    @property
    def right(self):
        return self.w + self.mx

    @property
    def bottom(self):
        return self.h + self.my

    def _px(self, x, y):
        """Picture coordinates to supersampled pixels."""
        return (x + self.mx) * self.ss, (y + self.my) * self.ss

    # Masks -----------------------------------------------------------------

    def blank(self):
        return Image.new("L", self.image.size, 0)

    def _box(self, box):
        x0, y0 = self._px(*box[:2])
        x1, y1 = self._px(*box[2:])
        return [x0, y0, x1 - 1, y1 - 1]

    def ellipse(self, box):
        m = self.blank()
        ImageDraw.Draw(m).ellipse(self._box(box), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def rrect(self, box, radius):
        m = self.blank()
        ImageDraw.Draw(m).rounded_rectangle(self._box(box), radius=radius * self.ss, fill=255)
        return m

    def polygon(self, points):
        m = self.blank()
        ImageDraw.Draw(m).polygon([self._px(x, y) for x, y in points], fill=255)
        return m

    def lines(self, points, width, closed=False):
        """A stroke with round joints and caps."""
        m = self.blank()
        d = ImageDraw.Draw(m)
        pts = [self._px(x, y) for x, y in points]
        if closed:
            pts.append(pts[0])
        w = max(1, int(round(width * self.ss)))
        d.line(pts, fill=255, width=w, joint="curve")
        r = w / 2
        for x, y in pts:
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return m

    def arc(self, cx, cy, r, start, end, width):
        """An arc stroke, angles in degrees clockwise from the +x axis."""
        steps = max(8, int(abs(end - start) / 4))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
               for i in range(steps + 1)]
        return self.lines(pts, width)

    def star(self, cx, cy, r_out, r_in, points=5, rotation=-90, roundness=0.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rotation + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        m = self.polygon(pts)
        if roundness > 0:
            m = round_mask(m, roundness * self.ss)
        return m

    def text(self, xy, string, font, anchor="mm"):
        m = self.blank()
        ImageDraw.Draw(m).text(self._px(*xy), string, font=font, fill=255,
                               anchor=anchor)
        return m

    # Filling ---------------------------------------------------------------

    def fill(self, mask, paint, opacity=1.0):
        """Composites paint (a colour or an RGBA image of canvas size) through mask."""
        # Only the mask's box changes: compositing nothing over the rest leaves it as it was, and
        # a supersampled HD canvas is too large to go over whole for each small shape
        box = mask.getbbox()
        if box is None:
            return
        mask = mask.crop(box)
        if isinstance(paint, Image.Image):
            layer = paint.crop(box)
        else:
            layer = Image.new("RGBA", mask.size, tuple(paint[:3]) + (255,))
            if len(paint) == 4:
                opacity *= paint[3] / 255
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: int(v * opacity + 0.5))
        layer.putalpha(alpha)
        self.image.alpha_composite(layer, dest=box[:2])

    def shadow(self, mask, offset=(0, 6), blur=6, color=(30, 20, 60), opacity=0.35):
        """A soft drop shadow of mask, drawn under what follows."""
        shifted = ImageChops.offset(mask, int(offset[0] * self.ss), int(offset[1] * self.ss))
        soft = shifted.filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.fill(soft, color, opacity)

    def vgradient(self, top, bottom, y0=0, y1=None):
        """A vertical gradient image between picture rows y0 and y1."""
        y1 = self.h if y1 is None else y1
        H = self.image.size[1]
        rows = (np.arange(H) / self.ss - self.my - y0) / max(1e-6, (y1 - y0))
        # One colour a row, worked out for one column
        return self._gradient_image(top, bottom, np.clip(rows, 0, 1)[:, None])

    def rgradient(self, inner, outer, cx, cy, r):
        """A radial gradient image from inner at (cx, cy) to outer at radius r."""
        W, H = self.image.size
        ys, xs = np.ogrid[0:H, 0:W]
        d = np.hypot(xs / self.ss - self.mx - cx, ys / self.ss - self.my - cy) / r
        return self._gradient_image(inner, outer, np.clip(d, 0, 1))

    def _gradient_image(self, a, b, t):
        """Colours from a at t = 0 to b at t = 1, repeated across the canvas where t is one
        column."""
        a = np.array(tuple(a[:3]) + ((a[3],) if len(a) == 4 else (255,)), np.float32)
        b = np.array(tuple(b[:3]) + ((b[3],) if len(b) == 4 else (255,)), np.float32)
        px = np.empty(t.shape + (4,), np.uint8)
        # A channel at a time, so an HD canvas needs one plane of floats rather than four
        for k in range(4):
            px[..., k] = np.round(a[k] + (b[k] - a[k]) * t)
        W, H = self.image.size
        return Image.fromarray(np.ascontiguousarray(np.broadcast_to(px, (H, W, 4))), "RGBA")

    def cut(self, mask):
        """Makes the canvas transparent where mask is set."""
        alpha = ImageChops.multiply(self.image.getchannel("A"), ImageChops.invert(mask))
        self.image.putalpha(alpha)

    def paste(self, picture, x, y):
        """Draws a finished picture (at the canvas's scale) with its top-left at (x, y)."""
        grow = self.ss // self.scale
        big = picture.resize((picture.width * grow, picture.height * grow), Image.LANCZOS)
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(big, tuple(int(v) for v in self._px(x, y)))
        self.image.alpha_composite(layer)

    def result(self):
        return self.image.resize(((self.w + 2 * self.mx) * self.scale,
                                  (self.h + 2 * self.my) * self.scale), Image.LANCZOS)


def round_mask(mask, radius):
    """Rounds a mask's corners by blurring and thresholding."""
    blurred = mask.filter(ImageFilter.GaussianBlur(radius))
    return blurred.point(lambda v: 255 if v >= 128 else 0).filter(ImageFilter.GaussianBlur(1))


def subtract(a, b):
    return ImageChops.subtract(a, b)


def union(*masks):
    if len(masks) == 1:
        return masks[0]
    out = masks[0].copy()
    for m in masks[1:]:
        # Only within each mask's box, as in fill
        box = m.getbbox()
        if box is not None:
            out.paste(ImageChops.lighter(out.crop(box), m.crop(box)), box[:2])
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def grow(mask, pixels):
    """Widens a mask by pixels of the supersampled canvas (an outline)."""
    if pixels <= 0:
        return mask
    blurred = mask.filter(ImageFilter.GaussianBlur(pixels / 2))
    return blurred.point(lambda v: 255 if v >= 12 else v * 21)
