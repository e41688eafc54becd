#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/autoplay/AimProbe.h"
#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/LevelPlayer.h"
#include "apps/autoplay/NearestShown.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/action/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "game/Setting_panel.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// A small square picture, opaque only in its top-left quarter
Texture* quarterPicture() {
    constexpr int kSide = 4;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0);
    for (int y = 0; y < kSide / 2; ++y)
        for (int x = 0; x < kSide / 2; ++x)
            for (int c = 0; c < 4; ++c) rgba[(size_t(y) * kSide + x) * 4 + c] = 255;
    return Texture::createWithPixels(kSide, kSide, std::move(rgba), "quarter");
}

Texture* opaquePicture() {
    return Texture::createWithPixels(1, 1, {255, 255, 255, 255}, "opaque");
}

// A square frame, side units a side and opaque only on a border thick units wide
Texture* framePicture(int side, int thick, const char* name) {
    std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool border = std::min({x, y, side - 1 - x, side - 1 - y}) < thick;
            for (int c = 0; c < 4; ++c)
                rgba[(size_t(y) * size_t(side) + size_t(x)) * 4 + size_t(c)] = border ? 255 : 0;
        }
    return Texture::createWithPixels(side, side, std::move(rgba), name);
}

// What the screen shows, read from pictures: the top of a picture is its first row, the node
// drawn last is on top, and a faint or hidden node shows nothing a finger would aim at
class ShownPixelsTest : public ::testing::Test {
protected:
    ShownPixelsTest() : harness_(TestHarness::Options{}) {
        scene_ = Scene::create();
        harness_.runScene(scene_);
        harness_.advanceFrames(1);
    }

    // A sprite of the picture, 40 units a side, centred on the point
    Sprite* add(Texture* picture, Vec2 at) {
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setScale(40.0f / float(picture->getPixelsWide()));
        sprite->setPosition(at);
        scene_->addChild(sprite);
        return sprite;
    }

    TestHarness harness_;
    Scene* scene_ = nullptr;
};

TEST_F(ShownPixelsTest, APictureShowsWhereItsPixelsAreOnEitherAxis) {
    // World y grows upwards: the picture's top-left quarter lies left of and above its middle
    Sprite* sprite = add(quarterPicture(), {100, 100});
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 110}), 1);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {110, 110}), 0) << "right of the ink";
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 90}), 0) << "below the ink";
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {110, 90}), 0);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {70, 110}), 0) << "off the picture";

    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {110, 110}), 1);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 110}), 0);
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 90}), 1);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 110}), 0);

    sprite->setFlippedY(false);
    sprite->setOpacity(51);
    EXPECT_NEAR(shownAlpha(sprite, {90, 110}), 0.2f, 0.01f);
    sprite->setOpacity(255);
    sprite->setScaleY(0);
    EXPECT_FLOAT_EQ(shownAlpha(sprite, {90, 100}), 0) << "shrunk to nothing";
}

TEST_F(ShownPixelsTest, TheTopNodeIsTheLastDrawnThatShowsEnough) {
    Sprite* below = add(opaquePicture(), {100, 100});
    Sprite* above = add(opaquePicture(), {120, 100});
    // Where they overlap, then where only one lies
    EXPECT_EQ(topNodeAt(scene_, {110, 100}, 0.5f), above);
    EXPECT_EQ(topNodeAt(scene_, {85, 100}, 0.5f), below);
    EXPECT_EQ(topNodeAt(scene_, {135, 100}, 0.5f), above);
    EXPECT_EQ(topNodeAt(scene_, {300, 300}, 0.5f), nullptr);

    above->setOpacity(102);
    EXPECT_EQ(topNodeAt(scene_, {110, 100}, 0.5f), below) << "a faint node lets what is below show";
    EXPECT_EQ(topNodeAt(scene_, {110, 100}, 0.3f), above);
    above->setOpacity(255);
    above->setVisible(false);
    EXPECT_EQ(topNodeAt(scene_, {110, 100}, 0.5f), below);
}

