#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "tests/fuzz/ReaderChecks.h"

// ABC_FUZZ_CHECK names the reader's check this fuzzer runs
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A corrupt input logs a line; millions of them would only slow the run
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = fuzzing::ABC_FUZZ_CHECK({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
