/*
 * Drives one purchasable item through three looks: equipped, locked, and owned but not equipped.
 * Init picks the look from the save record; after that Equip, Unequip and Unlock move the item
 * between them, and Equip writes the choice to the save file. The item's type selects which owned
 * list, equipped id and prices apply, so the same code serves skins and backgrounds.
 */
#include "game/progress/SkinButton.h"

#include "game/flow/Parameters.h"
#include "game/progress/PurchaseButton.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SkinButtonsManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// A negative id, or one past the end of the list, counts as not owned.
bool Owned(const SaveData& save, SkinSystem::Type type, std::int32_t id) {
    const std::vector<bool>& owned = type == SkinSystem::Type::Skin ? save.hasSkins : save.hasBackgrounds;
    return id >= 0 && static_cast<std::size_t>(id) < owned.size() && owned[static_cast<std::size_t>(id)];
}

std::int32_t& EquippedId(SaveData& save, SkinSystem::Type type) {
    return type == SkinSystem::Type::Skin ? save.equipSkinId : save.equipBackgroundId;
}

}  // namespace

void SkinButton::Init(std::int32_t i, const std::string& picture, SkinSystem::Type kind) {
    type = kind;
    skinId = i;
    if (image)
        image->sprite = picture;
    button = Ref<Button>(GetComponent<Button>());
    // Runs last because it reads type and skinId and may disable the button fetched above.
    SetState();
}

// An owned item that is not equipped matches neither branch and keeps the look it already has.
void SkinButton::SetState() {
    if (!SaveDataManager::saveData)
        return;
    SaveData& save = *SaveDataManager::saveData;
    // An equipped id beyond the catalogue matches no item, so none shows as equipped.
    if (skinId == EquippedId(save, type))
        SetEquiped();
    else if (!Owned(save, type, skinId))
        SetLocked();
}

void SkinButton::SetEquiped() {
    if (baseImage)
        baseImage->color = Parameters::Entity().equipedSkinButtonColor;
    if (SelectedObject)
        SelectedObject->SetActive(true);
    DisableButton();
}

void SkinButton::SetLocked() {
    isLocked = true;
    if (baseImage)
        baseImage->color = Parameters::Entity().lockedSkinButtonColor;
    DisableButton();
    if (purchaseButton)
        purchaseButton->Init(GetPrice(), type);
}

void SkinButton::Equip() {
    SetEquiped();
    if (SkinButtonsManager::instance)
        SkinButtonsManager::instance->UnequipAll(*this);
    if (!SaveDataManager::saveData)
        return;
    EquippedId(*SaveDataManager::saveData, type) = skinId;
    SaveDataManager::Save(engine());
}

void SkinButton::Unequip() {
    // A locked item keeps the colour and disabled button that SetLocked gave it.
    if (isLocked)
        return;
    if (baseImage)
        baseImage->color = Parameters::Entity().unlockedSkinButtonColor;
    if (SelectedObject)
        SelectedObject->SetActive(false);
    EnableButton();
}

void SkinButton::Unlock() {
    // Without this, a later Unequip would return early and leave the button disabled.
    isLocked = false;
    if (purchaseButton)
        purchaseButton->Hide();
    Equip();
}

std::int32_t SkinButton::GetPrice() const {
    return GetPrice(type, skinId);
}

// The first premium id itself already costs the premium price; the id one below it costs the plain
// price.
std::int32_t SkinButton::GetPrice(SkinSystem::Type kind, std::int32_t id) {
    const Parameters& p = Parameters::Entity();
    if (kind == SkinSystem::Type::Skin)
        return id < kFirstPremiumSkinId ? p.skinPrice : p.premiumSkinPrice;
    return id < kFirstPremiumBackgroundId ? p.backgroundPrice : p.premiumBackgroundPrice;
}

// The item's button is the only part that takes presses: its picture is a plain image, which the engine's
// widgets never press, so disabling the button is all it takes to stop the item catching taps.
void SkinButton::EnableButton() {
    if (button)
        button->interactable = true;
}

void SkinButton::DisableButton() {
    if (button)
        button->interactable = false;
}

}  // namespace wp
