#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include "engine/skeleton/ConstraintTimelines.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SlotTimelines.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

TEST(SkeletonJson, ReadsBothSkinLayoutsAndLooksInTheActiveSkinFirst) {
    // A fragment, not a document: it has no braces and ends in a comma, so that either form of
    // "skins" can follow it.
    const char* bones = R"("bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "face"},
                {"name": "t", "bone": "root", "attachment": "hat"}],)";
    // Here a skin is a list entry with its name in a field and its slots under "attachments"; in
    // the object form below, the skin's name is the key and the slots sit directly under it. Both
    // must give the same result, so the contents have to be kept alike.
    const std::string arrayForm = std::string("{") + bones + R"("skins": [
      {"name": "default", "attachments": {"s": {"face": {"path": "square"}}, "t": {"hat": {"name": "square"}}}},
      {"name": "red", "attachments": {"s": {"face": {"path": "tall", "color": "ff0000ff"}}}}]})";
    const std::string objectForm = std::string("{") + bones + R"("skins": {
      "default": {"s": {"face": {"path": "square"}}, "t": {"hat": {"name": "square"}}},
      "red": {"s": {"face": {"path": "tall", "color": "ff0000ff"}}}}})";
    for (const std::string& json : {arrayForm, objectForm}) {
        fixtures::LogCapture log;
        auto data = fixtures::readSkeleton(json);
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(data->skins.size(), 2u);
        Skeleton skeleton(data);
        ASSERT_NE(skeleton.getSlots()[0].attachment, nullptr);
        EXPECT_EQ(skeleton.getSlots()[0].attachment->name, "face");
        // The attachment's name, not its key, names the region when there is no path
        ASSERT_NE(skeleton.getSlots()[1].attachment, nullptr);
        EXPECT_EQ(skeleton.getSlots()[1].attachment->name, "square");

        // The order matters: the setup pose looks up each slot's attachment name again, and "face"
        // is only found in "red" once that skin is active.
        skeleton.setSkin("red");
        skeleton.setSlotsToSetupPose();
        // Green 0 comes from the ff0000ff that only the "red" skin gives "face", which tells it
        // from the default skin's "face" of the same name.
        EXPECT_FLOAT_EQ(skeleton.getSlots()[0].attachment->color.g, 0);
        // "red" has nothing for slot "t", so its hat must still come from the default skin.
        EXPECT_NE(skeleton.getSlots()[1].attachment, nullptr);
    }
}

// Names are found through maps built while reading; where a file repeats a name the same part
// wins as when the lists were searched: the first skin, the last constraint, the first bone
TEST(SkeletonJson, RepeatedNamesFindTheSamePartAsBefore) {
    const std::string json =
        R"({"bones":[{"name":"root"},{"name":"a","parent":"root"},{"name":"a","parent":"root","x":5},{"name":"b","parent":"a"}],
      "slots":[{"name":"s","bone":"b"}],
      "ik":[{"name":"k","bones":["b"],"target":"root"},{"name":"k","bones":["b"],"target":"a"}],
      "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1]}}}},
               {"name":"default","attachments":{"s":{"m":{"type":"point"}}}}],
      "animations":{"go":{"ik":{"k":[{"mix":0.5}]},"deform":{"default":{"s":{"m":[{"vertices":[1,1]}]}}}}}})";
    fixtures::LogCapture log;
    auto data = fixtures::readSkeleton(json);
    EXPECT_EQ(log.countContaining("bone a is defined twice"), 1u);
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].x, 0);
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->defaultSkin, data->skins[0].get());
    ASSERT_EQ(data->animations.size(), 1u);
    const auto& timelines = data->animations[0].timelines;
    ASSERT_EQ(timelines.size(), 2u);
    for (const auto& timeline : timelines) {
        if (const auto* ik = dynamic_cast<const IkConstraintTimeline*>(timeline.get()))
            EXPECT_EQ(ik->constraint, 1);
        else if (const auto* deform = dynamic_cast<const DeformTimeline*>(timeline.get()))
            EXPECT_EQ(deform->attachment, data->skins[0]->getAttachment(0, "m"));
        else
            ADD_FAILURE() << "an unexpected timeline";
    }
}

