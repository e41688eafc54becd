// Each screen's list of pictures to decode ahead is what the screen shows: built after its list
// was prepared, a screen decodes nothing itself, and every name on a list is a real picture
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"
#include "game/PopupClass.h"
#include "game/ScenePictures.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

class ScenePicturesTest : public GameFixture {
protected:
    // The caches are shared by the whole process, so what a test loaded would otherwise still be
    // there for the next one.
    ~ScenePicturesTest() override { emptyCaches(); }

    static void emptyCaches() {
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    // Builds the screen with cold caches after preparing the list; names what it decoded itself
    void expectPreparedBuild(const std::vector<std::string>& list,
                             const std::function<void()>& show) {
        TextureCache* cache = TextureCache::getInstance();
        emptyCaches();
        // The preparation has to be waited for. Otherwise the screen could ask for a picture that
        // isn't ready, and the count would depend on timing.
        cache->prepareImages(list);
        cache->waitForPrepared();
        // Counted after the preparation, so that any increase comes from building the screen.
        const uint64_t before = cache->decodedOnDemand();
        show();
        EXPECT_EQ(cache->decodedOnDemand(), before)
            << "pictures the screen decoded that its list does not name";

        // The count above finds pictures missing from the list but not names too many or misspelt,
        // so every name is also looked up and decoded directly. A missing file ends the check, a
        // file that fails to decode is noted and the rest still run.
        for (const std::string& file : list) {
            SCOPED_TRACE(file);
            const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
            ASSERT_FALSE(path.empty()) << "no such picture";
            EXPECT_TRUE(Texture::decodeFile(path).decoded());
        }
    }
};

TEST_F(ScenePicturesTest, EveryScreenFindsItsPicturesPrepared) {
    struct Case {
        const char* screen;
        std::vector<std::string> list;
        std::function<void()> show;
    };
    // The exit popup opens over whatever scene is running, here the one left by the case before,
    // so it cannot come first.
    const std::vector<Case> cases = {
        {"menu", ScenePictures::menu(), [this] { runScreen<MainScreen>(); }},
        {"selection", ScenePictures::selection(), [this] { runScreen<LevelScreen>(); }},
        {"popup", ScenePictures::popup(), [this] { runScreen<PopupClass>(); }},
        {"between levels", ScenePictures::levelDone(),
         [this] { runScreen<LoadingScreen_Complete>(); }},
        {"exit popup", ScenePictures::exitPopup(),
         [this] { Exit_PopUp_Ad_View::openOver(harness_.runningScene()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        expectPreparedBuild(c.list, c.show);
    }
}

TEST_F(ScenePicturesTest, EveryPlaySceneFindsItsPicturesPrepared) {
    for (int letter = 1; letter <= 26; ++letter) {
        SCOPED_TRACE(kLetterCatalogue[letter].word);
        gameState().AlphaValue = letter;
        expectPreparedBuild(ScenePictures::play(letter), [this] { runScreen<PlayArea>(); });
    }
}

// The selection names the level of the card in the middle, pictures and skeletons: a tap
// there finds everything the level shows decoded and read
TEST_F(ScenePicturesTest, TheSelectionPreparesTheLevelOfTheCentredCard) {
    TextureCache* pictures = TextureCache::getInstance();
    SkeletonDataCache* skeletons = SkeletonDataCache::getInstance();
    for (int letter : {1, 13, 26}) {
        SCOPED_TRACE(kLetterCatalogue[letter].word);
        emptyCaches();
        gameState().AlphaValue = letter;
        runScreen<LevelScreen>();
        harness_.advanceFrames(2);
        pictures->waitForPrepared();
        skeletons->waitForPrepared();
        const uint64_t decoded = pictures->decodedOnDemand();
        const uint64_t read = skeletons->readOnDemand();
        runScreen<PlayArea>();
        EXPECT_EQ(pictures->decodedOnDemand(), decoded);
        EXPECT_EQ(skeletons->readOnDemand(), read);
    }
}

}  // namespace
