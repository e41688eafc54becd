#include "engine/base/FreeMemory.h"

// Any C library header says which library it is
#include <cstdlib>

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

}  // namespace engine
