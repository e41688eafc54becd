"""The word objects "Apple.json" .. "Zebra.json": an emoji (or our own drawing) that bounces.

Each object first shows inside the egg at its catalogue scale and then, at the finale, at the
finale's scale and offset from the same origin. Its size and its height above the origin are
chosen so that both fit: inside the egg's outline at the first, large and on screen at the second.
The picture is rendered at the largest scale it is shown at, so it stays crisp.
"""

import io
import math
import os
import subprocess
import sys

from PIL import Image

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

# The egg's inside, in window units, and the screen the finale must stay within
EGG_BOTTOM, EGG_TOP, EGG_WIDTH = 305.0, 600.0, 225.0
EGG_MIDDLE = 454.0
SCREEN_BOTTOM, SCREEN_TOP = 12.0, 756.0
# Room above the object for its bounces, as a share of its size
BOUNCE = 0.16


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


def fit(n):
    """The object's size and the height of its bottom above the origin, in skeleton units."""
    egg = catalogue.OBJECT_SCALES[n - 1]
    drop, finale = catalogue.FINALE.get(n, catalogue.FINALE_DEFAULT)
    finale = egg if finale is None else finale
    y = catalogue.OBJECT_POSITION[1]
    low = max((EGG_BOTTOM - y) / egg, (SCREEN_BOTTOM - y + drop) / finale)
    best = None
    for size in range(int(EGG_WIDTH / egg), 20, -2):
        high = min((EGG_TOP - y) / egg, (SCREEN_TOP - y + drop) / finale) - size * (1 + BOUNCE)
        if high >= low:
            # As near the egg's middle as the limits let it
            bottom = min(max((EGG_MIDDLE - y) / egg - size / 2, low), high)
            best = (size, bottom)
            break
    return best


def build(n):
    name = catalogue.OBJECTS[n - 1]
    size, bottom = fit(n)
    egg = catalogue.OBJECT_SCALES[n - 1]
    finale = catalogue.FINALE.get(n, catalogue.FINALE_DEFAULT)[1] or egg
    pixels = int(math.ceil(size * max(egg, finale)))
    picture = rasterise(svg_source(name), pixels)
    sk = spine.Skeleton(name)
    sk.bone("root")
    sk.bone("hop", "root")
    sk.bone("object", "hop", 0, bottom)
    sk.slot("Object", "object", spine.Region("object", picture, 0, size / 2, size, size))
    sk.animations = animations(size)
    return sk


def animations(size):
    lift = size * 0.08
    return {
        "Idle": {"bones": {
            "object": {"scale": keys("scale", [(0, 1, 1), (0.5, 1.03, 0.97), (1.0, 1, 1)], EASE),
                       "rotate": keys("rotate", [(0, 0), (0.25, 2), (0.75, -2), (1.0, 0)], EASE)}}},
        "Idle_EB": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, lift * 0.6), (0.6, 0, 0),
                                                    (1.0, 0, 0)], EASE)},
            "object": {"scale": keys("scale", [(0, 1, 1), (0.6, 1, 1), (0.7, 1.06, 0.94),
                                               (0.85, 1, 1), (1.0, 1, 1)])}}},
        "Tap": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, 0), (0.1, 0, 0), (0.3, 0, lift),
                                                    (0.5, 0, 0), (0.6, 0, 0)], EASE)},
            "object": {"scale": keys("scale", [(0, 1, 1), (0.1, 1.1, 0.9), (0.3, 0.94, 1.08),
                                               (0.5, 1.08, 0.92), (0.6, 1, 1)], EASE)}}},
        "Tap2": {"bones": {
            "hop": {"translate": keys("translate", [(0, 0, 0), (0.35, 0, lift * 1.8),
                                                    (0.7, 0, 0), (0.8, 0, 0)], EASE)},
            "object": {"rotate": keys("rotate", [(0, 0), (0.2, -12), (0.4, 12), (0.6, -6),
                                                 (0.8, 0)], EASE),
                       "scale": keys("scale", [(0, 1, 1), (0.7, 1, 1), (0.75, 1.08, 0.92),
                                               (0.8, 1, 1)])}}},
    }


def generate(out):
    for n in range(1, 27):
        spine.write(build(n), out)
