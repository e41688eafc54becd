"""Buttons and icons: sizes are their hit areas, at least 80 units where a child taps them."""

from . import icons as I
from . import palette as P
from .canvas import Canvas
from .shapes import disc_button, glossy, square_button


def icon_ad_frame(size=132, hole=100):
    """A frame whose open middle takes the host's 100 x 100 icon ad."""
    c = Canvas(size, size)
    pad = (size - hole) / 2
    box = (3, 2, size - 3, size - 4)
    glossy(c, c.rrect(box, 26), box, P.YELLOW)
    c.cut(c.rrect((pad, pad - 1, size - pad, size - pad - 1), 12))
    return c.result()


def generate(out):
    # Main menu
    out.png("play.png", disc_button(210, P.GREEN, I.play, 0.5))
    out.png("sound_on.png", disc_button(130, P.ORANGE, I.speaker, 0.56))
    out.png("sound_off.png", disc_button(130, P.GREY, I.speaker_off, 0.56))
    out.png("music_on.png", disc_button(130, P.BLUE, I.note, 0.52))
    out.png("music_off.png", disc_button(130, P.GREY, I.note_off, 0.56))
    # Shown at scale 0.4 to 0.5
    out.png("more.png", disc_button(200, P.PINK, I.gamepad, 0.62))
    out.png("Common_Channel_Button.png", disc_button(200, P.PURPLE, I.tv, 0.6))
    out.png("YoutubeButton.png", square_button(200, P.RED, I.film, 0.62))
    out.png("ad-icon_quillberry.png", icon_ad_frame())

    # Letter selection and the level-complete popup
    out.png("home.png", disc_button(104, P.ORANGE, I.home, 0.56))
    out.png("next.png", square_button(100, P.GREEN, lambda c, x, y, s: I.arrow(c, x, y, s, 1)))
    out.png("prev.png", square_button(100, P.GREEN, lambda c, x, y, s: I.arrow(c, x, y, s, -1)))
    out.png("reload.png", square_button(100, P.BLUE, I.reload, 0.6))
    out.png("level.png", square_button(100, P.PURPLE, I.grid, 0.55))

    # The play scene's settings panel, shown at scale 0.8
    out.png("btn_setting.png", disc_button(106, P.TEAL, I.gear, 0.58))
    out.png("btn_level.png", disc_button(106, P.PURPLE, I.grid, 0.5))
    out.png("btn_volume.png", disc_button(106, P.ORANGE, I.speaker, 0.56))
    out.png("btn_mute.png", disc_button(106, P.GREY, I.speaker_off, 0.56))
    out.png("btn_music.png", disc_button(106, P.BLUE, I.note, 0.52))
    out.png("btn_music_off.png", disc_button(106, P.GREY, I.note_off, 0.56))

    # The exit confirmation, shown at scale 1.2
    out.png("yesQuillberry.png", disc_button(110, P.GREEN, I.check, 0.55))
    out.png("noQuillberry.png", disc_button(110, P.RED, I.cross, 0.5))
    out.png("moregamesQuillberry.png", disc_button(110, P.PINK, I.gamepad, 0.62))

    # Opening loading screen, both placed outside the window
    out.png("loading_play_btn.png", disc_button(180, P.GREEN, I.play, 0.5))
    out.png("loading_button_more_games_.png", disc_button(160, P.PINK, I.gamepad, 0.62))
