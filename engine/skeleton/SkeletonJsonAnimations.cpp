#include <climits>
#include <cmath>
#include <set>

#include "engine/skeleton/BoneTimelines.h"
#include "engine/skeleton/ConstraintTimelines.h"
#include "engine/skeleton/DrawOrderTimeline.h"
#include "engine/skeleton/EventTimeline.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/skeleton/SlotTimelines.h"
#include "engine/skeleton/VertexAttachment.h"

namespace engine {

// A null value means the skeleton has no animations, which is not a problem; any other value that
// is not a map is reported.
void SkeletonJsonReader::readAnimations(const Json& animations) {
    if (animations.is_null()) return;
    if (!animations.is_object()) {
        problem("animations is not a map");
        return;
    }
    for (const auto& [name, value] : animations.items()) {
        SkeletonAnimation animation;
        animation.name = name;
        // The animation is added whatever happens in here, so one whose value is not an object
        // still exists under its name, with no timelines.
        readAnimation(value, animation);
        data_.animations.push_back(std::move(animation));
    }
}

// The where text grows on the way down, for example "animation walk, bone hip, rotate", so that a
// reported problem points at the exact list of keys.
void SkeletonJsonReader::readAnimation(const Json& value, SkeletonAnimation& animation) {
    const std::string where = "animation " + animation.name;
    if (!value.is_object()) {
        problem(where + " is not an object");
        return;
    }
    // The duration is the last key of every timeline, events included
    readSlotTimelines(member(value, "slots"), animation, where);
    readBoneTimelines(member(value, "bones"), animation, where);
    readIkTimelines(member(value, "ik"), animation, where);
    readTransformTimelines(member(value, "transform"), animation, where);
    readPathTimelines(member(value, "path"), animation, where);
    readDeformTimelines(member(value, "deform"), animation, where);
    // Both spellings of the name are accepted. If both are present drawOrder wins, even when it is
    // null.
    const Json& drawOrder =
        value.contains("drawOrder") ? member(value, "drawOrder") : member(value, "draworder");
    // readDrawOrder and readEventTimeline do not test for null as the readers above do. Without
    // the checks here, an animation lacking these sections would be reported by readKeys as having
    // a bad key list.
    if (!drawOrder.is_null()) readDrawOrder(drawOrder, animation, where);
    const Json& events = member(value, "events");
    if (!events.is_null()) readEventTimeline(events, animation, where);
}

// Reads how a key eases towards the next one. A curve that cannot be read is reported and becomes
// linear; the key itself is kept, so a bad curve never costs the timeline.
Curve SkeletonJsonReader::curve(const Json& key, const std::string& where) {
    const Json& value = member(key, "curve");
    if (value.is_null()) return Curve::linear();
    if (value.is_string()) {
        if (value.get<std::string>() == "stepped") return Curve::stepped();
        problem(where + ": unknown curve " + value.get<std::string>());
        return Curve::linear();
    }
    // Numbers left out fall back to 0 for c2 and to 1 for c3 and c4. A key with curve 0.25 and c3
    // 0.75 alone gives the control points (0.25, 0) and (0.75, 1).
    if (value.is_number()) {
        // 3.8 spreads the control points over curve, c2, c3 and c4
        return Curve::bezier(number(key, "curve", 0, where), number(key, "c2", 0, where),
                             number(key, "c3", 1, where), number(key, "c4", 1, where));
    }
    // 3.7 writes the four numbers as a list
    std::vector<float> points;
    // The length is checked before indexing, so a list of three or five numbers falls through to
    // the problem below.
    if (numbers(value, points, where + ": curve") && points.size() == 4)
        return Curve::bezier(points[0], points[1], points[2], points[3]);
    problem(where + ": a curve is not four numbers");
    return Curve::linear();
}

// Key times in order, with each key's curve when asked; false (and a problem) when the keys
// cannot be used
template <typename ReadValue>
bool SkeletonJsonReader::readKeys(const Json& keys, std::vector<float>& times,
                                  std::vector<Curve>* curves, const std::string& where,
                                  ReadValue readValue) {
    // Most callers pass the value on unchecked, so this is where a key list of the wrong type is
    // caught.
    if (!keys.is_array()) {
        problem(where + " is not a list of keys");
        return false;
    }
    for (const Json& key : keys) {
        if (!key.is_object()) {
            problem(where + ": a key is not an object");
            return false;
        }
        // A key without a time counts as time 0. That suits a first key, but after a key at 0.5 it
        // fails the order check.
        float time = number(key, "time", 0, where);
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.2 and a negative first time do
        // not.
        if (time < 0 || (!times.empty() && time < times.back())) {
            problem(where + ": key times go backwards");
            return false;
        }
        // The time goes in before readValue runs, because the event reader takes it back from
        // times.back(). The callbacks must add exactly one entry to their own lists per key to
        // keep them parallel to times.
        times.push_back(time);
        if (curves) curves->push_back(curve(key, where));
        // A false from readValue ends the whole list. The vectors are then left partly filled, so
        // the caller must discard the timeline.
        if (!readValue(key)) return false;
    }
    // An empty list gives false without a problem, so a timeline that gets added has at least one
    // key.
    return !times.empty();
}

void SkeletonJsonReader::readBoneTimelines(const Json& bones, SkeletonAnimation& animation,
                                           const std::string& where) {
    if (bones.is_null()) return;
    if (!bones.is_object()) return problem(where + ": bones is not a map");
    for (const auto& [boneName, timelines] : bones.items()) {
        int bone = indexNamed(bonesByName_, boneName);
        if (bone < 0 || !timelines.is_object()) {
            problem(where + " names a missing bone " + boneName);
            continue;
        }
        for (const auto& [type, keys] : timelines.items()) {
            const std::string at = where + ", bone " + boneName + ", " + type;
            if (type == "rotate") {
                auto timeline = std::make_unique<RotateTimeline>(bone);
                if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                        timeline->angles.push_back(number(key, "angle", 0, at));
                        return true;
                    }))
                    animation.addTimeline(std::move(timeline));
                continue;
            }
            std::unique_ptr<CurveTimeline> timeline;
            std::vector<float>*xs = nullptr, *ys = nullptr;
            // Scale keys multiply, so they default to 1; translations are in skeleton units
            float fallback = 0, unit = 1;
            if (type == "translate" || type == "shear") {
                auto t = std::make_unique<TranslateTimeline>(
                    type == "shear" ? Timeline::Kind::Shear : Timeline::Kind::Translate, bone);
                xs = &t->xs;
                ys = &t->ys;
                if (type == "translate") unit = scale_;
                timeline = std::move(t);
            } else if (type == "scale") {
                auto t = std::make_unique<ScaleTimeline>(bone);
                xs = &t->xs;
                ys = &t->ys;
                fallback = 1;
                timeline = std::move(t);
            } else {
                problem(at + ": unknown timeline");
                continue;
            }
            if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                    xs->push_back(number(key, "x", fallback, at) * unit);
                    ys->push_back(number(key, "y", fallback, at) * unit);
                    return true;
                }))
                animation.addTimeline(std::move(timeline));
        }
    }
}