// How far a point lies from what shows of two squares side by side, one whose ink spans x 80 to
// 120 and one from 129 to 169, both y 80 to 120: on the ink, at a finger's reach of 8 and just
// past it on every side, the nearer of two, a round reach at a corner, a tie to the one listed
// first, and what a cover hides
TEST_F(ShownPixelsTest, TheNearestNodeShownWithinReachAndItsDistance) {
    Sprite* left = add(opaquePicture(), {100, 100});
    Sprite* right = add(opaquePicture(), {149, 100});
    const std::vector<const Node*> both{left, right};
    struct Case {
        Vec2 point;
        const Node* nearest;
        // From the point to the nearest edge of the ink
        float distance;
    };
    const Case cases[] = {
        {{100.5f, 100.5f}, left, 0},
        {{150.5f, 100.5f}, right, 0},
        {{72.5f, 100.5f}, left, 7.5f},
        {{71.5f, 100.5f}, nullptr, 0},
        {{100.5f, 127.5f}, left, 7.5f},
        {{100.5f, 128.5f}, nullptr, 0},
        {{100.5f, 72.5f}, left, 7.5f},
        {{100.5f, 71.5f}, nullptr, 0},
        {{176.5f, 100.5f}, right, 7.5f},
        {{177.5f, 100.5f}, nullptr, 0},
        {{122.5f, 100.5f}, left, 2.5f},
        {{126.5f, 100.5f}, right, 2.5f},
        // Off the top-left corner, 5 and 5 away, then 6 and 6: a reach is round, not square
        {{75, 125}, left, 7.07f},
        {{74, 126}, nullptr, 0},
        {{100.5f, 400.5f}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const std::optional<NearestShown> found =
            nearestShown(ShownScene(scene_), c.point, both, 8, 0.5f);
        ASSERT_EQ(found.has_value(), c.nearest != nullptr);
        if (!found) continue;
        EXPECT_EQ(found->node, c.nearest);
        // Whole-unit steps reach the pixel nearest the edge, no more than one unit off
        EXPECT_NEAR(found->distance, c.distance, 1.0f);
    }

    // Halfway between the two inks, 4.5 from each: the one listed first
    EXPECT_EQ(nearestShown(ShownScene(scene_), {124.5f, 100.5f}, {left, right}, 8, 0.5f)->node,
              left);
    EXPECT_EQ(nearestShown(ShownScene(scene_), {124.5f, 100.5f}, {right, left}, 8, 0.5f)->node,
              right);
    // Only the nodes listed count, and a hidden one shows nothing
    EXPECT_EQ(nearestShown(ShownScene(scene_), {122.5f, 100.5f}, {right}, 8, 0.5f)->node, right);
    right->setVisible(false);
    EXPECT_FALSE(nearestShown(ShownScene(scene_), {126.5f, 100.5f}, {right}, 8, 0.5f));
    right->setVisible(true);
    // A cover over the left square's last 10 units: the point 5.5 right of its ink is 15.5
    // from what shows of it, out of reach
    Sprite* cover = add(opaquePicture(), {115, 100});
    cover->setScaleX(10);
    EXPECT_EQ(nearestShown(ShownScene(scene_), {125.5f, 100.5f}, both, 8, 0.5f)->node, right);
    EXPECT_FALSE(nearestShown(ShownScene(scene_), {125.5f, 100.5f}, {left}, 8, 0.5f));
}

// The shares of the touches over the levels of a plan: as even as whole numbers allow, all of
// them given out over the planned levels, none to a level past the plan
TEST(AimProbeShares, TheTouchesAreSharedOutEvenlyOverThePlannedLevels) {
    struct Case {
        int touches;
        int levels;
    };
    // An even split, a remainder, fewer touches than levels, one level, no touches
    for (const Case c :
         {Case{6, 3}, Case{7, 3}, Case{11, 4}, Case{2, 3}, Case{5, 1}, Case{0, 2}, Case{520, 26}}) {
        SCOPED_TRACE(std::to_string(c.touches) + " over " + std::to_string(c.levels));
        AimProbe probe(c.touches, c.levels);
        const int low = c.touches / c.levels;
        const int high = low + (c.touches % c.levels ? 1 : 0);
        int total = 0;
        for (int level = 1; level <= c.levels; ++level) {
            probe.levelStarted(level);
            EXPECT_GE(probe.levelShare(), low) << "level " << level;
            EXPECT_LE(probe.levelShare(), high) << "level " << level;
            total += probe.levelShare();
        }
        EXPECT_EQ(total, c.touches);
        for (int past = 1; past <= 2; ++past) {
            probe.levelStarted(c.levels + past);
            EXPECT_LE(probe.levelShare(), 0) << past << " past the plan";
        }
    }
}

class AimProbeTest : public PlayAreaFixture {
protected:
    static constexpr int kLetter = 4;

    // The bot's loop over the open level: an aimed touch when one is due, else the player's
    // stroke; the phases the level reached
    std::vector<std::string> playWithProbe(AimProbe& probe, uint64_t seed) {
        Finger finger;
        Dice dice{seed};
        std::vector<std::string> phases;
        LevelPlayer player(play, finger, dice,
                           [&](const std::string& phase) { phases.push_back(phase); });
        probe.levelStarted(harness_.time());
        harness_.advanceUntil(
            [&] {
                player.watch(harness_.time());
                if (finger.isIdle() && !probe.aim(play->view(), finger, dice, harness_.time()))
                    player.decide();
                finger.step(harness_.time());
                return phases.size() == 5;
            },
            200);
        return phases;
    }

    // Steps the finger through its strokes
    void runFinger(Finger& finger) {
        for (int i = 0; i < 30 && !finger.isIdle(); ++i) {
            finger.step(harness_.time());
            harness_.advanceFrames(1);
        }
    }

    void hideLetters() {
        for (int i = 1; i <= play->view().letterCount(); ++i)
            play->view().letter(i)->setVisible(false);
    }

    // The walking letters stopped and led far off the screen, where nothing reaches them
    void leadLettersAway() {
        for (int i = 1; i <= play->view().letterCount(); ++i) {
            play->view().letter(i)->stopAllActions();
            play->view().letter(i)->setPosition(-3000, -3000);
        }
    }

    // Piece k as a still picture of its own at the point, at full size, the only piece shown
    // beside any others made so
    void makePiece(int k, Texture* picture, Vec2 at) {
        Sprite* piece = play->view().piece(k);
        piece->stopAllActions();
        piece->setTexture(picture);
        piece->setScale(1);
        piece->setPosition(at);
        piece->setVisible(true);
    }

    // A small scene on the jigsaw: no letter near, every piece hidden but the two made plain
    // squares of 40 units, piece 1 at x 280 to 320 and piece 2 at x 330 to 370, both y 280 to 320
    void twoSquares() {
        playToJigsaw(kLetter);
        ASSERT_GE(play->view().pieceCount(), 2);
        leadLettersAway();
        for (int k = 1; k <= play->view().pieceCount(); ++k)
            play->view().piece(k)->setVisible(false);
        makePiece(1, framePicture(40, 20, "square"), {300, 300});
        makePiece(2, framePicture(40, 20, "square"), {350, 300});
        harness_.advanceFrames(1);
    }

    // The probe reads the landing, the game has the touch, the probe judges it, the finger lifts
    void touchAndJudge(AimProbe& probe, Vec2 point) {
        const AimProbe::Landing landing = AimProbe::look(play->view(), point);
        harness_.touchDown(point);
        probe.judge(play->view(), landing);
        harness_.touchUp(point);
        harness_.advanceFrames(1);
    }

    // A landing on the item, as the probe reads one that can be taken
    static AimProbe::Landing on(AimProbe::Kind kind, int index) {
        AimProbe::Landing landing;
        landing.item = AimProbe::Item{kind, index};
        landing.takeable = true;
        return landing;
    }
};

// Each touch is judged by what the game took: the item it landed on is a hit, another piece, a
// letter, the character or nothing is a miss of that kind, counted for the kind it landed on
TEST_F(AimProbeTest, ATouchIsJudgedByWhatTheGameTook) {
    AimProbe probe(0, 1);

    // The character, before the egg
    open(kLetter);
    harness_.advanceFrames(2);
    harness_.touchDown(onInk(play->view().character()));
    ASSERT_TRUE(play->view().holdsCharacter());
    probe.judge(play->view(), on(AimProbe::Piece, 1));
    probe.judge(play->view(), on(AimProbe::Character, 0));
    harness_.touchUp(onInk(play->view().character()));

    playToJigsaw(kLetter);
    // Piece 2 taken: aimed at piece 2, piece 3 and letter 1
    harness_.advanceUntil([&] { return !letterAt(grip(2)); }, 10);
    harness_.touchDown(grip(2));
    ASSERT_EQ(play->view().heldPiece(), 2);
    probe.judge(play->view(), on(AimProbe::Piece, 2));
    probe.judge(play->view(), on(AimProbe::Piece, 3));
    probe.judge(play->view(), on(AimProbe::Letter, 1));
    harness_.touchUp(grip(2));
    harness_.advance(1);

    // A letter taken: aimed at it, at another letter and at piece 1
    const int k = waitForCatchableLetter();
    ASSERT_GT(k, 0);
    harness_.touchDown(onInk(play->view().letter(k)));
    const int caught = play->view().heldLetter();
    ASSERT_GT(caught, 0);
    probe.judge(play->view(), on(AimProbe::Letter, caught));
    probe.judge(play->view(), on(AimProbe::Letter, caught % play->view().letterCount() + 1));
    probe.judge(play->view(), on(AimProbe::Piece, 1));
    harness_.touchUp(centre(play->view().letter(caught)));
    harness_.advance(1);

    // Nothing taken, in the middle of the slots
    const Vec2 empty(512, 470);
    harness_.advanceUntil([&] { return !letterNear(empty); }, 10);
    harness_.touchDown(empty);
    ASSERT_EQ(play->view().heldPiece(), 0);
    ASSERT_FALSE(play->view().holdsCharacter());
    ASSERT_EQ(play->view().heldLetter(), 0);
    probe.judge(play->view(), on(AimProbe::Piece, 1));
    probe.judge(play->view(), on(AimProbe::Letter, 1));
    probe.judge(play->view(), on(AimProbe::Character, 0));
    harness_.touchUp(empty);

    const AimProbe::Tally& pieces = probe.tally(AimProbe::Piece);
    EXPECT_EQ(pieces.aimed, 5);
    EXPECT_EQ(pieces.taken, 1);
    EXPECT_EQ(pieces.missed[AimProbe::OtherPiece], 1);
    EXPECT_EQ(pieces.missed[AimProbe::SomeLetter], 1);
    EXPECT_EQ(pieces.missed[AimProbe::TheCharacter], 1);
    EXPECT_EQ(pieces.missed[AimProbe::Nothing], 1);
    const AimProbe::Tally& letters = probe.tally(AimProbe::Letter);
    EXPECT_EQ(letters.aimed, 4);
    EXPECT_EQ(letters.taken, 1);
    EXPECT_EQ(letters.missed[AimProbe::OtherPiece], 1);
    EXPECT_EQ(letters.missed[AimProbe::SomeLetter], 1);
    EXPECT_EQ(letters.missed[AimProbe::TheCharacter], 0);
    EXPECT_EQ(letters.missed[AimProbe::Nothing], 1);
    const AimProbe::Tally& character = probe.tally(AimProbe::Character);
    EXPECT_EQ(character.aimed, 2);
    EXPECT_EQ(character.taken, 1);
    EXPECT_EQ(character.missed[AimProbe::Nothing], 1);

    testing::internal::CaptureStdout();
    probe.report();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("aim: 3 of 11 touches took what was aimed at"), std::string::npos) << out;
}

