#include "game/Globals.h"

#include <algorithm>
#include <climits>

#include "bridge/PromoDeck.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/GameApplication.h"
#include "game/LetterCatalogueCheck.h"

int AlphaValue = 3;
int currentScreen = 1;
bool isScrollViewTouch = true;
bool isSoundOnOff = false;
bool isMusicOnOff = false;
int CountTime = 0;
int iphone5pos = 0;
engine::Size ResolutionSize{0, 0};
float Device_Resosultion_Height = 0;
int open_check = 0;
float StoreiconadX = 0;
float StoreiconadY = 0;
std::string NextName;
std::string PrevName;
std::string ExitName;
bool RateUsManage = false;

void resetGlobals() {
    setPlayableLetters(everyLetter());
    AlphaValue = 3;
    currentScreen = 1;
    isScrollViewTouch = true;
    isSoundOnOff = false;
    isMusicOnOff = false;
    CountTime = 0;
    iphone5pos = 0;
    ResolutionSize = {0, 0};
    Device_Resosultion_Height = 0;
    open_check = 0;
    StoreiconadX = StoreiconadY = 0;
    NextName.clear();
    PrevName.clear();
    ExitName.clear();
    RateUsManage = false;
}

float designScaleX() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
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
    // Before a launch there is no frame to measure against, only the floor
    const int most = Device_Resosultion_Height > 0
                         ? static_cast<int>(Device_Resosultion_Height * kMostBannerShare)
                         : INT_MAX;
    const int height = std::clamp(answer, 0, most);
    // The host asks again every second; one line is enough to tell it answered wrong
    static bool logged = false;
    if (height != answer && !logged) {
        logged = true;
        engine::log("banner height %d is outside 0..%d for a frame %g high; using %d", answer, most,
                    Device_Resosultion_Height, height);
    }
    return height;
}

void viewScale(engine::Node* node) {
    using namespace engine;
    GameApplication::GetBannerHeight(node);
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([node] { GameApplication::GetBannerHeight(node); }), nullptr)));
}
