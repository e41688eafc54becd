#pragma once

#include <string>

// Services of the host activity itself: the store's rating dialog, sponsor ads, the app-open
// hook. Each operation is one call into a static method of the host's AppActivity; without a
// host (or that method) it does nothing
class AdSponsor {
public:
    AdSponsor() = delete;

    static void RateGame();
    static void showVideoSponsorAds();
    static void showSponsorAds();
    static void AppOpenMethod();
    static void setFirebaseEvent(const std::string& name);
    // The host's text for the level; empty when the host has none
    static std::string Show_Level_No(int level);
};
