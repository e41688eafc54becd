"""Regenerates the assets: python3 -m abcassets ASSET_DIR PREVIEW_DIR [FAMILY ...]."""

import sys

import os

from . import (backgrounds, buttons, canvas, chatter, effects, egg, fonts, levelselect, loading,
               music, popup, previews, titles, voice)
from .output import Output

import letters

# The families that make pictures, each drawn again at twice the size into hd/
PICTURES = {
    "backgrounds": backgrounds.generate,
    "titles": titles.generate,
    "loading": loading.generate,
    "buttons": buttons.generate,
    "levelselect": levelselect.generate,
    "egg": egg.generate,
    "popup": popup.generate,
}

# Each family writes its own files; the letter families add themselves here
FAMILIES = {
    "fonts": fonts.generate,
    **PICTURES,
    "effects": effects.generate,
    "voice": voice.generate,
    "chatter": chatter.generate,
    "music": music.generate,
    "letters": letters.generate_all,
}

# The letters' layout tables are made once: at twice the size only their pictures
HD_FAMILIES = {**PICTURES, "letters": letters.generate}
HD_FOLDER = "hd"


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = Output(argv[0])
    chosen = argv[2:] or list(FAMILIES)
    unknown = [name for name in chosen if name not in FAMILIES]
    if unknown:
        print("unknown families: %s (known: %s)" % (", ".join(unknown), ", ".join(FAMILIES)),
              file=sys.stderr)
        return 2
    for name in chosen:
        print("assets: %s" % name, flush=True)
        FAMILIES[name](out)
    hd = Output(os.path.join(argv[0], HD_FOLDER), twin=out)
    with canvas.drawn_at(2):
        for name in chosen:
            if name in HD_FAMILIES:
                print("assets: %s at 2x" % name, flush=True)
                HD_FAMILIES[name](hd)
    print("assets: recompressing the pictures", flush=True)
    out.recompress()
    hd.recompress()
    if not argv[2:]:
        print("assets: previews", flush=True)
        previews.save(out.pictures, argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
