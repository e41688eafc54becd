#pragma once

#include <string>

#include "engine/action/Action.h"

// Plays an effect for a fixed time inside a sequence: it starts when the sequence reaches it and
// is cut when the action ends, is stopped, or its node goes away
class SoundAction : public engine::ActionInterval {
public:
    static SoundAction* create(const std::string& fileName, double duration);
    [[nodiscard]] bool initWithFileName(const std::string& fileName, double duration);

    const std::string& getFileName() const { return fileName_; }
    unsigned getID() const { return soundId_; }

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

private:
    friend class engine::RefFactory;
    SoundAction() = default;
    std::string fileName_;
    unsigned soundId_ = 0;
};
