#include <gmock/gmock.h>

#include "engine/director/Transition.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "tests/game/GameFixture.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = TestHarness::kFrame;

class PopupTest : public GameFixture {
protected:
    // The popup for a letter, on stage; start is when its clocks began
    void open(int letter, int ticks = 10) {
        gameState().AlphaValue = letter;
        gameState().CountTime = ticks;
        runScreen<PopupClass>();
        popup = screen<PopupClass>();
        ASSERT_NE(popup, nullptr);
        start = harness_.time();
    }
    // Times after start at which the effect was played or stopped
    std::vector<double> effectTimes(const std::string& file, const char* call = "playEffect") {
        std::vector<unsigned> ids;
        for (const auto& c : audioCalls("playEffect"))
            if (c.file == file) ids.push_back(c.id);
        std::vector<double> times;
        for (const auto& c : audioCalls(call))
            if (std::find(ids.begin(), ids.end(), c.id) != ids.end())
                times.push_back(c.time - start);
        return times;
    }
    size_t overlays() const {
        size_t n = 0;
        for (Node* child : popup->getChildren())
            n += dynamic_cast<Exit_PopUp_Ad_View*>(child) != nullptr;
        return n;
    }
    PopupClass* popup = nullptr;
    double start = 0;
};

TEST_F(PopupTest, StarsFollowTheLevelsTimeWithTheirRevealsAndSounds) {
    struct Case {
        int ticks, stars;
    };
    // Fewer than 20 ticks earn three stars, 20 to 29 two, and 30 or more one. The cases stand on
    // both sides of each limit.
    const Case cases[] = {{1, 3}, {19, 3}, {20, 2}, {29, 2}, {30, 1}};
    // Star k appears after its delay and settles at 1.0 after its scale time; its sound follows
    const double delays[] = {0.5, 1.0, 1.5}, scaleTimes[] = {0.4, 0.5, 0.6};
    const double soundAt[] = {0.6, 1.1, 1.6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        harness_.audio().clear();
        open(5, c.ticks);
        // -1 stands for not seen yet. The smallest scale starts at 2, above the 1.6 a hidden star
        // has, so the first visible frame always lowers it.
        double shown[3] = {-1, -1, -1}, settled[3] = {-1, -1, -1};
        float smallest[3] = {2, 2, 2};
        // The last star settles at 1.5 + 0.6 = 2.1 s, so 2.5 s covers them all.
        while (harness_.time() - start < 2.5) {
            harness_.advanceFrames(1);
            const double t = harness_.time() - start;
            for (int i = 0; i < 3; ++i) {
                Sprite* star = popup->stars[i];
                if (shown[i] < 0 && star->getOpacity() == 255) shown[i] = t;
                if (shown[i] >= 0) smallest[i] = std::min(smallest[i], star->getScale());
                // The scale passes through 1.0 on its way down to the dip, so the end is
                // recognised by the exact value and not by a tolerance.
                if (settled[i] < 0 && shown[i] >= 0 && star->getScale() == 1.0f) settled[i] = t;
            }
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            // A star that was not earned keeps its starting state, invisible and at scale 1.6.
            if (i >= c.stars) {
                EXPECT_EQ(popup->stars[i]->getOpacity(), 0);
                EXPECT_FLOAT_EQ(popup->stars[i]->getScale(), 1.6f);
                continue;
            }
            // The star is looked at once a frame, so a change can be seen up to one frame late.
            // The extra hundredth covers rounding.
            EXPECT_NEAR(shown[i], delays[i], kFrame * 1.01);
            EXPECT_NEAR(settled[i], delays[i] + scaleTimes[i], kFrame * 1.01);
            // Back-out easing dips under its target before it settles
            EXPECT_LT(smallest[i], 1.0f);
        }
        // One play and one stop for each earned star. The second star, for example, sounds at 1.1
        // s and is cut off 0.31 s later, at 1.41 s.
        const auto played = effectTimes("StarPut.mp3");
        const auto stopped = effectTimes("StarPut.mp3", "stopEffect");
        ASSERT_EQ(played.size(), size_t(c.stars));
        ASSERT_EQ(stopped.size(), size_t(c.stars));
        for (int i = 0; i < c.stars; ++i) {
            EXPECT_NEAR(played[i], soundAt[i], kFrame * 1.01);
            EXPECT_NEAR(stopped[i] - played[i], 0.31, kFrame * 1.01);
        }
    }
}

