#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/skeleton/Attachment.h"

namespace engine {

// Attachments by slot and by the key the slot and its timelines name them with
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& getName() const { return name_; }
    void setAttachment(size_t slot, const std::string& key, std::unique_ptr<Attachment> attachment);
    // Null when this skin has none there
    const Attachment* getAttachment(size_t slot, const std::string& key) const;
    using SlotAttachments = std::unordered_map<std::string, std::unique_ptr<Attachment>>;
    // Null when this skin has nothing for the slot
    const SlotAttachments* getAttachments(size_t slot) const;
    size_t getAttachmentCount() const;

private:
    std::string name_;
    // Only slots that have attachments, so many skins of many slots cost what they hold
    std::unordered_map<size_t, SlotAttachments> slots_;
};

}  // namespace engine
