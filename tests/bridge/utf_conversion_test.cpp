#include "engine/jni/UtfConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(UtfConversionTest, CharactersOfEveryLengthRoundTrip) {
    const std::string texts[] = {
        "",
        "Zebra",
        std::string("a\0b", 3),
        "\xC3\xA9\xC3\xB1",          // two bytes
        "\xE5\xAD\x97\xEF\xBF\xBF",  // three bytes, up to U+FFFF
        "\xF0\x9F\xA6\x93",          // four bytes: a surrogate pair in UTF-16
        "\xF4\x8F\xBF\xBF",          // U+10FFFF, the last character
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(engine::utf8ToUtf16("\xF0\x9F\xA6\x93"), std::u16string(u"\xD83E\xDD93"));
    EXPECT_EQ(engine::utf8ToUtf16(std::string("\0", 1)), std::u16string(1, u'\0'));
}

TEST(UtfConversionTest, BytesThatAreNotUtf8BecomeOneReplacementEach) {
    struct Case {
        std::string bytes;
        std::string decoded;
    };
    const Case cases[] = {
        {"\xFF"
         "A",
         kReplacement + "A"},
        {"\x80", kReplacement},
        {"\xE5\xAD"
         "A",
         kReplacement + "A"},                // cut short before a plain letter
        {"\xF0\x9F\xA6", kReplacement},      // cut short at the end
        {"\xC0\xAF", kReplacement},          // overlong slash
        {"\xED\xA0\x80", kReplacement},      // an encoded surrogate
        {"\xF4\x90\x80\x80", kReplacement},  // past U+10FFFF
        {"\xC0\x80", kReplacement},          // the JVM's modified form of U+0000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(c.bytes)), c.decoded);
    }
}

TEST(UtfConversionTest, LoneSurrogatesBecomeReplacements) {
    EXPECT_EQ(engine::utf16ToUtf8(u"\xD83E"
                                  u"A"),
              kReplacement + "A");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, u'\xDD93')), kReplacement);
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, u'\xD83E')), kReplacement);
    // A low surrogate before its high one is two strays, not a pair
    EXPECT_EQ(engine::utf16ToUtf8(u"\xDD93\xD83E"), kReplacement + kReplacement);
}

}  // namespace
