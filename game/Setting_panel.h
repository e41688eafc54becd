#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace engine

// The play scene's corner menu: the settings button opens a row of level, sound and music
// buttons and closes it again
class Setting_panel : public engine::Layer {
public:
    // Built and handed to the pool; the play scene adds it at z 100000
    static Setting_panel* create();

    [[nodiscard]] bool init() override;
    // The one handler of all four buttons, told apart by tag
    void menuItemFunction(engine::Ref* sender);

    static constexpr int kSettingsTag = 1001;
    static constexpr int kLevelTag = 1002;
    static constexpr int kSoundTag = 1003;
    static constexpr int kMusicTag = 1005;

    // 0 closed, 1 open
    int openState = 0;
    bool landscape = false;
    engine::MenuItemImage* settingsButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* menu = nullptr;

private:
    void open();
    void close();
};
