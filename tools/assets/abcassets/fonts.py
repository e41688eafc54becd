"""The two fonts, copied from Debian's font packages under the names the game asks for."""

import shutil

# Shipped name: (source file, Debian package)
FONTS = {
    "GROBOLD.ttf": ("/usr/share/fonts/truetype/eurofurence/eurof75.ttf", "fonts-eurofurence"),
    "arial.ttf": ("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                  "fonts-liberation2"),
}


def source_path(name):
    return FONTS[name][0]


def generate(out):
    for name, (source, _package) in FONTS.items():
        shutil.copyfile(source, out.path(name))
