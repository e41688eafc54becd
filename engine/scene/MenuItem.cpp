#include "engine/scene/MenuItem.h"

namespace engine {

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item, or replace its own callback
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

}  // namespace engine
