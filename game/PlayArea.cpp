#include "game/PlayArea.h"

#include <algorithm>
#include <cmath>

#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/PlayAreaCatalogue.h"
#include "game/ScenePictures.h"
#include "game/Setting_panel.h"
#include "game/SkeletonStandIn.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
constexpr int kSettingPanelZ = 100000;
constexpr float kTimeTick = 5;
constexpr int kObjectIdles = 500;
// The gap left between a waiting piece and the settings button
constexpr float kClearOfSettings = 2;
}  // namespace

Scene* PlayArea::createScene() {
    return sceneWithScreen<PlayArea>();
}

bool PlayArea::init() {
    if (!Layer::init()) return false;
    viewScale(this);
    PromoDeck::showBannerAdsTop();

    const int n = gameState().AlphaValue;
    firebase::analytics::SetCurrentScreen("Alphabet", "Alphabet");
    firebase::analytics::LogEvent(formatString("AlphabetStart%d", n).c_str());
    gameState().PrevName = formatString("AlphabetPrev%d", n);
    gameState().NextName = formatString("AlphabetNext%d", n);
    gameState().ExitName = formatString("AlphabetExit%d", n);

    settingPanel = Setting_panel::create();
    addChild(settingPanel, kSettingPanelZ);
    gameState().CountTime = 1;

    for (int m = 1; m <= 26; ++m) alphaNames.push_back(kLetterCatalogue[m].word);
    for (int m = 1; m <= 26; ++m) objectNames.push_back(kLetterCatalogue[m].objectName);
    word = alphaNames[n - 1];
    wordLength = static_cast<int>(word.size()) + 1;

    const Size win = Director::getInstance()->getWinSize();
    const float sx = designScaleX(), sy = designScaleY();
    const Vec2 centre(win.width / 2, win.height / 2);

    playBg = addSurroundBackground(this, "play_area_bg", centre);
    playBg->setScale(sx, sy);
    playBg2 = addSurroundBackground(this, "play_area_bg", centre);
    playBg2->setScale(sx, sy);

    placeIconAd();

    moreButton = Sprite::create("more.png");
    moreButton->setScale(0.4f);
    moreButton->setRotation(-40);
    moreButton->setPosition(2000 * sx, 2000 * sy);
    addChild(moreButton);

    alphaShadow = addSprite(this, formatString("alphabet_%d_shadow.png", n).c_str(), centre);

    const char letter = word[0];
    log("json %c", letter);
    alphaCharacter = SkeletonNode::createWithJsonFile(formatString("%c.json", letter),
                                                      formatString("%c.atlas", letter), 1.0f);
    standInForBrokenSkeleton(alphaCharacter, formatString("alphabet_%d.png", n));
    alphaCharacter->setPosition(882.39f, 400);
    addChild(alphaCharacter, 2);
    alphaCharacter->addAnimation(0, "Jump", true, 0);

    const Vec2 eggPoint(win.width / 2, win.height / 2 + 70);
    eggDown = addSprite(this, "egg_down1.png", eggPoint);
    eggDown->setScale(0);
    objectScale = kLetterCatalogue[n].objectScale;

    const std::string& object = objectNames[n - 1];
    wordObject = SkeletonNode::createWithJsonFile(object + ".json", object + ".atlas", 1.0f);
    standInForBrokenSkeleton(wordObject, object + ".png");
    wordObject->setPosition(519.99f, 265.33f);
    addChild(wordObject);
    wordObject->setScale(0);
    for (int j = 1; j <= kObjectIdles; ++j)
        wordObject->addAnimation(0, j % 3 == 0 ? "Idle_EB" : "Idle", false, 0);

    eggUp = addSprite(this, "egg_up1.png", eggPoint);
    eggUp->setScale(0);
    eggWrapper = addSprite(this, "egg_wraper_1.png", eggPoint);
    eggWrapper->setScale(0);

    letterScale = 0.6f;
    pieceCount = kLetterCatalogue[n].pieces;
    // Every slot before the first piece, so the pieces draw above all slots
    for (int p = 1; p <= pieceCount; ++p) {
        pieceShadows[p] = addSprite(
            this, formatString("Latter_%d_pieceShadow_%d.png", n, p).c_str(), {300, 300}, 2);
        pieceShadows[p]->setOpacity(254);
        pieceShadows[p]->setScale(0);
    }
    for (int p = 1; p <= pieceCount; ++p) {
        pieces[p] =
            addSprite(this, formatString("Latter_%d_piece%d.png", n, p).c_str(), {300, 300}, 2);
        pieces[p]->setOpacity(254);
        pieces[p]->setScale(0);
    }

    for (int i = 1; i < wordLength; ++i)
        letterTargets[i] = {kLetterTargets[n][i].x, kLetterTargets[n][i].y};
    for (int p = 1; p <= pieceCount; ++p) {
        Vec2 point(kPiecePoints[n][p].x, kPiecePoints[n][p].y);
        // A's first piece follows the window
        if (n == 1 && p == 1) point = {win.width / 2, win.height / 2 + 50};
        pieceShadows[p]->setPosition(point);
        pieces[p]->setPosition(point);
    }

    const std::vector<LetterPoint>& homes = pieceHomeRow(pieceCount);
    for (int p = 1; p <= pieceCount; ++p) pieceHomes[p] = {homes[p - 1].x, homes[p - 1].y};
    shufflePieceHomes();
    keepHomesInReach();

    for (int i = 1; i <= 10; ++i)
        letterEntryPoints[i] = {kLetterEntryPoints[i].x, kLetterEntryPoints[i].y};
    buildLetterRow();

    brush = addSprite(this, "brush.png", {-10000, -6521455}, -1);

    stepsTotal = wordLength + pieceCount - 1;
    log("final total %d", stepsTotal);

    for (int m = 1; m <= 26; ++m) slotNames[m] = kFaceSlotNames[m];
    schedule(ENGINE_SCHEDULE_SELECTOR(PlayArea::TimeCount), kTimeTick);
    eggCrackStep = 1;

    touchListener = listenToTouches(true);
    listenToKeys();
    return true;
}

