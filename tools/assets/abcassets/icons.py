"""Icon glyphs as masks: each fits a square of side s centred on (cx, cy)."""

import math

from .canvas import subtract, union


def play(c, cx, cy, s):
    h = s * 0.5
    pts = [(cx - h * 0.55, cy - h * 0.8), (cx + h * 0.8, cy), (cx - h * 0.55, cy + h * 0.8)]
    return union(c.polygon(pts), c.lines(pts, s * 0.14, closed=True))


def speaker(c, cx, cy, s, waves=True):
    h = s * 0.5
    x = cx - h * 0.35 if waves else cx
    body = c.rrect((x - h * 0.62, cy - h * 0.26, x - h * 0.22, cy + h * 0.26), s * 0.04)
    cone = c.polygon([(x - h * 0.3, cy - h * 0.26), (x + h * 0.2, cy - h * 0.68),
                      (x + h * 0.2, cy + h * 0.68), (x - h * 0.3, cy + h * 0.26)])
    m = union(body, cone, c.lines([(x + h * 0.2, cy - h * 0.68), (x + h * 0.2, cy + h * 0.68)],
                                  s * 0.1))
    if waves:
        for r in (0.45, 0.8):
            m = union(m, c.arc(x + h * 0.25, cy, h * r, -45, 45, s * 0.09))
    return m


def cross(c, cx, cy, s, width=0.16):
    h = s * 0.5
    return union(c.lines([(cx - h * 0.6, cy - h * 0.6), (cx + h * 0.6, cy + h * 0.6)], s * width),
                 c.lines([(cx + h * 0.6, cy - h * 0.6), (cx - h * 0.6, cy + h * 0.6)], s * width))


def speaker_off(c, cx, cy, s):
    h = s * 0.5
    return union(speaker(c, cx - h * 0.3, cy, s * 0.95, waves=False),
                 cross(c, cx + h * 0.5, cy, s * 0.45, width=0.26))


def note(c, cx, cy, s):
    h = s * 0.5
    m = union(c.ellipse((cx - h * 0.72, cy + h * 0.28, cx - h * 0.22, cy + h * 0.72)),
              c.ellipse((cx + h * 0.18, cy + h * 0.12, cx + h * 0.68, cy + h * 0.56)))
    m = union(m, c.lines([(cx - h * 0.27, cy + h * 0.5), (cx - h * 0.27, cy - h * 0.55)], s * 0.1),
              c.lines([(cx + h * 0.63, cy + h * 0.34), (cx + h * 0.63, cy - h * 0.72)], s * 0.1))
    beam = c.polygon([(cx - h * 0.32, cy - h * 0.45), (cx + h * 0.68, cy - h * 0.8),
                      (cx + h * 0.68, cy - h * 0.52), (cx - h * 0.32, cy - h * 0.17)])
    return union(m, beam)


def note_off(c, cx, cy, s):
    h = s * 0.5
    return union(note(c, cx - h * 0.2, cy, s * 0.85), cross(c, cx + h * 0.55, cy + h * 0.45,
                                                          s * 0.42, width=0.26))


def home(c, cx, cy, s):
    h = s * 0.5
    roof = c.lines([(cx - h * 0.8, cy - h * 0.02), (cx, cy - h * 0.75), (cx + h * 0.8, cy - h * 0.02)],
                   s * 0.15)
    body = c.rrect((cx - h * 0.55, cy - h * 0.2, cx + h * 0.55, cy + h * 0.72), s * 0.06)
    door = c.rrect((cx - h * 0.16, cy + h * 0.22, cx + h * 0.16, cy + h * 0.8), s * 0.05)
    return subtract(union(roof, body, c.polygon([(cx - h * 0.55, cy - h * 0.1), (cx, cy - h * 0.62),
                                                 (cx + h * 0.55, cy - h * 0.1)])), door)


def arrow(c, cx, cy, s, direction=1):
    """A fat arrow pointing right (direction 1) or left (-1)."""
    h = s * 0.5
    d = direction
    shaft = c.lines([(cx - d * h * 0.62, cy), (cx + d * h * 0.2, cy)], s * 0.26)
    head = [(cx + d * h * 0.05, cy - h * 0.62), (cx + d * h * 0.72, cy), (cx + d * h * 0.05, cy + h * 0.62)]
    return union(shaft, c.polygon(head), c.lines(head, s * 0.12, closed=True))


