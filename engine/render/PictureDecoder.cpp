/*
 * Keeps the installed decoder in an atomic pointer, null until set, so get works from any thread.
 */
#include "engine/render/PictureDecoder.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<const PictureDecoder*> installed{nullptr};

}  // namespace

const PictureDecoder* PictureDecoder::get() {
    return installed.load();
}

void PictureDecoder::set(const PictureDecoder* decoder) {
    installed.store(decoder);
}

}  // namespace engine
