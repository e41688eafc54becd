#pragma once

#include "engine/base/Math.h"
// The state every screen reads and writes comes with the helpers they share
#include "game/GameState.h"

namespace engine {
class Node;
}

// Stored settings
constexpr const char* kAdScaleRatioKey = "AdScaleRatio";
constexpr const char* kFirstTimeRateUsKey = "FirstTimeRateUs";

// Design scale factors of the running window against the 1024 x 768 reference, and their mean
float designScaleX();
float designScaleY();
float designScaleMean();

// The design area and around it what the full-screen backgrounds carry on: as far as a 21:9
// window shows beside the 4:3 frame and a 3:4 one above and below it, in design units
constexpr float kSurroundWidth = 1792, kSurroundHeight = 1366;

// The most of the frame's height a banner may take: the play scene squeezed into the rest is
// still a scene a child can finish
constexpr float kMostBannerShare = 1.0f / 3;
// The host's banner height in pixels, clamped to 0 .. kMostBannerShare of
// Device_Resosultion_Height (to 0 and up before a launch sets it); an answer outside that is
// logged the first time one comes
int bannerHeightForLayout();

// Shrinks the node under a banner now and checks again every second for as long as it runs
void viewScale(engine::Node* node);
