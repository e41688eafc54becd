#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/PromoDeck.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/ScriptedHost.h"

namespace bridgetest {

// A test against the scripted host in the embedded JVM. Afterwards no host exception may be
// pending and the VM must not have warned about a JNI call; the class loader and the reward
// listener go back to how a fresh start has them, with no host callback left waiting
class JvmTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck()) << "a host exception was left pending";
        EXPECT_THAT(EmbeddedJvm::takeOutput(),
                    ::testing::Not(::testing::HasSubstr(EmbeddedJvm::kJniWarning)));
        engine::JniHelper::setClassLoaderFrom(env, nullptr);
        PromoDeck::removePromoDeckRewardListener();
        engine::Director::getInstance()->getMainThreadQueue().clear();
    }

    JNIEnv* env = EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    ScriptedHost host{env};
};

}  // namespace bridgetest
