/*
 * Writes tab-separated lines, each led by a short tag, that record the state of a skeleton at
 * fixed moments. printReferenceDump prints the header and the attachment table, then builds a new
 * Rig for every sample or run, so no pose, mix or event carries over from one to the next. A Rig
 * is stepped and then dumped; its listener gathers events during the steps, and dump prints them
 * after the pose. The sampling order and the number formats are part of the output, so changing
 * either breaks a line by line comparison with earlier dumps.
 */
#include "tools/skeleton-view/ReferenceDump.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/PointAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonClipping.h"

namespace {

using namespace engine;

// A sample's frames: one step of a sixtieth of a second in single precision
constexpr float kFrame = 1 / 60.0f;
constexpr float kTimes[] = {0, 0.1f, 0.25f, 0.5f, 1.0f, 1.7f};
constexpr float kMixSteps[] = {0.05f, 0.1f, 0.15f, 0.25f};

const char* typeName(const Attachment* attachment) {
    if (!attachment) return "none";
    switch (attachment->getType()) {
        case AttachmentType::Region:
            return "region";
        case AttachmentType::Mesh:
            return static_cast<const MeshAttachment*>(attachment)->parentMesh ? "linkedmesh"
                                                                              : "mesh";
        case AttachmentType::BoundingBox:
            return "boundingbox";
        case AttachmentType::Path:
            return "path";
        case AttachmentType::Point:
            return "point";
        case AttachmentType::Clipping:
            return "clipping";
    }
    return "none";
}

// Everything one sample starts from: a fresh pose and state, and what the listener heard
class Rig {
public:
    Rig(const std::shared_ptr<const SkeletonData>& data, const std::string& skin, float mix,
        std::FILE* out)
        : skeleton_(data), state_(data), out_(out) {
        if (!skin.empty()) skeleton_.setSkin(skin);
        // The skin is in place before the setup pose is applied, and world transforms are computed
        // at once because the setup samples are dumped without a step.
        skeleton_.setToSetupPose();
        skeleton_.updateWorldTransform();
        state_.getData().defaultMix = mix;
        // The listener captures this, so a Rig must stay where it was built and must not be copied
        // or moved.
        state_.setListener([this](TrackEventType type, TrackEntry& entry,
                                  const AnimationEvent* event) { hear(type, entry, event); });
    }

    AnimationState& state() { return state_; }

    void step(float delta) {
        // Counted before the update, so what the listener hears during the first step is tagged 1.
        // The order below matters: update moves the time on, apply turns it into a pose, and the
        // world transforms that dump reads come from that pose.
        ++steps_;
        state_.update(delta);
        state_.apply(skeleton_);
        skeleton_.updateWorldTransform();
    }

    // Prints one sample and empties the Q and V lines, so the next dump of the same Rig shows only
    // what happened since. The names on the E line are kept and build up over the Rig's life. Q
    // lines come before V lines whatever order they were heard in; their step numbers still tell
    // when each occurred.
    void dump(const std::string& label, const std::string& sample) {
        std::fprintf(out_, "S\t%s\t%s\n", label.c_str(), sample.c_str());
        printBones();
        printSlots();
        std::fprintf(out_, "D");
        for (int index : skeleton_.getDrawOrder())
            std::fprintf(out_, "\t%s", skeleton_.getSlots()[size_t(index)].data->name.c_str());
        std::fprintf(out_, "\nE\t%zu", firedNames_.size());
        for (const std::string& name : firedNames_) std::fprintf(out_, "\t%s", name.c_str());
        std::fprintf(out_, "\n");
        printBox("X", false);
        printBox("XD", true);
        printClipping();
        for (const std::string& line : lifecycle_) std::fprintf(out_, "%s\n", line.c_str());
        for (const std::string& line : fired_) std::fprintf(out_, "%s\n", line.c_str());
        lifecycle_.clear();
        fired_.clear();
    }

private:
    void hear(TrackEventType type, TrackEntry& entry, const AnimationEvent* event) {
        // Indexed by the enum's value, so the names must stay in the order of TrackEventType.
        static const char* const kNames[] = {"start",    "interrupt", "end",
                                             "complete", "dispose",   "event"};
        if (type != TrackEventType::Event) {
            lifecycle_.push_back("Q\t" + std::to_string(steps_) + "\t" + kNames[int(type)] + "\t" +
                                 entry.animation->name);
            return;
        }
        firedNames_.push_back(event->data->name);
        char line[512];
        // Longer lines are cut to 511 characters. An empty string is written as a dash to keep its
        // column visible.
        std::snprintf(line, sizeof line, "V\t%d\t%s\t%d\t%.4f\t%s\t%.4f", steps_,
                      event->data->name.c_str(), event->intValue, double(event->floatValue),
                      event->stringValue.empty() ? "-" : event->stringValue.c_str(),
                      double(event->time));
        fired_.push_back(line);
    }

