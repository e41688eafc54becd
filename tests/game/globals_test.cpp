/*
 * Checks that resetGlobals gives the globals back the values they had at load. A snapshot is taken
 * during static initialisation; the test then changes the values, makes sure the snapshot differs,
 * resets and compares again. A new global needs a field, a place in globalValues and a change in
 * the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Globals.h"

namespace {

// Every global, as one comparable value
struct GlobalValues {
    int alphaValue, currentScreen, countTime, iphone5pos, openCheck;
    bool scrollViewTouch, soundOnOff, musicOnOff, rateUsManage;
    engine::Size resolution;
    float deviceHeight, storeIconX, storeIconY;
    std::string nextName, prevName, exitName;
    bool operator==(const GlobalValues&) const = default;
};

// The order must match the fields: neighbours share types, so two swapped values would still
// compile.
GlobalValues globalValues() {
    return {AlphaValue,
            currentScreen,
            CountTime,
            iphone5pos,
            open_check,
            isScrollViewTouch,
            isSoundOnOff,
            isMusicOnOff,
            RateUsManage,
            ResolutionSize,
            Device_Resosultion_Height,
            StoreiconadX,
            StoreiconadY,
            NextName,
            PrevName,
            ExitName};
}

// Taken before any test runs: the globals as the library is loaded
const GlobalValues kAtLoad = globalValues();

TEST(Globals, ResetGivesBackTheValuesTheLibraryIsLoadedWith) {
    AlphaValue = 26;
    currentScreen = 12;
    CountTime = 5;
    iphone5pos = 1;
    open_check = 1;
    // Flipped rather than set, so the value differs from the loaded one whichever that was.
    isScrollViewTouch = !isScrollViewTouch;
    isSoundOnOff = !isSoundOnOff;
    isMusicOnOff = !isMusicOnOff;
    RateUsManage = !RateUsManage;
    ResolutionSize = {640, 480};
    Device_Resosultion_Height = 480;
    StoreiconadX = StoreiconadY = 7;
    NextName = PrevName = ExitName = "name";
    ASSERT_NE(globalValues(), kAtLoad);

    resetGlobals();
    EXPECT_TRUE(globalValues() == kAtLoad);
}

}  // namespace
