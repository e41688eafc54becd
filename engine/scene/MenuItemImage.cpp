/*
 * Keeps up to three pictures as children of the item and shows one at a time. Every change of
 * picture or state ends in updateImagesVisibility, which works out the choice afresh from the
 * enabled and selected flags. The slots are plain pointers and the child list holds the
 * references, so a picture must be swapped through the setters and not removed directly.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    auto* item = new MenuItemImage;
    item->setAnchorPoint({0.5f, 0.5f});
    item->setCallback(callback);
    item->setNormalImage(Sprite::create(normal));
    if (!selected.empty()) item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->autorelease();
    return item;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    // A picture shown elsewhere cannot be shown here too
    if (slot == image || (image && image->getParent())) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        // With a zero anchor and position, the picture's bottom-left corner meets the item's.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* image) {
    if (!image) return;
    replaceImage(normalImage_, image);
    setContentSize(image->getContentSize());
}

void MenuItemImage::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemImage::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
}

void MenuItemImage::setEnabled(bool enabled) {
    // The base goes first, because the update reads its flag.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    // Disabled wins over selected: disabled while pressed gives showSelected false, and without a
    // disabled picture both flags are false, so the normal one shows.
    bool showDisabled = !isEnabled() && disabledImage_;
    bool showSelected = isEnabled() && isSelected() && selectedImage_;
    if (normalImage_) normalImage_->setVisible(!showDisabled && !showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabledImage_) disabledImage_->setVisible(showDisabled);
}

}  // namespace engine
