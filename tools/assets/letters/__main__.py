"""Writes the per-letter art into assets/ and again at twice the size into assets/hd/, the
layout source into game/ and the test masters."""

import os
import sys

from abcassets import canvas
from abcassets.__main__ import HD_FOLDER
from abcassets.output import Output

from . import REPO, generate, generate_all


def main():
    out = Output(os.path.join(REPO, "assets"))
    generate_all(out)
    with canvas.drawn_at(2):
        generate(Output(os.path.join(out.root, HD_FOLDER), twin=out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
