#include "apps/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--portrait") {
            o.portrait = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(text)) return result;
            if (!parseUnsigned(text, seed)) {
                result.error = "--seed takes a whole number, not '" + text + "'";
                return result;
            }
            o.seed = seed;
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(text)) return result;
            if (!parseSeconds(text, seconds)) {
                result.error = "--seconds takes a number of seconds, not '" + text + "'";
                return result;
            }
            o.seconds = seconds;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return result;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return result;
        } else if (arg == "--screenshots") {
            if (!value(o.screenshotsDir)) return result;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    if (o.headless && !o.seconds) result.error = "--headless needs --seconds";
    return result;
}

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless          offscreen video, silent audio; needs --seconds\n"
           "  --seed N            seed the random source\n"
           "  --data-dir DIR      writable directory (settings, analytics)\n"
           "  --assets DIR        packaged asset root\n"
           "  --portrait          a 768 x 1024 window instead of 1024 x 768\n"
           "  --seconds T         run for T seconds of game time, then quit\n"
           "  --screenshots DIR   save a PNG at every scene change\n"
           "  --help              this text\n";
}
