"""Spine 3.8 skeletons: a shelf-packed atlas page, the JSON file, and a pose for previews.

A skeleton here is plain data: bones (name, parent, x, y, rotation), slots in draw order (name,
bone, attachment), region attachments (name, picture, x, y, width, height) and animations of
bone timelines. The same data poses the previews, so they show what the runtime will draw.
"""

import json
import math

import numpy as np
from PIL import Image

from abcassets import canvas

PAD = 2
# Clear pixels kept around a region's visible ones, so its edge filters as before
TRIM_EDGE = 1
TRIM_FAINT = 8
# How far a mesh outline stands off the visible pixels, in picture pixels
HULL_GROWTH = 1.0
VERSION = "3.8.99"


class Region:
    def __init__(self, name, picture, x=0.0, y=0.0, width=None, height=None, rotation=0.0):
        self.name, self.picture = name, picture
        self.x, self.y, self.rotation = x, y, rotation
        # Size in skeleton units; the picture may hold more pixels for a sharper look, and holds
        # canvas.scale() pixels a unit when no size is given
        self.width = picture.width / canvas.scale() if width is None else width
        self.height = picture.height / canvas.scale() if height is None else height
        # The part of the picture the atlas keeps, in its pixels (x0, y0, x1, y1)
        self.crop = (0, 0, picture.width, picture.height)
        # The outline of what shows, as picture points (x right, y down); it is then written
        # as a mesh, whose box turns with what it shows
        self.hull = None


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.animations = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0):
        self.bones.append({"name": name, "parent": parent, "x": x, "y": y, "rotation": rotation})
        return name

    def slot(self, name, bone, region):
        # The whole picture stays too: an HD page crops it where its design-size twin was trimmed
        self.slots.append({"name": name, "bone": bone, "region": trimmed(region),
                           "drawn": region.picture})


def trimmed(region):
    """The region cut down to its visible pixels and a pixel of clear edge, drawn where it was.

    The runtime's box around a skeleton is the box of its attachments, so an empty margin in a
    picture would make a letter catch touches beside what shows.
    """
    pic = region.picture
    box = shown_box(pic)
    if box is None:
        return region
    x0, y0 = max(0, box[0] - TRIM_EDGE), max(0, box[1] - TRIM_EDGE)
    x1, y1 = min(pic.width, box[2] + TRIM_EDGE), min(pic.height, box[3] + TRIM_EDGE)
    kx, ky = region.width / pic.width, region.height / pic.height
    # The crop's middle from the picture's middle, in the attachment's frame (y up)
    du = ((x0 + x1) / 2 - pic.width / 2) * kx
    dv = -((y0 + y1) / 2 - pic.height / 2) * ky
    r = math.radians(region.rotation)
    out = Region(region.name, pic.crop((x0, y0, x1, y1)),
                 region.x + du * math.cos(r) - dv * math.sin(r),
                 region.y + du * math.sin(r) + dv * math.cos(r),
                 (x1 - x0) * kx, (y1 - y0) * ky, region.rotation)
    out.crop = (x0, y0, x1, y1)
    out.hull = hull(out.picture)
    return out


def shown_box(picture):
    """The pixel box of what shows of a picture, None if nothing does."""
    # The faint fringe a smooth downscale leaves is not seen
    return picture.getchannel("A").point(lambda a: 255 if a >= TRIM_FAINT else 0).getbbox()