    void printBones() {
        for (const Bone& b : skeleton_.getBones())
            std::fprintf(out_, "B\t%s\t%.5f\t%.5f\t%.6f\t%.6f\t%.6f\t%.6f\n", b.data->name.c_str(),
                         double(b.worldX), double(b.worldY), double(b.a), double(b.b), double(b.c),
                         double(b.d));
    }

    void printSlots() {
        for (const Slot& slot : skeleton_.getSlots()) {
            const Attachment* attachment = slot.attachment;
            const std::vector<float>& world = skeleton_.computeWorldVertices(slot);
            std::fprintf(out_, "L\t%s\t%s\t%s\t%.4f\t%.4f\t%.4f\t%.4f\t%zu",
                         slot.data->name.c_str(), attachment ? attachment->name.c_str() : "-",
                         typeName(attachment), double(slot.color.r), double(slot.color.g),
                         double(slot.color.b), double(slot.color.a), world.size() / 2);
            for (float v : world) std::fprintf(out_, "\t%.4f", double(v));
            std::fprintf(out_, "\n");
            if (slot.data->hasDarkColor)
                std::fprintf(out_, "K\t%s\t%.4f\t%.4f\t%.4f\n", slot.data->name.c_str(),
                             double(slot.darkColor.r), double(slot.darkColor.g),
                             double(slot.darkColor.b));
            if (attachment && attachment->getType() == AttachmentType::Point) {
                const auto& point = static_cast<const PointAttachment&>(*attachment);
                std::fprintf(out_, "P\t%s\t%.4f\t%.4f\t%.4f\n", slot.data->name.c_str(),
                             double(world[0]), double(world[1]),
                             double(point.computeWorldRotation(*slot.bone)));
            }
        }
    }

    // The X box takes in every slot with an attachment, XD only those with a textured part, so
    // shapes that are not drawn can widen X but not XD.
    void printBox(const char* tag, bool drawnOnly) {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        // Starting from an inverted box makes the first vertex set both limits on each axis. If no
        // vertex is seen, minX stays above maxX and the line reads none.
        float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
        for (const Slot& slot : skeleton_.getSlots()) {
            if (!slot.attachment || (drawnOnly && !slot.attachment->getTexturedPart())) continue;
            const std::vector<float>& world = skeleton_.computeWorldVertices(slot);
            for (size_t i = 0; i + 1 < world.size(); i += 2) {
                minX = std::min(minX, world[i]);
                maxX = std::max(maxX, world[i]);
                minY = std::min(minY, world[i + 1]);
                maxY = std::max(maxY, world[i + 1]);
            }
        }
        if (minX > maxX)
            std::fprintf(out_, "%s\tnone\n", tag);
        else
            std::fprintf(out_, "%s\t%.4f\t%.4f\t%.4f\t%.4f\n", tag, double(minX), double(minY),
                         double(maxX), double(maxY));
    }

