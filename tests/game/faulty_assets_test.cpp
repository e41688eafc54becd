#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/game/PlayAreaFixture.h"
#include "tests/game/SceneTour.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// What was done to one file of the asset root before the tour
struct Fault {
    const char* file;
    // Empty: the file is removed; otherwise it is replaced by these bytes
    std::function<std::string(const std::string& original)> contents;
};

std::string firstBytes(const std::string& text, size_t n) {
    return text.substr(0, std::min(n, text.size() / 2));
}

// The real assets behind a root of links, with one file removed or spoilt; every cache starts
// empty, and fonts are drawn by the real text backend so a broken one shows
class FaultyAssetsTest : public PlayAreaFixture {
protected:
    FaultyAssetsTest() : savedRoot_(files()->getAssetRoot()) {}
    ~FaultyAssetsTest() override {
        TextRasterizer::set(nullptr);
        files()->setAssetRoot(savedRoot_);
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    void prepare(const Fault& fault) {
        root_ = std::make_unique<fixtures::TempDir>();
        for (const auto& entry : fs::directory_iterator(savedRoot_)) {
            const std::string name = entry.path().filename().string();
            if (name != fault.file) fs::create_symlink(entry.path(), root_->file(name));
        }
        if (fault.contents) {
            std::string original =
                FileUtils::readFile(savedRoot_ + fault.file).value_or(std::string());
            root_->write(fault.file, fault.contents(original));
        }
        files()->setAssetRoot(root_->path());
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        text_ = std::make_unique<SdlTextRasterizer>();
        TextRasterizer::set(text_.get());
        resetGlobals();
        harness_.clearLog();
    }

    // The game started as it does, then every screen toured
    void launchAndTour() {
        launch();
        tourScenes(harness_, 1);
        EXPECT_NE(harness_.runningScene(), nullptr);
    }

    std::vector<std::string> linesNaming(const std::string& file) const {
        std::vector<std::string> lines;
        for (const std::string& line : harness_.logLines())
            if (line.find(file) != std::string::npos) lines.push_back(line);
        return lines;
    }
    // One line says what is wrong with the file; others may name what it then lacks, each once
    void expectNamedOnce(const std::string& file, const char* problem) const {
        std::vector<std::string> lines = linesNaming(file);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(problem) != std::string::npos;
                                }),
                  1)
            << ::testing::PrintToString(lines);
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end())
            << "a line came more than once";
    }
    bool hasPlaceholder(const std::string& picture) const {
        const Texture* texture = TextureCache::getInstance()->getTextureForKey(picture);
        return texture && texture->isPlaceholder();
    }

    static FileUtils* files() { return FileUtils::getInstance(); }

private:
    std::string savedRoot_;
    std::unique_ptr<fixtures::TempDir> root_;
    std::unique_ptr<SdlTextRasterizer> text_;
};

TEST_F(FaultyAssetsTest, AMissingFileIsNamedOnceAndEveryScreenStillRuns) {
    struct Case {
        const char* file;
        const char* problem;
        // Whether the screens then show a placeholder under that name
        bool placeholder;
    };
    const Case cases[] = {
        // Pictures of each screen
        {"main_screen_bg.png", "missing picture", true},
        {"cutBg.png", "missing picture", true},
        {"play_area_bg.png", "missing picture", true},
        {"Latter_1_piece1.png", "missing picture", true},
        {"alphabet_1_shadow.png", "missing picture", true},
        {"popup_panel.png", "missing picture", true},
        {"Loding_Screen_Progress_1.png", "missing picture", true},
        {"btn_setting.png", "missing picture", true},
        // Sounds: the music, a button's, a screen's
        {"bgm.mp3", "not found", false},
        {"click.mp3", "not found", false},
        {"TitalSound.mp3", "not found", false},
        // A letter's skeleton, its atlas and its page; a word's skeleton
        {"A.json", "missing file", false},
        {"A.atlas", "missing file", false},
        {"A.png", "missing picture", true},
        {"Apple.json", "missing file", false},
        // Fonts of the loading and between-level screens
        {"GROBOLD.ttf", "cannot open font", false},
        {"arial.ttf", "cannot open font", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prepare({c.file, nullptr});
        launchAndTour();
        expectNamedOnce(c.file, c.problem);
        if (c.placeholder) {
            EXPECT_TRUE(hasPlaceholder(c.file));
        }
    }
}

TEST_F(FaultyAssetsTest, ASpoiltFileIsNamedOnceAndEveryScreenStillRuns) {
    struct Case {
        Fault fault;
        const char* problem;
    };
    const Case cases[] = {
        {{"play_area_bg.png", [](const std::string& png) { return firstBytes(png, 200); }},
         "cannot decode"},
        {{"Latter_1_piece2.png", [](const std::string& png) { return firstBytes(png, 60); }},
         "cannot decode"},
        {{"A.json", [](const std::string& json) { return firstBytes(json, 500); }},
         "not a JSON object"},
        {{"A.json", [](const std::string&) { return std::string("\x00\xff{[", 4); }},
         "not a JSON object"},
        {{"A.atlas", [](const std::string& atlas) { return firstBytes(atlas, 100); }}, "Atlas"},
        {{"GROBOLD.ttf", [](const std::string& ttf) { return firstBytes(ttf, 300); }},
         "cannot open font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.file);
        prepare(c.fault);
        launchAndTour();
        expectNamedOnce(c.fault.file, c.problem);
    }
    // A picture that does not decode is drawn as the placeholder
    prepare(cases[0].fault);
    launchAndTour();
    EXPECT_TRUE(hasPlaceholder("play_area_bg.png"));
}

TEST_F(FaultyAssetsTest, ALetterOrObjectWhoseSkeletonFailsStillLeavesALevelToFinish) {
    struct Case {
        Fault fault;
        const char* problem;
    };
    const Case cases[] = {
        // A is the level's own character and the first letter of its word
        {{"A.json", [](const std::string& json) { return firstBytes(json, 500); }},
         "not a JSON object"},
        {{"A.json",
          [](const std::string&) {
              return "{\"bones\": " + std::string(100, '[') + std::string(100, ']') + "}";
          }},
         "limit of"},
        {{"Apple.json", nullptr}, "missing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        prepare(c.fault);
        open(1);
        const std::vector<std::string> phases = playWithLevelPlayer(1);
        EXPECT_EQ(phases.size(), 5u);
        EXPECT_TRUE(play->isFinished());
        // Once for the file, once for each part the game then looks for, however often
        expectNamedOnce(c.fault.file, c.problem);
    }
}

// Sounds through the real mixer on its silent driver, so a broken file is really decoded
TEST_F(FaultyAssetsTest, ATruncatedSoundPlaysWhatItHasOrIsNamedOnce) {
    for (const char* sound : {"click.mp3", "TitalSound.mp3", "bgm.mp3"}) {
        SCOPED_TRACE(sound);
        prepare({sound, [](const std::string& mp3) { return firstBytes(mp3, 700); }});
        auto mixer = SdlAudioBackend::create("dummy");
        ASSERT_NE(mixer, nullptr);
        AudioEngine::getInstance()->setBackend(std::move(mixer));
        launchAndTour();
        EXPECT_LE(linesNaming(sound).size(), 1u);
        AudioEngine::getInstance()->setBackend(nullptr);
    }
}

}  // namespace
