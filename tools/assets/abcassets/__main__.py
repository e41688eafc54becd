"""Regenerates every asset: python3 -m abcassets OUTPUT_DIR [FAMILY ...]."""

import sys

from . import buttons
from .output import Output

FAMILIES = {
    "buttons": buttons.generate,
}


def main(argv):
    if not argv:
        print("usage: python3 -m abcassets OUTPUT_DIR [FAMILY ...]", file=sys.stderr)
        return 2
    out = Output(argv[0])
    chosen = argv[1:] or list(FAMILIES)
    for name in chosen:
        print("assets:", name, flush=True)
        FAMILIES[name](out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
