// Skeleton files read ahead on the worker threads give what reading them when asked gives: the
// same drawn frames, the same log lines at the same moment, and nothing read twice
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/TempDir.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::TempDir;

// Gives the tests a stage, the shared skeleton cache and a temporary folder for skeletons with
// problems. The tests tell where data came from by two numbers of the cache: preparedCount() for
// entries prepared but not yet asked for, and readOnDemand() for reads made at the moment of
// asking.
class SkeletonPrepareTest : public ::testing::Test {
protected:
    // broken_ is declared before harness_, so its folder exists when the search paths are built
    // from it. Swapping the two members would read the path of an unbuilt object.
    SkeletonPrepareTest() : harness_(options(broken_.path())) {
        cache_->clear();
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    // The nodes go first so that they let go of their skeleton data, then the cache is emptied for
    // the next test. Both happen while the harness still exists, since members are destroyed after
    // this body.
    ~SkeletonPrepareTest() override {
        scene_->removeAllChildren();
        cache_->clear();
    }

    static TestHarness::Options options(const std::string& brokenDir) {
        TestHarness::Options o;
        o.searchPaths = {ABC_SOURCE_DIR "/tests/fixtures/skeleton", brokenDir};
        return o;
    }
    // The scale of 1 must match the one passed to get() and createWithJsonFile(), or the prepared
    // entry would not be the one asked for.
    static SkeletonFiles files(const std::string& name) {
        return {name + ".json", name + ".atlas", 1.0f};
    }

    // The node's frames as text: each batch's picture and blend, each vertex, after the first
    // animation ran for a while
    std::string drawnFrames(const std::string& name) {
        SkeletonNode* node = SkeletonNode::createWithJsonFile(name + ".json", name + ".atlas", 1);
        node->setPosition(512, 300);
        scene_->addChild(node);
        const SkeletonData& data = node->getSkeleton().getData();
        // A skeleton without animations stays in its setup pose and is still compared.
        if (!data.animations.empty()) node->setAnimation(0, data.animations[0].name, true);
        std::string frames;
        for (int frame = 0; frame < 3; ++frame) {
            // Sampled after 20, 40 and 60 frames, so that differences that take time to show in
            // the animation are caught too.
            harness_.advanceFrames(20);
            DrawList list;
            Director::getInstance()->drawScene(list, false);
            for (const DrawBatch& batch : list.batches())
                frames += formatString("batch %s %d %u\n",
                                       batch.texture ? batch.texture->getName().c_str() : "-",
                                       int(batch.blend), batch.indexCount);
            for (const Vertex& v : list.vertices())
                frames += formatString("%.3f %.3f %.4f %.4f %08x\n", v.x, v.y, v.u, v.v,
                                       unsigned(v.color.r) << 24 | unsigned(v.color.g) << 16 |
                                           unsigned(v.color.b) << 8 | v.color.a);
        }
        // Leaves the stage empty, so that the next call records its own node and nothing else.
        node->removeFromParent();
        return frames;
    }

    // A skeleton whose atlas, page picture and file each have a problem
    void writeBroken() {
        // Two problems in one atlas: the region's x is a word where a number belongs, and
        // broken.png is never written to the folder.
        broken_.write("broken.atlas",
                      "\nbroken.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\n"
                      "repeat: none\nbody\n  rotate: false\n  xy: zero, 0\n  size: 32, 32\n");
        // The slot hangs on a bone that the file does not define.
        broken_.write("broken.json",
                      R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
                          "slots": [{"name": "body", "bone": "nowhere"}]})");
    }

    TempDir broken_;
    TestHarness harness_;
    Scene* scene_ = nullptr;
    SkeletonDataCache* cache_ = SkeletonDataCache::getInstance();
};

TEST_F(SkeletonPrepareTest, PreparedDataDrawsAsDataReadWhenAskedFor) {
    for (const char* name : {"hatchling", "Elephant", "Octopus", "E"}) {
        SCOPED_TRACE(name);
        cache_->clear();
        const std::string asked = drawnFrames(name);
        // Two empty texts would be equal as well, so the first run must have drawn something.
        ASSERT_NE(asked.find("batch "), std::string::npos);

        cache_->clear();
        cache_->prepare({files(name)});
        // Checked before waiting: an entry counts from the moment it is handed over, whether or
        // not it has been read.
        EXPECT_EQ(cache_->preparedCount(), 1u);
        cache_->waitForPrepared();
        const uint64_t before = cache_->readOnDemand();
        EXPECT_EQ(drawnFrames(name), asked);
        // An unchanged counter shows that the node took the prepared data and did not quietly read
        // the files again.
        EXPECT_EQ(cache_->readOnDemand(), before);
        EXPECT_EQ(cache_->preparedCount(), 0u);
    }
}