void PlayArea::onEnterTransitionDidFinish() {
    GameLayer::onEnterTransitionDidFinish();
    // Once the scene before has gone with its pictures: what is still to come here (the egg
    // cracking, the coloured letter), then the stars
    ScenePictures::prepare({ScenePictures::play(gameState().AlphaValue), ScenePictures::popup(),
                            ScenePictures::exitPopup()},
                           {ScenePictures::playSkeletons(gameState().AlphaValue)});
}

void PlayArea::placeIconAd() {
    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();
    adIcon = addSprite(this, "ad-icon_quillberry.png", {-2000 * sx, -2000 * sy}, 10);
    adIcon->setScale(k);
    adIcon->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, k), ScaleTo::create(0.5f, k * 0.9f), nullptr)));
    if (PromoDeck::isIconADLoaded() && bannerHeightForLayout() >= 21) {
        adIcon->setPosition(-2000 * sx, -2000 * sy);
        gameState().StoreiconadX = -2000;
        gameState().StoreiconadY = -1989;
        const float banner = static_cast<float>(bannerHeightForLayout());
        PromoDeck::showIconAd(
            gameState().StoreiconadX * sx,
            sy * (gameState().StoreiconadY -
                  gameState().StoreiconadY * banner / gameState().Device_Resosultion_Height),
            100, 100);
    } else {
        PromoDeck::hideIconAd();
    }
}

void PlayArea::shufflePieceHomes() {
    Random& random = Random::instance();
    const unsigned kinds = static_cast<unsigned>(pieceCount) + 3;
    // At least one shuffle, at most pieceCount + 3
    for (unsigned t = 1; t <= random() % kinds + 1; ++t)
        std::shuffle(pieceHomes + 1, pieceHomes + 1 + pieceCount, random);
}

