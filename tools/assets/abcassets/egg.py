"""The egg in two halves with growing cracks, and its wrapper whole and torn."""

import math
import random

from PIL import Image, ImageChops

from . import palette as P
from .canvas import Canvas, intersect, scale, subtract, union

W, H = 260, 330
CX, CY = 130, 160
EGG_W, EGG_H = 236, 300
# Where the shell splits, as a fraction of the egg's height from its top
SPLIT = 0.47
STEPS = 6
SEAM_OVERLAP = 3


def egg_outline(cx, cy, w, h, grow=0.0, n=96):
    """Points of an egg, narrower at the top."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        y = -math.cos(t)
        half = (w / 2 + grow) * math.sqrt(max(0.0, 1 - y * y)) * (1 + 0.12 * y) / 1.06
        x = half if t <= math.pi else -half
        pts.append((cx + x * 1.0, cy + y * (h / 2 + grow)))
    return pts


def zigzag(teeth=9, depth=16):
    """The split line across the egg, left to right."""
    y = CY - EGG_H / 2 + EGG_H * SPLIT
    x0, x1 = CX - EGG_W / 2 - 10, CX + EGG_W / 2 + 10
    return [(x0 + (x1 - x0) * i / (teeth * 2), y + (depth / 2 if i % 2 else -depth / 2))
            for i in range(teeth * 2 + 1)]


def shell(c):
    """The whole egg: shell, spots, shading and a rim."""
    outline = egg_outline(CX, CY, EGG_W, EGG_H)
    m = c.polygon(outline)
    c.fill(m, P.darker(P.EGG_SHADE, 0.2))
    inner = c.polygon(egg_outline(CX, CY, EGG_W - 8, EGG_H - 8))
    c.fill(inner, c.rgradient(P.WHITE, P.EGG_SHADE, CX - 40, CY - 70, 210))
    rnd = random.Random(3)
    for _ in range(16):
        x, y = rnd.uniform(CX - 90, CX + 90), rnd.uniform(CY - 120, CY + 130)
        r = rnd.uniform(7, 16)
        c.fill(intersect(c.circle(x, y, r), inner), rnd.choice([P.EGG_SPOT, (170, 220, 255),
                                                                (255, 190, 220)]), 0.8)
    gloss = c.ellipse((CX - 70, CY - 130, CX - 10, CY - 50))
    c.fill(intersect(gloss, inner), (255, 255, 255, 150))
    return m


def crack_paths(step):
    """Cracks that grow with the step: each is a jagged line from the split line."""
    rnd = random.Random(41)
    paths = []
    seam = zigzag()
    starts = [seam[i] for i in (3, 8, 13, 6, 11, 16, 2)]
    for k, (sx, sy) in enumerate(starts):
        direction = -1 if k % 2 == 0 else 1
        pts = [(sx, sy)]
        for _ in range(5):
            x, y = pts[-1]
            pts.append((x + rnd.uniform(-16, 16), y + direction * rnd.uniform(12, 22)))
        paths.append(pts)
    # Step 2 shows one short crack, step 6 all of them at full length
    shown = []
    grown = (step - 1) / (STEPS - 1)
    for k, pts in enumerate(paths):
        if step >= 2 and k < 1 + (step - 2) * 1.6:
            n = max(2, int(round(len(pts) * min(1.0, 0.35 + grown))))
            shown.append(pts[:n])
    return shown


def halves(step):
    """The egg's front and its inside at a crack step, each on the full egg-sized canvas.

    The word object is drawn between the two, so the front is the whole shell: the object
    waits unseen in it. Near the hatch the top of the front lifts and the inside shows in the
    gap; the object, kept inside the egg's outline, may peep out there and nowhere else.
    """
    c = Canvas(W, H)
    ground = c.ellipse((CX - 100, H - 30, CX + 100, H - 6))
    egg = shell(c)
    whole = c.image
    seam = zigzag()
    top_mask = c.polygon(seam + [(W + 20, -20), (-20, -20)])
    top_mask = intersect(top_mask, egg)
    # The bottom reaches a little under the top, which is drawn over it, so no seam shows
    under_top = [(x, y - SEAM_OVERLAP) for x, y in seam]
    bottom_mask = intersect(c.polygon(under_top + [(W + 20, H + 20), (-20, H + 20)]), egg)

    top = _masked(c, whole, top_mask)
    bottom = _masked(c, whole, bottom_mask)
    if step >= 3:
        width = 2 + step * 0.6
        seam_line = intersect(c.lines(seam, width), egg)
        _stroke(c, top, seam_line, 0.5 + 0.1 * step)
        _stroke(c, bottom, seam_line, 0.5 + 0.1 * step)
    for pts in crack_paths(step):
        line = intersect(c.lines(pts, 3.2), egg)
        _stroke(c, top, intersect(line, top_mask), 1.0)
        _stroke(c, bottom, intersect(line, bottom_mask), 1.0)

    lift = {5: 4, 6: 10}.get(step, 0)
    if lift:
        top = ImageChops.offset(top, 0, -lift * c.ss)
    front = bottom
    front.alpha_composite(top)

    inside = Canvas(W, H)
    inside.shadow(ground, offset=(0, 0), blur=6, opacity=0.3)
    inside.fill(egg, P.darker(P.EGG_SHADE, 0.45))
    size = (W * c.scale, H * c.scale)
    return front.resize(size, Image.LANCZOS), inside.image.resize(size, Image.LANCZOS)


def _masked(c, picture, mask):
    part = picture.copy()
    part.putalpha(ImageChops.multiply(picture.getchannel("A"), mask))
    return part


def _stroke(c, picture, mask, opacity):
    layer = Image.new("RGBA", picture.size, P.CRACK + (255,))
    layer.putalpha(mask.point(lambda v: int(v * opacity)))
    alpha = picture.getchannel("A")
    picture.alpha_composite(layer)
    picture.putalpha(alpha)


def wrapper(torn):
    c = Canvas(W, H)
    outline = egg_outline(CX, CY + 4, EGG_W + 16, EGG_H + 14)
    m = c.polygon(outline)
    if torn:
        rnd = random.Random(9)
        tear_y = CY - 10
        tear = [(-10, -20), (W + 10, -20), (W + 10, tear_y)]
        x = W + 10
        while x > -10:
            x -= rnd.uniform(10, 22)
            tear.append((x, tear_y + rnd.uniform(-22, 22)))
        m = subtract(m, c.polygon(tear))
    c.shadow(m, offset=(0, 5), blur=6, opacity=0.35)
    c.fill(m, P.darker(P.WRAP, 0.25))
    inner = c.polygon(egg_outline(CX, CY + 4, EGG_W + 6, EGG_H + 4))
    inner = intersect(inner, m)
    c.fill(inner, c.rgradient(P.lighter(P.WRAP, 0.35), P.WRAP, CX - 40, CY - 60, 230))
    for row in range(9):
        for col in range(7):
            x = 22 + col * 36 + (18 if row % 2 else 0)
            y = 18 + row * 36
            c.fill(intersect(c.circle(x, y, 7), inner), P.WRAP_DOT)
    ribbon = union(c.rrect((CX - 14, 0, CX + 14, H), 4), c.rrect((0, CY + 40, W, CY + 68), 4))
    ribbon = intersect(ribbon, inner)
    c.fill(ribbon, c.vgradient(P.lighter(P.PURPLE, 0.3), P.PURPLE))
    if not torn:
        bow = union(c.ellipse((CX - 62, 4, CX - 4, 46)), c.ellipse((CX + 4, 4, CX + 62, 46)))
        c.shadow(bow, offset=(0, 3), blur=3, opacity=0.35)
        c.fill(bow, c.vgradient(P.lighter(P.PURPLE, 0.4), P.PURPLE, 4, 46))
        c.fill(c.circle(CX, 26, 14), P.darker(P.PURPLE, 0.15))
    return c.result()


def generate(out):
    for step in range(1, STEPS + 1):
        top, bottom = halves(step)
        out.png("egg_up%d.png" % step, top)
        out.png("egg_down%d.png" % step, bottom)
    out.png("egg_wraper_1.png", wrapper(torn=False))
    out.png("egg_wraper_2.png", wrapper(torn=True))
    out.png("brush.png", Image.new("RGBA", (30 * scale(), 30 * scale()), (255, 255, 255, 0)))