TEST_F(PopupTest, OpeningEndsTheFinaleAndCheers) {
    harness_.audio().clear();
    open(5);
    harness_.advance(1.5);
    // Effects only: the banner check starts the music when none plays
    std::vector<std::string> effects;
    for (const auto& c : harness_.audioCalls())
        if (c.name.find("Music") == std::string::npos) effects.push_back(c.name + " " + c.file);
    ASSERT_GE(effects.size(), 2u);
    // The order matters, since stopping all effects after the opening sound would silence that
    // sound too. The name ends in a space because this call has no file.
    EXPECT_EQ(effects[0], "stopAllEffects ");
    EXPECT_EQ(effects[1], "playEffect pop_up_open.mp3");
    const auto cheer = effectTimes("well_done.mp3");
    ASSERT_EQ(cheer.size(), 1u);
    EXPECT_NEAR(cheer[0], 0.5, kFrame * 1.01);
    // The cheer is cut at 0.5 + 0.89 = 1.39 s, just inside the 1.5 s that were run.
    const auto cut = effectTimes("well_done.mp3", "stopEffect");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NEAR(cut[0], 0.5 + 0.89, kFrame * 1.01);
}

TEST_F(PopupTest, TheAnimalsBobEachInItsOwnRhythm) {
    open(5);
    Sprite* animals[] = {popup->giraffe, popup->frog, popup->panda};
    float lowest[3], highest[3];
    for (int i = 0; i < 3; ++i) lowest[i] = highest[i] = animals[i]->getPositionY();
    // A bob takes 1.5 to 1.7 s; after five of them the rests have pulled the animals apart
    std::vector<float> heights[3];
    while (harness_.time() - start < 8.5) {
        harness_.advanceFrames(1);
        for (int i = 0; i < 3; ++i) {
            lowest[i] = std::min(lowest[i], animals[i]->getPositionY());
            highest[i] = std::max(highest[i], animals[i]->getPositionY());
        }
    }
    // The animals' resting heights. Each bob goes 10 units up and never below them, so the first
    // moves between 606.63 and 616.63.
    const float base[] = {606.63f, 609.63f, 610.13f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lowest[i], base[i], 0.01f);
        EXPECT_NEAR(highest[i], base[i] + 10, 0.01f);
    }
    // The resting heights differ, so the animals are compared by how far each stands above its
    // own.
    const float y0 = animals[0]->getPositionY() - base[0];
    const float y1 = animals[1]->getPositionY() - base[1];
    const float y2 = animals[2]->getPositionY() - base[2];
    EXPECT_FALSE(y0 == y1 && y1 == y2) << "the three bob in step";
}

TEST_F(PopupTest, TheLetterEndsDimTheButtonThatWouldLeaveTheAlphabet) {
    struct Case {
        int letter;
        uint8_t next, prev;
    };
    const Case cases[] = {{1, 255, 100}, {13, 255, 255}, {26, 100, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        open(c.letter);
        EXPECT_EQ(popup->nextButton->getOpacity(), c.next);
        EXPECT_EQ(popup->prevButton->getOpacity(), c.prev);
        if (c.letter == 13) continue;

        // A tap on the dimmed one does nothing at all
        Sprite* dimmed = c.next == 100 ? popup->nextButton : popup->prevButton;
        harness_.audio().clear();
        analytics.clear();
        harness_.tap(centre(dimmed));
        harness_.advance(0.5);
        EXPECT_EQ(screen<PopupClass>(), popup);
        EXPECT_EQ(gameState().AlphaValue, c.letter);
        EXPECT_FALSE(played("click.mp3"));
        EXPECT_TRUE(analytics.empty());
    }
}

TEST_F(PopupTest, NextFromYLeadsThroughTheBetweenLevelScreenToZ) {
    // The play scene for Y names the events of its popup
    gameState().AlphaValue = 25;
    runScreen<PlayArea>();
    ASSERT_EQ(gameState().NextName, "AlphabetNext25");
    open(25);
    analytics.clear();
    harness_.tap(centre(popup->nextButton));
    EXPECT_EQ(gameState().AlphaValue, 26);
    EXPECT_EQ(popup->nextButton->getOpacity(), 100);
    EXPECT_EQ(analytics, std::vector<std::string>{"event AlphabetNext25"});
    EXPECT_TRUE(played("click.mp3"));

    // Without a fade
    harness_.advanceFrames(1);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    ASSERT_NE(screen<LoadingScreen_Complete>(), nullptr);
    const double switched = harness_.time();
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<PlayArea>() != nullptr; }, 12));
    EXPECT_NEAR(harness_.time() - switched, 10.8, 2 * kFrame);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(gameState().AlphaValue, 26);
    EXPECT_THAT(analytics, ::testing::Contains("event AlphabetStart26"));
}

