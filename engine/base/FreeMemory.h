#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Hands the pages of freed heap memory back to the system. Decoded pictures are large and many,
// and once freed the allocator keeps their pages, scattered between live blocks, so resident
// memory would follow the largest scene ever shown rather than the one running. Costs a pass
// over the allocator's free lists and the system's unmapping: for a scene change, not for every
// frame. Does nothing where the allocator cannot do it
void returnFreeMemory();
// The same on a thread of its own, so that a scene change's frame does not wait for it (several
// milliseconds when many pictures went); a call while one is under way adds nothing
void returnFreeMemorySoon();
// Gives every block of at least kOwnPagesBlock bytes (a background, a large frame) pages of its
// own, which go back to the system the moment it is freed. The allocator would otherwise raise
// that size to the largest block freed so far, after which pictures come from the shared heap
// and their pages stay behind them until the next return. Smaller blocks stay in the heap: the
// renderer's and the driver's many textures of a few hundred kilobytes would each cost the
// system a mapping and its page faults. Once, before the first scene
void giveLargeBlocksPagesOfTheirOwn();
inline constexpr int kOwnPagesBlock = 1024 * 1024;
// Frees the block on the thread that returns memory: with pages of its own a large block goes
// back to the system as it is freed, which takes the system a while (a few milliseconds for a
// scene's pictures), and the game thread should not wait for it
void freeSoon(std::vector<uint8_t> block);

}  // namespace engine
