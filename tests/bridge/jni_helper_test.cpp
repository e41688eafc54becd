/*
 * Checks the JNI helper against a running JVM: text conversion in both directions, the attaching
 * of native threads, and the lookup of a class that does not exist. The fixture supplies env, the
 * JNI environment of the test thread, and host, which builds and inspects Java strings, counts
 * live threads and hands over recorded calls. Each direction of the text conversion is checked on
 * its own, by code points or UTF-16 units, so two errors that cancel out cannot hide.
 */
#include "engine/jni/JniHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "bridge/PromoDeck.h"
#include "tests/bridge/JvmTest.h"

namespace {

using ::testing::ElementsAre;

using JniHelperTest = bridgetest::JvmTest;

TEST_F(JniHelperTest, TextsReachTheHostAsTheCharactersTheyEncode) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string utf8;
        const char* codePoints;
        // What the host's text reads back as; bytes that were not UTF-8 come back replaced
        std::string readBack;
    };
    // The text with a zero inside is built with an explicit length, since a plain literal would
    // end at the zero.
    const Case cases[] = {
        {"", "", ""},
        {"A", "U+0041", "A"},
        {"\xC3\xA9", "U+00E9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "U+1F600", "\xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), "U+0061 U+0000 U+0062", std::string("a\0b", 3)},
        {"\xFF"
         "A",
         "U+FFFD U+0041", replacement + "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoints);
        jstring text = engine::JniHelper::newString(env, c.utf8);
        EXPECT_EQ(host.codePoints(text), c.codePoints);
        EXPECT_EQ(engine::JniHelper::jstring2string(env, text), c.readBack);
        // Local references last until native code returns to Java or the thread detaches, so each
        // round frees its own.
        env->DeleteLocalRef(text);
    }
}

TEST_F(JniHelperTest, HostTextsBecomeRealUtf8) {
    struct Case {
        const char* units;
        std::string utf8;
    };
    // U+D83D U+DE00 is a surrogate pair: 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600, four bytes in
    // UTF-8. Half a pair becomes U+FFFD, and the letter after it survives.
    const Case cases[] = {
        {"U+0041", "A"},
        {"U+D83D U+DE00", "\xF0\x9F\x98\x80"},
        {"U+0000", std::string(1, '\0')},
        {"U+D800 U+0041",
         "\xEF\xBF\xBD"
         "A"},
        {"U+DE00", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        jstring text = host.fromUnits(c.units);
        EXPECT_EQ(engine::JniHelper::jstring2string(env, text), c.utf8);
        env->DeleteLocalRef(text);
    }
    EXPECT_EQ(engine::JniHelper::jstring2string(env, nullptr), "");
}

TEST_F(JniHelperTest, AThreadIsAttachedOnItsFirstCallAndDetachedWhenItEnds) {
    const char* attachedName = "abc-native";
    ASSERT_EQ(host.liveThreadsNamed(attachedName), 0);
    std::promise<void> called;
    std::promise<void> mayEnd;
    // The two promises hold the thread between its last call and its end, so it can be counted
    // while still attached.
    std::thread game([&] {
        PromoDeck::showMoreApps();
        PromoDeck::showMoreApps();
        called.set_value();
        mayEnd.get_future().wait();
    });
    called.get_future().wait();
    EXPECT_EQ(host.liveThreadsNamed(attachedName), 1);
    mayEnd.set_value();
    game.join();

    // join waits until the thread has ended, so a detach made on its way out has happened by now.
    EXPECT_EQ(host.liveThreadsNamed(attachedName), 0);
    EXPECT_THAT(host.takeCalls(), ElementsAre("moreApps()", "moreApps()"));
}

TEST_F(JniHelperTest, AMissingClassIsNullWithNothingPending) {
    EXPECT_EQ(engine::JniHelper::findClass(env, "org/abchatch/app/NoSuchActivity"), nullptr);
    // A failed class lookup raises a Java exception, and most JNI functions may not be called
    // while one is pending, so the null has to come with the exception cleared.
    EXPECT_FALSE(env->ExceptionCheck());
    engine::JniMethodInfo info;
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, "org/abchatch/app/NoSuchActivity",
                                                        "Review_Popup", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
