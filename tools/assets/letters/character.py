"""The animated letter characters "A.json" .. "Z.json": the letter as the body, a face and legs.

The body is the letter's own filled picture, so a placed character lies exactly on its shadow.
The face sits where the letter has most ink near its upper middle; the legs hang from the
letter's lowest strokes. Slots carry the names the play scene fades once a letter is placed, and
no animation touches a slot's colour, so the fade holds.
"""

import functools

import numpy as np
from scipy import ndimage

from abcassets import canvas

from . import alphabet, catalogue, faceparts, glyphs, layout, paint, spine

HALF = glyphs.BOX / 2
LEG_LENGTH = 34
# Per number of eyes: eye white (w, h), pupil, distance between eye centres
EYES = {1: ((56, 60), 26, 0), 2: ((40, 44), 19, 44), 3: ((34, 37), 16, 40), 4: ((29, 32), 14, 30)}
# Jump height, length and time spent at the top: H jumps high and hangs there, so that upside
# down from the menu's top edge it dangles into view
JUMP = {"H": (240.0, 1.2, 0.4)}
JUMP_DEFAULT = (70.0, 0.8, 0.0)


def eye_groups(slots):
    """The eyes of a slot list: key -> {white, ball, brow} slot names, in the list's order."""
    eyes = {}
    for name in slots:
        for prefix, part in (("Eyewhite", "white"), ("Eye_white", "white"), ("Eyeball", "ball")):
            if name == prefix or name.startswith(prefix + "_"):
                eyes.setdefault(name[len(prefix) + 1:], {})[part] = name
    loose = []
    for name in slots:
        if name.lower().startswith("eyebrow"):
            key = name[len("Eyebrow") + 1:]
            if key in eyes and " " not in key:
                eyes[key]["brow"] = name
            else:
                loose.append(name)
    for name in loose:
        key = next(k for k in eyes if "brow" not in eyes[k])
        eyes[key]["brow"] = name
    return eyes


def eye_places(keys, spacing):
    if len(keys) == 1:
        return {keys[0]: (0.0, 6.0)}
    if len(keys) == 3:
        return {"Top": (0.0, 26.0), "Left": (-spacing / 2, -6.0), "Right": (spacing / 2, -6.0)}
    ordered = sorted(keys, key=lambda k: {"Left": 0, "Right": 1}.get(k, 0) if len(keys) == 2
                     else int(k))
    first = -spacing * (len(keys) - 1) / 2
    return {k: (first + i * spacing, 6.0) for i, k in enumerate(ordered)}


def face_centre(mask, size):
    """The point of the picture (column, row) whose face-sized box holds the most ink."""
    fw, fh = size
    cover = ndimage.uniform_filter(mask, size=(int(fh), int(fw)), mode="constant")
    rows, cols = np.mgrid[0:mask.shape[0], 0:mask.shape[1]]
    score = cover - 0.0015 * np.abs(cols - HALF) - 0.0012 * np.abs(rows - (HALF - 12))
    row, col = np.unravel_index(np.argmax(score), score.shape)
    return float(col), float(row)


def hips(mask):
    """Where the two legs join the letter, as picture columns, and the lowest ink row."""
    rows = np.nonzero(mask.max(axis=1) > 0.5)[0]
    bottom = rows[-1]
    band = mask[bottom - 10:bottom + 1].max(axis=0) > 0.5
    runs, count = ndimage.label(band)
    spans = [np.nonzero(runs == i)[0] for i in range(1, count + 1)]
    if count >= 2:
        left, right = spans[0].mean(), spans[-1].mean()
    else:
        mid, width = spans[0].mean(), len(spans[0])
        half = max(15.0, width * 0.28)
        left, right = mid - half, mid + half
    return float(left), float(right), float(bottom)


def top_ink(mask):
    rows = np.nonzero(mask.max(axis=1) > 0.5)[0]
    top = rows[0]
    cols = np.nonzero(mask[top + 6] > 0.5)[0]
    return float(cols.min()), float(cols.max()), float(top)


