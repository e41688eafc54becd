#include "apps/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The lower bound also keeps a given width away from 0, which Options uses for no --window.
constexpr uint64_t kMinWindowSide = 200, kMaxWindowSide = 16384;

bool parseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull would read empty text as 0 and wrap -1 round to the largest value, so both are
    // turned away first.
    if (text.empty() || text[0] == '-') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // spoil a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // The whole text must be used up: 12x stops at the x and fails.
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    // Empty text would otherwise pass as 0, since strtod stops at once at the closing null.
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod also reads inf and nan and turns 1e999 into infinity; isfinite refuses all three. 0
    // is allowed.
    if (*end != '\0' || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

// "A-B" or a single "N", within 1..26 and in order
bool parseLevels(const std::string& text, int& first, int& last) {
    // Split at the first dash: 3-7 gives 3 and 7, while 3-, -3 and 1-2-3 fail because one half is
    // empty or not a number.
    const size_t dash = text.find('-');
    uint64_t a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!parseUnsigned(text, a)) return false;
        b = a;
    } else if (!parseUnsigned(text.substr(0, dash), a) ||
               !parseUnsigned(text.substr(dash + 1), b)) {
        return false;
    }
    // Checked while still 64 bits wide, so a huge number cannot shrink into range in the casts
    // below. With b at most 26 and a not above b, a is bounded too.
    if (a < 1 || b > 26 || a > b) return false;
    first = int(a);
    last = int(b);
    return true;
}

