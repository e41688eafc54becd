"""The shared look: glossy buttons and panels with a white border, a rim and a soft shadow."""

from PIL import Image

from . import palette as P
from .canvas import Canvas, intersect


def glossy(c, face_mask, box, color, border=True):
    """Paints a glossy face into face_mask; box is the face's bounding box."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    unit = min(w, h)
    # Capped so that large panels keep their shadow inside the picture
    c.shadow(face_mask, offset=(0, min(unit * 0.05, 5)), blur=min(unit * 0.04, 4), opacity=0.4)
    if border:
        c.fill(face_mask, P.WHITE)
    inner = shrink(c, face_mask, unit * 0.06 if border else 0)
    c.fill(inner, P.darker(color, 0.28))
    face = shrink(c, inner, unit * 0.05)
    c.fill(face, c.vgradient(P.lighter(color, 0.35), color, y0, y1))
    gloss = c.ellipse((x0 + w * 0.14, y0 + h * 0.07, x1 - w * 0.14, y0 + h * 0.52))
    c.fill(intersect(gloss, face), c.vgradient((255, 255, 255, 170), (255, 255, 255, 0),
                                               y0 + h * 0.07, y0 + h * 0.52))
    return face


def shrink(c, mask, pixels):
    """The mask made smaller by pixels (picture units) on every side."""
    if pixels <= 0:
        return mask
    from PIL import ImageFilter
    blurred = mask.filter(ImageFilter.GaussianBlur(pixels * c.ss / 2))
    return blurred.point(lambda v: 255 if v >= 243 else max(0, (v - 230) * 19))


def icon_on(c, mask, unit, color=P.WHITE):
    """An icon in white with a small dark shadow under it, so it reads on any face."""
    c.shadow(mask, offset=(0, unit * 0.025), blur=unit * 0.012, opacity=0.45)
    c.fill(mask, color)


def disc_button(size, color, icon, icon_scale=0.5):
    """A round glossy button of size x size with an icon from icons.py."""
    pad = size * 0.06
    c = Canvas(size, size)
    box = (pad, pad * 0.6, size - pad, size - pad * 1.4)
    glossy(c, c.ellipse(box), box, color)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    if icon:
        icon_on(c, icon(c, cx, cy, size * icon_scale), size)
    return c.result()


def square_button(size, color, icon, icon_scale=0.55):
    """A rounded-square glossy button of size x size."""
    pad = size * 0.06
    c = Canvas(size, size)
    box = (pad, pad * 0.6, size - pad, size - pad * 1.4)
    glossy(c, c.rrect(box, size * 0.24), box, color)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    if icon:
        icon_on(c, icon(c, cx, cy, size * icon_scale), size)
    return c.result()


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))
