#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/web/PageArguments.h"

namespace {

struct Case {
    const char* query;
    std::vector<std::string> args;
    bool fast;
};

// The page's address read as the command line, before the options parser sees it
TEST(PageArgumentsTest, ReadsTheAddressAsTheCommandLine) {
    const Case cases[] = {
        {"", {}, false},
        {"?", {}, false},
        {"?autoplay&levels=1-3&seed=5", {"--autoplay", "--levels", "1-3", "--seed", "5"}, false},
        {"?autoplay&fast", {"--autoplay"}, true},
        {"?fast=1&monkey=300", {"--monkey", "300"}, true},
        // The host's option stays with the host
        {"?ads=full&seconds=5", {"--seconds", "5"}, false},
        {"?screenshots=%2Fshots%2fa", {"--screenshots", "/shots/a"}, false},
        {"?screenshots=a+b", {"--screenshots", "a b"}, false},
        // A percent sign without two hex digits is kept as it is
        {"?seed=%4", {"--seed", "%4"}, false},
        {"?seed=%zz1", {"--seed", "%zz1"}, false},
        {"?seed=%4g", {"--seed", "%4g"}, false},
        {"?&&autoplay&&", {"--autoplay"}, false},
        {"?levels=", {"--levels"}, false},
        {"?turbo", {"--turbo"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageArguments(c.query), c.args) << c.query;
        EXPECT_EQ(pageWantsFast(c.query), c.fast) << c.query;
    }
}

}  // namespace