void SkeletonJsonReader::readSlotTimelines(const Json& slots, SkeletonAnimation& animation,
                                           const std::string& where) {
    if (slots.is_null()) return;
    if (!slots.is_object()) return problem(where + ": slots is not a map");
    for (const auto& [slotName, timelines] : slots.items()) {
        int slot = indexNamed(slotsByName_, slotName);
        if (slot < 0 || !timelines.is_object()) {
            problem(where + " names a missing slot " + slotName);
            continue;
        }
        for (const auto& [type, keys] : timelines.items()) {
            const std::string at = where + ", slot " + slotName + ", " + type;
            if (type == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                if (readKeys(keys, timeline->times, nullptr, at, [&](const Json& key) {
                        timeline->names.push_back(text(key, "name", at));
                        return true;
                    }))
                    animation.addTimeline(std::move(timeline));
            } else if (type == "color" || type == "twoColor") {
                const bool two = type == "twoColor";
                auto timeline = std::make_unique<ColorTimeline>(
                    two ? Timeline::Kind::TwoColor : Timeline::Kind::Color, slot);
                if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                        timeline->colors.push_back(color(key, two ? "light" : "color", at));
                        if (two) {
                            Color4F dark = color(key, "dark", at, Color4F{0, 0, 0, 1});
                            dark.a = 1;
                            timeline->darkColors.push_back(dark);
                        }
                        return true;
                    }))
                    animation.addTimeline(std::move(timeline));
            } else {
                problem(at + ": unknown timeline");
            }
        }
    }
}

