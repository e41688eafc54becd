"""Spine 3.8 skeletons: a shelf-packed atlas page, the JSON file, and a pose for previews.

A skeleton here is plain data: bones (name, parent, x, y, rotation), slots in draw order (name,
bone, attachment), region attachments (name, picture, x, y, width, height) and animations of
bone timelines. The same data poses the previews, so they show what the runtime will draw.
"""

import json
import math

from PIL import Image

PAD = 2
VERSION = "3.8.99"


class Region:
    def __init__(self, name, picture, x=0.0, y=0.0, width=None, height=None, rotation=0.0):
        self.name, self.picture = name, picture
        self.x, self.y, self.rotation = x, y, rotation
        # Size in skeleton units; the picture may hold more pixels for a sharper look
        self.width = picture.width if width is None else width
        self.height = picture.height if height is None else height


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
        self.slots.append({"name": name, "bone": bone, "region": region})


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


def write(skeleton, out):
    """Writes "<name>.json", "<name>.atlas" and the page "<name>.png" through out."""
    regions = [s["region"] for s in skeleton.slots]
    places, (pw, ph) = pack(regions)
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


def rounded(v):
    return round(float(v), 2)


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


def bounds(skeleton, animation=None, t=0.0):
    w = world(skeleton, animation, t)
    pts = [p for s in skeleton.slots for p in corners(s["region"], w[s["bone"]])]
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
