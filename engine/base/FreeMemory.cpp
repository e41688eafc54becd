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

void returnFreeMemorySoon() {
#if defined(__GLIBC__)
    static std::atomic<bool> underWay{false};
    static WorkerThreads thread(1);
    if (underWay.exchange(true)) return;
    thread.post([] {
        returnFreeMemory();
        underWay = false;
    });
#endif
}

}  // namespace engine