void SkeletonJsonReader::readIkTimelines(const Json& list, SkeletonAnimation& animation,
                                         const std::string& where) {
    if (list.is_null()) return;
    if (!list.is_object()) return problem(where + ": ik is not a map");
    for (const auto& [name, keys] : list.items()) {
        const int index = indexNamed(ikByName_, name);
        const std::string at = where + ", ik " + name;
        if (index < 0) {
            problem(at + " names a missing constraint");
            continue;
        }
        auto timeline = std::make_unique<IkConstraintTimeline>(index);
        if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                IkConstraintTimeline::Key k;
                k.mix = number(key, "mix", 1, at);
                k.softness = number(key, "softness", 0, at) * scale_;
                k.bendDirection = boolean(key, "bendPositive", true, at) ? 1 : -1;
                k.compress = boolean(key, "compress", false, at);
                k.stretch = boolean(key, "stretch", false, at);
                timeline->keys.push_back(k);
                return true;
            }))
            animation.addTimeline(std::move(timeline));
    }
}

void SkeletonJsonReader::readTransformTimelines(const Json& list, SkeletonAnimation& animation,
                                                const std::string& where) {
    if (list.is_null()) return;
    if (!list.is_object()) return problem(where + ": transform is not a map");
    for (const auto& [name, keys] : list.items()) {
        const int index = indexNamed(transformByName_, name);
        const std::string at = where + ", transform " + name;
        if (index < 0) {
            problem(at + " names a missing constraint");
            continue;
        }
        auto timeline = std::make_unique<TransformConstraintTimeline>(index);
        if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                timeline->keys.push_back(
                    {number(key, "rotateMix", 1, at), number(key, "translateMix", 1, at),
                     number(key, "scaleMix", 1, at), number(key, "shearMix", 1, at)});
                return true;
            }))
            animation.addTimeline(std::move(timeline));
    }
}

void SkeletonJsonReader::readPathTimelines(const Json& list, SkeletonAnimation& animation,
                                           const std::string& where) {
    if (list.is_null()) return;
    if (!list.is_object()) return problem(where + ": path is not a map");
    using Data = PathConstraintData;
    for (const auto& [name, timelines] : list.items()) {
        const int index = indexNamed(pathByName_, name);
        if (index < 0 || !timelines.is_object()) {
            problem(where + ", path " + name + " names a missing constraint");
            continue;
        }
        const Data& constraint = data_.pathConstraints[size_t(index)];
        for (const auto& [type, keys] : timelines.items()) {
            const std::string at = where + ", path " + name + ", " + type;
            Timeline::Kind kind;
            float unit = 1;
            if (type == "position") {
                kind = Timeline::Kind::PathPosition;
                if (constraint.positionMode == Data::PositionMode::Fixed) unit = scale_;
            } else if (type == "spacing") {
                kind = Timeline::Kind::PathSpacing;
                if (constraint.spacingMode != Data::SpacingMode::Percent) unit = scale_;
            } else if (type == "mix") {
                kind = Timeline::Kind::PathMix;
            } else {
                problem(at + ": unknown timeline");
                continue;
            }
            auto timeline = std::make_unique<PathConstraintTimeline>(kind, index);
            // Clang 14 cannot capture a structured binding in a lambda
            const std::string field = type;
            if (readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& key) {
                    if (kind == Timeline::Kind::PathMix) {
                        timeline->values.push_back(number(key, "rotateMix", 1, at));
                        timeline->secondValues.push_back(number(key, "translateMix", 1, at));
                    } else {
                        timeline->values.push_back(number(key, field.c_str(), 0, at) * unit);
                    }
                    return true;
                }))
                animation.addTimeline(std::move(timeline));
        }
    }
}

