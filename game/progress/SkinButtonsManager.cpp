/*
 * Files each shop item in one of two lists by kind, and walks the matching list when one of them
 * is equipped.
 */
#include "game/progress/SkinButtonsManager.h"

#include "game/progress/SkinButton.h"

namespace wp {

Ref<SkinButtonsManager> SkinButtonsManager::instance;

void SkinButtonsManager::OnCreated() {
    if (!instance)
        instance = Ref<SkinButtonsManager>(this);
}

// Every kind but Skin, None included, goes to the background list.
void SkinButtonsManager::SetSkinButtons(SkinButton& skinButton) {
    (skinButton.type == SkinSystem::Type::Skin ? skinButtons : backgroundButtons).emplace_back(skinButton);
}

void SkinButtonsManager::UnequipAll(SkinButton& equipped) {
    auto& list = equipped.type == SkinSystem::Type::Skin ? skinButtons : backgroundButtons;
    // Items are compared by skinId, and references that have emptied are skipped.
    for (const Ref<SkinButton>& item : list)
        if (item && item->skinId != equipped.skinId)
            item->Unequip();
}

}  // namespace wp