def build(letter):
    n = catalogue.number(letter)
    slots = catalogue.SLOTS[letter]
    colour = paint.letter_colour(n)
    mask = glyphs.as_array(glyphs.mask(letter, (glyphs.BOX, glyphs.BOX), (HALF, HALF)))
    bx, by = layout.body_offset(letter)
    ink_w, ink_h = glyphs.size(letter)
    body_y = by - ink_h / 2

    def at_body(col, row):
        # A picture point in the body bone's frame (the bone sits at the ink's bottom centre)
        return col - HALF, HALF - row + ink_h / 2

    sk = spine.Skeleton(letter)
    sk.bone("root")
    sk.bone("hop", "root")
    sk.bone("body", "hop", bx, body_y)
    eyes = eye_groups(slots)
    (ew, eh), pupil, spacing = EYES[len(eyes)]
    face_w = ew + spacing * (len(eyes) - 1) if len(eyes) != 3 else spacing + ew
    fx, fy = face_centre(mask, (face_w, 86 if len(eyes) != 3 else 100))
    sk.bone("face", "body", *at_body(fx, fy))

    regions = []
    left, right, bottom = hips(mask)
    hip_y = body_y + at_body(0, bottom)[1] + 8
    for side, col in (("Left", left), ("Right", right)):
        bone = sk.bone("leg_" + side.lower(), "hop", bx + col - HALF, hip_y)
        pic = faceparts.leg(LEG_LENGTH, colour)
        regions.append(("Leg_" + side, bone, spine.Region("leg", pic, 0, -tall(pic) / 2 + 4)))
    if "Tail" in slots:
        col, row = right_side(mask)
        bone = sk.bone("tail", "body", *at_body(col - 6, row))
        regions.append(("Tail", bone, spine.Region("tail", faceparts.tail(colour), 20, 8)))
    regions.append(("Body", "body", spine.Region("body", alphabet.filled(n), 0, ink_h / 2)))
    tl, tr, top = top_ink(mask)
    for name in slots:
        if name.startswith("Horn"):
            side = {"Horn_Left": -1, "Horn_Right": 1}.get(name, 0)
            col = (tl + tr) / 2 + side * (tr - tl) * 0.32
            bone = sk.bone(name.lower(), "body", *at_body(col, top + 4), rotation=-18 * side)
            pic = faceparts.horn(22, 32)
            regions.append((name, bone, spine.Region("horn", pic, 0, tall(pic) / 2 - 6)))
        if name == "Bow":
            bone = sk.bone("bow", "body", *at_body(tl + 8, top + 4), rotation=20)
            regions.append((name, bone, spine.Region("bow", faceparts.bow(), 0, 6)))
        if name in ("Body2", "Body3"):
            bone = sk.bone("cheeks", "face", 0, -18)
            regions.append((name, bone, spine.Region("cheeks", faceparts.cheeks(face_w + 6))))
    places = eye_places(list(eyes), spacing)
    for key, parts in eyes.items():
        ex, ey = places[key]
        tag = key.lower() or "eye"
        eye = sk.bone("eye_" + tag, "face", ex, ey)
        ball = sk.bone("pupil_" + tag, eye, 0, -eh * 0.08)
        brow = sk.bone("brow_" + tag, "face", ex, ey + eh / 2 + 6)
        regions.append((parts["white"], eye, spine.Region("eyewhite", faceparts.eye_white(ew, eh))))
        regions.append((parts["ball"], ball, spine.Region("eyeball", faceparts.eyeball(pupil))))
        regions.append((parts["brow"], brow,
                        spine.Region("eyebrow", faceparts.eyebrow(ew * 0.85),
                                     rotation=brow_tilt(key))))
    mouth_y = -eh / 2 - 12 if len(eyes) != 3 else -eh / 2 - 22
    mouth = sk.bone("mouth", "face", 0, mouth_y)
    mouth_w = 40 if len(eyes) == 1 else 36
    if "Mouth" in slots:
        pic = faceparts.mouth(mouth_w)
        regions.append(("Mouth", mouth, spine.Region("mouth", pic, 0, -tall(pic) / 2 + 4)))
        if "Tongue" in slots:
            t = faceparts.tongue(mouth_w * 0.5)
            regions.append(("Tongue", mouth, spine.Region("tongue", t, 0, -tall(pic) * 0.62)))
        if "Mouth_Tongue_Teeth" in slots:
            regions.append(("Mouth_Tongue_Teeth", mouth,
                            spine.Region("teeth", faceparts.teeth_and_tongue(mouth_w), 0,
                                         -tall(pic) / 2 + 4)))
    elif "Tongue" in slots:
        pic = faceparts.smile_with_tongue(mouth_w)
        regions.append(("Tongue", mouth, spine.Region("tongue", pic, 0, -tall(pic) / 2 + 6)))

    for name, bone, region in regions:
        sk.slot(name, bone, unique(region, name))
    sk.animations = animations(sk, letter, eyes)
    missing = set(slots) - {s["name"] for s in sk.slots}
    assert not missing, (letter, missing)
    return sk


