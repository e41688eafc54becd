#include "engine/skeleton/SkeletonJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Log.h"
#include "engine/skeleton/LoadProblems.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonLimits.h"

namespace engine {

namespace {

using Json = nlohmann::json;

const Json& member(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color4F> parseColor(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = float(high * 16 + low) / 255.0f;
    }
    return Color4F{channels[0], channels[1], channels[2], channels[3]};
}

// Feeds problems and skipped features into the two log lines of one file
class Reader {
public:
    Reader(SkeletonData& data, float scale, LoadProblems& problems)
        : data_(data), scale_(scale), problems_(problems) {}

    void read(const Json& root) {
        const Json& skeleton = member(root, "skeleton");
        if (member(skeleton, "spine").is_string())
            data_.version = member(skeleton, "spine").get<std::string>();
        data_.setupBounds = Rect(number(skeleton, "x", 0, "skeleton") * scale_,
                                 number(skeleton, "y", 0, "skeleton") * scale_,
                                 number(skeleton, "width", 0, "skeleton") * scale_,
                                 number(skeleton, "height", 0, "skeleton") * scale_);
        readBones(member(root, "bones"));
        readSlots(member(root, "slots"));
        skipIfPresent(root, "ik", "ik constraints");
        skipIfPresent(root, "transform", "transform constraints");
        skipIfPresent(root, "path", "path constraints");
        readSkins(member(root, "skins"));
        data_.defaultSkin = data_.findSkin("default");
        if (data_.version.starts_with("4")) {
            skipped_.insert("animations of version 4");
        } else {
            readAnimations(member(root, "animations"));
        }
        if (!skipped_.empty()) {
            std::string list;
            for (const std::string& feature : skipped_)
                list += (list.empty() ? "" : ", ") + feature;
            log("SkeletonJson: %s: skipping what this runtime does not support: %s",
                data_.fileName.c_str(), list.c_str());
        }
    }

private:
    void problem(const std::string& what) { problems_.add(what); }

    void skipIfPresent(const Json& object, const char* key, const char* feature) {
        const Json& value = member(object, key);
        if (!value.is_null() && !value.empty()) skipped_.insert(feature);
    }

    float number(const Json& object, const char* key, float fallback, const std::string& where) {
        const Json& value = member(object, key);
        if (value.is_null()) return fallback;
        if (!value.is_number()) {
            problem(where + ": " + key + " is not a number");
            return fallback;
        }
        float f = value.get<float>();
        if (!std::isfinite(f)) {
            problem(where + ": " + key + " is not a finite number");
            return fallback;
        }
        return f;
    }

