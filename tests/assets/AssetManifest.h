#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The file names the game asks for, written as the game's own name patterns
namespace assets {

inline const std::string kAssetDir = ABC_SOURCE_DIR "/assets/";

// A name pattern with one %d (or %02d) filled from first to last; a plain name has first = last = 0
struct NamePattern {
    const char* pattern;
    int first = 0;
    int last = 0;
};

inline std::vector<std::string> expand(const NamePattern& p) {
    std::vector<std::string> names;
    if (p.first == 0 && p.last == 0) return {p.pattern};
    for (int i = p.first; i <= p.last; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, p.pattern, i);
        names.push_back(name);
    }
    return names;
}

// Every picture that does not depend on a letter's art
inline const std::vector<NamePattern> kPictures = {
    {"Loding_Screen_Landscape_Bg.png"},
    {"Loding_Screen_Landscape_Bg_wide.png"},
    {"Loding_Screen_Landscape_Bg_tall.png"},
    {"main_screen_bg.png"},
    {"main_screen_bg_wide.png"},
    {"main_screen_bg_tall.png"},
    {"level_screen_bg.png"},
    {"level_screen_bg_wide.png"},
    {"level_screen_bg_tall.png"},
    {"play_area_bg.png"},
    {"play_area_bg_wide.png"},
    {"play_area_bg_tall.png"},
    {"popup_bg.png"},
    {"Transparent_Bgvideonew.png"},
    {"Loding_Screen_Title.png"},
    {"title.png"},
    {"Loding_Screen_Progress_1.png"},
    {"Loding_Screen_Progress_2.png"},
    {"Loading_%d.png", 1, 4},
    {"loading_%02d.png", 1, 4},
    {"loading_play_btn.png"},
    {"loading_button_more_games_.png"},
    {"play.png"},
    {"sound_on.png"},
    {"sound_off.png"},
    {"music_on.png"},
    {"music_off.png"},
    {"more.png"},
    {"Common_Channel_Button.png"},
    {"ad-icon_quillberry.png"},
    {"home.png"},
    {"next.png"},
    {"prev.png"},
    {"reload.png"},
    {"level.png"},
    {"btn_setting.png"},
    {"btn_level.png"},
    {"btn_volume.png"},
    {"btn_mute.png"},
    {"btn_music.png"},
    {"btn_music_off.png"},
    {"YoutubeButton.png"},
    {"yesQuillberry.png"},
    {"noQuillberry.png"},
    {"moregamesQuillberry.png"},
    {"cutBg.png"},
    {"up_part.png"},
    {"up_part_shadow.png"},
    {"down_part.png"},
    {"down_part_shadow.png"},
    {"egg_up%d.png", 1, 6},
    {"egg_down%d.png", 1, 6},
    {"egg_wraper_%d.png", 1, 2},
    {"brush.png"},
    {"popup_panel.png"},
    {"rays.png"},
    {"giraffepopup.png"},
    {"frogpopup.png"},
    {"pandapopup.png"},
    {"star%d.png", 1, 3},
    {"star%d_shadow.png", 1, 3},
    {"exit-popup_exitpopup.png"},
};

// A sound and the longest it may last, where the game cuts or times it (0: no limit)
struct SoundPattern {
    NamePattern names;
    double maxSeconds = 0;
};

inline const std::vector<SoundPattern> kSounds = {
    {{"Letters_%d.mp3", 1, 26}, 0.9},
    {{"Sound%d.mp3", 1, 26}, 1.03},
    {{"AlphaVocal%d.mp3", 1, 26}, 2.27},
    {{"well_done.mp3"}, 0.89},
    {{"click.mp3"}},
    {{"button_sound.mp3"}},
    {{"chat.mp3"}},
    {{"tap.mp3"}},
    {{"tap_sound.mp3"}},
    {{"toolPickUp.mp3"}},
    {{"TitalSound.mp3"}},
    {{"pop_up_open.mp3"}},
    {{"StarPut.mp3"}, 0.31},
    {{"Put_1.mp3"}},
    {{"Wrong13.mp3"}},
    {{"Chipmunks_sound.mp3"}},
    {{"Eggcrek.mp3"}},
    {{"swipeup.mp3"}, 0.89},
    {{"F%d.mp3", 1, 10}},
    {{"bgm.mp3"}},
    {{"funny%d.mp3", 1, 8}},
};

// How long the game keeps each chatter sound busy: the sound should last about that long
inline const std::vector<double> kChatterSeconds = {0.86, 0.96, 0.47, 0.91, 0.91, 1.01, 3.2, 1.58};

inline const std::vector<std::string> kFonts = {"GROBOLD.ttf", "arial.ttf"};

}  // namespace assets
