#include <gtest/gtest.h>

#include "apps/Options.h"

namespace {

struct Case {
    std::vector<std::string> args;
    bool ok;
};

TEST(OptionsTest, AcceptsWhatBothProgramsTakeAndRefusesTheRest) {
    const Case cases[] = {
        {{}, true},
        {{"--headless", "--seconds", "70"}, true},
        {{"--seed", "42", "--portrait", "--data-dir", "d", "--assets", "a", "--screenshots", "s"}, true},
        {{"--headless"}, false},
        {{"--seconds"}, false},
        {{"--seconds", "-1"}, false},
        {{"--seconds", "soon"}, false},
        {{"--seed", "-3"}, false},
        {{"--seed", "12x"}, false},
        {{"--fullscreen"}, false},
        {{"extra"}, false},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        ParseResult r = parseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.ok) << joined << "-> " << r.error;
    }
}

TEST(OptionsTest, ValuesArriveIntact) {
    ParseResult r = parseOptions({"--seed", "18446744073709551615", "--seconds", "2.5", "--data-dir",
                                  "my dir", "--portrait"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(*r.options.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.dataDir, "my dir");
    EXPECT_TRUE(r.options.portrait);
    EXPECT_FALSE(r.options.headless);
}

}  // namespace
