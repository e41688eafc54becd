#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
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
    // Null: nothing is done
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
            if (!fault.file || name != fault.file)
                fs::create_symlink(entry.path(), root_->file(name));
        }
        if (fault.file && fault.contents) {
            std::string original =
                FileUtils::readFile(savedRoot_ + fault.file).value_or(std::string());
            root_->write(fault.file, fault.contents(original));
        }
        files()->setAssetRoot(root_->path());
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        text_ = std::make_unique<SdlTextRasterizer>();
        TextRasterizer::set(text_.get());
        // Each fault a game of its own: the last one's left-out letters are not this one's
        installGameApplication(std::make_unique<GameApplication>());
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
    // The picture shows in the skeleton's place
    static bool standsIn(const SkeletonNode* node, const std::string& picture) {
        const std::vector<Node*>& children = node->getChildren();
        const auto* standIn = children.empty() ? nullptr : dynamic_cast<const Sprite*>(children[0]);
        return standIn && shows(standIn, picture);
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
        EXPECT_TRUE(play->view().isFinished());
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

// Each file below spoilt in the asset root, where nothing else of its name can take its place
TEST_F(FaultyAssetsTest, ALetterOrObjectWhoseSkeletonShowsNothingStandsInAndItsLevelIsFinished) {
    const auto text = [](const std::string& contents) {
        return [contents](const std::string&) { return contents; };
    };
    // The bones named as each other's parents are refused, and the slot on one of them with them
    const std::string boneCycle =
        R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "hand"},
            {"name": "hand", "parent": "arm"}], "slots": [{"name": "arm", "bone": "arm"}]})";
    const char* const noSlot = "no slot shows a region or mesh";
    struct Case {
        const char* name;
        Fault fault;
        int level;
        // The skeleton the line names, and the picture standing in for it
        const char* skeleton;
        const char* picture;
        const char* why;
    };
    const Case cases[] = {
        // B is the character of its level and the first letter of its word
        {"an empty B.atlas", {"B.atlas", text("")}, 2, "B.json", "alphabet_2.png", noSlot},
        {"an A.atlas without regions",
         {"A.atlas", text("A.png\nsize: 64,64\n")},
         1,
         "A.json",
         "alphabet_1.png",
         noSlot},
        {"a bone cycle in A.json",
         {"A.json", text(boneCycle)},
         1,
         "A.json",
         "alphabet_1.png",
         noSlot},
        {"no slots in A.json",
         {"A.json", text(R"({"bones": [{"name": "root"}], "slots": []})")},
         1,
         "A.json",
         "alphabet_1.png",
         noSlot},
        {"an A.png that does not decode",
         {"A.png", text("\x89PNG\r\n\x1a\n not the rest of a picture")},
         1,
         "A.json",
         "alphabet_1.png",
         "none of its pictures decoded"},
        // The word's object
        {"an empty Apple.atlas", {"Apple.atlas", text("")}, 1, "Apple.json", "Apple.png", noSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.fault);
        open(c.level);
        ASSERT_NE(play, nullptr);
        const bool object = std::string(c.picture) == "Apple.png";
        EXPECT_TRUE(
            standsIn(object ? play->view().wordObject() : play->view().character(), c.picture));
        const std::vector<std::string> phases = playWithLevelPlayer(1);
        EXPECT_EQ(phases.size(), 5u);
        EXPECT_TRUE(play->view().isFinished());
        expectNamedOnce(c.skeleton, c.why);
    }
}

// The writable folder is searched first, so a file there replaces the packaged one; one that
// cannot be read, parsed or decoded gives way to the packaged file
TEST_F(FaultyAssetsTest, ABrokenOverrideInTheDataFolderLeavesTheLevelAsPackaged) {
    const char* const overrides[] = {"A.atlas", "A.json", "A.png", "alphabet_1_shadow.png",
                                     "Eggcrek.mp3"};
    for (const char* file : overrides) {
        SCOPED_TRACE(file);
        prepare({});
        const std::string data = files()->getWritablePath();
        files()->setSearchPaths({data});
        const std::string override = data + file;
        std::ofstream empty(override);
        empty.close();
        auto mixer = SdlAudioBackend::create("dummy");
        ASSERT_NE(mixer, nullptr);
        AudioEngine::getInstance()->setBackend(std::move(mixer));
        open(1);
        EXPECT_EQ(play->view().character()->whyNothingShows(), nullptr);
        EXPECT_EQ(play->view().character()->getChildrenCount(), 0u);
        EXPECT_FALSE(hasPlaceholder(file));
        EXPECT_EQ(playWithLevelPlayer(1).size(), 5u);
        EXPECT_TRUE(play->view().isFinished());
        // One line names both files; nothing says the packaged file is broken
        const std::string packaged = files()->getAssetRoot() + file;
        EXPECT_THAT(linesNaming(file),
                    ::testing::ElementsAre(::testing::AllOf(::testing::HasSubstr(override),
                                                            ::testing::HasSubstr(packaged))));
        AudioEngine::getInstance()->setBackend(nullptr);
        fs::remove(override);
    }
}

}  // namespace
