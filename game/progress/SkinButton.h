// One shop item: its picture, its state (equipped, owned or locked) shown by its base colour and mark, and
// equipping it on a tap or after a purchase.
#pragma once

#include <cstdint>
#include <string>

#include "game/progress/SkinSystem.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Button;
class Image;
class PurchaseButton;

class SkinButton : public Component {
public:
    // The first ids at the premium price.
    static constexpr std::int32_t kFirstPremiumSkinId = 13;
    static constexpr std::int32_t kFirstPremiumBackgroundId = 7;

    SkinSystem::Type type = SkinSystem::Type::None;
    Ref<Button> button;       // the item's own button, taken by Init; its click is bound to Equip
    std::int32_t skinId = 0;  // index in the catalogue of its kind
    bool isLocked = false;    // not owned
    // Set by the template.
    Ref<SceneObject> SelectedObject;  // the mark of the equipped item
    Ref<Image> image;                 // the item's picture
    Ref<Image> baseImage;             // the base, whose colour shows the state
    Ref<PurchaseButton> purchaseButton;

    // Takes the kind, id and picture and shows the state the save record gives.
    void Init(std::int32_t i, const std::string& picture, SkinSystem::Type kind);
    // Marks this item equipped, unequips the others of its kind and saves it as the equipped one.
    void Equip();
    // Back to the owned look; a locked item stays as it is.
    void Unequip();
    // Called once bought: no longer locked, no purchase button, equipped.
    void Unlock();

    void SetState();
    void SetEquiped();
    void SetLocked();
    // Coins for this item, by kind and id.
    std::int32_t GetPrice() const;
    static std::int32_t GetPrice(SkinSystem::Type kind, std::int32_t id);
    void EnableButton();
    void DisableButton();
};

}  // namespace wp