def tall(picture):
    """A picture's height in skeleton units."""
    return picture.height / canvas.scale()


def unique(region, slot_name):
    # Every slot has its own picture in the atlas, named after the slot
    region.name = slot_name.replace(" ", "_").lower()
    return region


def brow_tilt(key):
    return {"Left": -8, "Right": 8}.get(key, 0)


def right_side(mask):
    cols = np.nonzero(mask.max(axis=0) > 0.5)[0]
    col = cols[-1]
    rows = np.nonzero(mask[:, col - 4] > 0.5)[0]
    return float(col), float(rows.mean() + 20)


# Animations ----------------------------------------------------------------

def keys(kind, frames, curve=None):
    out = []
    for frame in frames:
        t, values = frame[0], frame[1:]
        key = {"time": round(t, 4)} if t else {}
        if kind == "rotate":
            key["angle"] = values[0]
        else:
            key["x"], key["y"] = values[0], values[1]
        if curve and frame is not frames[-1]:
            key["curve"], key["c2"], key["c3"], key["c4"] = curve
        out.append(key)
    return out


EASE = (0.25, 0.0, 0.75, 1.0)
EASE_OUT = (0.2, 0.6, 0.45, 1.0)


def animations(sk, letter, eyes):
    bones = [b["name"] for b in sk.bones]
    eye_bones = [b for b in bones if b.startswith("eye_")]
    pupils = [b for b in bones if b.startswith("pupil_")]
    brows = [b for b in bones if b.startswith("brow_")]
    extras = [b for b in bones if b in ("tail", "bow") or b.startswith("horn")]
    height, length, hang = JUMP.get(letter, JUMP_DEFAULT)

    idle = {"body": {"scale": keys("scale", [(0, 1, 1), (0.5, 0.98, 1.035), (1.0, 1, 1)], EASE)}}
    for b in eye_bones:
        idle[b] = {"scale": keys("scale", [(0, 1, 1), (0.6, 1, 1), (0.66, 1, 0.1), (0.72, 1, 1),
                                           (1.0, 1, 1)])}

    idle2 = {"body": {"rotate": keys("rotate", [(0, 0), (0.3, 4), (0.6, 0), (0.9, -4), (1.2, 0)],
                                     EASE)},
             "hop": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, 5), (0.6, 0, 0),
                                                     (0.9, 0, 5), (1.2, 0, 0)], EASE)}}
    for b in pupils:
        idle2[b] = {"translate": keys("translate", [(0, 0, 0), (0.3, 3, 1), (0.6, 0, 0),
                                                    (0.9, -3, 1), (1.2, 0, 0)], EASE)}
    for b in brows:
        idle2[b] = {"translate": keys("translate", [(0, 0, 0), (0.3, 0, 3), (0.6, 0, 0),
                                                    (0.9, 0, 3), (1.2, 0, 0)], EASE)}

    tap = {"body": {"rotate": keys("rotate", [(0, 0), (0.15, -7), (0.3, 0), (0.45, 7), (0.6, 0)],
                                   EASE),
                    "scale": keys("scale", [(0, 1, 1), (0.3, 1.05, 0.95), (0.6, 1, 1)], EASE)},
           "leg_left": {"rotate": keys("rotate", [(0, 0), (0.15, -30), (0.3, 0), (0.6, 0)],
                                       EASE)},
           "leg_right": {"rotate": keys("rotate", [(0, 0), (0.3, 0), (0.45, 30), (0.6, 0)],
                                        EASE)},
           "mouth": {"scale": keys("scale", [(0, 1, 1), (0.15, 1.15, 1.35), (0.3, 1, 1),
                                             (0.45, 1.15, 1.35), (0.6, 1, 1)])}}
    for b in brows:
        tap[b] = {"translate": keys("translate", [(0, 0, 0), (0.15, 0, 5), (0.3, 0, 0),
                                                  (0.45, 0, 5), (0.6, 0, 0)])}
    for b in extras:
        tap[b] = {"rotate": keys("rotate", [(0, 0), (0.15, 10), (0.3, 0), (0.45, -10),
                                            (0.6, 0)], EASE)}

    jump = jump_timelines(height, length, hang, brows)

    walk = {"leg_left": {"translate": keys("translate", [(0, 0, 0), (0.15, 0, 13), (0.3, 0, 0),
                                                         (0.6, 0, 0)], EASE)},
            "leg_right": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, 0), (0.45, 0, 13),
                                                          (0.6, 0, 0)], EASE)},
            "hop": {"translate": keys("translate", [(0, 0, 0), (0.15, 0, 6), (0.3, 0, 0),
                                                    (0.45, 0, 6), (0.6, 0, 0)], EASE)},
            "body": {"rotate": keys("rotate", [(0, -3), (0.3, 3), (0.6, -3)], EASE)}}
    for b in pupils:
        walk[b] = {"translate": keys("translate", [(0, 0, -1), (0.3, 0, 1), (0.6, 0, -1)], EASE)}

    return {name: {"bones": tl} for name, tl in
            (("Idle", idle), ("Idle2", idle2), ("Jump", jump), ("Tap", tap), ("Walk", walk))}


