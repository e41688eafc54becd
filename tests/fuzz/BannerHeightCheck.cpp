#include <algorithm>
#include <climits>
#include <cstdint>

#include "bridge/HostAnswer.h"
#include "tests/fuzz/ReaderChecks.h"

namespace fuzzing {

namespace {

bool isClassicSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What the host's text means, worked out digit by digit: leading white space, a sign, decimal
// digits; nothing readable is 0 and a number too large goes to the nearest bound
int64_t expectedHeight(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isClassicSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[at] - '0'), int64_t(INT_MAX) + 1);
    int64_t value = negative ? -magnitude : magnitude;
    return std::clamp<int64_t>(value, INT_MIN, INT_MAX);
}

}  // namespace

std::string checkBannerHeight(std::string_view input) {
    const std::string text(input);
    const int height = readHostInt(text);
    const int64_t expected = expectedHeight(text);
    if (height != expected)
        return "banner height read as " + std::to_string(height) + ", expected " +
               std::to_string(expected);
    return {};
}

}  // namespace fuzzing
