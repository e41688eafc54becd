"""Writes pictures and records them, so previews and the contact sheet see every file."""

import concurrent.futures
import os
import subprocess

import numpy as np
from PIL import Image, ImageFilter


class Output:
    """Where one set of pictures goes. The HD set names its design-size twin, so that every HD
    picture is checked to be exactly twice its twin's size: the game draws it at half its
    pixels in the twin's place."""

    def __init__(self, root, twin=None):
        self.root = root
        self.twin = twin
        self.pictures = {}
        os.makedirs(root, exist_ok=True)

    def path(self, name):
        return os.path.join(self.root, name)

    def png(self, name, picture):
        """Saves an RGBA picture with straight alpha and no metadata."""
        picture = bleed_edges(picture.convert("RGBA"))
        if self.twin is not None:
            small = self.twin.pictures.get(name)
            if small is None:
                raise ValueError("%s: no design-size picture of that name" % name)
            if picture.size != (small.width * 2, small.height * 2):
                raise ValueError("%s: %d x %d, not twice its design size %d x %d" %
                                 (name, picture.width, picture.height, small.width, small.height))
        self.pictures[name] = picture
        picture.save(self.path(name), "PNG", optimize=False, compress_level=9)

    def recompress(self):
        """Encodes every picture written again with optipng, side by side.

        Lossless and deterministic: the same pixels in about 11 % fewer bytes than zlib's best,
        where Pillow's optimize gains nothing, optipng's deeper levels 2 % for six times as long,
        and zopflipng, 3 % smaller, takes twice as long and wrote the clear brush as a picture
        Pillow reads opaque.
        """
        def optipng(path):
            subprocess.run(["optipng", "-quiet", "-o2", path], check=True)

        paths = [self.path(name) for name in sorted(self.pictures)]
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            list(pool.map(optipng, paths))


def bleed_edges(picture):
    """Gives fully transparent pixels the colour of their nearest opaque neighbours.

    Filtered texture sampling then blends into the shape's own colour instead of black.
    """
    px = np.asarray(picture).astype(np.float32)
    alpha = px[..., 3:4] / 255.0
    if alpha.min() > 0 or alpha.max() == 0:
        return picture
    premul = np.concatenate([px[..., :3] * alpha, alpha * 255], axis=2)
    spread = Image.fromarray(np.round(premul).astype(np.uint8), "RGBA")
    # In pixels at either size, not units: the filter reads only a texel's neighbours
    spread = spread.filter(ImageFilter.GaussianBlur(3))
    sp = np.asarray(spread).astype(np.float32)
    weight = sp[..., 3:4] / 255.0
    colour = np.where(weight > 1e-3, sp[..., :3] / np.maximum(weight, 1e-3), 255)
    out = px.copy()
    hole = px[..., 3] == 0
    out[hole, :3] = np.clip(colour[hole], 0, 255)
    return Image.fromarray(np.round(out).astype(np.uint8), "RGBA")
