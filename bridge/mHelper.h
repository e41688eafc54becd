#pragma once

// Helpers the host platform once offered; on this one each returns at once and does nothing
class mHelper {
public:
    mHelper() = delete;

    static void MoreApps();
    static void openParentalGate();
    static void shareImage();
    static void saveImageToCameraRoll();
    static void Show_Banner();
    static void Hide_Banner();
};