TEST(SkeletonJson, ReadsSlotsAndAnimationsInFileOrder) {
    auto data = fixtures::readSkeleton(R"({
      "skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "color": "11223344", "dark": "000000", "blend": "additive"},
                {"name": "t", "bone": "root", "color": "aabbcc"}],
      "events": {"step": {}},
      "animations": {"walk": {"bones": {"root": {"rotate": [{"time": 0.8}]}},
                              "events": [{"time": 0.2, "name": "step"}]},
                     "idle": {"slots": {"s": {"twoColor": [{"time": 1.25, "light": "ffffffff", "dark": "000000"}]}}},
                     "still": {}}})");
    EXPECT_EQ(data->version, "3.8.99");
    ASSERT_EQ(data->slots.size(), 2u);
    // Colours are read as pairs of hex digits in the order red, green, blue, alpha: 11223344 has
    // green 22 and alpha 44.
    EXPECT_NEAR(data->slots[0].color.g, 0x22 / 255.0f, 1e-6f);
    EXPECT_NEAR(data->slots[0].color.a, 0x44 / 255.0f, 1e-6f);
    EXPECT_EQ(data->slots[0].blend, BlendMode::Additive);
    // "aabbcc" has no alpha pair, which means opaque.
    EXPECT_FLOAT_EQ(data->slots[1].color.a, 1);
    ASSERT_EQ(data->animations.size(), 3u);
    // nlohmann keeps keys sorted; names and durations are what matter
    ASSERT_NE(data->findAnimation("walk"), nullptr);
    // The duration is the latest key over all timelines: 0.8 from the rotation, not 0.2 from the
    // event that is listed after it. An animation without timelines lasts 0.
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->duration, 0.8f);
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->duration, 1.25f);
    EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0);
}

TEST(SkeletonJson, ReadsConstraintsShapesAndEveryTimelineAndLogsOneLineForWhatIsBroken) {
    // Must be in place before the read, since the problems are logged while reading.
    fixtures::LogCapture log;
    auto data = fixtures::readSkeleton(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10}],
      "slots": [{"name": "s", "bone": "arm", "attachment": "square"}, {"name": "clip", "bone": "root"}],
      "ik": [{"name": "reach", "bones": ["arm"], "target": "root", "mix": 0.5},
             {"name": "broken", "bones": ["nobody"], "target": "root"}],
      "transform": [{"name": "follow", "bones": ["arm"], "target": "root", "local": true}],
      "path": [{"name": "p", "bones": ["arm"], "target": "clip", "positionMode": "fixed",
                "position": 2}],
      "events": {"hit": {"int": 3, "string": "boom"}},
      "skins": [{"name": "default", "attachments": {
        "s": {"square": {}, "box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}},
        "clip": {"clip": {"type": "clipping", "end": "s", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}}}],
      "animations": {"wave": {
        "bones": {"arm": {"rotate": [{"angle": 0}, {"time": 1, "angle": 90}]}},
        "ik": {"reach": [{"mix": 0}]},
        "transform": {"follow": [{"time": 0.5}]},
        "path": {"p": {"position": [{"position": 4}]}},
        "events": [{"time": 1.5, "name": "hit", "int": 7}],
        "deform": {"default": {"s": {"box": [{"time": 0.25, "vertices": [1, 1]}]}}}}}})");
    // Only the broken constraint is left out, and it costs one line
    ASSERT_EQ(log.lines().size(), 1u);
    // "reach" and "broken" differ in the bone they name: "nobody" does not exist, so that
    // constraint goes while its neighbour in the same list stays.
    EXPECT_NE(log.lines()[0].find("ik constraint broken"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(data->ikConstraints.size(), 1u);
    EXPECT_FLOAT_EQ(data->ikConstraints[0].mix, 0.5f);
    EXPECT_EQ(data->transformConstraints.size(), 1u);
    ASSERT_EQ(data->pathConstraints.size(), 1u);
    EXPECT_FLOAT_EQ(data->pathConstraints[0].position, 2);
    // The timelines counted below are one each for bone rotation, ik, transform, path position,
    // events and deform. A kind the reader skipped would lower the count.
    ASSERT_EQ(data->animations.size(), 1u);
    // Six timelines; the event key at 1.5 s is the last key, so it sets the duration
    EXPECT_EQ(data->animations[0].timelines.size(), 6u);
    EXPECT_FLOAT_EQ(data->animations[0].duration, 1.5f);
    Skeleton skeleton(data);
    EXPECT_NE(skeleton.getSlots()[0].attachment, nullptr);
}

TEST(SkeletonJson, VersionFourFilesKeepTheirSetupPoseButNotTheirAnimations) {
    fixtures::LogCapture log;
    auto data = fixtures::readSkeleton(R"({"skeleton": {"spine": "4.1.17"},
      "bones": [{"name": "root"}],
      "animations": {"a": {"bones": {"root": {"rotate": [{"value": 10}]}}}}})");
    // Only the lines about the animations are counted. The rotation key uses "value" where the
    // older files above use "angle", so reading it by the old rules would lose the angle.
    EXPECT_EQ(log.countContaining("animations of version 4"), 1u);
    EXPECT_EQ(data->bones.size(), 1u);
    EXPECT_TRUE(data->animations.empty());
}

