#include <gtest/gtest.h>
#include <jni.h>

#include "engine/jni/AppInitEntry.h"
#include "engine/jni/JniHelper.h"
#include "tests/bridge/EmbeddedJvm.h"

namespace {
int appInitCalls = 0;
JNIEnv* appInitEnv = nullptr;
}  // namespace

// Stands in for the application shell's entry point
extern "C" void abcAppInit(JNIEnv* env) {
    ++appInitCalls;
    appInitEnv = env;
}

namespace {

using bridgetest::EmbeddedJvm;

TEST(LibraryEntryTest, LoadingTheLibraryKeepsTheVmAndRunsTheAppInitEntryOnce) {
    JNIEnv* env = EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    ASSERT_NE(env, nullptr);
    JavaVM* vm = engine::JniHelper::getJavaVM();
    // Cleared first, so the later comparison can pass only if JNI_OnLoad stores the VM itself.
    engine::JniHelper::setJavaVM(nullptr);

    EXPECT_GE(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);

    EXPECT_EQ(engine::JniHelper::getJavaVM(), vm);
    EXPECT_EQ(appInitCalls, 1);
    EXPECT_EQ(appInitEnv, env);
}

}  // namespace
