// Keeps the shop's items by kind, so that equipping one item can unequip the others of its kind.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class SkinButton;

class SkinButtonsManager : public Component {
public:
    // The registered manager; an instance whose object was destroyed counts as none.
    static Ref<SkinButtonsManager> instance;

    std::vector<Ref<SkinButton>> skinButtons;        // in creation order
    std::vector<Ref<SkinButton>> backgroundButtons;  // in creation order

    // Adds an item to the list of its kind.
    void SetSkinButtons(SkinButton& skinButton);
    // Unequips every other item of the kind of `equipped`; items of the other kind are left alone.
    void UnequipAll(SkinButton& equipped);

protected:
    // Registers this manager unless a live one is registered.
    void OnCreated() override;
};

}  // namespace wp
