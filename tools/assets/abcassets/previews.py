"""Previews: every screen composed as the scenes lay it out, and a contact sheet of all pictures."""

import os

from PIL import Image, ImageDraw, ImageFont

from . import fonts

CHECKER = ((225, 225, 232), (245, 245, 250))


def checkerboard(w, h, cell=12):
    img = Image.new("RGB", (w, h), CHECKER[0])
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, cell * 2):
            d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=CHECKER[1])
    return img.convert("RGBA")


def contact_sheet(pictures, cell=150, columns=10):
    """Every picture fitted into a cell over a checkerboard, with its name and size."""
    names = sorted(pictures, key=str.lower)
    rows = (len(names) + columns - 1) // columns
    sheet = checkerboard(columns * cell, rows * (cell + 28))
    draw = ImageDraw.Draw(sheet)
    label = ImageFont.truetype(fonts.source_path("arial.ttf"), 11)
    for i, name in enumerate(names):
        pic = pictures[name]
        x, y = (i % columns) * cell, (i // columns) * (cell + 28)
        fit = pic.copy()
        fit.thumbnail((cell - 10, cell - 10), Image.LANCZOS)
        sheet.alpha_composite(fit, (x + (cell - fit.width) // 2, y + (cell - fit.height) // 2))
        draw.rectangle((x, y, x + cell - 1, y + cell + 27), outline=(180, 180, 190))
        draw.text((x + 4, y + cell), name[:26], font=label, fill=(20, 20, 40))
        draw.text((x + 4, y + cell + 13), "%d x %d" % pic.size, font=label, fill=(90, 90, 110))
    return sheet


def save(pictures, directory):
    os.makedirs(directory, exist_ok=True)
    _write(contact_sheet(pictures), os.path.join(directory, "contact_sheet.png"))
    for name, compose in SCREENS.items():
        _write(compose(pictures).image, os.path.join(directory, name))


def _write(image, path):
    image.convert("RGB").save(path, "PNG", optimize=False, compress_level=9)


class Screen:
    """A 1024 x 768 window in design units: origin bottom-left, positions are centres."""

    def __init__(self, pictures):
        self.pictures = pictures
        self.image = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))

    def put(self, name, x, y, scale=1.0, rotation=0.0, anchor=(0.5, 0.5), crop=1.0):
        pic = self.pictures[name]
        if isinstance(scale, (int, float)):
            scale = (scale, scale)
        if crop < 1.0:
            pic = pic.crop((0, 0, max(1, int(pic.width * crop)), pic.height))
            full_w = self.pictures[name].width
        else:
            full_w = pic.width
        w = max(1, round(pic.width * scale[0]))
        h = max(1, round(pic.height * scale[1]))
        pic = pic.resize((w, h), Image.LANCZOS)
        left = x - full_w * scale[0] * anchor[0]
        top = 768 - y - pic.height * (1 - anchor[1])
        if rotation:
            # Engine rotations turn clockwise
            cx, cy = left + w / 2, top + h / 2
            pic = pic.rotate(-rotation, resample=Image.BICUBIC, expand=True)
            left, top = cx - pic.width / 2, cy - pic.height / 2
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(pic, (round(left), round(top)))
        self.image.alpha_composite(layer)

    def text(self, string, font_name, size, x, y, colour=(255, 255, 255, 255)):
        font = ImageFont.truetype(fonts.source_path(font_name), size)
        ImageDraw.Draw(self.image).text((x, 768 - y), string, font=font, fill=colour, anchor="mm")

    def placeholder(self, x, y, w, h, label):
        """Where a picture of the letter family will stand."""
        d = ImageDraw.Draw(self.image)
        box = (x - w / 2, 768 - y - h / 2, x + w / 2, 768 - y + h / 2)
        d.rounded_rectangle(box, radius=24, fill=(255, 255, 255, 230), outline=(120, 120, 140),
                            width=3)
        font = ImageFont.truetype(fonts.source_path("GROBOLD.ttf"), int(min(w, h) * 0.5))
        d.text((x, 768 - y), label, font=font, fill=(200, 200, 215), anchor="mm")


def opening(p):
    s = Screen(p)
    s.put("Loding_Screen_Landscape_Bg.png", 512, 384)
    s.put("Loding_Screen_Title.png", 493.070435, 480.000366)
    s.put("Loding_Screen_Progress_2.png", 512, 236)
    s.put("Loding_Screen_Progress_1.png", 264.112579, 266.400269, anchor=(0, 1), crop=0.6)
    s.text(" 60%", "GROBOLD.ttf", 50, 512, 295.200256)
    s.put("Loading_2.png", 549.859131, 154.800201)
    return s


def main_menu(p):
    s = Screen(p)
    s.put("main_screen_bg.png", 512, 384)
    s.put("title.png", 512, 560.21)
    s.put("sound_on.png", 263.91, 162.37)
    s.put("music_on.png", 771.08, 162.37)
    s.put("play.png", 512.5, 226.26)
    s.put("more.png", 90.7, 100.87, 0.5, -40)
    s.put("Common_Channel_Button.png", 653.69, 84.39, 0.5)
    s.put("ad-icon_quillberry.png", 90, 660)
    return s


def letter_selection(p):
    s = Screen(p)
    s.put("level_screen_bg.png", 512, 384)
    s.put("up_part.png", 512, 584)
    s.put("up_part_shadow.png", 512, 584)
    s.put("down_part.png", 512, 334)
    for x, label in ((148, "A"), (876, "C")):
        s.placeholder(x, 330, 300 * 0.8, 400, label)
    s.placeholder(512, 330, 300, 400, "B")
    s.put("cutBg.png", 515.5, 364.53)
    s.put("down_part_shadow.png", 512, 334)
    s.put("Common_Channel_Button.png", 205.77, 683.61, 0.5)
    s.put("home.png", 64.74, 696.49)
    s.put("ad-icon_quillberry.png", 926.43, 682.84)
    s.put("more.png", 70.7, 580.87, 0.5, -40)
    for x, y, scale, label in ((390.7, 662.49, 0.8, "A"), (509.5, 664.51, 1.0, "B"),
                               (633.8, 662.49, 0.8, "C")):
        s.placeholder(x, y, 90 * scale, 100 * scale, label)
    return s


def settings_panel(s):
    s.put("btn_setting.png", 62, 714, 0.8)
    for i, name in enumerate(("btn_level.png", "btn_volume.png", "btn_music.png")):
        s.put(name, 62 + 88 * (i + 1), 714, 0.8)


def play_wrapped(p):
    s = Screen(p)
    s.put("play_area_bg.png", 512, 384)
    s.placeholder(141.61, 215.28, 150, 170, "A")
    s.put("egg_down1.png", 512, 454)
    s.put("egg_up1.png", 512, 454)
    s.put("egg_wraper_1.png", 512, 454)
    settings_panel(s)
    return s


def play_cracked(p):
    s = Screen(p)
    s.put("play_area_bg.png", 512, 384)
    s.put("egg_down5.png", 512, 454)
    s.put("egg_up5.png", 512, 454)
    s.put("brush.png", 300, 300)
    for i, x in enumerate((300, 400, 500, 600, 700)):
        s.placeholder(x, 168.35, 95, 110, "APPLE"[i])
    s.put("btn_setting.png", 62, 714, 0.8)
    return s


def level_complete(p):
    s = Screen(p)
    s.put("play_area_bg.png", 512, 384)
    s.put("popup_bg.png", 512, 384)
    s.put("rays.png", 512, 384)
    s.put("giraffepopup.png", 390.7, 606.63)
    s.put("frogpopup.png", 516.99, 609.63)
    s.put("pandapopup.png", 648.78, 610.13)
    s.put("popup_panel.png", 512, 384)
    s.put("prev.png", 351.77, 291.65)
    s.put("level.png", 454.1, 261.2)
    s.put("reload.png", 563.92, 259.21)
    s.put("next.png", 672.24, 291.65)
    stars = ((363.75, 418.94), (512.02, 437.41), (657.26, 418.94))
    for i, (x, y) in enumerate(stars, 1):
        s.put("star%d_shadow.png" % i, x, y)
    for i, (x, y) in enumerate(stars[:2], 1):
        s.put("star%d.png" % i, x, y)
    return s


def between_levels(p):
    s = Screen(p)
    s.put("level_screen_bg.png", 512, 384)
    s.put("YoutubeButton.png", 105, 260, 0.6)
    s.put("more.png", 77, 68, 0.5, -40)
    s.put("ad-icon_quillberry.png", 934, 100)
    s.put("Loding_Screen_Progress_2.png", 512, 200)
    fill = p["Loding_Screen_Progress_1.png"]
    s.put("Loding_Screen_Progress_1.png", 512 - fill.width / 2, 200 + fill.height / 2,
          anchor=(0, 1), crop=0.6)
    s.text(" 60%", "arial.ttf", 37, 642, 144)
    s.put("loading_02.png", 412, 144)
    return s


def exit_confirmation(p):
    s = play_wrapped(p)
    s.put("Transparent_Bgvideonew.png", 512, 384, (1.1, 1.0))
    s.put("exit-popup_exitpopup.png", 512, 125, (1024 / 768, 768 / 1024))
    s.put("yesQuillberry.png", 850, 250, 1.2)
    s.put("noQuillberry.png", 850, 400, 1.2)
    s.put("moregamesQuillberry.png", 850, 550, 1.2)
    return s


SCREENS = {
    "screen_opening.png": opening,
    "screen_main_menu.png": main_menu,
    "screen_letter_selection.png": letter_selection,
    "screen_play_wrapped_egg.png": play_wrapped,
    "screen_play_cracked_egg.png": play_cracked,
    "screen_level_complete.png": level_complete,
    "screen_between_levels.png": between_levels,
    "screen_exit_confirmation.png": exit_confirmation,
}
