#include "game/LetterCatalogueCheck.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>

#include "apps/autoplay/AutoplayBot.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "game/LevelScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

bool everyFile(const std::string&) {
    return true;
}

PlayableLetters allBut(std::initializer_list<int> leftOut) {
    PlayableLetters letters = everyLetter();
    for (int letter : leftOut) letters.reset(size_t(letter));
    return letters;
}

// The real catalogue with one entry changed
struct Catalogue {
    LetterEntry entries[27];
    Catalogue() { std::copy(std::begin(kLetterCatalogue), std::end(kLetterCatalogue), entries); }
};

TEST(LetterCatalogueCheck, AnEntryTheLayoutHasNoRoomForIsLeftOutWithOneLine) {
    const struct {
        const char* what;
        const char* word;
        const char* object;
        int pieces;
        bool playable;
    } cases[] = {
        {"a word of no letters", "", "Bat", 3, false},
        {"no word", nullptr, "Bat", 3, false},
        {"a word of one letter", "B", "Bat", 3, true},
        {"a word of as many letters as the layout holds", "BATBATBA", "Bat", 3, true},
        {"a word of one letter more", "BATBATBAT", "Bat", 3, false},
        {"a lower-case letter", "BaT", "Bat", 3, false},
        {"a letter past Z", "BA[", "Bat", 3, false},
        {"a letter past 127", "BA\xc9", "Bat", 3, false},
        {"no pieces", "BAT", "Bat", 0, false},
        {"one piece", "BAT", "Bat", 1, true},
        {"as many pieces as the layout holds", "BAT", "Bat", kLayoutMaxPieces, true},
        {"one piece more", "BAT", "Bat", kLayoutMaxPieces + 1, false},
        {"a negative piece count", "BAT", "Bat", -1, false},
        {"no object", "BAT", "", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Catalogue catalogue;
        LetterEntry& bat = catalogue.entries[2];
        bat.word = c.word;
        bat.objectName = c.object;
        bat.pieces = c.pieces;
        fixtures::LogCapture log;
        EXPECT_EQ(checkCatalogue(catalogue.entries, everyFile),
                  c.playable ? everyLetter() : allBut({2}));
        EXPECT_EQ(log.lines().size(), c.playable ? 0u : 1u);
        EXPECT_EQ(log.countContaining("letter 2 "), c.playable ? 0u : 1u);
    }
}

TEST(LetterCatalogueCheck, ALevelMissingAFileItNamesIsLeftOutAndOnlyThoseThatNameIt) {
    const struct {
        const char* file;
        std::set<int> leftOut;
    } cases[] = {
        // The word's sound, a piece, the object's atlas
        {"Sound4.mp3", {4}},
        {"Latter_15_piece12.png", {15}},
        {"Xray_fish.atlas", {24}},
        // B's picture stands in for B in BAT, CRAB and ZEBRA
        {"alphabet_2.png", {2, 3, 26}},
        // A file no level names
        {"bgm.mp3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::LogCapture log;
        const PlayableLetters playable = checkCatalogue(
            kLetterCatalogue, [&](const std::string& name) { return name != c.file; });
        for (int letter = 1; letter <= 26; ++letter)
            EXPECT_EQ(playable.test(size_t(letter)), c.leftOut.count(letter) == 0) << letter;
        EXPECT_EQ(log.lines().size(), c.leftOut.size());
        EXPECT_EQ(log.countContaining(c.file), c.leftOut.size());
    }
}

TEST(LetterCatalogueCheck, TheGamesOwnCatalogueIsPlayableWhole) {
    FileUtils* files = FileUtils::getInstance();
    fixtures::LogCapture log;
    EXPECT_EQ(checkCatalogue(kLetterCatalogue,
                             [files](const std::string& name) { return files->isFileExist(name); }),
              everyLetter());
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
}

// The game launched over the real assets with B's word sound missing
class LeftOutLevelTest : public GameFixture {
protected:
    LeftOutLevelTest() : savedRoot_(FileUtils::getInstance()->getAssetRoot()) {
        for (const auto& entry : fs::directory_iterator(savedRoot_)) {
            const std::string name = entry.path().filename().string();
            if (name != kMissing) fs::create_symlink(entry.path(), root_.file(name));
        }
        FileUtils::getInstance()->setAssetRoot(root_.path());
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        launch();
    }
    ~LeftOutLevelTest() override {
        FileUtils::getInstance()->setAssetRoot(savedRoot_);
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    static constexpr const char* kMissing = "Sound2.mp3";
    std::string savedRoot_;
    fixtures::TempDir root_;
};

TEST_F(LeftOutLevelTest, TheSelectionAndThePopupStepOverItAndTheOthersPlay) {
    EXPECT_EQ(gameState().playableLetters, allBut({2}));
    const auto& lines = harness_.logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Catalogue:") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(harness_.logContains(kMissing));

    // B's card is dimmed and a tap on it starts nothing
    gameState().AlphaValue = 2;
    runScreen<LevelScreen>();
    LevelScreen* selection = screen<LevelScreen>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->cards[2]->getOpacity(), LevelScreen::kLeftOutOpacity);
    EXPECT_EQ(selection->cards[3]->getOpacity(), 255);
    gameState().AlphaValue = 99;
    harness_.tap({512, 380});
    harness_.advance(0.5);
    EXPECT_EQ(gameState().AlphaValue, 99);
    EXPECT_NE(screen<LevelScreen>(), nullptr);

    // Next from A's popup leads to C, and previous from C back to A
    gameState().AlphaValue = 1;
    runScreen<PopupClass>();
    ASSERT_NE(screen<PopupClass>(), nullptr);
    harness_.tap(centre(screen<PopupClass>()->nextButton));
    EXPECT_EQ(gameState().AlphaValue, 3);
    runScreen<PopupClass>();
    harness_.tap(centre(screen<PopupClass>()->prevButton));
    EXPECT_EQ(gameState().AlphaValue, 1);
}

TEST_F(LeftOutLevelTest, TheAutoplayStepsOverItAndFinishesTheOthers) {
    AutoplayBot::Plan plan;
    plan.firstLevel = 1;
    plan.lastLevel = 3;
    plan.maxSeconds = 600;
    AutoplayBot bot(plan, [](const std::string&) {});
    Director::getInstance()->setSceneChangeCallback([&](Scene* scene) { bot.sceneChanged(scene); });
    ::testing::internal::CaptureStdout();
    while (!bot.wantsToQuit() && harness_.time() < 700) {
        harness_.advanceFrames(1);
        bot.frame();
    }
    bot.finish();
    const std::string out = ::testing::internal::GetCapturedStdout();
    Director::getInstance()->setSceneChangeCallback(nullptr);
    EXPECT_THAT(out, ::testing::HasSubstr("level 1 APPLE done"));
    EXPECT_THAT(out, ::testing::HasSubstr("level 2 left out"));
    EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr("level 2 BAT")));
    EXPECT_THAT(out, ::testing::HasSubstr("level 3 CRAB done"));
    EXPECT_THAT(out, ::testing::HasSubstr("autoplay: 2 levels, 0 failed"));
    EXPECT_EQ(bot.exitCode(), 0);
}

}  // namespace
