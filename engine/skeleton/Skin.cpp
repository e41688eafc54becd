#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::setAttachment(size_t slot, const std::string& key,
                         std::unique_ptr<Attachment> attachment) {
    if (slot < slots_.size()) slots_[slot][key] = std::move(attachment);
}

const Attachment* Skin::getAttachment(size_t slot, const std::string& key) const {
    if (slot >= slots_.size()) return nullptr;
    auto it = slots_[slot].find(key);
    return it == slots_[slot].end() ? nullptr : it->second.get();
}

size_t Skin::getAttachmentCount() const {
    size_t count = 0;
    for (const auto& slot : slots_) count += slot.size();
    return count;
}

}  // namespace engine