// A touch lands only where a free piece or letter is what shows: on a piece in plain view or
// under a faint veil, on the uncovered side of the window, and not at all where something
// covers every one of them
TEST_F(AimProbeTest, ATouchLandsOnlyWhereAFreeItemShows) {
    playToJigsaw(kLetter);
    hideLetters();
    Finger finger;
    Dice dice{3};
    AimProbe probe(100, 1);
    probe.levelStarted(harness_.time());
    const AimProbe::Tally& pieces = probe.tally(AimProbe::Piece);
    // One aimed touch, run to its end; whether it landed
    auto touch = [&] {
        harness_.advance(2);
        const int before = pieces.aimed;
        const bool aimed = probe.aim(play->view(), finger, dice, harness_.time() + 10);
        runFinger(finger);
        EXPECT_TRUE(finger.isIdle());
        EXPECT_EQ(pieces.aimed, before + (aimed ? 1 : 0));
        return aimed;
    };
    ASSERT_TRUE(touch());
    EXPECT_EQ(pieces.taken, 1) << "a piece in plain view is taken where it shows";
    EXPECT_EQ(probe.tally(AimProbe::Letter).aimed, 0) << "hidden letters are no aim";

    // A picture over the whole window, above every piece, from faint to nearly opaque
    Sprite* cover = Sprite::createWithTexture(opaquePicture());
    cover->setScale(4000);
    cover->setPosition(512, 384);
    play->addChild(cover, 100);
    cover->setOpacity(90);
    EXPECT_TRUE(touch()) << "the pieces show through a faint veil";
    cover->setOpacity(166);
    EXPECT_FALSE(touch()) << "behind a thick veil nothing free shows";
    cover->setOpacity(255);
    EXPECT_FALSE(touch());

    // Covering the left half of the window: every touch lands on a piece of the right half
    cover->setScaleX(512);
    cover->setPositionX(256);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int taken = pieces.taken;
        ASSERT_TRUE(touch());
        const Vec2 at = play->view().touchPoint();
        // On what shows of a piece, or just beside it
        EXPECT_GT(at.x, 512 - AimProbe::kFingerReach);
        EXPECT_EQ(pieces.taken, taken + 1);
        // Near the middle of the piece it took, not at an edge of what shows
        bool nearAMiddle = false;
        for (int k = 1; k <= play->view().pieceCount(); ++k) {
            const Rect box = play->view().piece(k)->getBoundingBox();
            nearAMiddle = nearAMiddle || (std::abs(at.x - box.getMidX()) < 0.35f * box.size.width &&
                                          std::abs(at.y - box.getMidY()) < 0.35f * box.size.height);
        }
        EXPECT_TRUE(nearAMiddle) << at.x << "," << at.y;
    }
    cover->setVisible(false);
    EXPECT_TRUE(touch()) << "once the cover goes";

    // One piece alone shows, by the window's right edge: the whole width of the window is
    // looked at
    Sprite* piece = play->view().piece(1);
    piece->setPositionX(1024 - piece->getBoundingBox().size.width / 2 - 8);
    ASSERT_GT(piece->getBoundingBox().getMinX(), 768) << "the piece lies past the window's height";
    for (int k = 1; k <= play->view().pieceCount(); ++k) play->view().piece(k)->setVisible(k == 1);
    const int taken = pieces.taken;
    EXPECT_TRUE(touch());
    EXPECT_EQ(pieces.taken, taken + 1);
}

