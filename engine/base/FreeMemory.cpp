#include "engine/base/FreeMemory.h"

#include <atomic>
#include <cstdlib>

#include "engine/base/WorkerThreads.h"

// cstdlib, like any C library header, says which library it is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnFreeMemory() {
#if defined(__GLIBC__)
    // Every arena, whole free pages inside it as well as its top
    malloc_trim(0);
#endif
}

void giveLargeBlocksPagesOfTheirOwn() {
#if defined(__GLIBC__)
    // Setting it also ends glibc's raising of it
    mallopt(M_MMAP_THRESHOLD, kOwnPagesBlock);
#endif
}

namespace {

// Never destroyed: pictures are still freed while the process exits
WorkerThreads& memoryThread() {
    static WorkerThreads* thread = new WorkerThreads(1);
    return *thread;
}

}  // namespace

void returnFreeMemorySoon() {
#if defined(__GLIBC__)
    static std::atomic<bool> underWay{false};
    if (underWay.exchange(true)) return;
    memoryThread().post([] {
        returnFreeMemory();
        underWay = false;
    });
#endif
}

void freeSoon(std::vector<uint8_t> block) {
    // Without threads it goes at once, here
    if (!WorkerThreads::kAvailable) return;
    memoryThread().post([block = std::move(block)]() mutable { block = {}; });
}

}  // namespace engine