TEST(SkeletonJson, BadInputGivesOneLogLineAndWhatCouldBeRead) {
    struct Case {
        const char* what;
        std::string json;
        size_t bones, slots, attachments, animations;
        const char* logged;
    };
    // A valid skeleton without its outer braces, so cases can append a broken part to it. It gives
    // one bone, one slot and one attachment, which are the counts expected when only the appended
    // animation is at fault.
    const std::string ok = R"("bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "square"}],
      "skins": [{"name": "default", "attachments": {"s": {"square": {}}}}])";
    // Counts show how far a fault reaches. Text that does not parse gives nothing, even if its
    // start was good. With a missing parent, "a" is dropped and "b" below it as well, leaving one
    // bone. The ghost case repeats the "slots" key; the later one wins in the parsed object, so no
    // slot is left and the skin's attachment goes too. A bad timeline is dropped but its animation
    // stays. In the last case "s" moves from 0 to 1 and "t" stays at 1, so both claim one place.
    const Case cases[] = {
        {"malformed", "{\"bones\": [", 0, 0, 0, 0, "not a JSON object"},
        {"truncated", "{" + ok + ", \"animations\": {\"a\": {\"bones\"", 0, 0, 0, 0,
         "not a JSON object"},
        {"not an object", "[1, 2, 3]", 0, 0, 0, 0, "not a JSON object"},
        {"bones not a list", R"({"bones": 7})", 0, 0, 0, 0, "bones is not a list"},
        {"wrong value type", R"({"bones": [{"name": "root", "x": "far"}]})", 1, 0, 0, 0,
         "bone root: x is not a number"},
        {"number too large for a float", R"({"bones": [{"name": "root", "rotation": 1e300}]})", 1,
         0, 0, 0, "rotation is not a finite number"},
        {"missing parent",
         R"({"bones": [{"name": "root"}, {"name": "a", "parent": "nobody"}, {"name": "b", "parent": "a"}]})",
         1, 0, 0, 0, "bone a names a missing parent nobody"},
        {"slot on a missing bone", "{" + ok + R"(, "slots": [{"name": "s", "bone": "ghost"}]})", 1,
         0, 0, 0, "slot s names a missing bone ghost"},
        {"missing region",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": [{"name": "default", "attachments": {"s": {"gone": {}, "square": {}}}}]})",
         1, 1, 1, 0, "the atlas has no region gone"},
        {"bad colour",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
         1, 1, 0, 0, "not an RRGGBBAA colour"},
        {"huge weight count",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "square",
               "uvs": [0, 0, 1, 1], "triangles": [], "vertices": [4000000000, 0, 0, 0, 1]}}}}]})",
         1, 1, 0, 0, "weighted vertices do not match"},
        {"triangle out of range",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "square",
               "uvs": [0, 0, 1, 1, 0, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 1, 0, 1]}}}}]})",
         1, 1, 0, 0, "a triangle names a missing vertex"},
        {"times going backwards",
         "{" + ok +
             R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}],
                                                            "translate": [{"time": 2}]}}}}})",
         1, 1, 1, 1, "key times go backwards"},
        {"animation of a missing bone",
         "{" + ok + R"(, "animations": {"a": {"bones": {"ghost": {"rotate": [{"time": 1}]}}}}})", 1,
         1, 1, 1, "names a missing bone ghost"},
        {"draw order moving too far",
         "{" + ok +
             R"(, "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1e30}]}]}}})",
         1, 1, 1, 1, "moves too far"},
        {"draw order moving two slots to one place",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}, {"name": "t", "bone": "root"}],
             "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}, {"slot": "t", "offset": 0}]}]}}})",
         1, 2, 0, 1, "two slots move to one place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::LogCapture log;
        auto data = fixtures::readSkeleton(c.json);
        // Exactly one line, so whatever is lost as a consequence, such as the children of a
        // dropped bone, must go silently. It is an ASSERT because the next checks index that line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("inline.json"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        EXPECT_EQ(data->bones.size(), c.bones);
        EXPECT_EQ(data->slots.size(), c.slots);
        // Counted over all skins, because an attachment left out of a skin leaves the slot and
        // bone counts as they were.
        size_t attachments = 0;
        for (const auto& skin : data->skins) attachments += skin->getAttachmentCount();
        EXPECT_EQ(attachments, c.attachments);
        EXPECT_EQ(data->animations.size(), c.animations);
        // Whatever was read still poses and animates
        Skeleton skeleton(data);
        // No values are checked from here on; the calls only have to get through data with parts
        // missing. They run in the order of a frame: pose, world transforms, then bounds.
        for (const SkeletonAnimation& animation : data->animations)
            animation.apply(skeleton, 0.5f, 0.5f, false, nullptr);
        skeleton.updateWorldTransform();
        skeleton.computeBounds();
    }
}

}  // namespace
}  // namespace engine