    // As a renderer walks the draw order
    void printClipping() {
        SkeletonClipping clipper;
        for (int index : skeleton_.getDrawOrder()) {
            const Slot& slot = skeleton_.getSlots()[size_t(index)];
            const Attachment* attachment = slot.attachment;
            if (attachment && attachment->getType() == AttachmentType::Clipping) {
                // A clipping slot only starts the clip and skips clipEnd below, so it is never
                // offered as the slot that ends it.
                clipper.clipStart(slot, static_cast<const ClippingAttachment&>(*attachment));
                continue;
            }
            const TexturedPart* part = attachment ? attachment->getTexturedPart() : nullptr;
            // Only textured slots under an active clip give C and CI lines. The clipper's buffers
            // are read right after the call that filled them.
            if (part && clipper.isClipping()) {
                const std::vector<float>& world = skeleton_.computeWorldVertices(slot);
                clipper.clipTriangles(world.data(), nullptr, part->triangles.data(),
                                      part->triangles.size());
                std::fprintf(out_, "C\t%s\t%zu", slot.data->name.c_str(),
                             clipper.getVertices().size() / 2);
                for (float v : clipper.getVertices()) std::fprintf(out_, "\t%.4f", double(v));
                std::fprintf(out_, "\nCI\t%s", slot.data->name.c_str());
                for (int i : clipper.getTriangles()) std::fprintf(out_, "\t%d", i);
                std::fprintf(out_, "\n");
            }
            // Called after the slot's own triangles are clipped, so the slot that ends a clip is
            // still cut by it, and also for slots with nothing to draw, so that a clip can end on
            // one of them.
            clipper.clipEnd(slot);
        }
    }

    Skeleton skeleton_;
    AnimationState state_;
    std::FILE* out_;
    int steps_ = 0;
    std::vector<std::string> firedNames_, lifecycle_, fired_;
};

bool hasEvents(const SkeletonAnimation& animation) {
    return std::any_of(animation.timelines.begin(), animation.timelines.end(),
                       [](const auto& t) { return t->getKind() == Timeline::Kind::Event; });
}

std::string format(const char* pattern, double value) {
    // The pattern must take exactly one double; t=%.2f with 0.1 gives t=0.10.
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Every region, mesh and linked mesh of every skin with its colour and texture coordinates
void printAttachmentTable(const SkeletonData& data, std::FILE* out) {
    for (const auto& skin : data.skins) {
        for (size_t slot = 0; slot < data.slots.size(); ++slot) {
            const Skin::SlotAttachments* attachments = skin->getAttachments(slot);
            if (!attachments) continue;
            std::vector<std::string> keys;
            for (const auto& [key, attachment] : *attachments) keys.push_back(key);
            // Sorted, so the output does not depend on the order in which the container holds its
            // keys.
            std::sort(keys.begin(), keys.end());
            for (const std::string& key : keys) {
                const Attachment* attachment = attachments->at(key).get();
                const TexturedPart* part = attachment->getTexturedPart();
                if (!part) continue;
                const Color4F& c = attachment->color;
                std::fprintf(out, "A\t%s\t%s\t%s\t%s\t%s\t%.4f\t%.4f\t%.4f\t%.4f\t%zu",
                             skin->getName().c_str(), data.slots[slot].name.c_str(), key.c_str(),
                             attachment->name.c_str(), typeName(attachment), double(c.r),
                             double(c.g), double(c.b), double(c.a), part->uvs.size() / 2);
                for (float uv : part->uvs) std::fprintf(out, "\t%.5f", double(uv));
                std::fprintf(out, "\n");
            }
        }
    }
}

}  // namespace

void printReferenceDump(const std::shared_ptr<const SkeletonData>& data,
                        const std::string& fileName, const std::string& skin,
                        const std::vector<std::string>& extraSkins, std::FILE* out) {
    // Animations in byte order of their names; "next" wraps
    std::vector<const SkeletonAnimation*> animations;
    for (const SkeletonAnimation& animation : data->animations) animations.push_back(&animation);
    std::sort(animations.begin(), animations.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });

