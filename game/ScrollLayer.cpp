#include "game/ScrollLayer.h"

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "game/Globals.h"

using namespace engine;

namespace {
// The one move that brings the row to a page; a new one replaces it
constexpr int kSettleTag = 0x5e771e;
}  // namespace

ScrollLayer* ScrollLayer::create(const std::vector<Node*>& layers, int offset, float x0, float y) {
    return engine::createWith<ScrollLayer>(&ScrollLayer::initWithPages, layers, offset, x0, y);
}

ScrollLayer::~ScrollLayer() {
    // Still null when initWithPages failed before creating it, as with too many pages.
    if (touchListener) touchListener->release();
}

bool ScrollLayer::initWithPages(const std::vector<Node*>& layers, int offset, float x0, float y) {
    if (!Layer::init()) return false;
    // The page array holds a hundred; more would not fit
    if (layers.size() > size_t(kMaxPages)) return false;
    gameState().currentScreen = 1;
    pageWidth = static_cast<int>(Director::getInstance()->getWinSize().width - offset);

    const int n = static_cast<int>(layers.size());
    for (int k = 0; k < n; ++k) {
        Node* page = layers[size_t(k)];
        pages[k] = page;
        page->setAnchorPoint({0.5f, 0.5f});
        page->setPosition(float(pageWidth * k) + x0, y);
        // Earlier pages are drawn above later ones
        addChild(page, n - k);
    }
    count = n;

    touchListener = EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    scheduleUpdate();
    return true;
}

void ScrollLayer::onEnter() {
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void ScrollLayer::onExit() {
    getEventDispatcher()->removeEventListener(touchListener);
    Layer::onExit();
}

// Moves add up on a node, so a settle that began before would carry the row past its page
void ScrollLayer::settle(Action* move) {
    stopActionByTag(kSettleTag);
    move->setTag(kSettleTag);
    runAction(move);
}

void ScrollLayer::setToPage(int n) {
    settle(EaseBackOut::create(MoveTo::create(0, {float((1 - n) * pageWidth), 0})));
    gameState().currentScreen = n;
}

bool ScrollLayer::onTouchBegan(Touch* touch, Event*) {
    if (!gameState().isScrollViewTouch) return true;
    Vec2 p = touch->getLocation();
    lastTouch = p;
    startX = static_cast<int>(p.x);
    return true;
}

void ScrollLayer::onTouchMoved(Touch* touch, Event*) {
    if (!gameState().isScrollViewTouch) return;
    Vec2 p = touch->getLocation();
    if (gameState().currentScreen == count && lastTouch.x > p.x) return;
    if (gameState().currentScreen == 1 && lastTouch.x < p.x) return;
    lastTouch = p;
    // The finger has the row now
    stopActionByTag(kSettleTag);
    setPosition(p.x - float(startX) + float(pageWidth * (1 - gameState().currentScreen)), 0);
}

void ScrollLayer::onTouchEnded(Touch* touch, Event*) {
    if (!gameState().isScrollViewTouch) return;
    Vec2 inParent =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const int d = static_cast<int>(inParent.x) - startX;
    const int w = pageWidth;
    int& page = gameState().currentScreen;
    if (d < w / -7 && page < count) {
        settle(MoveTo::create(0.3f, {float(-w * page), 0}));
        ++page;
    } else if (d > w / 7 && page >= 2) {
        settle(MoveTo::create(0.3f, {float(-w * (page - 2)), 0}));
        --page;
    } else {
        settle(MoveTo::create(0.3f, {float(w * (1 - page)), 0}));
    }
}

// A touch taken away turns no page: the row goes back to the one it showed
void ScrollLayer::onTouchCancelled(Touch*, Event*) {
    if (!gameState().isScrollViewTouch) return;
    settle(MoveTo::create(0.3f, {float(pageWidth * (1 - gameState().currentScreen)), 0}));
}

void ScrollLayer::update(float) {
    for (int i = 0; i < count; ++i) {
        Node* page = pages[i];
        // World position is used because the layer moves, not the pages. The angle is one degree
        // per 10 units from x = 512: a page at 812 is turned by 30 degrees.
        float x = convertToWorldSpace(page->getPosition()).x;
        page->setRotation3D({0, (x - 512) / 10, 0});
    }
}
