#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A full-screen background in the band of its picture that the window's shape shows: the plain
// 1024 x 768 design area in a 4:3 window, NAME_wide.png when the window reaches beside the
// frame, NAME_tall.png when it reaches above and below it. The design area lies in each band's
// middle, so a swap after the window changes shape leaves the scene where it was
class SurroundBackground : public engine::Sprite {
public:
    // The picture's name without ".png"
    static SurroundBackground* create(const std::string& name);
    // The file of the picture's band for the window as it is now
    static std::string bandFor(const std::string& name);

    [[nodiscard]] bool initWithName(const std::string& name);

    void visit(engine::DrawQueue& queue, const engine::Mat4& parentMatrix,
               const engine::Color4F& parentColor) override;

private:
    enum class Band { None, Plain, Wide, Tall };
    // Which band the window as it is now shows: two size comparisons, cheap for every frame
    static Band bandOfWindow();
    static std::string fileOf(const std::string& name, Band band);
    void showBandForWindow();

    std::string name_;
    Band shown_ = Band::None;
};

// The background of the picture name (without ".png"), added to the parent at the position
SurroundBackground* addSurroundBackground(engine::Node* parent, const std::string& name,
                                          engine::Vec2 position, int z = 0);