    std::fprintf(out, "#\tskeleton\t%s\n#\tskin\t%s\n#\tanimations", fileName.c_str(),
                 skin.empty() ? "-" : skin.c_str());
    for (const SkeletonAnimation* animation : animations)
        std::fprintf(out, "\t%s=%.4f", animation->name.c_str(), double(animation->duration));
    std::fprintf(out, "\n");
    printAttachmentTable(*data, out);

    constexpr float kMix = 0.2f;
    Rig(data, skin, kMix, out).dump("(setup)", "setup");
    for (const std::string& extra : extraSkins)
        Rig(data, extra, kMix, out).dump("(setup)", "skin=" + extra);
    for (const SkeletonAnimation* animation : animations) {
        for (float time : kTimes) {
            Rig rig(data, skin, kMix, out);
            // A time of 0 still runs one step, so the animation's first pose is applied rather
            // than the setup pose left in place.
            rig.state().setAnimation(0, animation->name, true);
            rig.step(time);
            rig.dump(animation->name, format("t=%.2f", double(time)));
        }
        for (const std::string& extra : extraSkins) {
            Rig rig(data, extra, kMix, out);
            rig.state().setAnimation(0, animation->name, true);
            rig.step(0.5f);
            rig.dump(animation->name, "t=0.50 skin=" + extra);
        }
    }
    if (!animations.empty()) {
        for (size_t i = 0; i < animations.size(); ++i) {
            const std::string& from = animations[i]->name;
            // With animations blink, flap and hop the pairs are blink to flap, flap to hop and hop
            // to blink, each sampled eight times: four steps with the default mix and four with
            // the pair's own. A single animation is paired with itself.
            const std::string& to = animations[(i + 1) % animations.size()]->name;
            for (bool pairMix : {false, true}) {
                for (float delta : kMixSteps) {
                    Rig rig(data, skin, kMix, out);
                    if (pairMix) rig.state().getData().setMix(from, to, 0.4f);
                    rig.state().setAnimation(0, from, true);
                    // The outgoing animation plays for 0.2 seconds first, so that the fade starts
                    // from a pose already in motion.
                    rig.step(0.2f);
                    rig.state().setAnimation(0, to, true);
                    rig.step(delta);
                    rig.dump(from, (pairMix ? "mix0.4->" : "mix->") + to +
                                       format(" +%.2f", double(delta)));
                }
            }
        }
        for (float mix : {0.0f, kMix}) {
            Rig rig(data, skin, mix, out);
            // Three entries are queued whatever the number of animations: with two, the order is
            // first, second, first.
            for (size_t k = 0; k < 3; ++k)
                rig.state().addAnimation(0, animations[k % animations.size()]->name, false, 0);
            const std::string label = mix == 0 ? "(queue mix=0)" : "(queue mix=0.2)";
            // 240 frames are 4 seconds, and a dump every 15 frames gives 16 samples a quarter of a
            // second apart. All come from one Rig, so each builds on the frames before it.
            for (int frame = 1; frame <= 240; ++frame) {
                rig.step(kFrame);
                if (frame % 15 == 0) rig.dump(label, "f=" + std::to_string(frame));
            }
        }
    }
    for (const SkeletonAnimation* animation : animations) {
        if (!hasEvents(*animation)) continue;
        Rig rig(data, skin, kMix, out);
        rig.state().setAnimation(0, animation->name, true);
        // Looping for 120 frames, or 2 seconds, lets an event of a short animation fire more than
        // once: an animation of 0.5 seconds goes round four times.
        for (int frame = 1; frame <= 120; ++frame) {
            rig.step(kFrame);
            if (frame % 15 == 0) rig.dump(animation->name, "events f=" + std::to_string(frame));
        }
    }
}