TEST_F(SkeletonPrepareTest, ProblemsAreLoggedWhenAskedForInTheOrderReadingThenWouldGive) {
    writeBroken();
    std::vector<std::string> asked;
    {
        LogCapture log;
        cache_->get("broken.json", "broken.atlas", 1);
        asked = log.lines();
    }
    // The atlas, its missing page picture and the skeleton each name themselves, in the order
    // they are read
    ASSERT_EQ(asked.size(), 3u);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The rest of
    // the line is left open.
    EXPECT_EQ(asked[0].rfind("Atlas: broken.atlas", 0), 0u) << asked[0];
    EXPECT_EQ(asked[1], "TextureCache: missing picture broken.png");
    EXPECT_EQ(asked[2].rfind("SkeletonJson: broken.json", 0), 0u) << asked[2];
    // Both caches are emptied so that the prepared pass starts where the first one did, with the
    // page picture still to be looked for.
    cache_->clear();
    TextureCache::getInstance()->removeAllTextures();

    LogCapture log;
    cache_->prepare({files("broken")});
    cache_->waitForPrepared();
    // The problems are already known here, but they are kept back until somebody asks for the
    // skeleton.
    EXPECT_TRUE(log.lines().empty());
    // Held in a variable so that the data is still in use when it is asked for a second time
    // below.
    std::shared_ptr<const SkeletonData> data = cache_->get("broken.json", "broken.atlas", 1);
    EXPECT_EQ(log.lines(), asked);
    EXPECT_GT(data->problemCount, 0u);
    // Kept with its problems, so asking again logs nothing
    cache_->get("broken.json", "broken.atlas", 1);
    EXPECT_EQ(log.lines(), asked);
}

// Asked for at once, each is still waiting (read here), being read (waited for) or done
TEST_F(SkeletonPrepareTest, SkeletonsAskedForWhileTheyArePreparedAreComplete) {
    const std::vector<std::string> names = {
        "A", "B", "C", "D", "E", "F", "G", "H", "Apple", "Bat", "Crab", "Drum", "Elephant", "Frog"};
    std::vector<SkeletonFiles> list;
    for (const std::string& name : names) list.push_back(files(name));
    LogCapture log;
    cache_->prepare(list);
    // Asks in the opposite order to the list handed over, so that requests do not simply trail
    // behind the preparation.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        SCOPED_TRACE(*name);
        std::shared_ptr<const SkeletonData> data =
            cache_->get(*name + ".json", *name + ".atlas", 1);
        EXPECT_EQ(data->problemCount, 0u);
        EXPECT_FALSE(data->bones.empty());
        EXPECT_FALSE(data->animations.empty());
        ASSERT_FALSE(data->atlas->getPages().empty());
        // A picture that could not be loaded would leave a placeholder, so this shows that the
        // page picture arrived as well.
        EXPECT_FALSE(data->atlas->getPages()[0].texture->isPlaceholder());
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(cache_->preparedCount(), 0u);
}

TEST_F(SkeletonPrepareTest, DataInUseIsHeldUntilAskedForAndWhatIsNotNamedAgainGoes) {
    std::shared_ptr<const SkeletonData> inUse = cache_->get("hatchling.json", "hatchling.atlas", 1);
    cache_->prepare({files("hatchling"), files("A")});
    cache_->waitForPrepared();
    // Watches the data without keeping it alive. Once inUse is reset, the preparation is what
    // holds it.
    const std::weak_ptr<const SkeletonData> watched = inUse;
    inUse.reset();
    EXPECT_FALSE(watched.expired());

    const uint64_t before = cache_->readOnDemand();
    EXPECT_EQ(cache_->get("hatchling.json", "hatchling.atlas", 1), watched.lock());
    EXPECT_EQ(cache_->readOnDemand(), before);

    // A preparation that leaves A out lets go of it: A is read when asked for
    cache_->prepare({files("B")});
    EXPECT_EQ(cache_->preparedCount(), 1u);
    cache_->get("A.json", "A.atlas", 1);
    EXPECT_EQ(cache_->readOnDemand(), before + 1);
}

TEST_F(SkeletonPrepareTest, AnAtlasThatCameInUseMeanwhileIsTheOneUsed) {
    cache_->prepare({files("hatchling")});
    cache_->waitForPrepared();
    std::shared_ptr<const Atlas> atlas = cache_->getAtlas("hatchling.atlas");
    // Read after getAtlas(), so that fetching the atlas does not count towards the one read
    // expected below.
    const uint64_t before = cache_->readOnDemand();
    std::shared_ptr<const SkeletonData> data = cache_->get("hatchling.json", "hatchling.atlas", 1);
    // The prepared skeleton came with an atlas of its own. Using it would put two copies of one
    // atlas in play, so the skeleton is read again against the atlas in use, which is the one
    // extra read.
    EXPECT_EQ(data->atlas, atlas);
    EXPECT_EQ(cache_->readOnDemand(), before + 1);
    EXPECT_FALSE(data->bones.empty());
}

}  // namespace
}  // namespace engine
