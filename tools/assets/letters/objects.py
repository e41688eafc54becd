"""The word objects "Apple.json" .. "Zebra.json": an emoji (or our own drawing) that bounces.

Each object first shows inside the egg at its catalogue scale and then, at the finale, at the
finale's scale and offset from the same origin. What shows of every object is one height at the
finale and stands on one ground line there; in the egg its idles keep it inside the egg's
outline, where the egg's front hides it. The picture is rendered at the largest scale it is shown
at, so it stays crisp.
"""

import functools
import io
import math
import os
import subprocess
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from abcassets import canvas

from . import catalogue, ownart, spine
from .character import EASE, keys

NPM_PACKAGE = "@twemoji/svg"
NPM_VERSION = "15.0.0"
HERE = os.path.dirname(os.path.abspath(__file__))
NPM_ROOT = os.environ.get("ABC_NPM_DIR", os.path.join(HERE, "..", "node_modules"))

# Twemoji code points of the objects that have an emoji
EMOJI = {"Apple": "1f34e", "Bat": "1f987", "Crab": "1f980", "Drum": "1f941",
         "Elephant": "1f418", "Frog": "1f438", "Giraffe": "1f992", "Horse": "1f40e",
         "Jelly": "1fabc", "Koala": "1f428", "Lamp": "1fa94", "Mouse": "1f401", "Nut": "1f330",
         "Octopus": "1f419", "Panda": "1f43c", "Rocket": "1f680", "Sun": "1f31e",
         "Turtle": "1f422", "Ufo": "1f6f8", "Vase": "1f3fa", "Whale": "1f433", "Yacht": "26f5",
         "Zebra": "1f993"}

OBJECT_X, OBJECT_Y = catalogue.OBJECT_POSITION
# The egg's outline in window units (the egg picture's, see abcassets.egg), and how far inside
# it an object keeps, bounces included
EGG_CENTRE = (512.0, 459.0)
EGG_HALF_W, EGG_HALF_H = 118.0, 150.0
EGG_MARGIN = 10.0
# Room above the object for its bounces, as a share of its height
BOUNCE = 0.1
# Emoji cut off at their own edge (the zebra's neck): rounded off below
CUT_OFF = {"Zebra"}
# Where every object's visible bottom stands at the finale, just above the word row, and how
# tall what shows of it is there
GROUND = 242.0
FINALE_HEIGHT = 250.0


def inside_egg(x, y):
    """Whether a window point lies in the egg's outline, EGG_MARGIN inside its edge."""
    v = (EGG_CENTRE[1] - y) / (EGG_HALF_H - EGG_MARGIN)
    if abs(v) >= 1:
        return False
    # Picture rows run down, so the egg's narrow top is at negative v there
    half = (EGG_HALF_W - EGG_MARGIN) * math.sqrt(1 - v * v) * (1 - 0.12 * v) / 1.06
    return abs(x - EGG_CENTRE[0]) <= half


def box_in_egg(width, bottom, height):
    """Whether a box centred on the object's x, from bottom up, fits in the egg's outline."""
    x0, x1 = OBJECT_X - width / 2, OBJECT_X + width / 2
    for fy in (0.0, 0.25, 0.5, 0.75, 1.0):
        y = bottom + height * fy
        if not (inside_egg(x0, y) and inside_egg(x1, y)):
            return False
    return True


def scales(n):
    egg = catalogue.OBJECT_SCALES[n - 1]
    drop, finale = catalogue.FINALE.get(n, catalogue.FINALE_DEFAULT)
    return egg, (egg if finale is None else finale), drop


def in_egg(height, aspect):
    """The lowest bottom (window y) at which a visible box of that height fits the egg, or None."""
    for step in range(0, 121):
        bottom = EGG_CENTRE[1] - EGG_HALF_H + step * 2.0
        if box_in_egg(aspect * height, bottom, height * (1 + BOUNCE)):
            return bottom
    return None


def egg_room(aspect):
    """The tallest visible box of that shape that fits the egg's outline, in window units."""
    low, high = 0.0, 2 * EGG_HALF_H
    for _ in range(30):
        mid = (low + high) / 2
        low, high = (mid, high) if in_egg(mid, aspect) is not None else (low, mid)
    return low


def svg_source(name):
    if name in ownart.SVGS:
        return ownart.SVGS[name].encode()
    path = os.path.join(NPM_ROOT, "@twemoji", "svg", EMOJI[name] + ".svg")
    if not os.path.exists(path):
        sys.exit("assets: the word objects need the npm package %s@%s; install it with\n"
                 "  npm install --no-save --prefix tools/assets %s@%s\n(or point ABC_NPM_DIR at"
                 " a node_modules folder that holds it)"
                 % (NPM_PACKAGE, NPM_VERSION, NPM_PACKAGE, NPM_VERSION))
    with open(path, "rb") as f:
        return f.read()


def rasterise(svg, pixels):
    try:
        done = subprocess.run(["rsvg-convert", "-w", str(pixels), "-h", str(pixels)], input=svg,
                              capture_output=True, check=True)
    except FileNotFoundError:
        sys.exit("assets: rsvg-convert is missing; install the Debian package librsvg2-bin")
    return Image.open(io.BytesIO(done.stdout)).convert("RGBA")


