/*
 * Copies the equipped skin's sprite from the save record to the Image on the same object.
 */
#include "game/progress/SkinPreview.h"

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/ui/Widgets.h"

namespace wp {

void SkinPreview::Show() {
    auto* image = GetComponent<Image>();
    if (!image || !SaveDataManager::saveData)
        return;
    const auto& sprites = Parameters::Entity().skinSprites;
    const int id = SaveDataManager::saveData->equipSkinId;
    // An id outside the sprite list leaves the picture as it was.
    if (id >= 0 && static_cast<std::size_t>(id) < sprites.size() &&
        image->sprite != sprites[static_cast<std::size_t>(id)])
        image->sprite = sprites[static_cast<std::size_t>(id)];
}

}  // namespace wp