// A loose piece waits wholly inside the window and clear of the settings button, whatever home
// the shuffle gave it: a touch there would open the settings. A home too near an edge moves in,
// and one under the button moves just far enough out, to its right or below it, the shorter way
void PlayArea::keepHomesInReach() {
    const Size win = Director::getInstance()->getWinSize();
    const Node* button = settingPanel->settingsButton;
    const Rect box = button->getBoundingBox();
    const Vec2 a = convertToNodeSpace(button->getParent()->convertToWorldSpace(box.origin));
    const Vec2 b = convertToNodeSpace(
        button->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()}));
    const Rect gear(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
    for (int k = 1; k <= pieceCount; ++k) {
        const Size half = pieces[k]->getContentSize() * (kHomeScale / 2);
        Vec2& home = pieceHomes[k];
        home.x = std::clamp(home.x, half.width, std::max(half.width, win.width - half.width));
        home.y = std::clamp(home.y, half.height, std::max(half.height, win.height - half.height));
        const Rect waits(home.x - half.width, home.y - half.height, 2 * half.width,
                         2 * half.height);
        if (!waits.intersectsRect(gear)) continue;
        const float right = gear.getMaxX() + kClearOfSettings + half.width - home.x;
        const float down = home.y - (gear.getMinY() - kClearOfSettings - half.height);
        if (right < down) {
            home.x += right;
        } else {
            home.y -= down;
        }
    }
}

void PlayArea::buildLetterRow() {
    const int letters = wordLength - 1;
    Random& random = Random::instance();
    std::vector<float> shadowWidths;
    for (int i = 1; i <= letters; ++i) {
        const char c = word[i - 1];
        letterShadows[i] =
            addSprite(this, formatString("alphabet_%d_shadow.png", c - 64).c_str(), {0, kWordRowY});
        shadowWidths.push_back(letterShadows[i]->getContentSize().width);
        letterShadows[i]->setTag(c + 100);
        letterShadows[i]->setScale(0);

        log("animation %c", c);
        wordLetters[i] = SkeletonNode::createWithJsonFile(formatString("%c.json", c),
                                                          formatString("%c.atlas", c), 1.0f);
        standInForBrokenSkeleton(wordLetters[i], formatString("alphabet_%d.png", c - 64));
        const float entryX = -200.0f + static_cast<float>(random() % 101);
        wordLetters[i]->setPosition(entryX, letterEntryPoints[i].y);
        wordLetters[i]->setTag(c);
        addChild(wordLetters[i], 2);
        wordLetters[i]->setScale(0);
    }
    for (int j = 1; j <= wordLength; ++j) letterOrder[j] = j;

    const std::vector<float> xs = wordRowXs(gameState().AlphaValue, shadowWidths);
    for (int i = 1; i <= letters; ++i) letterShadows[i]->setPosition(xs[size_t(i - 1)], kWordRowY);
}

void PlayArea::TimeCount(float) {
    ++gameState().CountTime;
    log("count time %d", gameState().CountTime);
}

void PlayArea::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) Exit_PopUp_Ad_View::openOverWithClick(this);
}

void PlayArea::setTouchOn() {
    touchListener->setEnabled(true);
}

void PlayArea::setTouchOff() {
    touchListener->setEnabled(false);
}

bool PlayArea::isPieceLoose(int k) const {
    return pieces[k] && pieces[k]->getOpacity() == 255 &&
           pieces[k]->getNumberOfRunningActions() == 0;
}

bool PlayArea::isLetterFree(int i) const {
    return wordLetters[i] && wordLetters[i]->getOpacity() == 255;
}

bool PlayArea::isShadowFree(int j) const {
    return letterShadows[j] && letterShadows[j]->getOpacity() == 255;
}
