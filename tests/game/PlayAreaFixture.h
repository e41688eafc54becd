#pragma once

#include <string>
#include <vector>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/LevelPlayer.h"

#include "engine/render/Texture.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/FingerReach.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"
#include "tests/game/GameFixture.h"

// A level of the play scene, played as a child plays it: drags and taps at what is on screen
class PlayAreaFixture : public GameFixture {
protected:
    using GameFixture::GameFixture;

    // The name of the animation playing on track 0, empty for none
    static std::string animationOf(const engine::SkeletonNode* node) {
        const engine::TrackEntry* entry = node->getCurrent(0);
        return entry && entry->animation ? entry->animation->name : "";
    }

    // The sprite shows the picture file
    static bool shows(const engine::Sprite* sprite, const std::string& file) {
        const std::string& name = sprite->getTexture()->getName();
        return name.size() >= file.size() &&
               name.compare(name.size() - file.size(), file.size(), file) == 0;
    }

    // The point of what the node shows nearest the aim, on its ink, not in a hollow or a corner
    // of its box: a touch there takes it. The aim itself when nothing of the node shows
    engine::Vec2 onInk(engine::Node* node, engine::Vec2 aim) const {
        using engine::ShownPixels;
        const ShownPixels shown(node, ShownPixels::Extent::WithChildren, play);
        return shown.nearestShownPoint(node->getBoundingBox(), aim, 0.9f).value_or(aim);
    }
    engine::Vec2 onInk(engine::Node* node) const { return onInk(node, centre(node)); }

    void open(int letter) {
        gameState().AlphaValue = letter;
        runScreen<PlayArea>();
        play = screen<PlayArea>();
        ASSERT_NE(play, nullptr);
    }

    // The character onto its outline, then the egg grows
    void revealLetter() {
        harness_.advanceFrames(2);
        harness_.drag(onInk(play->view().character()),
                      fingerFor(play->view().outline()->getPosition()), 8);
        harness_.advance(1.2);
    }

    // Where the finger goes so the character's position lands on the point
    engine::Vec2 fingerFor(engine::Vec2 point) const {
        return point - engine::Vec2(0, kLetterCatalogue[gameState().AlphaValue].characterLift);
    }

    // Two wrapper taps and six shell taps
    void hatchEgg() {
        for (int i = 0; i < 2; ++i) harness_.tap(centre(play->view().eggWrapper()));
        for (int i = 0; i < 6; ++i) harness_.tap(centre(play->view().eggTop()));
    }

    // Up to the moment the pieces are loose
    void playToJigsaw(int letter) {
        open(letter);
        revealLetter();
        hatchEgg();
        harness_.advance(1.2);
    }

    // True when a walking letter covers the point, so a touch there would catch it
    bool letterAt(engine::Vec2 point) const {
        for (int k = 1; k <= play->view().letterCount(); ++k)
            if (play->view().isLetterLoose(k) &&
                play->view().letter(k)->getBoundingBox().containsPoint(point))
                return true;
        return false;
    }

    // True when a walking letter is within a finger's margin of the point, so a touch there on
    // empty ground would catch it
    bool letterNear(engine::Vec2 point) const {
        for (int k = 1; k <= play->view().letterCount(); ++k) {
            if (!play->view().isLetterLoose(k)) continue;
            const engine::Rect box = play->view().letter(k)->getBoundingBox();
            const engine::Rect reach(box.getMinX() - kFingerMargin, box.getMinY() - kFingerMargin,
                                     box.size.width + 2 * kFingerMargin,
                                     box.size.height + 2 * kFingerMargin);
            if (reach.containsPoint(point)) return true;
        }
        return false;
    }

    // Low on the piece, clear of the settings button that may cover the top of a corner piece
    engine::Vec2 grip(int k) const {
        engine::Rect box = play->view().piece(k)->getBoundingBox();
        return onInk(play->view().piece(k), {box.getMidX(), box.getMinY() + box.size.height / 4});
    }

    // Waits until no letter walks over the piece, then drags it to the point
    void dragPiece(int k, engine::Vec2 to) {
        harness_.advanceUntil([&] { return !letterAt(grip(k)); }, 10);
        harness_.drag(grip(k), to, 6);
    }

