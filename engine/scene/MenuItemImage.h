#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item drawn with pictures: the normal one, the selected one while pressed and the
// disabled one while disabled; without a selected or disabled picture the normal one shows.
// The item's size is the normal picture's
class MenuItemImage : public MenuItem {
public:
    // Empty names mean no such picture
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback = nullptr);

    // The pictures are this item's children; null removes one (the normal one cannot be removed)
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    MenuItemImage() = default;
    // Puts image in place of the one in slot, as a child laid over the item's content
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