def convex(points):
    """The convex hull of points (an n x 2 array), counter-clockwise with y up."""
    pts = sorted(set(map(tuple, points.tolist())))
    if len(pts) < 3:
        return np.array(pts, np.float64)

    def side(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and side(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and side(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return np.array(lower[:-1] + upper[:-1], np.float64)


def hull(picture):
    """A convex outline with few corners around every visible pixel of the picture.

    The hull of the pixels grown by HULL_GROWTH loses the corners it can spare while it still
    holds every visible pixel whole.
    """
    seen = np.asarray(picture.getchannel("A")) >= TRIM_FAINT
    rows = np.nonzero(seen.any(axis=1))[0]
    if len(rows) == 0:
        return None
    firsts = seen[rows].argmax(axis=1)
    lasts = seen.shape[1] - 1 - seen[rows][:, ::-1].argmax(axis=1)
    # The corners of the first and last visible pixel of every row
    tight = np.concatenate([np.stack([xs, ys], axis=1) for xs, ys in (
        (firsts, rows), (firsts, rows + 1), (lasts + 1, rows), (lasts + 1, rows + 1))])
    tight = convex(tight)
    g = HULL_GROWTH
    grown = convex(np.concatenate([tight + (dx, dy) for dx in (-g, g) for dy in (-g, g)]))
    grown[:, 0] = np.clip(grown[:, 0], 0, picture.width)
    grown[:, 1] = np.clip(grown[:, 1], 0, picture.height)
    corners = list(map(tuple, grown))
    changed = True
    while changed and len(corners) > 3:
        changed = False
        i = 0
        while i < len(corners) and len(corners) > 3:
            a, b = np.array(corners[i - 1]), np.array(corners[(i + 1) % len(corners)])
            # The edge that would replace corner i must keep every tight point on its inside
            cross = (b[0] - a[0]) * (tight[:, 1] - a[1]) - (b[1] - a[1]) * (tight[:, 0] - a[0])
            if np.all(cross >= 0):
                del corners[i]
                changed = True
            else:
                i += 1
    return [(float(x), float(y)) for x, y in corners]


# Atlas ---------------------------------------------------------------------

def pack(regions, width=1024):
    """Places regions in shelves, tallest first; returns positions and the page size."""
    order = sorted(range(len(regions)), key=lambda i: (-regions[i].picture.height, i))
    places = {}
    x = y = PAD
    shelf = 0
    used_w = 0
    for i in order:
        pic = regions[i].picture
        if x + pic.width + PAD > width:
            x, y = PAD, y + shelf + PAD
            shelf = 0
        places[i] = (x, y)
        x += pic.width + PAD
        used_w = max(used_w, x)
        shelf = max(shelf, pic.height)
    height = y + shelf + PAD
    return places, (used_w, height)


def write(build, out):
    """Writes "<name>.json", "<name>.atlas" and the page "<name>.png" of the skeleton that
    build() makes through out.

    Above the design size only the page is written: the skeleton is made at both sizes and the
    design-size one's trims and places stand for both, so the one atlas and JSON map the HD page,
    every region at twice its rectangle, to the same attachments.
    """
    grain = canvas.scale()
    with canvas.drawn_at(1):
        skeleton = build()
    regions = [s["region"] for s in skeleton.slots]
    places, (pw, ph) = pack(regions)
    if grain != 1:
        out.png(skeleton.name + ".png", page_at(grain, build(), skeleton, places, (pw, ph)))
        return
    page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
    lines = ["", skeleton.name + ".png", "size: %d,%d" % (pw, ph), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for i, r in enumerate(regions):
        x, y = places[i]
        page.alpha_composite(r.picture, (x, y))
        lines += [r.name, "  rotate: false", "  xy: %d, %d" % (x, y),
                  "  size: %d, %d" % r.picture.size, "  orig: %d, %d" % r.picture.size,
                  "  offset: 0, 0", "  index: -1"]
    out.png(skeleton.name + ".png", page)
    with open(out.path(skeleton.name + ".atlas"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(out.path(skeleton.name + ".json"), "w", newline="\n") as f:
        json.dump(document(skeleton), f, indent=1)
        f.write("\n")


def page_at(grain, skeleton, design, places, size):
    """The atlas page of skeleton, drawn at grain pixels a unit, laid out as its design-size
    twin's page: each picture cropped and placed at grain times its twin's rectangle."""
    page = Image.new("RGBA", (size[0] * grain, size[1] * grain), (0, 0, 0, 0))
    for i, (big, small) in enumerate(zip(skeleton.slots, design.slots)):
        drawn = small["drawn"]
        if big["drawn"].size != (drawn.width * grain, drawn.height * grain):
            raise ValueError("%s %s: %d x %d, not %d times its design size %d x %d" % (
                skeleton.name, big["name"], *big["drawn"].size, grain, *drawn.size))
        x0, y0, x1, y1 = small["region"].crop
        crop = big["drawn"].crop((x0 * grain, y0 * grain, x1 * grain, y1 * grain))
        page.alpha_composite(crop, (places[i][0] * grain, places[i][1] * grain))
    return page


def rounded(v):
    return round(float(v), 2)


def local(region, px, py):
    """A picture point of the region in its bone's frame."""
    lx = (px / region.picture.width - 0.5) * region.width
    ly = (0.5 - py / region.picture.height) * region.height
    r = math.radians(region.rotation)
    return (lx * math.cos(r) - ly * math.sin(r) + region.x,
            lx * math.sin(r) + ly * math.cos(r) + region.y)


def mesh(region):
    """The region as a mesh over its hull: a fan of triangles from the first corner."""
    uvs, vertices = [], []
    for px, py in region.hull:
        uvs += [round(px / region.picture.width, 5), round(py / region.picture.height, 5)]
        vertices += [rounded(v) for v in local(region, px, py)]
    triangles = []
    for i in range(1, len(region.hull) - 1):
        triangles += [0, i, i + 1]
    return {"type": "mesh", "uvs": uvs, "triangles": triangles, "vertices": vertices,
            "hull": len(region.hull), "width": region.picture.width,
            "height": region.picture.height}


def document(skeleton):
    x0, y0, x1, y1 = bounds(skeleton)
    bones = []
    for b in skeleton.bones:
        entry = {"name": b["name"]}
        if b["parent"]:
            entry["parent"] = b["parent"]
        for key in ("x", "y", "rotation"):
            if b[key]:
                entry[key] = rounded(b[key])
        bones.append(entry)
    slots = [{"name": s["name"], "bone": s["bone"], "attachment": s["region"].name}
             for s in skeleton.slots]
    attachments = {}
    for s in skeleton.slots:
        r = s["region"]
        if r.hull:
            att = mesh(r)
        else:
            att = {"x": rounded(r.x), "y": rounded(r.y), "width": rounded(r.width),
                   "height": rounded(r.height)}
            if r.rotation:
                att["rotation"] = rounded(r.rotation)
        attachments[s["name"]] = {r.name: att}
    return {
        "skeleton": {"hash": "", "spine": VERSION, "x": rounded(x0), "y": rounded(y0),
                     "width": rounded(x1 - x0), "height": rounded(y1 - y0), "images": "./",
                     "audio": ""},
        "bones": bones,
        "slots": slots,
        "skins": [{"name": "default", "attachments": attachments}],
        "animations": skeleton.animations,
    }


# Pose ----------------------------------------------------------------------

def curve_value(key, nxt, t):
    """The fraction of the way from key to nxt at time t, following key's curve."""
    span = nxt["time"] - key.get("time", 0)
    u = 0 if span <= 0 else (t - key.get("time", 0)) / span
    curve = key.get("curve")
    if curve == "stepped":
        return 0.0
    if curve is None:
        return u
    cx1, cy1, cx2, cy2 = curve, key.get("c2", 0), key.get("c3", 1), key.get("c4", 1)
    lo, hi = 0.0, 1.0
    for _ in range(30):
        s = (lo + hi) / 2
        x = 3 * (1 - s) ** 2 * s * cx1 + 3 * (1 - s) * s * s * cx2 + s ** 3
        lo, hi = (s, hi) if x < u else (lo, s)
    s = (lo + hi) / 2
    return 3 * (1 - s) ** 2 * s * cy1 + 3 * (1 - s) * s * s * cy2 + s ** 3


def sample(keys, t, fields, default):
    keys = [dict(k, time=k.get("time", 0)) for k in keys]
    if t <= keys[0]["time"]:
        return tuple(keys[0].get(f, default) for f in fields)
    for a, b in zip(keys, keys[1:]):
        if t < b["time"]:
            f = curve_value(a, b, t)
            return tuple(a.get(n, default) + (b.get(n, default) - a.get(n, default)) * f
                         for n in fields)
    return tuple(keys[-1].get(f, default) for f in fields)


def world(skeleton, animation=None, t=0.0):
    """Each bone's world matrix (a, b, c, d, x, y) with y up, posed at time t."""
    timelines = skeleton.animations.get(animation, {}).get("bones", {}) if animation else {}
    out = {}
    for b in skeleton.bones:
        x, y, rot, sx, sy = b["x"], b["y"], b["rotation"], 1.0, 1.0
        tl = timelines.get(b["name"], {})
        if "translate" in tl:
            dx, dy = sample(tl["translate"], t, ("x", "y"), 0.0)
            x, y = x + dx, y + dy
        if "rotate" in tl:
            rot += sample(tl["rotate"], t, ("angle",), 0.0)[0]
        if "scale" in tl:
            ksx, ksy = sample(tl["scale"], t, ("x", "y"), 1.0)
            sx, sy = sx * ksx, sy * ksy
        r = math.radians(rot)
        la, lb = math.cos(r) * sx, -math.sin(r) * sy
        lc, ld = math.sin(r) * sx, math.cos(r) * sy
        if b["parent"]:
            pa, pb, pc, pd, px, py = out[b["parent"]]
            out[b["name"]] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc,
                              pc * lb + pd * ld, pa * x + pb * y + px, pc * x + pd * y + py)
        else:
            out[b["name"]] = (la, lb, lc, ld, x, y)
    return out


def corners(region, m):
    r = math.radians(region.rotation)
    cos, sin = math.cos(r), math.sin(r)
    pts = []
    for ux, uy in ((-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)):
        lx, ly = ux * region.width, uy * region.height
        lx, ly = lx * cos - ly * sin + region.x, lx * sin + ly * cos + region.y
        pts.append((m[0] * lx + m[1] * ly + m[4], m[2] * lx + m[3] * ly + m[5]))
    return pts


def outline(region, m):
    """The region's drawn outline in the world: its mesh's corners, or its rectangle's."""
    if not region.hull:
        return corners(region, m)
    pts = [local(region, px, py) for px, py in region.hull]
    return [(m[0] * x + m[1] * y + m[4], m[2] * x + m[3] * y + m[5]) for x, y in pts]


def bounds(skeleton, animation=None, t=0.0):
    w = world(skeleton, animation, t)
    pts = [p for s in skeleton.slots for p in outline(s["region"], w[s["bone"]])]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def render(skeleton, animation, t, size, origin, scale=1.0, flip_y=False):
    """The skeleton drawn into a picture: origin is where the skeleton's (0, 0) lands."""
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    w = world(skeleton, animation, t)
    ys = -1 if flip_y else 1
    for s in skeleton.slots:
        r = s["region"]
        m = w[s["bone"]]
        rr = math.radians(r.rotation)
        # Picture pixel (u, v) to skeleton units, then to the canvas
        kx, ky = r.width / r.picture.width, r.height / r.picture.height
        ax, ay = math.cos(rr) * kx, math.sin(rr) * kx
        bx, by = math.sin(rr) * ky, -math.cos(rr) * ky
        # Top-left of the picture is (-w/2, +h/2) in the attachment's frame
        cx = r.x + (-r.width / 2) * math.cos(rr) - (r.height / 2) * math.sin(rr)
        cy = r.y + (-r.width / 2) * math.sin(rr) + (r.height / 2) * math.cos(rr)
        fa = scale * (m[0] * ax + m[1] * ay)
        fb = scale * (m[0] * bx + m[1] * by)
        fc = scale * (m[0] * cx + m[1] * cy + m[4])
        fd = -ys * scale * (m[2] * ax + m[3] * ay)
        fe = -ys * scale * (m[2] * bx + m[3] * by)
        ff = -ys * scale * (m[2] * cx + m[3] * cy + m[5])
        det = fa * fe - fb * fd
        if abs(det) < 1e-9:
            continue
        ia, ib = fe / det, -fb / det
        id_, ie = -fd / det, fa / det
        ox, oy = fc + origin[0], ff + origin[1]
        inverse = (ia, ib, -(ia * ox + ib * oy), id_, ie, -(id_ * ox + ie * oy))
        layer = r.picture.convert("RGBa").transform(size, Image.AFFINE, inverse,
                                                     resample=Image.BILINEAR)
        canvas.alpha_composite(layer.convert("RGBA"))
    return canvas
