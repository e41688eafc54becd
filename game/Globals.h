#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

// What outlives a scene. Main thread only
extern int AlphaValue;
extern int currentScreen;
extern bool isScrollViewTouch;
extern bool isSoundOnOff;
extern bool isMusicOnOff;
extern int CountTime;
extern int iphone5pos;
extern engine::Size ResolutionSize;
extern float Device_Resosultion_Height;
extern int open_check;
extern float StoreiconadX;
extern float StoreiconadY;
extern std::string NextName;
extern std::string PrevName;
extern std::string ExitName;
extern bool RateUsManage;

// Stored settings
constexpr const char* kAdScaleRatioKey = "AdScaleRatio";
constexpr const char* kFirstTimeRateUsKey = "FirstTimeRateUs";

// Design scale factors of the running window against the 1024 x 768 reference, and their mean
float designScaleX();
float designScaleY();
float designScaleMean();

// Shrinks the node under a banner now and checks again every second for as long as it runs
void viewScale(engine::Node* node);
