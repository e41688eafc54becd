#include "game/Globals.h"

#include <algorithm>
#include <climits>

#include "bridge/PromoDeck.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/GameApplication.h"

float designScaleX() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // The reference side follows orientation: a window of 1024 x 768 gives 1, and so does 768 x
    // 1024.
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float designScaleY() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

float designScaleMean() {
    return (designScaleX() + designScaleY()) / 2;
}

int bannerHeightForLayout() {
    const int answer = PromoDeck::getBannerHeight();
    const float frameHeight = gameState().Device_Resosultion_Height;
    // Before a launch there is no frame to measure against, only the floor
    const int most = frameHeight > 0 ? static_cast<int>(frameHeight * kMostBannerShare) : INT_MAX;
    const int height = std::clamp(answer, 0, most);
    // The host asks again every second; one line is enough to tell it answered wrong
    static bool logged = false;
    if (height != answer && !logged) {
        logged = true;
        engine::log("banner height %d is outside 0..%d for a frame %g high; using %d", answer, most,
                    frameHeight, height);
    }
    return height;
}

void viewScale(engine::Node* node) {
    using namespace engine;
    // Called directly first because the repeating sequence begins with a one-second wait.
    GameApplication::GetBannerHeight(node);
    // The action runs on the same node its callback captures, so the raw pointer is used only
    // while that node is running it.
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([node] { GameApplication::GetBannerHeight(node); }), nullptr)));
}