// "WxH" with both sides whole numbers of pixels a desktop can show
bool parseWindow(const std::string& text, int& width, int& height) {
    // 800x600 splits into 800 and 600; in 800x600x2 the second half is 600x2 and fails.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h))
        return false;
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// The error for options that cannot go together, empty when they can
std::string checkCombination(const Options& o, bool levelsGiven, bool drawEveryGiven) {
    if (o.headless && !o.seconds && !o.autoplay && !o.monkeyEvents)
        return "--headless needs --autoplay, --monkey or --seconds";
    if (o.autoplay && o.seconds) return "--autoplay ends by itself; bound it with --max-seconds";
    if (o.monkeyEvents && (o.autoplay || o.seconds))
        return "--monkey ends by itself; it takes neither --autoplay nor --seconds";
    if (!o.autoplay && levelsGiven)
        return "--levels needs --autoplay, --aim-probe or --real-presses";
    if (o.portrait && o.windowWidth) return "--portrait is a 768x1024 window; give it or --window";
    if (o.realTime && !o.headless) return "--real-time needs --headless";
    // A shown window has a real mouse beside the presses, and reads back only the game's frame
    if (o.realPresses && !o.headless) return "--real-presses needs --headless";
    if (drawEveryGiven && !o.headless) return "--draw-every needs --headless";
    if (o.monkeyEvents && o.frameReport) return "--monkey takes no --frame-report";
    if (!o.autoplay && !o.monkeyEvents && o.maxSeconds)
        return "--max-seconds needs --autoplay or --monkey";
    return "";
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    bool levelsGiven = false;
    bool drawEveryGiven = false;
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
        } else if (arg == "--max-seconds") {
            double seconds = 0;
            if (!value(text)) return result;
            if (!parseSeconds(text, seconds)) {
                result.error = "--max-seconds takes a number of seconds, not '" + text + "'";
                return result;
            }
            o.maxSeconds = seconds;
        } else if (arg == "--frame-report") {
            o.frameReport = true;
        } else if (arg == "--real-time") {
            o.realTime = true;
        } else if (arg == "--draw-every") {
            uint64_t every = 0;
            if (!value(text)) return result;
            if (!parseUnsigned(text, every) || every > kMaxHeadlessDrawEvery) {
                result.error = "--draw-every takes a number of frames, 0 to " +
                               std::to_string(kMaxHeadlessDrawEvery) + ", not '" + text + "'";
                return result;
            }
            o.drawEvery = int(every);
            drawEveryGiven = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--monkey") {
            uint64_t events = 0;
            if (!value(text)) return result;
            if (!parseUnsigned(text, events) || events == 0) {
                result.error = "--monkey takes a number of events, not '" + text + "'";
                return result;
            }
            o.monkeyEvents = events;
        } else if (arg == "--window") {
            if (!value(text)) return result;
            if (!parseWindow(text, o.windowWidth, o.windowHeight)) {
                result.error =
                    "--window takes WxH, each side 200 to 16384 pixels, not '" + text + "'";
                return result;
            }
        } else if (arg == "--aim-probe") {
            uint64_t touches = 0;
            if (!value(text)) return result;
            if (!parseUnsigned(text, touches) || touches == 0 || touches > 1000000) {
                result.error = "--aim-probe takes a number of touches, not '" + text + "'";
                return result;
            }
            o.aimTouches = int(touches);
            // The bot plays the levels the probe's touches land in
            o.autoplay = true;
        } else if (arg == "--real-presses") {
            o.realPresses = true;
            // The bot plays the levels the presses land in
            o.autoplay = true;
        } else if (arg == "--levels") {
            if (!value(text)) return result;
            if (!parseLevels(text, o.firstLevel, o.lastLevel)) {
                result.error = "--levels takes A-B with 1 <= A <= B <= 26, not '" + text + "'";
                return result;
            }
            levelsGiven = true;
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
    result.error = checkCombination(o, levelsGiven, drawEveryGiven);
    return result;
}

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless          offscreen video, silent audio; needs --autoplay, --monkey or\n"
           "                      --seconds\n"
           "  --seed N            seed the random source\n"
           "  --data-dir DIR      writable directory (settings, analytics)\n"
           "  --assets DIR        packaged asset root\n"
           "  --portrait          a 768 x 1024 window instead of 1024 x 768\n"
           "  --window WxH        a window of that size; the game shows in a 4:3 frame in it\n"
           "  --seconds T         run for T seconds of game time, then quit\n"
           "  --screenshots DIR   save a PNG at every scene change and level phase\n"
           "  --autoplay          the bot plays every chosen letter through touches and keys\n"
           "  --levels A-B        with --autoplay: the letters to play, 1-26 by default\n"
           "  --aim-probe N       the bot plays and, at random moments of the level, N touches\n"
           "                      land as a child's do, a reaction time after aiming at what\n"
           "                      shows of a piece, a letter or the character, sometimes just\n"
           "                      beside it; prints how many took what they landed on\n"
           "  --real-presses      with --headless: the bot plays and, between its strokes of\n"
           "                      the jigsaw and the word, the window's mouse presses where a\n"
           "                      drawn frame shows a piece or walking letter and drags it;\n"
           "                      prints how many took it and moved it with the drag\n"
           "  --monkey N          N random touches, drags, back keys, background trips and\n"
           "                      resizes, checking the game's invariants after every frame\n"
           "  --max-seconds T     with --autoplay or --monkey: fail when not done after T\n"
           "                      seconds of game time (autoplay's default: 2.5 minutes a letter)\n"
           "  --frame-report      print the worst, 99th percentile and median time the game\n"
           "                      thread worked on a frame once the run is over\n"
           "  --real-time         with --headless: one frame each 1/60 s of wall time, so work\n"
           "                      done ahead on other threads has the time it has on a device\n"
           "  --draw-every N      with --headless: draw one frame in N into the offscreen\n"
           "                      target (default 30; 0 draws only the screenshots)\n"
           "  --help              this text\n";
}

void windowSizeOf(const Options& options, int& width, int& height) {
    // The width alone tells, since parseWindow sets both sides or neither. parseOptions refuses
    // --window with --portrait, so the order of these branches matters only for options filled in
    // some other way.
    if (options.windowWidth) {
        width = options.windowWidth;
        height = options.windowHeight;
    } else if (options.portrait) {
        width = 768;
        height = 1024;
    } else {
        width = 1024;
        height = 768;
    }
}
