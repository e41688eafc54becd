#pragma once

namespace engine {

// Hands the pages of freed heap memory back to the system. Decoded pictures are large and many,
// and once freed the allocator keeps their pages, scattered between live blocks, so resident
// memory would follow the largest scene ever shown rather than the one running. Costs a pass
// over the allocator's free lists; for a scene change, not for every frame. Does nothing where
// the allocator cannot do it
void returnFreeMemory();

}  // namespace engine
