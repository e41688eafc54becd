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


def licence_name(name):
    return name.rsplit(".", 1)[0] + ".LICENSE.txt"


def generate(out):
    # Unchanged copies; the OFL asks for its text to travel with the font
    for name, (source, package) in FONTS.items():
        shutil.copyfile(source, out.path(name))
        shutil.copyfile("/usr/share/doc/%s/copyright" % package, out.path(licence_name(name)))
