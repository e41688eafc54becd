#include "engine/skeleton/SkeletonJson.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/PathAttachment.h"
#include "engine/skeleton/PointAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/skeleton/SkeletonLimits.h"

namespace engine {

namespace {

using Json = nlohmann::json;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Six digits leave alpha at 1, eight set it: "FF8000" gives 1, 128/255 (about 0.5), 0 and alpha 1.
// One character that is not a hex digit refuses the whole colour.
std::optional<Color4F> parseColor(const std::string& hex) {
    // These two sizes also keep the loop below in bounds: digits come in pairs, and there are at
    // most four channels.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = float(high * 16 + low) / 255.0f;
    }
    return Color4F{channels[0], channels[1], channels[2], channels[3]};
}

// An unknown name still gives a usable mode; known only tells the caller to report it.
// blendModeNamed works the same way.
TransformMode transformModeNamed(const std::string& name, bool& known) {
    known = true;
    if (name == "normal") return TransformMode::Normal;
    if (name == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (name == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (name == "noScale") return TransformMode::NoScale;
    if (name == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    known = false;
    return TransformMode::Normal;
}

BlendMode blendModeNamed(const std::string& name, bool& known) {
    known = true;
    if (name == "normal") return BlendMode::Normal;
    if (name == "additive") return BlendMode::Additive;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    known = false;
    return BlendMode::Normal;
}

}  // namespace

void SkeletonJsonReader::read(const Json& root) {
    const Json& skeleton = member(root, "skeleton");
    if (member(skeleton, "spine").is_string())
        data_.version = member(skeleton, "spine").get<std::string>();
    data_.setupBounds = Rect(number(skeleton, "x", 0, "skeleton") * scale_,
                             number(skeleton, "y", 0, "skeleton") * scale_,
                             number(skeleton, "width", 0, "skeleton") * scale_,
                             number(skeleton, "height", 0, "skeleton") * scale_);
    readBones(member(root, "bones"));
    readSlots(member(root, "slots"));
    readIkConstraints(member(root, "ik"));
    readTransformConstraints(member(root, "transform"));
    readPathConstraints(member(root, "path"));
    readSkins(member(root, "skins"));
    data_.defaultSkin = skinNamed("default");
    resolveLinkedMeshes();
    readEvents(member(root, "events"));
    if (data_.version.starts_with("4")) {
        skipped_.insert("animations of version 4");
    } else {
        readAnimations(member(root, "animations"));
    }
    if (!skipped_.empty()) {
        std::string list;
        for (const std::string& feature : skipped_) list += (list.empty() ? "" : ", ") + feature;
        log("SkeletonJson: %s: skipping what this runtime does not support: %s",
            data_.fileName.c_str(), list.c_str());
    }
}

int SkeletonJsonReader::indexNamed(const IndexByName& index, const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

const Skin* SkeletonJsonReader::skinNamed(const std::string& name) const {
    auto it = skinsByName_.find(name);
    return it == skinsByName_.end() ? nullptr : it->second;
}

// Gives a shared null value when the key is absent or the object is not an object, so calls can be
// nested without checks in between. The result refers into the object and lives no longer than it
// does.
const Json& SkeletonJsonReader::member(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

float SkeletonJsonReader::number(const Json& object, const char* key, float fallback,
                                 const std::string& where) {
    const Json& value = member(object, key);
    if (value.is_null()) return fallback;
    if (!value.is_number()) {
        problem(where + ": " + key + " is not a number");
        return fallback;
    }
    // Past the range of a float is as unusable as infinity
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
        problem(where + ": " + key + " is not a finite number");
        return fallback;
    }
    return float(d);
}

int SkeletonJsonReader::wholeNumber(const Json& object, const char* key, int fallback, int low,
                                    int high, const std::string& where) {
    const Json& value = member(object, key);
    if (value.is_null()) return fallback;
    const double d = value.is_number() ? value.get<double>() : NAN;
    if (!(d >= double(low) && d <= double(high)) || d != std::floor(d)) {
        problem(formatString("%s: %s is not a whole number from %d to %d", where.c_str(), key, low,
                             high));
        return fallback;
    }
    return int(d);
}

bool SkeletonJsonReader::boolean(const Json& object, const char* key, bool fallback,
                                 const std::string& where) {
    const Json& value = member(object, key);
    if (value.is_null()) return fallback;
    if (!value.is_boolean()) {
        problem(where + ": " + key + " is not true or false");
        return fallback;
    }
    return value.get<bool>();
}

// Both a missing and a wrongly typed value come back empty, so a caller that needs the text must
// add its own problem for the missing case, as readBones does for a name.
std::optional<std::string> SkeletonJsonReader::text(const Json& object, const char* key,
                                                    const std::string& where) {
    const Json& value = member(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) {
        problem(where + ": " + key + " is not a string");
        return std::nullopt;
    }
    return value.get<std::string>();
}

Color4F SkeletonJsonReader::color(const Json& object, const char* key, const std::string& where,
                                  Color4F fallback) {
    auto hex = text(object, key, where);
    if (!hex) return fallback;
    auto parsed = parseColor(*hex);
    if (!parsed) problem(where + ": " + key + " is not an RRGGBBAA colour");
    return parsed.value_or(fallback);
}

bool SkeletonJsonReader::numbers(const Json& value, std::vector<float>& out,
                                 const std::string& where) {
    out.clear();
    if (!value.is_array()) {
        problem(where + " is not a list of numbers");
        return false;
    }
    out.reserve(value.size());
    for (const Json& element : value) {
        const double d = element.is_number() ? element.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
            problem(where + " holds something that is not a finite number");
            return false;
        }
        out.push_back(float(d));
    }
    return true;
}

bool SkeletonJsonReader::boneList(const Json& names, std::vector<int>& out,
                                  const std::string& where) {
    out.clear();
    if (!names.is_array() || names.empty()) {
        problem(where + ": bones is not a list of bone names");
        return false;
    }
    for (const Json& name : names) {
        int bone = name.is_string() ? indexNamed(bonesByName_, name.get<std::string>()) : -1;
        if (bone < 0) {
            problem(where + " names a missing bone");
            return false;
        }
        out.push_back(bone);
    }
    return true;
}

void SkeletonJsonReader::readBones(const Json& bones) {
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
        if (bonesByName_.contains(*name)) {
            problem(where + " is defined twice");
            continue;
        }
        BoneData b;
        b.name = *name;
        b.index = int(data_.bones.size());
        if (auto parent = text(bone, "parent", where)) {
            b.parent = indexNamed(bonesByName_, *parent);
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
        const std::string mode = text(bone, "transform", where).value_or("normal");
        bool known = false;
        b.transformMode = transformModeNamed(mode, known);
        if (!known) problem(where + ": unknown transform " + mode);
        bonesByName_.emplace(b.name, b.index);
        data_.bones.push_back(std::move(b));
    }
}

void SkeletonJsonReader::readSlots(const Json& slots) {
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
        if (slotsByName_.contains(*name)) {
            problem(where + " is defined twice");
            continue;
        }
        SlotData s;
        s.name = *name;
        s.index = int(data_.slots.size());
        auto bone = text(slot, "bone", where);
        s.bone = bone ? indexNamed(bonesByName_, *bone) : -1;
        if (s.bone < 0) {
            problem(where + " names a missing bone " + bone.value_or("(none)"));
            continue;
        }
        s.color = color(slot, "color", where);
        // Two-colour tint: the dark colour is RRGGBB
        if (!member(slot, "dark").is_null()) {
            s.hasDarkColor = true;
            s.darkColor = color(slot, "dark", where, Color4F{0, 0, 0, 1});
            s.darkColor.a = 1;
        }
        s.attachmentName = text(slot, "attachment", where).value_or("");
        const std::string blend = text(slot, "blend", where).value_or("normal");
        bool known = false;
        s.blend = blendModeNamed(blend, known);
        if (!known) problem(where + ": unknown blend " + blend);
        slotsByName_.emplace(s.name, s.index);
        data_.slots.push_back(std::move(s));
    }
}

void SkeletonJsonReader::readIkConstraints(const Json& list) {
    if (list.is_null()) return;
    if (!list.is_array()) return problem("ik is not a list");
    for (const Json& value : list) {
        IkConstraintData c;
        c.name = text(value, "name", "ik constraint").value_or("");
        const std::string where = "ik constraint " + c.name;
        auto target = text(value, "target", where);
        c.target = target ? indexNamed(bonesByName_, *target) : -1;
        if (!boneList(member(value, "bones"), c.bones, where)) continue;
        if (c.target < 0 || c.bones.size() > 2) {
            problem(where + " needs one or two bones and a target bone");
            continue;
        }
        c.order = wholeNumber(value, "order", 0, 0, INT_MAX, where);
        c.mix = number(value, "mix", 1, where);
        c.softness = number(value, "softness", 0, where) * scale_;
        c.bendDirection = boolean(value, "bendPositive", true, where) ? 1 : -1;
        c.compress = boolean(value, "compress", false, where);
        c.stretch = boolean(value, "stretch", false, where);
        c.uniform = boolean(value, "uniform", false, where);
        ikByName_.insert_or_assign(c.name, int(data_.ikConstraints.size()));
        data_.ikConstraints.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readTransformConstraints(const Json& list) {
    if (list.is_null()) return;
    if (!list.is_array()) return problem("transform is not a list");
    for (const Json& value : list) {
        TransformConstraintData c;
        c.name = text(value, "name", "transform constraint").value_or("");
        const std::string where = "transform constraint " + c.name;
        auto target = text(value, "target", where);
        c.target = target ? indexNamed(bonesByName_, *target) : -1;
        if (!boneList(member(value, "bones"), c.bones, where)) continue;
        if (c.target < 0) {
            problem(where + " names no target bone");
            continue;
        }
        c.order = wholeNumber(value, "order", 0, 0, INT_MAX, where);
        c.local = boolean(value, "local", false, where);
        c.relative = boolean(value, "relative", false, where);
        c.offsetRotation = number(value, "rotation", 0, where);
        c.offsetX = number(value, "x", 0, where) * scale_;
        c.offsetY = number(value, "y", 0, where) * scale_;
        c.offsetScaleX = number(value, "scaleX", 0, where);
        c.offsetScaleY = number(value, "scaleY", 0, where);
        c.offsetShearY = number(value, "shearY", 0, where);
        c.rotateMix = number(value, "rotateMix", 1, where);
        c.translateMix = number(value, "translateMix", 1, where);
        c.scaleMix = number(value, "scaleMix", 1, where);
        c.shearMix = number(value, "shearMix", 1, where);
        transformByName_.insert_or_assign(c.name, int(data_.transformConstraints.size()));
        data_.transformConstraints.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readPathConstraints(const Json& list) {
    if (list.is_null()) return;
    if (!list.is_array()) return problem("path is not a list");
    using Data = PathConstraintData;
    for (const Json& value : list) {
        Data c;
        c.name = text(value, "name", "path constraint").value_or("");
        const std::string where = "path constraint " + c.name;
        auto target = text(value, "target", where);
        c.targetSlot = target ? indexNamed(slotsByName_, *target) : -1;
        if (!boneList(member(value, "bones"), c.bones, where)) continue;
        if (c.targetSlot < 0) {
            problem(where + " names no target slot");
            continue;
        }
        c.order = wholeNumber(value, "order", 0, 0, INT_MAX, where);
        const std::string position = text(value, "positionMode", where).value_or("percent");
        const std::string spacing = text(value, "spacingMode", where).value_or("length");
        const std::string rotate = text(value, "rotateMode", where).value_or("tangent");
        c.positionMode =
            position == "fixed" ? Data::PositionMode::Fixed : Data::PositionMode::Percent;
        c.spacingMode = spacing == "fixed"     ? Data::SpacingMode::Fixed
                        : spacing == "percent" ? Data::SpacingMode::Percent
                                               : Data::SpacingMode::Length;
        c.rotateMode = rotate == "chain"        ? Data::RotateMode::Chain
                       : rotate == "chainScale" ? Data::RotateMode::ChainScale
                                                : Data::RotateMode::Tangent;
        if ((position != "fixed" && position != "percent") ||
            (spacing != "fixed" && spacing != "percent" && spacing != "length") ||
            (rotate != "chain" && rotate != "chainScale" && rotate != "tangent"))
            problem(where + ": an unknown position, spacing or rotate mode");
        c.offsetRotation = number(value, "rotation", 0, where);
        // Fixed positions and lengths are in skeleton units; percentages are not
        c.position = number(value, "position", 0, where);
        if (c.positionMode == Data::PositionMode::Fixed) c.position *= scale_;
        c.spacing = number(value, "spacing", 0, where);
        if (c.spacingMode != Data::SpacingMode::Percent) c.spacing *= scale_;
        c.rotateMix = number(value, "rotateMix", 1, where);
        c.translateMix = number(value, "translateMix", 1, where);
        pathByName_.insert_or_assign(c.name, int(data_.pathConstraints.size()));
        data_.pathConstraints.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readSkins(const Json& skins) {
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

void SkeletonJsonReader::readSkin(const std::string& name, const Json& slots) {
    auto skin = std::make_unique<Skin>(name);
    if (slots.is_object()) {
        for (const auto& [slotName, attachments] : slots.items()) {
            int slot = indexNamed(slotsByName_, slotName);
            if (slot < 0 || !attachments.is_object()) {
                problem("skin " + name + " names a missing slot " + slotName);
                continue;
            }
            for (const auto& [key, value] : attachments.items()) {
                const std::string where = "attachment " + key + " of slot " + slotName;
                size_t pendingBefore = links_.size();
                if (auto attachment = readAttachment(value, key, size_t(slot), where)) {
                    skin->setAttachment(size_t(slot), key, std::move(attachment));
                } else {
                    links_.resize(pendingBefore);
                }
            }
        }
    } else if (!slots.is_null()) {
        problem("skin " + name + " is not a map of slots");
    }
    skinsByName_.emplace(name, skin.get());
    data_.skins.push_back(std::move(skin));
}

std::unique_ptr<Attachment> SkeletonJsonReader::readAttachment(const Json& value,
                                                               const std::string& key, size_t slot,
                                                               const std::string& where) {
    if (!value.is_object()) {
        problem(where + " is not an object");
        return nullptr;
    }
    const std::string type = text(value, "type", where).value_or("region");
    const std::string name = text(value, "name", where).value_or(key);
    std::unique_ptr<Attachment> attachment;
    if (type == "region" || type == "mesh" || type == "linkedmesh") {
        // The picture is the path if given, else the name
        const std::string path = text(value, "path", where).value_or(name);
        const AtlasRegion* region = data_.atlas ? data_.atlas->findRegion(path) : nullptr;
        if (!region) {
            problem(where + ": the atlas has no region " + path);
            return nullptr;
        }
        if (type == "region") {
            attachment = readRegion(value, *region, where);
        } else if (type == "mesh") {
            attachment = readMesh(value, *region, where);
        } else {
            auto mesh = std::make_unique<MeshAttachment>();
            mesh->id = nextVertexId_++;
            mesh->page = data_.atlas->getPage(*region);
            links_.push_back({mesh.get(), region, text(value, "parent", where).value_or(""),
                              text(value, "skin", where).value_or("default"), slot,
                              boolean(value, "deform", true, where), where});
            attachment = std::move(mesh);
        }
        if (auto* textured = dynamic_cast<TexturedPart*>(attachment.get()))
            textured->page = data_.atlas->getPage(*region);
    } else if (type == "boundingbox" || type == "clipping" || type == "path") {
        std::unique_ptr<VertexAttachment> shape;
        if (type == "boundingbox") {
            shape = std::make_unique<VertexAttachment>(AttachmentType::BoundingBox);
        } else if (type == "clipping") {
            auto clip = std::make_unique<ClippingAttachment>();
            if (auto end = text(value, "end", where)) {
                clip->endSlot = indexNamed(slotsByName_, *end);
                if (clip->endSlot < 0) problem(where + " names a missing end slot " + *end);
            }
            shape = std::move(clip);
        } else {
            auto path = std::make_unique<PathAttachment>();
            path->closed = boolean(value, "closed", false, where);
            path->constantSpeed = boolean(value, "constantSpeed", true, where);
            if (!numbers(member(value, "lengths"), path->lengths, where + ": lengths"))
                return nullptr;
            for (float& length : path->lengths) length *= scale_;
            shape = std::move(path);
        }
        const float count = number(value, "vertexCount", 0, where);
        if (count < 1 || count != std::floor(count) || count > 1e6f) {
            problem(where + ": vertexCount is not a positive whole number");
            return nullptr;
        }
        if (!readVertices(value, size_t(count), *shape, where)) return nullptr;
        if (type == "path") {
            // Three vertices per point; a path of n points has n - 1 curves, n when closed
            const auto& path = static_cast<const PathAttachment&>(*shape);
            const size_t points = size_t(count) / 3;
            const size_t curves = path.closed ? points : points - 1;
            if (size_t(count) % 3 != 0 || points < 2 || path.lengths.size() < curves) {
                problem(where + ": a path needs whole points and a length per curve");
                return nullptr;
            }
        }
        attachment = std::move(shape);
    } else if (type == "point") {
        auto point = std::make_unique<PointAttachment>();
        point->x = number(value, "x", 0, where) * scale_;
        point->y = number(value, "y", 0, where) * scale_;
        point->rotation = number(value, "rotation", 0, where);
        attachment = std::move(point);
    } else {
        problem(where + ": unknown type " + type);
        return nullptr;
    }
    if (!attachment) return nullptr;
    attachment->name = name;
    attachment->color = color(value, "color", where);
    return attachment;
}

std::unique_ptr<Attachment> SkeletonJsonReader::readRegion(const Json& value,
                                                           const AtlasRegion& region,
                                                           const std::string& where) {
    RegionAttachment::Placement p;
    p.x = number(value, "x", 0, where) * scale_;
    p.y = number(value, "y", 0, where) * scale_;
    p.rotation = number(value, "rotation", 0, where);
    p.scaleX = number(value, "scaleX", 1, where);
    p.scaleY = number(value, "scaleY", 1, where);
    // The default size is that of the original picture, whitespace included. It is scaled like a
    // size from the file: 200 pixels at scale 0.5 give 100.
    p.width = number(value, "width", float(region.originalWidth), where) * scale_;
    p.height = number(value, "height", float(region.originalHeight), where) * scale_;
    return std::make_unique<RegionAttachment>(p, region);
}

std::unique_ptr<MeshAttachment> SkeletonJsonReader::readMesh(const Json& value,
                                                             const AtlasRegion& region,
                                                             const std::string& where) {
    auto mesh = std::make_unique<MeshAttachment>();
    std::vector<float> triangles;
    if (!numbers(member(value, "uvs"), mesh->regionUvs, where + ": uvs") ||
        !numbers(member(value, "triangles"), triangles, where + ": triangles"))
        return nullptr;
    const size_t count = mesh->regionUvs.size() / 2;
    if (count == 0 || mesh->regionUvs.size() % 2 != 0 || triangles.size() % 3 != 0) {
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
    if (!readVertices(value, count, *mesh, where)) return nullptr;
    // The hull is a count of the mesh's own vertices
    mesh->hullLength = wholeNumber(value, "hull", 0, 0, int(count), where) * 2;
    placeUvs(*mesh, region);
    return mesh;
}

void SkeletonJsonReader::placeUvs(MeshAttachment& mesh, const AtlasRegion& region) {
    // Mesh uvs are fractions of the region's original picture, y down, whitespace included;
    // the packed part starts offsetX from its left and offsetY from its bottom
    const std::vector<float>& uvs = mesh.regionUvs;
    mesh.uvs.resize(uvs.size());
    const float packedW = float(region.width), packedH = float(region.height);
    const float originalW = float(region.originalWidth), originalH = float(region.originalHeight);
    // The whitespace above the packed part, worked out because offsetY counts from the bottom
    // while v runs down: original height 100, packed height 80 and offsetY 5 leave 15.
    const float top = originalH - float(region.offsetY) - packedH;
    if (region.rotated) {
        // Turned a quarter: the picture's height runs along the page's x
        const float pageW = packedH / (region.u1 - region.u0);
        // The page's size is derived from how much of it the region covers, with width and height
        // trading places because of the turn.
        const float pageH = packedW / (region.v1 - region.v0);
        const float u = region.u0 - top / pageW;
        // Down the page the turned picture runs from its right edge to its left, so the whitespace
        // to the right of the packed part is what comes off v0.
        const float v = region.v0 - (originalW - float(region.offsetX) - packedW) / pageH;
        for (size_t i = 0; i < uvs.size(); i += 2) {
            mesh.uvs[i] = u + uvs[i + 1] * originalH / pageW;
            // Without whitespace the picture's top right corner, uv (1, 0), lands on (u0, v0) and
            // its bottom left corner, uv (0, 1), on (u1, v1).
            mesh.uvs[i + 1] = v + (1 - uvs[i]) * originalW / pageH;
        }
        return;
    }
    const float pageW = packedW / (region.u1 - region.u0);
    const float pageH = packedH / (region.v1 - region.v0);
    // Moves the origin to the corner of the original picture. A packed width of 100 from u 0.25 to
    // 0.5 means a page 400 wide; with offsetX 10 and an original width of 120, uv 0 maps to 0.225
    // and uv 1 to 0.525, while the packed part still starts at 0.25.
    const float u = region.u0 - float(region.offsetX) / pageW, v = region.v0 - top / pageH;
    for (size_t i = 0; i < uvs.size(); i += 2) {
        mesh.uvs[i] = u + uvs[i] * originalW / pageW;
        mesh.uvs[i + 1] = v + uvs[i + 1] * originalH / pageH;
    }
}

// Tells the two layouts apart by length alone: 4 vertices take 8 numbers unweighted, but at least
// 20 weighted, since a vertex with one bone needs five.
bool SkeletonJsonReader::readVertices(const Json& value, size_t count, VertexAttachment& attachment,
                                      const std::string& where) {
    std::vector<float> vertices;
    if (!numbers(member(value, "vertices"), vertices, where + ": vertices")) return false;
    // Each shape read here takes a new number from the same counter that linked meshes use, so no
    // two share an id within one reader.
    attachment.id = nextVertexId_++;
    // Exactly two numbers per vertex means unweighted; weighted lists are longer
    if (vertices.size() == count * 2) {
        for (float& v : vertices) v *= scale_;
        attachment.vertices = std::move(vertices);
        return true;
    }
    return readWeights(vertices, count, attachment, where);
}

// Fills two lists that belong together: influenceCounts has one entry per vertex, and influences
// holds the entries of all vertices one after another. The numbers 1, 3, 10, 20, 1 are one vertex
// held by bone 3 at (10, 20) with weight 1. On false the attachment may be partly filled, and the
// callers discard it.
bool SkeletonJsonReader::readWeights(const std::vector<float>& values, size_t count,
                                     VertexAttachment& attachment, const std::string& where) {
    // Per vertex: a bone count, then that many (bone index, x, y, weight)
    const float boneCount = float(data_.bones.size());
    size_t at = 0;
    for (size_t v = 0; v < count; ++v) {
        // A list that ends too early gives -1, which fails the check below like any other bad
        // count. That check also makes sure four numbers per influence are left, so the inner loop
        // cannot read past the end.
        float influences = at < values.size() ? values[at++] : -1;
        if (influences < 1 || influences > boneCount || influences != std::floor(influences) ||
            (values.size() - at) / 4 < size_t(influences)) {
            problem(where + ": weighted vertices do not match the vertex count");
            return false;
        }
        attachment.influenceCounts.push_back(int(influences));
        for (int k = 0; k < int(influences); ++k, at += 4) {
            float bone = values[at];
            if (bone < 0 || bone >= boneCount || bone != std::floor(bone)) {
                problem(where + ": a weight names a missing bone");
                return false;
            }
            attachment.influences.push_back(
                {int(bone), values[at + 1] * scale_, values[at + 2] * scale_, values[at + 3]});
        }
    }
    // Numbers left over mean the vertex count and the list disagree, even though every vertex read
    // so far looked right.
    if (at != values.size()) {
        problem(where + ": weighted vertices do not match the vertex count");
        return false;
    }
    return true;
}

void SkeletonJsonReader::resolveLinkedMeshes() {
    for (const PendingLink& link : links_) {
        const Skin* skin = skinNamed(link.skin);
        const Attachment* parent = skin ? skin->getAttachment(link.slot, link.parentKey) : nullptr;
        const auto* mesh = parent && parent->getType() == AttachmentType::Mesh
                               ? static_cast<const MeshAttachment*>(parent)
                               : nullptr;
        // A linked mesh whose parent is missing keeps no shape and draws nothing
        if (!mesh || mesh->parentMesh) {
            problem(link.where + " links to a missing mesh " + link.parentKey);
            continue;
        }
        // The parent's shape with this attachment's picture; deform keys of the parent move it
        // too unless the file says otherwise
        MeshAttachment& linked = *link.mesh;
        linked.parentMesh = mesh;
        linked.vertices = mesh->vertices;
        linked.influenceCounts = mesh->influenceCounts;
        linked.influences = mesh->influences;
        linked.regionUvs = mesh->regionUvs;
        linked.triangles = mesh->triangles;
        linked.hullLength = mesh->hullLength;
        linked.deformSource = link.inheritDeform ? mesh : &linked;
        placeUvs(linked, *link.region);
    }
    links_.clear();
}

void SkeletonJsonReader::readEvents(const Json& events) {
    if (events.is_null()) return;
    if (!events.is_object()) return problem("events is not a map");
    for (const auto& [name, value] : events.items()) {
        const std::string where = "event " + name;
        auto event = std::make_unique<AnimationEventData>();
        event->name = name;
        event->intValue = wholeNumber(value, "int", 0, INT_MIN, INT_MAX, where);
        event->floatValue = number(value, "float", 0, where);
        event->stringValue = text(value, "string", where).value_or("");
        event->audioPath = text(value, "audio", where).value_or("");
        event->volume = number(value, "volume", 1, where);
        event->balance = number(value, "balance", 0, where);
        eventsByName_.emplace(name, event.get());
        data_.events.push_back(std::move(event));
    }
}

// Never gives null. A text that is refused yields data with only its file name and atlas set and a
// problem count above zero, so callers look at the count to tell a failure.
std::shared_ptr<SkeletonData> SkeletonJson::read(const std::string& text,
                                                 const std::string& fileName,
                                                 std::shared_ptr<const Atlas> atlas, float scale) {
    auto data = std::make_shared<SkeletonData>();
    data->fileName = fileName;
    data->atlas = std::move(atlas);
    LoadProblems problems(fileName);
    // The finite test comes in because NaN would pass the comparison with zero, and every scaled
    // position would then be NaN.
    if (!std::isfinite(scale) || scale <= 0) {
        problems.add("scale " + std::to_string(scale) + " is not a positive number; using 1");
        scale = 1;
    }
    // A file over a limit is refused whole, as a broken one is
    std::string overLimit = SkeletonLimits::checkText(text);
    // The size check comes first, so a text over the limit is never parsed. With false as the last
    // argument malformed text throws nothing and gives a discarded value, which is caught below.
    Json root = overLimit.empty() ? Json::parse(text, nullptr, false) : Json();
    // The second check needs the parsed tree and runs only on an object; anything else is reported
    // as malformed instead.
    if (overLimit.empty() && root.is_object()) overLimit = SkeletonLimits::checkParsed(root);
    if (!overLimit.empty()) {
        problems.add(overLimit);
    } else if (root.is_discarded() || !root.is_object()) {
        problems.add("not a JSON object (malformed or truncated)");
    } else {
        // The reader lives for this one statement, and its queue of links and its id counter go
        // with it. What it found stays in data and problems.
        SkeletonJsonReader(*data, scale, problems).read(root);
    }
    problems.report("SkeletonJson");
    // Taken last, so that it includes a bad scale and everything the reader reported.
    // SkeletonDataCache holds on to data whose count is above zero.
    data->problemCount = problems.count();
    return data;
}

}  // namespace engine