    std::optional<std::string> text(const Json& object, const char* key, const std::string& where) {
        const Json& value = member(object, key);
        if (value.is_null()) return std::nullopt;
        if (!value.is_string()) {
            problem(where + ": " + key + " is not a string");
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    Color4F color(const Json& object, const char* key, const std::string& where) {
        auto hex = text(object, key, where);
        if (!hex) return {};
        auto parsed = parseColor(*hex);
        if (!parsed) problem(where + ": " + key + " is not an RRGGBBAA colour");
        return parsed.value_or(Color4F{});
    }

    // False (and a problem) unless every element is a finite number
    bool numbers(const Json& value, std::vector<float>& out, const std::string& where) {
        out.clear();
        if (!value.is_array()) {
            problem(where + " is not a list of numbers");
            return false;
        }
        out.reserve(value.size());
        for (const Json& element : value) {
            float f = element.is_number() ? element.get<float>() : NAN;
            if (!std::isfinite(f)) {
                problem(where + " holds something that is not a finite number");
                return false;
            }
            out.push_back(f);
        }
        return true;
    }

    void readBones(const Json& bones) {
        if (!bones.is_array()) {
            if (!bones.is_null()) problem("bones is not a list");
            return;
        }
        for (const Json& bone : bones) {
            auto name = text(bone, "name", "bone");
            if (!name) {
                problem("a bone has no name");
                continue;
            }
            const std::string where = "bone " + *name;
            if (data_.findBone(*name) >= 0) {
                problem(where + " is defined twice");
                continue;
            }
            BoneData b;
            b.name = *name;
            b.index = int(data_.bones.size());
            if (auto parent = text(bone, "parent", where)) {
                b.parent = data_.findBone(*parent);
                if (b.parent < 0) {
                    problem(where + " names a missing parent " + *parent);
                    continue;
                }
            }
            b.length = number(bone, "length", 0, where) * scale_;
            b.x = number(bone, "x", 0, where) * scale_;
            b.y = number(bone, "y", 0, where) * scale_;
            b.rotation = number(bone, "rotation", 0, where);
            b.scaleX = number(bone, "scaleX", 1, where);
            b.scaleY = number(bone, "scaleY", 1, where);
            b.shearX = number(bone, "shearX", 0, where);
            b.shearY = number(bone, "shearY", 0, where);
            b.transformMode =
                transformMode(text(bone, "transform", where).value_or("normal"), where);
            data_.bones.push_back(std::move(b));
        }
    }

    TransformMode transformMode(const std::string& name, const std::string& where) {
        if (name == "normal") return TransformMode::Normal;
        if (name == "onlyTranslation") return TransformMode::OnlyTranslation;
        if (name == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
        if (name == "noScale") return TransformMode::NoScale;
        if (name == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
        problem(where + ": unknown transform " + name);
        return TransformMode::Normal;
    }

    BlendMode blendMode(const std::string& name, const std::string& where) {
        if (name == "normal") return BlendMode::Normal;
        if (name == "additive") return BlendMode::Additive;
        if (name == "multiply") return BlendMode::Multiply;
        if (name == "screen") return BlendMode::Screen;
        problem(where + ": unknown blend " + name);
        return BlendMode::Normal;
    }

    void readSlots(const Json& slots) {
        if (!slots.is_array()) {
            if (!slots.is_null()) problem("slots is not a list");
            return;
        }
        for (const Json& slot : slots) {
            auto name = text(slot, "name", "slot");
            if (!name) {
                problem("a slot has no name");
                continue;
            }
            const std::string where = "slot " + *name;
            if (data_.findSlot(*name) >= 0) {
                problem(where + " is defined twice");
                continue;
            }
            SlotData s;
            s.name = *name;
            s.index = int(data_.slots.size());
            auto bone = text(slot, "bone", where);
            s.bone = bone ? data_.findBone(*bone) : -1;
            if (s.bone < 0) {
                problem(where + " names a missing bone " + bone.value_or("(none)"));
                continue;
            }
            s.color = color(slot, "color", where);
            // Two-colour tint: the dark colour is read and not used
            s.attachmentName = text(slot, "attachment", where).value_or("");
            s.blend = blendMode(text(slot, "blend", where).value_or("normal"), where);
            data_.slots.push_back(std::move(s));
        }
    }

    void readSkins(const Json& skins) {
        if (skins.is_array()) {
            // 3.8: a list of named skins
            for (const Json& skin : skins) {
                auto name = text(skin, "name", "skin");
                if (!name) {
                    problem("a skin has no name");
                    continue;
                }
                readSkin(*name, member(skin, "attachments"));
            }
        } else if (skins.is_object()) {
            // 3.7 and older: skin names as keys
            for (const auto& [name, attachments] : skins.items()) readSkin(name, attachments);
        } else if (!skins.is_null()) {
            problem("skins is neither a list nor a map");
        }
    }

    void readSkin(const std::string& name, const Json& slots) {
        auto skin = std::make_unique<Skin>(name);
        if (slots.is_object()) {
            for (const auto& [slotName, attachments] : slots.items()) {
                int slot = data_.findSlot(slotName);
                if (slot < 0 || !attachments.is_object()) {
                    problem("skin " + name + " names a missing slot " + slotName);
                    continue;
                }
                for (const auto& [key, value] : attachments.items()) {
                    const std::string where = "attachment " + key + " of slot " + slotName;
                    if (auto attachment = readAttachment(value, key, where))
                        skin->setAttachment(size_t(slot), key, std::move(attachment));
                }
            }
        } else if (!slots.is_null()) {
            problem("skin " + name + " is not a map of slots");
        }
        data_.skins.push_back(std::move(skin));
    }

    std::unique_ptr<Attachment> readAttachment(const Json& value, const std::string& key,
                                               const std::string& where) {
        if (!value.is_object()) {
            problem(where + " is not an object");
            return nullptr;
        }
        const std::string type = text(value, "type", where).value_or("region");
        if (type == "linkedmesh")
            skipped_.insert("linked meshes");
        else if (type == "boundingbox")
            skipped_.insert("bounding boxes");
        else if (type == "path")
            skipped_.insert("path attachments");
        else if (type == "point")
            skipped_.insert("point attachments");
        else if (type == "clipping")
            skipped_.insert("clipping attachments");
        else if (type != "region" && type != "mesh")
            problem(where + ": unknown type " + type);
        if (type != "region" && type != "mesh") return nullptr;

        const std::string name = text(value, "name", where).value_or(key);
        const std::string path = text(value, "path", where).value_or(name);
        const AtlasRegion* region = data_.atlas ? data_.atlas->findRegion(path) : nullptr;
        if (!region) {
            problem(where + ": the atlas has no region " + path);
            return nullptr;
        }
        std::unique_ptr<Attachment> attachment =
            type == "region" ? readRegion(value, *region, where) : readMesh(value, *region, where);
        if (!attachment) return nullptr;
        attachment->name = name;
        attachment->color = color(value, "color", where);
        attachment->texture = data_.atlas->getTexture(*region);
        return attachment;
    }

    std::unique_ptr<Attachment> readRegion(const Json& value, const AtlasRegion& region,
                                           const std::string& where) {
        RegionAttachment::Placement p;
        p.x = number(value, "x", 0, where) * scale_;
        p.y = number(value, "y", 0, where) * scale_;
        p.rotation = number(value, "rotation", 0, where);
        p.scaleX = number(value, "scaleX", 1, where);
        p.scaleY = number(value, "scaleY", 1, where);
        p.width = number(value, "width", float(region.originalWidth), where) * scale_;
        p.height = number(value, "height", float(region.originalHeight), where) * scale_;
        return std::make_unique<RegionAttachment>(p, region);
    }

    std::unique_ptr<Attachment> readMesh(const Json& value, const AtlasRegion& region,
                                         const std::string& where) {
        auto mesh = std::make_unique<MeshAttachment>();
        std::vector<float> uvs, triangles, vertices;
        if (!numbers(member(value, "uvs"), uvs, where + ": uvs") ||
            !numbers(member(value, "triangles"), triangles, where + ": triangles") ||
            !numbers(member(value, "vertices"), vertices, where + ": vertices"))
            return nullptr;
        const size_t count = uvs.size() / 2;
        if (count == 0 || uvs.size() % 2 != 0 || triangles.size() % 3 != 0) {
            problem(where + ": uvs or triangles have a wrong length");
            return nullptr;
        }
        for (float index : triangles) {
            if (index < 0 || index >= float(count) || index != std::floor(index)) {
                problem(where + ": a triangle names a missing vertex");
                return nullptr;
            }
            mesh->triangles.push_back(int(index));
        }
        if (vertices.size() == uvs.size()) {
            for (float& v : vertices) v *= scale_;
            mesh->vertices = std::move(vertices);
        } else if (!readWeights(vertices, count, *mesh, where)) {
            return nullptr;
        }
        // Mesh uvs are fractions of the region's picture, y down; map them onto the page
        mesh->uvs.resize(uvs.size());
        for (size_t i = 0; i < uvs.size(); i += 2) {
            float s = uvs[i], t = uvs[i + 1];
            if (region.rotated) {
                mesh->uvs[i] = region.u0 + t * (region.u1 - region.u0);
                mesh->uvs[i + 1] = region.v1 - s * (region.v1 - region.v0);
            } else {
                mesh->uvs[i] = region.u0 + s * (region.u1 - region.u0);
                mesh->uvs[i + 1] = region.v0 + t * (region.v1 - region.v0);
            }
        }
        return mesh;
    }

    // Per vertex: a bone count, then that many (bone index, x, y, weight)
    bool readWeights(const std::vector<float>& values, size_t count, MeshAttachment& mesh,
                     const std::string& where) {
        const float boneCount = float(data_.bones.size());
        size_t at = 0;
        for (size_t v = 0; v < count; ++v) {
            float influences = at < values.size() ? values[at++] : -1;
            if (influences < 1 || influences > boneCount || influences != std::floor(influences) ||
                (values.size() - at) / 4 < size_t(influences)) {
                problem(where + ": weighted vertices do not match the uvs");
                return false;
            }
            mesh.influenceCounts.push_back(int(influences));
            for (int k = 0; k < int(influences); ++k, at += 4) {
                float bone = values[at];
                if (bone < 0 || bone >= boneCount || bone != std::floor(bone)) {
                    problem(where + ": a weight names a missing bone");
                    return false;
                }
                mesh.influences.push_back(
                    {int(bone), values[at + 1] * scale_, values[at + 2] * scale_, values[at + 3]});
            }
        }
        if (at != values.size()) {
            problem(where + ": weighted vertices do not match the uvs");
            return false;
        }
        return true;
    }

    void readAnimations(const Json& animations) {
        if (animations.is_null()) return;
        if (!animations.is_object()) {
            problem("animations is not a map");
            return;
        }
        for (const auto& [name, value] : animations.items()) {
            SkeletonAnimation animation;
            animation.name = name;
            readAnimation(value, animation);
            data_.animations.push_back(std::move(animation));
        }
    }

    void readAnimation(const Json& value, SkeletonAnimation& animation) {
        const std::string where = "animation " + animation.name;
        if (!value.is_object()) {
            problem(where + " is not an object");
            return;
        }
        readBoneTimelines(member(value, "bones"), animation, where);
        readSlotTimelines(member(value, "slots"), animation, where);
        const Json& drawOrder =
            value.contains("drawOrder") ? member(value, "drawOrder") : member(value, "draworder");
        if (!drawOrder.is_null()) readDrawOrder(drawOrder, animation, where);
        skipIfPresent(value, "deform", "deform timelines");
        skipIfPresent(value, "ik", "constraint timelines");
        skipIfPresent(value, "transform", "constraint timelines");
        skipIfPresent(value, "path", "constraint timelines");
        // Events are read by nobody here: the game listens to none

        auto lastTime = [](const std::vector<float>& times) {
            return times.empty() ? 0 : times.back();
        };
        for (const auto& t : animation.boneTimelines)
            animation.duration = std::max(animation.duration, lastTime(t.times));
        for (const auto& t : animation.colorTimelines)
            animation.duration = std::max(animation.duration, lastTime(t.times));
        for (const auto& t : animation.attachmentTimelines)
            animation.duration = std::max(animation.duration, lastTime(t.times));
        for (const auto& t : animation.drawOrderTimelines)
            animation.duration = std::max(animation.duration, lastTime(t.times));
    }

    Curve curve(const Json& key, const std::string& where) {
        const Json& value = member(key, "curve");
        if (value.is_null()) return Curve::linear();
        if (value.is_string()) {
            if (value.get<std::string>() == "stepped") return Curve::stepped();
            problem(where + ": unknown curve " + value.get<std::string>());
            return Curve::linear();
        }
        if (value.is_number()) {
            // 3.8 spreads the control points over curve, c2, c3 and c4
            return Curve::bezier(number(key, "curve", 0, where), number(key, "c2", 0, where),
                                 number(key, "c3", 1, where), number(key, "c4", 1, where));
        }
        std::vector<float> points;
        if (numbers(value, points, where + ": curve") && points.size() == 4)
            return Curve::bezier(points[0], points[1], points[2], points[3]);
        problem(where + ": a curve is not four numbers");
        return Curve::linear();
    }

    // Key times in order, with each key's curve when asked; false (and a problem) when the keys
    // cannot be used
    template <typename ReadValue>
    bool readKeys(const Json& keys, std::vector<float>& times, std::vector<Curve>* curves,
                  const std::string& where, ReadValue readValue) {
        if (!keys.is_array()) {
            problem(where + " is not a list of keys");
            return false;
        }
        for (const Json& key : keys) {
            if (!key.is_object()) {
                problem(where + ": a key is not an object");
                return false;
            }
            float time = number(key, "time", 0, where);
            if (time < 0 || (!times.empty() && time < times.back())) {
                problem(where + ": key times go backwards");
                return false;
            }
            times.push_back(time);
            if (curves) curves->push_back(curve(key, where));
            readValue(key);
        }
        return !times.empty();
    }

    void readBoneTimelines(const Json& bones, SkeletonAnimation& animation,
                           const std::string& where) {
        if (bones.is_null()) return;
        if (!bones.is_object()) {
            problem(where + ": bones is not a map");
            return;
        }
        using Property = BoneTimeline::Property;
        for (const auto& [boneName, timelines] : bones.items()) {
            int bone = data_.findBone(boneName);
            if (bone < 0 || !timelines.is_object()) {
                problem(where + " names a missing bone " + boneName);
                continue;
            }
            for (const auto& [type, keys] : timelines.items()) {
                BoneTimeline timeline;
                timeline.bone = bone;
                const std::string at = where + ", bone " + boneName + ", " + type;
                float unit = 1, fallback = 0;
                if (type == "rotate") {
                    timeline.property = Property::Rotate;
                } else if (type == "translate") {
                    timeline.property = Property::Translate;
                    unit = scale_;
                } else if (type == "scale") {
                    timeline.property = Property::Scale;
                    fallback = 1;
                } else if (type == "shear") {
                    timeline.property = Property::Shear;
                } else {
                    problem(at + ": unknown timeline");
                    continue;
                }
                bool ok =
                    readKeys(keys, timeline.times, &timeline.curves, at, [&](const Json& key) {
                        if (timeline.property == Property::Rotate) {
                            timeline.values.push_back({number(key, "angle", 0, at), 0});
                        } else {
                            timeline.values.push_back({number(key, "x", fallback, at) * unit,
                                                       number(key, "y", fallback, at) * unit});
                        }
                    });
                if (ok) animation.boneTimelines.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(const Json& slots, SkeletonAnimation& animation,
                           const std::string& where) {
        if (slots.is_null()) return;
        if (!slots.is_object()) {
            problem(where + ": slots is not a map");
            return;
        }
        for (const auto& [slotName, timelines] : slots.items()) {
            int slot = data_.findSlot(slotName);
            if (slot < 0 || !timelines.is_object()) {
                problem(where + " names a missing slot " + slotName);
                continue;
            }
            for (const auto& [type, keys] : timelines.items()) {
                const std::string at = where + ", slot " + slotName + ", " + type;
                if (type == "attachment") {
                    AttachmentTimeline timeline;
                    timeline.slot = slot;
                    bool ok = readKeys(keys, timeline.times, nullptr, at, [&](const Json& key) {
                        timeline.names.push_back(text(key, "name", at));
                    });
                    if (ok) animation.attachmentTimelines.push_back(std::move(timeline));
                } else if (type == "color" || type == "twoColor") {
                    // A two-colour key's light colour is the slot colour; its dark one is unused
                    const char* field = type == "color" ? "color" : "light";
                    ColorTimeline timeline;
                    timeline.slot = slot;
                    bool ok = readKeys(
                        keys, timeline.times, &timeline.curves, at,
                        [&](const Json& key) { timeline.colors.push_back(color(key, field, at)); });
                    if (ok) animation.colorTimelines.push_back(std::move(timeline));
                } else {
                    problem(at + ": unknown timeline");
                }
            }
        }
    }

    void readDrawOrder(const Json& keys, SkeletonAnimation& animation, const std::string& where) {
        const std::string at = where + ", draw order";
        DrawOrderTimeline timeline;
        bool ok = readKeys(keys, timeline.times, nullptr, at, [&](const Json& key) {
            timeline.moves.push_back(drawOrderMoves(member(key, "offsets"), at));
        });
        if (ok) animation.drawOrderTimelines.push_back(std::move(timeline));
    }

    // Each slot named moves by its offset from its setup place. Nothing moves when the key
    // cannot be used. Checked without building the order, so many keys of many slots stay cheap
    std::vector<DrawOrderTimeline::Move> drawOrderMoves(const Json& offsets,
                                                        const std::string& where) {
        if (offsets.is_null()) return {};
        if (!offsets.is_array()) {
            problem(where + ": offsets is not a list");
            return {};
        }
        const int slotCount = int(data_.slots.size());
        std::vector<DrawOrderTimeline::Move> moves;
        std::set<int> places;
        for (const Json& entry : offsets) {
            auto slotName = text(entry, "slot", where);
            int slot = slotName ? data_.findSlot(*slotName) : -1;
            float offset = number(entry, "offset", 0, where);
            float to = float(slot) + offset;
            if (slot < 0 || (!moves.empty() && slot <= moves.back().slot) ||
                offset != std::floor(offset) || to < 0 || to >= float(slotCount)) {
                problem(where + ": an offset names a missing or repeated slot, or moves too far");
                return {};
            }
            if (!places.insert(int(to)).second) {
                problem(where + ": two slots move to one place");
                return {};
            }
            moves.push_back({slot, int(to)});
        }
        return moves;
    }

    SkeletonData& data_;
    float scale_;
    LoadProblems& problems_;
    std::set<std::string> skipped_;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::read(const std::string& text,
                                                 const std::string& fileName,
                                                 std::shared_ptr<const Atlas> atlas, float scale) {
    auto data = std::make_shared<SkeletonData>();
    data->fileName = fileName;
    data->atlas = std::move(atlas);
    LoadProblems problems(fileName);
    if (!std::isfinite(scale) || scale <= 0) {
        problems.add("scale " + std::to_string(scale) + " is not a positive number; using 1");
        scale = 1;
    }
    // A file over a limit is refused whole, as a broken one is
    std::string overLimit = SkeletonLimits::checkText(text);
    Json root = overLimit.empty() ? Json::parse(text, nullptr, false) : Json();
    if (overLimit.empty() && root.is_object()) overLimit = SkeletonLimits::checkParsed(root);
    if (!overLimit.empty()) {
        problems.add(overLimit);
    } else if (root.is_discarded() || !root.is_object()) {
        problems.add("not a JSON object (malformed or truncated)");
    } else {
        Reader(*data, scale, problems).read(root);
    }
    problems.report("SkeletonJson");
    data->problemCount = problems.count();
    return data;
}

}  // namespace engine