def reload(c, cx, cy, s):
    h = s * 0.5
    r = h * 0.55
    ring = c.arc(cx, cy, r, 50, 320, s * 0.16)
    a = math.radians(320)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    t = (-math.sin(a), math.cos(a))
    n = (math.cos(a), math.sin(a))
    head = [(tip[0] - t[0] * h * 0.2 + n[0] * h * 0.36, tip[1] - t[1] * h * 0.2 + n[1] * h * 0.36),
            (tip[0] + t[0] * h * 0.42, tip[1] + t[1] * h * 0.42),
            (tip[0] - t[0] * h * 0.2 - n[0] * h * 0.36, tip[1] - t[1] * h * 0.2 - n[1] * h * 0.36)]
    return union(ring, c.polygon(head), c.lines(head, s * 0.08, closed=True))


def grid(c, cx, cy, s):
    """Three by three tiles: the letters to choose from."""
    h = s * 0.5
    m = c.blank()
    step = h * 0.56
    for i in (-1, 0, 1):
        for j in (-1, 0, 1):
            x, y = cx + i * step, cy + j * step
            m = union(m, c.rrect((x - h * 0.22, y - h * 0.22, x + h * 0.22, y + h * 0.22), s * 0.05))
    return m


def gear(c, cx, cy, s):
    h = s * 0.5
    m = c.circle(cx, cy, h * 0.55)
    for i in range(8):
        a = math.radians(i * 45)
        ca, sa = math.cos(a), math.sin(a)
        pts = []
        for u, v in ((0.4, -0.17), (0.82, -0.13), (0.82, 0.13), (0.4, 0.17)):
            pts.append((cx + h * (u * ca - v * sa), cy + h * (u * sa + v * ca)))
        m = union(m, c.polygon(pts), c.lines(pts[1:3], s * 0.06))
    return subtract(m, c.circle(cx, cy, h * 0.24))


def gamepad(c, cx, cy, s):
    h = s * 0.5
    body = union(c.rrect((cx - h * 0.78, cy - h * 0.38, cx + h * 0.78, cy + h * 0.3), s * 0.16),
                 c.circle(cx - h * 0.52, cy + h * 0.22, h * 0.3),
                 c.circle(cx + h * 0.52, cy + h * 0.22, h * 0.3))
    dpad = union(c.rrect((cx - h * 0.66, cy - h * 0.1, cx - h * 0.26, cy + h * 0.04), s * 0.02),
                 c.rrect((cx - h * 0.53, cy - h * 0.23, cx - h * 0.39, cy + h * 0.17), s * 0.02))
    dots = union(c.circle(cx + h * 0.32, cy - h * 0.03, h * 0.09),
                 c.circle(cx + h * 0.52, cy - h * 0.18, h * 0.09),
                 c.circle(cx + h * 0.52, cy + h * 0.12, h * 0.09))
    return subtract(body, union(dpad, dots))


def tv(c, cx, cy, s):
    h = s * 0.5
    frame = c.rrect((cx - h * 0.8, cy - h * 0.45, cx + h * 0.8, cy + h * 0.65), s * 0.12)
    screen = c.rrect((cx - h * 0.62, cy - h * 0.3, cx + h * 0.62, cy + h * 0.5), s * 0.07)
    antenna = union(c.lines([(cx, cy - h * 0.45), (cx - h * 0.35, cy - h * 0.85)], s * 0.07),
                    c.lines([(cx, cy - h * 0.45), (cx + h * 0.35, cy - h * 0.85)], s * 0.07))
    tri = play(c, cx + h * 0.04, cy + h * 0.1, s * 0.42)
    return union(subtract(union(frame, antenna), screen), tri)


def film(c, cx, cy, s):
    """A film frame with a play triangle: play a video."""
    h = s * 0.5
    frame = c.rrect((cx - h * 0.85, cy - h * 0.6, cx + h * 0.85, cy + h * 0.6), s * 0.1)
    holes = c.blank()
    for i in range(5):
        x = cx - h * 0.6 + i * h * 0.3
        for y in (cy - h * 0.47, cy + h * 0.47):
            holes = union(holes, c.rrect((x - h * 0.07, y - h * 0.06, x + h * 0.07, y + h * 0.06),
                                         s * 0.01))
    window = c.rrect((cx - h * 0.7, cy - h * 0.32, cx + h * 0.7, cy + h * 0.32), s * 0.05)
    tri = play(c, cx + h * 0.05, cy, s * 0.46)
    return union(subtract(frame, union(holes, window)), tri)


def check(c, cx, cy, s):
    h = s * 0.5
    return c.lines([(cx - h * 0.6, cy + h * 0.02), (cx - h * 0.15, cy + h * 0.5),
                    (cx + h * 0.65, cy - h * 0.5)], s * 0.2)
