// The game without a host: every host call finds nothing and answers false or 0
#include <cstdio>
#include <string>
#include <vector>

#include "apps/GameRunner.h"
#include "apps/Options.h"
#include "engine/jni/AppInitEntry.h"

int main(int argc, char** argv) {
    const char* program = "alphabet-sim";
    ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), usageText(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText(program).c_str());
        return 0;
    }
    if (int code = checkCanRun(parsed.options, program)) return code;
    abcAppInit(nullptr);
    return runGame(parsed.options, program);
}