def jump_timelines(height, length, hang, brows):
    """A crouch, a leap with the legs spread, an optional hang at the top, and a squashy landing."""
    unit = (length - hang) / 0.8
    up, peak = 0.12 * unit, 0.42 * unit
    fall = peak + hang
    down = fall + 0.3 * unit
    rise = [{"x": 0, "y": 0}, dict({"time": round(up, 4), "x": 0, "y": 0}, **curve(EASE_OUT))]
    top = [dict({"time": round(peak, 4), "x": 0, "y": height}, **curve(EASE))]
    if hang:
        top.append(dict({"time": round(peak + hang / 2, 4), "x": 0, "y": height * 0.94},
                        **curve(EASE)))
        top.append(dict({"time": round(fall, 4), "x": 0, "y": height}))
    top[-1].update(curve((0.55, 0.0, 0.8, 0.4)))
    land = [{"time": round(down, 4), "x": 0, "y": 0}, {"time": round(length, 4), "x": 0, "y": 0}]
    timelines = {
        "hop": {"translate": rise + top + land},
        "body": {"scale": keys("scale", [(0, 1, 1), (up, 1.1, 0.86), (up + 0.08 * unit, 0.94, 1.08),
                                         (peak, 1, 1), (down, 1, 1),
                                         (down + 0.04 * unit, 1.1, 0.88), (length, 1, 1)])},
    }
    # The legs stay spread and the brows raised while the letter is up
    held = [peak, fall] if hang else [peak]
    for bone, angle in (("leg_left", -22), ("leg_right", 22)):
        timelines[bone] = {"rotate": keys("rotate", [(0, 0), (up, 0)] + [(t, angle) for t in held]
                                          + [(down, 0), (length, 0)])}
    for b in brows:
        timelines[b] = {"translate": keys("translate", [(0, 0, 0)] + [(t, 0, 6) for t in held]
                                          + [(down, 0, 0), (length, 0, 0)])}
    return timelines


def curve(c):
    return {"curve": c[0], "c2": c[1], "c3": c[2], "c4": c[3]}


def generate(out):
    for letter in catalogue.LETTERS:
        spine.write(functools.partial(build, letter), out)
