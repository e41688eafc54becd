// The game without a host: every host call finds nothing and answers false or 0
#include <string>
#include <vector>

#include "apps/GameRunner.h"
#include "engine/jni/AppInitEntry.h"

int main(int argc, char** argv) {
    abcAppInit(nullptr);
    return runGameFromArguments(std::vector<std::string>(argv + 1, argv + argc), "alphabet-sim",
                                playDrivers());
}
