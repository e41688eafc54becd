/*
 * Checks what the ref factory hands back: after a successful init, an object whose one reference
 * belongs to the autorelease pool; after a failed one, null, with the object already deleted.
 * Deaths are counted in a static shared by the tests, so the fixture clears it before each of
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Counts its deaths and takes its build arguments from the factory
class Built : public Ref {
public:
    ~Built() override { ++deaths; }
    [[nodiscard]] bool init() { return true; }
    [[nodiscard]] bool initWith(int value, const std::string& name) {
        this->value = value;
        this->name = name;
        return value >= 0;
    }
    static inline int deaths = 0;
    int value = 0;
    std::string name;

private:
    friend class engine::RefFactory;
    // With the constructor private, the tests have to go through the factory, which is let in as a
    // friend.
    Built() = default;
};

struct RefFactoryTest : ::testing::Test {
    TestHarness harness;
    void SetUp() override { Built::deaths = 0; }
};

TEST_F(RefFactoryTest, ABuiltObjectHasOneReferenceHeldByThePool) {
    Built* built = engine::create<Built>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::current().contains(built));
    // Draining gives up the pool's reference, the last one, so the destructor runs here.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Built::deaths, 1);
}

TEST_F(RefFactoryTest, TheNamedInitGetsTheArguments) {
    Built* built = createWith<Built>(&Built::initWith, 7, std::string("seven"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->value, 7);
    EXPECT_EQ(built->name, "seven");
    EXPECT_TRUE(AutoreleasePool::current().contains(built));
}

TEST_F(RefFactoryTest, AFailedInitDeletesTheObjectAndGivesNull) {
    size_t pooled = AutoreleasePool::current().size();
    EXPECT_EQ(createWith<Built>(&Built::initWith, -1, std::string("broken")), nullptr);
    EXPECT_EQ(Built::deaths, 1);
    EXPECT_EQ(AutoreleasePool::current().size(), pooled);
}

}  // namespace
