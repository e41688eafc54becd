/*
 * The skin owns its attachments and lends out plain pointers, which stay valid until the same key
 * is set again or the skin is destroyed.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::setAttachment(size_t slot, const std::string& key,
                         std::unique_ptr<Attachment> attachment) {
    // The slot's map is created on first use, and an attachment already under this key is
    // destroyed.
    slots_[slot][key] = std::move(attachment);
}

const Attachment* Skin::getAttachment(size_t slot, const std::string& key) const {
    auto attachments = slots_.find(slot);
    if (attachments == slots_.end()) return nullptr;
    auto it = attachments->second.find(key);
    return it == attachments->second.end() ? nullptr : it->second.get();
}

const Skin::SlotAttachments* Skin::getAttachments(size_t slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? nullptr : &it->second;
}

size_t Skin::getAttachmentCount() const {
    size_t count = 0;
    for (const auto& [slot, attachments] : slots_) count += attachments.size();
    return count;
}

}  // namespace engine
