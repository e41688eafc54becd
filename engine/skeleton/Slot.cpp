/*
 * Changes which attachment a slot shows, together with the deform vertices that go with it.
 */
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/VertexAttachment.h"

namespace engine {

namespace {

const VertexAttachment* deformSourceOf(const Attachment* attachment) {
    // The cast gives null for a null attachment as well as for one without vertices.
    const auto* vertices = dynamic_cast<const VertexAttachment*>(attachment);
    return vertices ? vertices->deformSource : nullptr;
}

}  // namespace

void Slot::setAttachment(const Attachment* shown) {
    // Showing the same attachment again leaves its deform untouched.
    if (shown == attachment) return;
    const VertexAttachment* source = deformSourceOf(shown);
    (void)source;
    deform.clear();
    attachment = shown;
}

}  // namespace engine
