"""Writes the per-letter art into assets/, the layout source into game/ and the test masters."""

import os
import sys

from abcassets.output import Output

from . import REPO, generate_all


def main():
    generate_all(Output(os.path.join(REPO, "assets")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