    void placePiece(int k) { dragPiece(k, play->view().pieceSlot(k)->getPosition()); }

    void placeAllPieces() {
        for (int k = 1; k <= play->view().pieceCount(); ++k) placePiece(k);
    }

    // Waits for a free letter to walk well inside the screen, away from the settings corner
    int waitForCatchableLetter(double maxSeconds = 15) {
        int found = 0;
        harness_.advanceUntil(
            [&] {
                for (int k = 1; k <= play->view().letterCount(); ++k) {
                    if (!play->view().isLetterLoose(k) || play->view().letter(k)->getScale() < 1)
                        continue;
                    engine::Vec2 c = centre(play->view().letter(k));
                    if (c.x > 120 && c.x < 900 && c.y > 250 && c.y < 620) {
                        found = k;
                        return true;
                    }
                }
                return false;
            },
            maxSeconds);
        return found;
    }

    // Waits for letter k to walk well inside the screen where no letter before it in the word
    // covers its middle, so a touch there catches it
    bool waitForLetter(int k, double maxSeconds = 20) {
        return harness_.advanceUntil(
            [&] {
                if (!play->view().isLetterLoose(k) || play->view().letter(k)->getScale() < 1)
                    return false;
                const engine::Vec2 c = centre(play->view().letter(k));
                if (c.x < 120 || c.x > 900 || c.y < 250 || c.y > 620) return false;
                const engine::Vec2 touched = onInk(play->view().letter(k));
                for (int other = 1; other < k; ++other)
                    if (play->view().isLetterLoose(other) &&
                        play->view().letter(other)->getBoundingBox().containsPoint(touched))
                        return false;
                return true;
            },
            maxSeconds);
    }

    // The first free shadow of the letter's own character, or 0
    int freeShadowFor(int k) const {
        for (int j = 1; j <= play->view().letterCount(); ++j)
            if (play->view().isShadowFree(j) &&
                play->view().letterShadow(j)->getTag() - 100 == play->view().letter(k)->getTag())
                return j;
        return 0;
    }

    // Touches the letter's ink near its middle and carries whatever letter the finger caught to the
    // point that the choice gives for it, and lets go there; returns the letter caught
    template <typename Choice>
    int carryLetter(int k, Choice target) {
        const engine::Vec2 from = onInk(play->view().letter(k));
        harness_.touchDown(from);
        const int caught = play->view().heldLetter();
        const engine::Vec2 to = target(caught);
        for (int step = 1; step <= 6; ++step) {
            harness_.advanceFrames(1);
            harness_.touchMove(from + (to - from) * (step / 6.0f));
        }
        harness_.touchUp(to);
        return caught;
    }

    engine::Vec2 ownShadow(int caught) const {
        const int j = freeShadowFor(caught);
        EXPECT_GT(j, 0) << "letter " << caught << " has no free shadow";
        return j ? play->view().letterShadow(j)->getPosition() : engine::Vec2(512, 600);
    }

    bool anyLetterFree() const {
        for (int k = 1; k <= play->view().letterCount(); ++k)
            if (play->view().isLetterLoose(k)) return true;
        return false;
    }

    // Catches the letters still free as they come and puts each on a free shadow of its own
    // character
    void placeAllLetters() {
        while (anyLetterFree()) {
            const int k = waitForCatchableLetter();
            ASSERT_GT(k, 0) << "no letter came by";
            const int caught = carryLetter(k, [this](int c) { return ownShadow(c); });
            ASSERT_GT(caught, 0);
        }
    }

    // The autoplay's level player on the open level, touch by touch, until the finale or the
    // time runs out; the phases it saw, in order
    std::vector<std::string> playWithLevelPlayer(uint64_t seed, double maxSeconds = 150) {
        Finger finger;
        Dice dice{seed};
        std::vector<std::string> phases;
        LevelPlayer player(play, finger, dice,
                           [&](const std::string& phase) { phases.push_back(phase); });
        harness_.advanceUntil(
            [&] {
                player.watch(harness_.time());
                if (finger.isIdle()) player.decide();
                finger.step(harness_.time());
                return phases.size() == 5;
            },
            maxSeconds);
        return phases;
    }

    PlayArea* play = nullptr;
};
