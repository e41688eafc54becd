#pragma once

#include "engine/action/Action.h"

namespace engine {

enum class EaseCurve {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// The eased progress of a curve; the parameter is the rate or the elastic period
float easeProgress(EaseCurve curve, float progress, float parameter);

constexpr bool isRated(EaseCurve curve) {
    return curve == EaseCurve::In || curve == EaseCurve::Out || curve == EaseCurve::InOut;
}
constexpr bool isElastic(EaseCurve curve) {
    return curve == EaseCurve::ElasticIn || curve == EaseCurve::ElasticOut ||
           curve == EaseCurve::ElasticInOut;
}

constexpr EaseCurve mirrored(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        case EaseCurve::ElasticIn:
            return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut:
            return EaseCurve::ElasticIn;
        // The rated in and out curves mirror themselves with the inverse rate
        default:
            return curve;
    }
}

// Runs another interval action with its progress passed through an easing curve. Over a
// sequence or repeat the curve bends the time of the whole
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The rate or the elastic period
    float getParameter() const { return parameter_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    // The mirrored curve over the reversed action; null when the action has no reverse
    ActionEase* reverse() const override = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action, float parameter);

    ActionInterval* inner_ = nullptr;
    float parameter_ = 0;
};

// One class per curve, cocos style: EaseBounceOut::create(action)
template <EaseCurve Curve>
class Ease : public ActionEase {
public:
    static Ease* create(ActionInterval* action) requires(!isRated(Curve) && !isElastic(Curve)) {
        return make(action, 0);
    }
    static Ease* create(ActionInterval* action, float rate) requires(isRated(Curve)) {
        return make(action, rate);
    }
    static Ease* create(ActionInterval* action, float period = 0.3f) requires(isElastic(Curve)) {
        return make(action, period);
    }

    Ease* clone() const override { return make(inner_->clone(), parameter_); }
    ActionEase* reverse() const override {
        bool inverseRate = Curve == EaseCurve::In || Curve == EaseCurve::Out;
        return Ease<mirrored(Curve)>::make(inner_->reverse(),
                                           inverseRate ? 1 / parameter_ : parameter_);
    }
    void update(float progress) override {
        inner_->update(easeProgress(Curve, progress, parameter_));
    }

private:
    template <EaseCurve>
    friend class Ease;

    Ease() = default;
    static Ease* make(ActionInterval* action, float parameter) {
        if (!action) return nullptr;
        auto* ease = new Ease;
        ease->initWithAction(action, parameter);
        ease->autorelease();
        return ease;
    }
};

using EaseIn = Ease<EaseCurve::In>;
using EaseOut = Ease<EaseCurve::Out>;
using EaseInOut = Ease<EaseCurve::InOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;

}  // namespace engine