def drawing(name, pixels, grain=1):
    """The object's picture, pixels square at the design size and drawn at grain times that; one
    cut off at its edge is rounded off below, round what shows of its design-size drawing."""
    picture = rasterise(svg_source(name), pixels * grain)
    if name not in CUT_OFF:
        return picture
    design = picture if grain == 1 else rasterise(svg_source(name), pixels)
    return rounded_off(picture, visible_part(design), grain)


def rounded_off(picture, seen, grain):
    """The drawing with its lower half faded into a round edge, so no straight cut shows: seen
    is the box of what shows, as fractions of the picture's size."""
    w, h = picture.size
    x0, y0, x1, y1 = seen[0] * w, seen[1] * h, seen[2] * w, seen[3] * h
    keep = Image.new("L", (w * 2, h * 2), 0)
    draw = ImageDraw.Draw(keep)
    draw.rectangle((x0 * 2, y0 * 2, x1 * 2, (y0 + y1)), fill=255)
    draw.ellipse((x0 * 2, y0 * 2, x1 * 2, y1 * 2), fill=255)
    keep = keep.resize((w, h), Image.LANCZOS).filter(
        ImageFilter.GaussianBlur(grain * max(1, w // grain // 200)))
    out = picture.copy()
    out.putalpha(ImageChops.multiply(picture.getchannel("A"), keep))
    return out


def visible_part(picture):
    """The box of what shows of a picture, as fractions of its size: x0, y0, x1, y1."""
    box = spine.shown_box(picture)
    w, h = picture.size
    return box[0] / w, box[1] / h, box[2] / w, box[3] / h


def shape(n):
    """The box of what shows of the object's drawing."""
    return visible_part(drawing(catalogue.OBJECTS[n - 1], 512))


def build(n, seen):
    """The object's skeleton: what shows of it is FINALE_HEIGHT tall at the finale on GROUND.

    The egg's idles hold it smaller where it would not fit the egg's outline, and as low in the
    egg as the outline lets it; the finale's taps hold it full size on the ground line, whatever
    the finale's own scale and offset for the letter.
    """
    name = catalogue.OBJECTS[n - 1]
    egg, finale, drop = scales(n)
    x0, y0, x1, y1 = seen
    aspect = (x1 - x0) / (y1 - y0)
    # Skeleton units: the drawing's square side, so that its visible part is the height asked
    seen_h = FINALE_HEIGHT / finale
    side = seen_h / (y1 - y0)
    shrink = min(1.0, egg_room(aspect) / (seen_h * egg))
    bottom = (in_egg(seen_h * egg * shrink, aspect) - OBJECT_Y) / egg
    lower = (GROUND - (OBJECT_Y - drop)) / finale - bottom
    pixels = int(math.ceil(side * max(egg, finale)))
    picture = drawing(name, pixels, canvas.scale())
    sk = spine.Skeleton(name)
    sk.bone("root")
    sk.bone("hop", "root")
    sk.bone("object", "hop", 0, bottom)
    # The square's centre from the visible bottom middle
    cx = ((x0 + x1) / 2 - 0.5) * side
    cy = (y1 - 0.5) * side
    sk.slot("Object", "object", spine.Region("object", picture, -cx, cy, side, side))
    sk.animations = animations(seen_h, shrink, lower)
    return sk


def animations(size, shrink, lower):
    """The idles bounce in the egg at shrink; the finale's taps bounce full size, lower down."""
    lift = size * 0.08
    s = shrink
    return {
        "Idle": {"bones": {
            "object": {"scale": keys("scale", [(0, s, s), (0.5, 1.03 * s, 0.97 * s), (1.0, s, s)],
                                     EASE),
                       "rotate": keys("rotate", [(0, 0), (0.25, 2), (0.75, -2), (1.0, 0)], EASE)}}},
        "Idle_EB": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, lift * 0.6 * s),
                                                    (0.6, 0, 0), (1.0, 0, 0)], EASE)},
            "object": {"scale": keys("scale", [(0, s, s), (0.6, s, s), (0.7, 1.06 * s, 0.94 * s),
                                               (0.85, s, s), (1.0, s, s)])}}},
        "Tap": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, lower), (0.1, 0, lower),
                                                    (0.3, 0, lower + lift), (0.5, 0, lower),
                                                    (0.6, 0, lower)], EASE)},
            "object": {"scale": keys("scale", [(0, 1, 1), (0.1, 1.1, 0.9), (0.3, 0.94, 1.08),
                                               (0.5, 1.08, 0.92), (0.6, 1, 1)], EASE)}}},
        "Tap2": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, lower), (0.35, 0, lower + lift * 1.8),
                                                    (0.7, 0, lower), (0.8, 0, lower)], EASE)},
            "object": {"rotate": keys("rotate", [(0, 0), (0.2, -12), (0.4, 12), (0.6, -6),
                                                 (0.8, 0)], EASE),
                       "scale": keys("scale", [(0, 1, 1), (0.7, 1, 1), (0.75, 1.08, 0.92),
                                               (0.8, 1, 1)])}}},
    }


def generate(out):
    seen = {n: shape(n) for n in range(1, 27)}
    for n in range(1, 27):
        spine.write(functools.partial(build, n, seen[n]), out)
