"""Writes the per-letter art into assets/, the layout source into game/ and the test masters."""

import os
import sys

from abcassets.output import Output

from . import generate, write_layout, write_masters

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def main():
    out = Output(os.path.join(REPO, "assets"))
    generate(out)
    write_layout(os.path.join(REPO, "game"))
    write_masters(os.path.join(REPO, "tests", "assets", "letters"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