TEST_F(PopupTest, PreviousAndReplayFadeToThePlaySceneInAFifthOfASecond) {
    struct Case {
        const char* name;
        Sprite* PopupClass::*button;
        int letter, letterAfter;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"previous",
         &PopupClass::prevButton,
         9,
         8,
         {"event AlphabetPrev9", "screen Alphabet", "event AlphabetStart8"}},
        {"previous to A",
         &PopupClass::prevButton,
         2,
         1,
         {"event AlphabetPrev2", "screen Alphabet", "event AlphabetStart1"}},
        {"replay", &PopupClass::replayButton, 9, 9, {"screen Alphabet", "event AlphabetStart9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameState().PrevName = "AlphabetPrev" + std::to_string(c.letter);
        open(c.letter);
        analytics.clear();
        harness_.audio().clear();
        harness_.tap(centre(popup->*c.button));
        EXPECT_EQ(gameState().AlphaValue, c.letterAfter);
        // The play scene is built at once, for the letter now chosen
        EXPECT_EQ(analytics, c.events);
        EXPECT_TRUE(played("click.mp3"));
        if (c.letterAfter == 1) {
            EXPECT_EQ(popup->prevButton->getOpacity(), 100);
        }

        harness_.advanceFrames(1);
        auto* fade = dynamic_cast<TransitionFade*>(harness_.runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
        harness_.advance(0.2);
        ASSERT_NE(screen<PlayArea>(), nullptr);
        EXPECT_FALSE(Director::getInstance()->isInTransition());
    }
}

TEST_F(PopupTest, TouchesAreLoggedWhereTheyEnd) {
    open(5);
    harness_.clearLog();
    harness_.touchDown({100, 100});
    harness_.touchMove({120.5f, 80.25f});
    harness_.touchUp({120.5f, 80.25f});
    // The move and the release report the same point, yet it is logged once, so the log comes from
    // the end of the touch alone.
    EXPECT_EQ(harness_.countLog("Vec2(120.50,80.25)"), 1u);
    EXPECT_EQ(popup->touchPoint, Vec2(120.5f, 80.25f));
    EXPECT_EQ(screen<PopupClass>(), popup);
}

TEST_F(PopupTest, TheBackKeyOpensOneExitPopupAndThenOnlyClicks) {
    open(5);
    harness_.audio().clear();
    harness_.keyRelease(KeyCode::Back);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(gameState().open_check, 1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_TRUE(played("tap.mp3"));

    harness_.audio().clear();
    harness_.keyRelease(KeyCode::Back);
    EXPECT_EQ(overlays(), 1u);
    const auto& calls = harness_.audioCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "stopAllEffects");
    EXPECT_EQ(calls[1].file, "click.mp3");
}

TEST_F(PopupTest, TheLevelButtonOpensTheExitPopupOnce) {
    open(5);
    harness_.tap(centre(popup->levelButton));
    EXPECT_EQ(overlays(), 1u);
    EXPECT_TRUE(played("click.mp3"));
    // The overlay's blocker now takes every tap, the level button's too
    harness_.tap(centre(popup->levelButton));
    // The replay button lies under the blocker too. Had the tap reached it, the play scene would
    // have replaced the popup within the half second.
    harness_.tap(centre(popup->replayButton));
    harness_.advance(0.5);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(screen<PopupClass>(), popup);
}

// Starts from a played level and not from open, so it needs the play scene's helpers for placing
// pieces and letters.
class LevelToLevelTest : public PlayAreaFixture {};

TEST_F(LevelToLevelTest, AFinishedLevelLeadsThroughThePopupToTheNextLetterAndOutToTheSelection) {
    playToJigsaw(25);
    placeAllPieces();
    placeAllLetters();
    ASSERT_EQ(play->view().stepsDone(), play->view().stepsTotal());
    const int ticks = gameState().CountTime;
    ASSERT_TRUE(harness_.advanceUntil(
        [&] { return screen<PopupClass>() && !Director::getInstance()->isInTransition(); }, 20));
    PopupClass* popup = screen<PopupClass>();
    EXPECT_THAT(analytics, ::testing::Contains("event AlphabetEnd25"));
    harness_.advance(2.5);
    int shown = 0;
    for (Sprite* star : popup->stars) shown += star->getOpacity() == 255;
    EXPECT_EQ(shown, ticks >= 30 ? 1 : ticks >= 20 ? 2 : 3) << ticks << " ticks";

    analytics.clear();
    harness_.tap(centre(popup->nextButton));
    EXPECT_EQ(analytics.front(), "event AlphabetNext25");
    ASSERT_TRUE(harness_.advanceUntil([&] { return screen<PlayArea>() != nullptr; }, 12));
    EXPECT_EQ(gameState().AlphaValue, 26);
    EXPECT_EQ(gameState().ExitName, "AlphabetExit26");

    // Out through the exit popup
    harness_.advance(1.0);
    harness_.keyRelease(KeyCode::Back);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    analytics.clear();
    harness_.tap({850, 250});
    EXPECT_EQ(analytics.front(), "event AlphabetExit26");
    ASSERT_TRUE(harness_.advanceUntil(
        [&] { return screen<LevelScreen>() && !Director::getInstance()->isInTransition(); }, 1));
    EXPECT_EQ(gameState().currentScreen, 26);
}

}  // namespace
