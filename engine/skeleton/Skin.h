#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

// Attachments by slot and by the key the slot and its timelines name them with
class Skin {
public:
    Skin(std::string name, size_t slotCount) : name_(std::move(name)), slots_(slotCount) {}

    const std::string& getName() const { return name_; }
    void setAttachment(size_t slot, const std::string& key, std::unique_ptr<Attachment> attachment);
    // Null when this skin has none there
    const Attachment* getAttachment(size_t slot, const std::string& key) const;
    size_t getAttachmentCount() const;

private:
    std::string name_;
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> slots_;
};

}  // namespace engine
