#pragma once

#include <vector>

#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

// A horizontal pager: a row of pages that follows the finger, settles on one page per swipe
// and turns every page about its vertical axis by its distance from the screen centre
class ScrollLayer : public engine::Layer {
public:
    static constexpr int kMaxPages = 100;

    static ScrollLayer* create(const std::vector<engine::Node*>& layers, int offset, float x0,
                               float y);
    ~ScrollLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void setToPage(int n);

    engine::Node* pages[kMaxPages] = {};
    int count = 0;
    int pageWidth = 0;
    engine::Vec2 lastTouch;
    int startX = 0;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    friend class engine::RefFactory;
    ScrollLayer() = default;
    void settle(engine::Action* move);
    [[nodiscard]] bool initWithPages(const std::vector<engine::Node*>& layers, int offset, float x0,
                                     float y);
};