// What the finger lands on is the item that shows nearest it within a finger's reach, judged by
// the plain geometry of two squares: on either, beside one at the reach and past it on every
// side, between the two the nearer one, and none at all out of reach of both
TEST_F(AimProbeTest, ATouchLandsOnTheItemShownNearestWithinAFingersReach) {
    twoSquares();
    struct Case {
        Vec2 point;
        // Piece landed on, 0 for none
        int piece;
        float distance;
    };
    const Case cases[] = {
        {{300.5f, 300.5f}, 1, 0},    {{350.5f, 300.5f}, 2, 0},    {{272.5f, 300.5f}, 1, 7.5f},
        {{271.5f, 300.5f}, 0, 0},    {{300.5f, 327.5f}, 1, 7.5f}, {{300.5f, 328.5f}, 0, 0},
        {{300.5f, 272.5f}, 1, 7.5f}, {{300.5f, 271.5f}, 0, 0},    {{377.5f, 300.5f}, 2, 7.5f},
        {{378.5f, 300.5f}, 0, 0},    {{322.5f, 300.5f}, 1, 2.5f}, {{327.5f, 300.5f}, 2, 2.5f},
        {{350.5f, 340.5f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const AimProbe::Landing landing = AimProbe::look(play->view(), c.point);
        ASSERT_EQ(landing.item.has_value(), c.piece != 0);
        if (!landing.item) continue;
        EXPECT_EQ(landing.item->kind, AimProbe::Piece);
        EXPECT_EQ(landing.item->index, c.piece);
        EXPECT_NEAR(landing.distance, c.distance, 1.0f);
        EXPECT_TRUE(landing.takeable);
    }

    // A piece on its way somewhere is landed on but cannot be taken yet
    play->view().piece(2)->runAction(MoveBy::create(1, {0, 5}));
    const AimProbe::Landing moving = AimProbe::look(play->view(), {350.5f, 300.5f});
    ASSERT_TRUE(moving.item);
    EXPECT_EQ(moving.item->index, 2);
    EXPECT_FALSE(moving.takeable);
}

// In the small scene, real touches counted by what the game took: a touch on piece 1 takes it, one
// on piece 2 drawn over piece 1 is a miss to another piece (the game asks piece 1 first), one on
// piece 1 drawn over a letter is a miss to the letter (the game asks the letters first); a touch
// with nothing in reach and one on a piece still moving are kept apart from the count
TEST_F(AimProbeTest, RealTouchesInASmallSceneAreCountedByWhatTheGameTook) {
    twoSquares();
    AimProbe probe(0, 1);
    const AimProbe::Tally& pieces = probe.tally(AimProbe::Piece);

    touchAndJudge(probe, {300.5f, 300.5f});
    EXPECT_EQ(pieces.aimed, 1);
    EXPECT_EQ(pieces.taken, 1) << "the piece touched was taken";

    // Nothing within reach: the game takes nothing and the touch is no aim at all
    touchAndJudge(probe, {500.5f, 300.5f});
    EXPECT_EQ(pieces.aimed, 1);
    EXPECT_EQ(probe.emptyGround(), 1);

    // Piece 2 over piece 1's right half
    makePiece(1, framePicture(40, 20, "square"), {300, 300});
    makePiece(2, framePicture(40, 20, "square"), {320, 300});
    play->view().piece(2)->setLocalZOrder(play->view().piece(1)->getLocalZOrder() + 1);
    harness_.advanceFrames(1);
    touchAndJudge(probe, {310.5f, 300.5f});
    EXPECT_EQ(pieces.aimed, 2);
    EXPECT_EQ(pieces.missed[AimProbe::OtherPiece], 1) << "piece 1 took the touch on piece 2";

    // Piece 1 over the middle of a letter: a point of piece 1 with the letter's ink beneath
    SkeletonNode* letter = play->view().letter(1);
    letter->setPosition(600, 400);
    makePiece(1, framePicture(40, 20, "square"), worldCentre(letter));
    play->view().piece(1)->setLocalZOrder(letter->getLocalZOrder() + 1);
    makePiece(2, framePicture(40, 20, "square"), {200, 600});
    harness_.advanceFrames(1);
    std::optional<Vec2> overLetter;
    const Rect box = worldBox(play->view().piece(1));
    for (float x = box.getMinX() + 0.5f; x < box.getMaxX() && !overLetter; x += 1)
        for (float y = box.getMinY() + 0.5f; y < box.getMaxY() && !overLetter; y += 1)
            if (shownAlpha(letter, {x, y}) >= 0.5f) overLetter = Vec2(x, y);
    ASSERT_TRUE(overLetter) << "the letter has ink under the piece";
    touchAndJudge(probe, *overLetter);
    EXPECT_EQ(pieces.aimed, 3);
    EXPECT_EQ(pieces.missed[AimProbe::SomeLetter], 1) << "the letter took the touch on piece 1";
    EXPECT_EQ(probe.tally(AimProbe::Letter).aimed, 0);

    // Piece 2 on its way: the game cannot take it, and the touch is counted apart
    play->view().piece(2)->runAction(MoveBy::create(1, {5, 0}));
    touchAndJudge(probe, worldCentre(play->view().piece(2)));
    EXPECT_EQ(pieces.aimed, 3);
    EXPECT_EQ(probe.moving().aimed, 1);
    EXPECT_EQ(probe.moving().missed[AimProbe::Nothing], 1);

    EXPECT_EQ(pieces.taken, 1);
    EXPECT_EQ(pieces.missed[AimProbe::Nothing], 0);
    EXPECT_EQ(probe.emptyGround(), 1);
    testing::internal::CaptureStdout();
    probe.report();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("aim: pieces: 1 of 3 touches took the one aimed at (instead: another "
                       "piece 1, a letter 1, the character 0, nothing 0)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("aim: not counted: 1 touches on a piece still flying out or home (they "
                       "took: a piece 0, a letter 0, the character 0, nothing 1), 1 with nothing "
                       "within 8 units"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("aim: 1 of 3 touches took what was aimed at"), std::string::npos) << out;
}

// A child's eyes and hand follow what was chosen: the finger lands a reaction time of 150 to 300
// ms later on the same place of a letter that has walked on meanwhile, far enough that where it
// was is no longer on it
TEST_F(AimProbeTest, TheFingerLandsAReactionTimeLaterOnTheItemWhereItHasGone) {
    playToJigsaw(kLetter);
    for (int k = 1; k <= play->view().pieceCount(); ++k) play->view().piece(k)->setVisible(false);
    leadLettersAway();
    SkeletonNode* letter = play->view().letter(1);
    Finger finger;
    Dice dice{17};
    AimProbe probe(100, 1);
    probe.levelStarted(harness_.time());
    const AimProbe::Tally& letters = probe.tally(AimProbe::Letter);
    constexpr float kSpeed = 500;
    double quickest = 1, slowest = 0;
    for (int touch = 0; touch < 8; ++touch) {
        SCOPED_TRACE(touch);
        // Walking right at a steady pace, from well inside the screen
        letter->stopAllActions();
        letter->setScale(1);
        letter->setPosition(250, 400);
        letter->runAction(MoveBy::create(2, {2 * kSpeed, 0}));
        harness_.advanceFrames(1);
        const double chosenAt = harness_.time();
        const Rect chosenBox = worldBox(letter);
        ASSERT_TRUE(probe.aim(play->view(), finger, dice, chosenAt + 10.0 * (touch + 1)));
        double landedAt = -1;
        for (int frame = 0; frame < 30 && landedAt < 0; ++frame) {
            finger.step(harness_.time());
            if (letters.aimed + probe.emptyGround() > touch)
                landedAt = harness_.time();
            else
                harness_.advanceFrames(1);
        }
        ASSERT_GE(landedAt, 0) << "the finger landed";
        const double reaction = landedAt - chosenAt;
        EXPECT_GE(reaction, AimProbe::kReactionLow - 1e-9);
        EXPECT_LT(reaction, AimProbe::kReactionHigh + TestHarness::kFrame + 1e-9);
        quickest = std::min(quickest, reaction);
        slowest = std::max(slowest, reaction);
        EXPECT_EQ(letters.aimed, touch + 1) << "the letter was within reach where it had gone";
        EXPECT_EQ(play->view().heldLetter(), 1) << "and the game took it";
        // Where it was chosen lies behind the letter now
        const Vec2 at = play->view().touchPoint();
        const float walked = worldBox(letter).getMinX() - chosenBox.getMinX();
        EXPECT_GE(walked, kSpeed * AimProbe::kReactionLow - 1);
        EXPECT_GE(at.x, chosenBox.getMinX() + walked);
        runFinger(finger);
    }
    EXPECT_EQ(probe.emptyGround(), 0);
    // Drawn at random, not one time for all
    EXPECT_GT(slowest - quickest, 0.04);
}

// A child's aim scatters: the finger lands sometimes just beside what shows, yet always within a
// finger's reach of it. A frame 60 units a side with a hole 36 units wide has its visible middle
// in the hole, where most of the scatter falls: none of it lands deeper than 10 units inside the
// hole or more than 8 beyond the frame
TEST_F(AimProbeTest, AScatteredAimLandsWithinAFingersReachOfTheInk) {
    playToJigsaw(kLetter);
    leadLettersAway();
    // Away from the piece's slot, which would take it when the finger lets go
    const Vec2 middle(150, 400);
    ASSERT_GT(middle.distance(play->view().pieceSlot(1)->getPosition()), 100);
    Finger finger;
    Dice dice{23};
    constexpr int kTouches = 30;
    AimProbe probe(kTouches, 1);
    probe.levelStarted(harness_.time());
    int beside = 0;
    for (int touch = 0; touch < kTouches; ++touch) {
        SCOPED_TRACE(touch);
        // The game shows every loose piece again once one is let go
        for (int k = 2; k <= play->view().pieceCount(); ++k)
            play->view().piece(k)->setVisible(false);
        makePiece(1, framePicture(60, 12, "frame"), middle);
        harness_.advanceFrames(1);
        // A clock far enough on that a touch is always due
        ASSERT_TRUE(probe.aim(play->view(), finger, dice, harness_.time() + 10.0 * (touch + 1)));
        runFinger(finger);
        const Vec2 off = play->view().touchPoint() - middle;
        const float out = std::max(std::abs(off.x), std::abs(off.y));
        EXPECT_GE(out, 18 - AimProbe::kFingerReach - 0.5f) << off.x << "," << off.y;
        EXPECT_LE(out, 30 + AimProbe::kFingerReach + 0.5f) << off.x << "," << off.y;
        if (out < 18 || out > 30) ++beside;
    }
    EXPECT_EQ(probe.tally(AimProbe::Piece).aimed, kTouches);
    EXPECT_EQ(probe.emptyGround(), 0);
    EXPECT_EQ(probe.offTheInk(), beside);
    EXPECT_GT(beside, 0) << "some land beside the ink";
    EXPECT_LT(beside, kTouches) << "and some on it";
}

// A child tries what is still on the move too: pieces flying out of the egg are aimed at and
// kept apart from the count, and a letter still growing is aimed at and counted
TEST_F(AimProbeTest, ItemsStillOnTheMoveAreAimedAt) {
    open(kLetter);
    revealLetter();
    hatchEgg();
    // The pieces show the letter whole, then fly out; the letters have not come in yet
    harness_.advance(0.2);
    Finger finger;
    Dice dice{29};
    AimProbe probe(100, 1);
    probe.levelStarted(harness_.time());
    ASSERT_TRUE(probe.aim(play->view(), finger, dice, harness_.time() + 10));
    runFinger(finger);
    EXPECT_EQ(probe.moving().aimed, 1);
    EXPECT_EQ(probe.tally(AimProbe::Piece).aimed, 0);

    // Loose now; one letter, half grown, in the middle of the screen
    harness_.advance(1.5);
    for (int k = 1; k <= play->view().pieceCount(); ++k) play->view().piece(k)->setVisible(false);
    leadLettersAway();
    SkeletonNode* letter = play->view().letter(1);
    letter->setPosition(512, 400);
    letter->setScale(0.5f);
    harness_.advanceFrames(1);
    ASSERT_TRUE(probe.aim(play->view(), finger, dice, harness_.time() + 10));
    runFinger(finger);
    const AimProbe::Tally& letters = probe.tally(AimProbe::Letter);
    EXPECT_EQ(letters.aimed, 1);
    EXPECT_EQ(letters.taken, 1);
}

// A touch that landed on the settings button opened them over the level: the next thing the
// probe does is close them, as a child would, so that the level can go on
TEST_F(AimProbeTest, SettingsOpenedByATouchAreClosedAgain) {
    playToJigsaw(kLetter);
    Setting_panel* panel = play->view().settingPanel();
    harness_.tap(worldCentre(panel->settingsButton));
    harness_.advance(1);
    ASSERT_EQ(panel->openState, 1);
    Finger finger;
    Dice dice{31};
    AimProbe probe(10, 1);
    probe.levelStarted(harness_.time());
    ASSERT_TRUE(probe.aim(play->view(), finger, dice, harness_.time()));
    runFinger(finger);
    EXPECT_EQ(panel->openState, 0);
    EXPECT_EQ(probe.tally(AimProbe::Piece).aimed + probe.tally(AimProbe::Letter).aimed, 0)
        << "closing them is no aimed touch";
}

// Each level gets its own share and no more, however long it lasts
TEST_F(AimProbeTest, EachLevelTakesItsShareAndNoMore) {
    playToJigsaw(kLetter);
    Finger finger;
    Dice dice{5};
    AimProbe probe(4, 2);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        probe.levelStarted(harness_.time());
        int aimed = 0;
        for (int i = 0; i < 6; ++i) {
            harness_.advance(2);
            if (probe.aim(play->view(), finger, dice, harness_.time() + 10)) ++aimed;
            runFinger(finger);
        }
        EXPECT_EQ(aimed, level <= 2 ? 2 : 0);
    }
}

// The touches of a level with many items to place come at moments apart, not all at once
TEST_F(AimProbeTest, TouchesComeAtMomentsApart) {
    open(26);
    Finger finger;
    Dice dice{11};
    std::vector<std::string> phases;
    LevelPlayer player(play, finger, dice,
                       [&](const std::string& phase) { phases.push_back(phase); });
    AimProbe probe(4, 1);
    probe.levelStarted(harness_.time());
    std::vector<double> times;
    harness_.advanceUntil(
        [&] {
            player.watch(harness_.time());
            if (finger.isIdle()) {
                if (probe.aim(play->view(), finger, dice, harness_.time()))
                    times.push_back(harness_.time());
                else
                    player.decide();
            }
            finger.step(harness_.time());
            return times.size() == 3;
        },
        60);
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.3 - TestHarness::kFrame) << i;
}

// Over a whole level every touch of its share lands before the last item is placed, some on
// pieces, some on letters and one on the character, and most take what they landed on
TEST_F(AimProbeTest, ALevelGetsItsWholeShareOnBothKinds) {
    constexpr int kTouches = 40;
    open(14);
    AimProbe probe(kTouches, 1);
    const std::vector<std::string> phases = playWithProbe(probe, 7);
    ASSERT_EQ(phases.size(), 5u) << "the level plays to its finale";
    const AimProbe::Tally& pieces = probe.tally(AimProbe::Piece);
    const AimProbe::Tally& letters = probe.tally(AimProbe::Letter);
    const AimProbe::Tally& character = probe.tally(AimProbe::Character);
    EXPECT_EQ(pieces.aimed + letters.aimed + character.aimed, kTouches);
    EXPECT_GT(pieces.aimed, 0);
    EXPECT_GT(letters.aimed, 0);
    // Once, before it is placed: held, it follows the finger
    EXPECT_EQ(character.aimed, 1);
    EXPECT_GE(pieces.taken + letters.taken + character.taken, kTouches * 8 / 10);
}

}  // namespace