void SkeletonJsonReader::readDeformTimelines(const Json& skins, SkeletonAnimation& animation,
                                             const std::string& where) {
    if (skins.is_null()) return;
    if (!skins.is_object()) return problem(where + ": deform is not a map");
    for (const auto& [skinName, slots] : skins.items()) {
        const Skin* skin = skinNamed(skinName);
        if (!skin || !slots.is_object()) {
            problem(where + ": deform names a missing skin " + skinName);
            continue;
        }
        for (const auto& [slotName, attachments] : slots.items()) {
            int slot = indexNamed(slotsByName_, slotName);
            if (slot < 0 || !attachments.is_object()) {
                problem(where + ": deform names a missing slot " + slotName);
                continue;
            }
            for (const auto& [key, keys] : attachments.items()) {
                const std::string at = where + ", deform " + skinName + "/" + slotName + "/" + key;
                const Attachment* found = skin->getAttachment(size_t(slot), key);
                const auto* target = dynamic_cast<const VertexAttachment*>(found);
                if (!target) {
                    problem(at + " names a missing mesh, path or polygon");
                    continue;
                }
                const size_t length = target->getDeformLength();
                auto timeline = std::make_unique<DeformTimeline>(slot, target);
                bool ok =
                    readKeys(keys, timeline->times, &timeline->curves, at, [&](const Json& k) {
                        // A key lists a run of numbers from its offset; the rest are zero.
                        // Unweighted keys are offsets from the setup shape, kept here as
                        // positions
                        std::vector<float> deform(length, 0);
                        const Json& listed = member(k, "vertices");
                        if (!listed.is_null()) {
                            std::vector<float> run;
                            const float offset = number(k, "offset", 0, at);
                            if (!numbers(listed, run, at + ": vertices") || offset < 0 ||
                                offset != std::floor(offset) || offset > float(length) ||
                                size_t(offset) + run.size() > length) {
                                problem(at + ": a key's vertices do not fit the attachment");
                                return false;
                            }
                            for (size_t i = 0; i < run.size(); ++i)
                                deform[size_t(offset) + i] = run[i] * scale_;
                        }
                        if (!target->isWeighted())
                            for (size_t i = 0; i < length; ++i) deform[i] += target->vertices[i];
                        timeline->vertices.push_back(std::move(deform));
                        return true;
                    });
                if (ok) animation.addTimeline(std::move(timeline));
            }
        }
    }
}

void SkeletonJsonReader::readDrawOrder(const Json& keys, SkeletonAnimation& animation,
                                       const std::string& where) {
    const std::string at = where + ", draw order";
    auto timeline = std::make_unique<DrawOrderTimeline>();
    const int slotCount = int(data_.slots.size());
    bool ok = readKeys(keys, timeline->times, nullptr, at, [&](const Json& key) {
        // Each slot named moves by its offset from its setup place. Nothing moves when the
        // key cannot be used. Checked without building the order, so many keys stay cheap
        std::vector<DrawOrderTimeline::Move> moves;
        const Json& offsets = member(key, "offsets");
        std::set<int> places;
        if (!offsets.is_null() && !offsets.is_array()) {
            problem(at + ": offsets is not a list");
        } else if (offsets.is_array()) {
            for (const Json& entry : offsets) {
                auto slotName = text(entry, "slot", at);
                int slot = slotName ? indexNamed(slotsByName_, *slotName) : -1;
                float offset = number(entry, "offset", 0, at);
                float to = float(slot) + offset;
                if (slot < 0 || (!moves.empty() && slot <= moves.back().slot) ||
                    offset != std::floor(offset) || to < 0 || to >= float(slotCount)) {
                    problem(at + ": an offset names a missing or repeated slot, or moves too far");
                    moves.clear();
                    break;
                }
                if (!places.insert(int(to)).second) {
                    problem(at + ": two slots move to one place");
                    moves.clear();
                    break;
                }
                moves.push_back({slot, int(to)});
            }
        }
        timeline->moves.push_back(std::move(moves));
        return true;
    });
    if (ok) animation.addTimeline(std::move(timeline));
}

void SkeletonJsonReader::readEventTimeline(const Json& keys, SkeletonAnimation& animation,
                                           const std::string& where) {
    const std::string at = where + ", events";
    auto timeline = std::make_unique<EventTimeline>();
    bool ok = readKeys(keys, timeline->times, nullptr, at, [&](const Json& key) {
        auto name = text(key, "name", at);
        const AnimationEventData* data = nullptr;
        if (name) {
            auto found = eventsByName_.find(*name);
            if (found != eventsByName_.end()) data = found->second;
        }
        if (!data) {
            problem(at + " names a missing event " + name.value_or("(none)"));
            return false;
        }
        // Each payload starts from the event's own and a key may override it
        AnimationEvent event;
        event.data = data;
        event.time = timeline->times.back();
        event.intValue = wholeNumber(key, "int", data->intValue, INT_MIN, INT_MAX, at);
        event.floatValue = number(key, "float", data->floatValue, at);
        event.stringValue = text(key, "string", at).value_or(data->stringValue);
        event.volume = number(key, "volume", data->volume, at);
        event.balance = number(key, "balance", data->balance, at);
        timeline->events.push_back(std::move(event));
        return true;
    });
    if (ok) animation.addTimeline(std::move(timeline));
}

}  // namespace engine
