"""Pieces of scenery shared by the backgrounds: clouds, hills, sun, sparkles."""

import math
import random

from . import palette as P
from .canvas import union


def cloud(c, cx, cy, w, opacity=0.95):
    h = w * 0.32
    m = union(c.ellipse((cx - w / 2, cy - h * 0.1, cx + w / 2, cy + h * 0.9)),
              c.circle(cx - w * 0.18, cy, h * 0.62),
              c.circle(cx + w * 0.12, cy - h * 0.15, h * 0.8))
    c.shadow(m, offset=(0, h * 0.12), blur=h * 0.12, color=(80, 140, 200), opacity=0.25 * opacity)
    c.fill(m, c.vgradient(P.CLOUD, (225, 240, 255), cy - h, cy + h), opacity)


def hill(c, base_y, amplitude, waves, phase, color, top_color=None, light=0.25):
    """A band of rolling hills from base_y down to the bottom edge, out to the margins."""
    pts = []
    # The waves are counted over the picture's width and roll on into the margins
    step = c.w / 128
    for i in range(math.floor(c.left / step), math.ceil(c.right / step) + 1):
        x = step * i
        y = base_y - amplitude * (0.6 * math.sin(waves * 2 * math.pi * x / c.w + phase)
                                  + 0.4 * math.sin(waves * 3.7 * math.pi * x / c.w + phase * 2.3))
        pts.append((x, y))
    pts += [(c.right, c.bottom + 2), (c.left, c.bottom + 2)]
    m = c.polygon(pts)
    top = top_color or P.lighter(color, light)
    c.shadow(m, offset=(0, -4), blur=8, color=P.darker(color, 0.4), opacity=0.25)
    c.fill(m, c.vgradient(top, color, base_y - amplitude, c.h))


def sun(c, cx, cy, r, rays=12):
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        b = math.radians(i * 360 / rays + 360 / rays / 2.6)
        ray = c.polygon([(cx, cy), (cx + math.cos(a) * r * 2.2, cy + math.sin(a) * r * 2.2),
                         (cx + math.cos(b) * r * 2.2, cy + math.sin(b) * r * 2.2)])
        c.fill(ray, (255, 240, 150), 0.35)
    disc = c.circle(cx, cy, r)
    c.fill(c.circle(cx, cy, r * 1.25), (255, 235, 120), 0.5)
    c.fill(disc, c.rgradient((255, 245, 160), P.SUN, cx - r * 0.3, cy - r * 0.3, r * 1.4))


def sparkles(c, count, seed, colors, area=None, size=(6, 16), opacity=0.8):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = area or (0, 0, c.w, c.h)
    for _ in range(count):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        r = rnd.uniform(*size)
        color = rnd.choice(colors)
        if rnd.random() < 0.5:
            m = c.star(x, y, r, r * 0.45, rotation=rnd.uniform(0, 72))
        else:
            m = c.circle(x, y, r * 0.55)
        c.fill(m, color, opacity)


def flowers(c, count, seed, y_range, colors, x_range=None):
    rnd = random.Random(seed)
    x0, x1 = x_range or (10, c.w - 10)
    for _ in range(count):
        x, y = rnd.uniform(x0, x1), rnd.uniform(*y_range)
        r = rnd.uniform(7, 12)
        petals = union(*[c.circle(x + r * math.cos(k * 1.2566), y + r * math.sin(k * 1.2566), r * 0.7)
                         for k in range(5)])
        c.fill(petals, rnd.choice(colors))
        c.fill(c.circle(x, y, r * 0.5), P.YELLOW)
