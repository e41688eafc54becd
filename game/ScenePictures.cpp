#include "game/ScenePictures.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "game/PlayAreaCatalogue.h"
#include "game/SurroundBackground.h"

using engine::formatString;

namespace ScenePictures {

namespace {

// Both pictures of every settings panel button
const std::vector<std::string> kSettingsPanel = {"btn_setting.png", "btn_level.png",
                                                 "btn_volume.png",  "btn_mute.png",
                                                 "btn_music.png",   "btn_music_off.png"};

// The egg's halves crack in steps; its wrapper tears in two
constexpr int kEggSteps = 6;
constexpr int kWrapperSteps = 2;

// A skeleton's atlas page is named after it
void addSkeletonPages(std::vector<std::string>& files, const std::vector<std::string>& skeletons) {
    // Appends to the caller's list: "A" adds "A.png". One page per skeleton is listed, so a second
    // page would not be prepared.
    for (const std::string& name : skeletons) files.push_back(name + ".png");
}

}  // namespace

std::vector<std::string> menu() {
    std::vector<std::string> files = {SurroundBackground::bandFor("main_screen_bg"),
                                      "title.png",
                                      "sound_on.png",
                                      "sound_off.png",
                                      "music_on.png",
                                      "music_off.png",
                                      "play.png",
                                      "more.png",
                                      "Common_Channel_Button.png",
                                      "ad-icon_quillberry.png"};
    addSkeletonPages(files, menuSkeletons());
    return files;
}

std::vector<std::string> selection() {
    std::vector<std::string> files = {SurroundBackground::bandFor("level_screen_bg"),
                                      "ad-icon_quillberry.png",
                                      "more.png",
                                      "up_part.png",
                                      "up_part_shadow.png",
                                      "down_part.png",
                                      "cutBg.png",
                                      "down_part_shadow.png",
                                      "Common_Channel_Button.png",
                                      "home.png"};
    for (int i = 1; i <= 26; ++i) {
        files.push_back(formatString("Level_Card_%d.png", i));
        files.push_back(formatString("LevelAlpha%d.png", i));
    }
    return files;
}

std::vector<std::string> levelPictures(int letter, const LetterEntry& entry) {
    std::vector<std::string> files;
    addSkeletonPages(files, playSkeletons(entry));
    files.push_back(formatString("alphabet_%d_shadow.png", letter));
    files.push_back(formatString("alphabet_%d.png", letter));
    for (int p = 1; p <= entry.pieces; ++p) {
        files.push_back(formatString("Latter_%d_pieceShadow_%d.png", letter, p));
        files.push_back(formatString("Latter_%d_piece%d.png", letter, p));
    }
    for (const char* c = entry.word; *c; ++c)
        files.push_back(formatString("alphabet_%d_shadow.png", *c - 'A' + 1));
    return files;
}

std::vector<std::string> play(int letter) {
    std::vector<std::string> files = kSettingsPanel;
    files.insert(files.end(), {SurroundBackground::bandFor("play_area_bg"), "more.png", "brush.png",
                               "ad-icon_quillberry.png"});
    std::vector<std::string> own = levelPictures(letter, kLetterCatalogue[letter]);
    files.insert(files.end(), own.begin(), own.end());
    for (int step = 1; step <= kEggSteps; ++step) {
        files.push_back(formatString("egg_up%d.png", step));
        files.push_back(formatString("egg_down%d.png", step));
    }
    for (int step = 1; step <= kWrapperSteps; ++step)
        files.push_back(formatString("egg_wraper_%d.png", step));
    return files;
}

std::vector<std::string> popup() {
    std::vector<std::string> files = {SurroundBackground::bandFor("play_area_bg"),
                                      "popup_bg.png",
                                      "rays.png",
                                      "giraffepopup.png",
                                      "frogpopup.png",
                                      "pandapopup.png",
                                      "popup_panel.png",
                                      "prev.png",
                                      "level.png",
                                      "reload.png",
                                      "next.png"};
    for (int i = 1; i <= 3; ++i) {
        files.push_back(formatString("star%d_shadow.png", i));
        files.push_back(formatString("star%d.png", i));
    }
    return files;
}

std::vector<std::string> levelDone() {
    std::vector<std::string> files = {"YoutubeButton.png",
                                      SurroundBackground::bandFor("level_screen_bg"),
                                      "more.png",
                                      "ad-icon_quillberry.png",
                                      "Loding_Screen_Progress_2.png",
                                      "Loding_Screen_Progress_1.png"};
    for (int i = 1; i <= 4; ++i) files.push_back(formatString("loading_%02d.png", i));
    return files;
}

std::vector<std::string> exitPopup() {
    return {"Transparent_Bgvideonew.png", "exit-popup_exitpopup.png", "yesQuillberry.png",
            "noQuillberry.png", "moregamesQuillberry.png"};
}

std::vector<std::string> menuSkeletons() {
    return {"A", "F", "H"};
}

std::vector<std::string> playSkeletons(int letter) {
    return playSkeletons(kLetterCatalogue[letter]);
}

std::vector<std::string> playSkeletons(const LetterEntry& entry) {
    std::vector<std::string> names = {entry.objectName};
    for (const char* c = entry.word; *c; ++c) names.emplace_back(1, *c);
    return names;
}

// Each call states the whole set wanted from now on, so everything needed next belongs in the same
// call. Joining keeps the order of the lists and does not remove duplicates.
void prepare(std::initializer_list<std::vector<std::string>> pictures,
             std::initializer_list<std::vector<std::string>> skeletons) {
    std::vector<std::string> files;
    for (const std::vector<std::string>& list : pictures)
        files.insert(files.end(), list.begin(), list.end());
    engine::TextureCache::getInstance()->prepareImages(files);
    // Each name becomes a pair of files at scale 1: "A" asks for A.json and A.atlas.
    std::vector<engine::SkeletonFiles> skeletonFiles;
    for (const std::vector<std::string>& list : skeletons)
        for (const std::string& name : list)
            skeletonFiles.push_back({name + ".json", name + ".atlas", 1.0f});
    // Called even when no skeletons were given, so the cache then receives an empty list.
    engine::SkeletonDataCache::getInstance()->prepare(skeletonFiles);
}

}  // namespace ScenePictures
