#include "game/screens/TitleHalo.h"

#include <cstddef>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace wp {

bool TitleHalo::ReadsOnTheFloor() const {
    if (!SaveDataManager::saveData)
        return false;
    const Parameters& p = Parameters::Entity();
    const int id = SaveDataManager::saveData->equipBackgroundId;
    // As the floor dresses itself: 0 to 6 plain colours, 7 and up textures.
    if (id >= 0 && id <= 6)
        return static_cast<std::size_t>(id) < p.backgroundColors.size() &&
               math::ContrastRatio(face, p.backgroundColors[static_cast<std::size_t>(id)]) >= kReads;
    const auto index = static_cast<std::size_t>(id - 7);
    if (id < 7 || index >= p.backgroundTextures.size())
        return false;
    const auto texture = engine().resources.FindImage(p.backgroundTextures[index]);
    if (!texture)
        return false;
    for (std::size_t i = 0; i + 3 < texture->rgba.size(); i += 4) {
        const Color c{texture->rgba[i] / 255.0f, texture->rgba[i + 1] / 255.0f, texture->rgba[i + 2] / 255.0f,
                      1};
        if (math::ContrastRatio(face, c) < kReads)
            return false;
    }
    return true;
}

void TitleHalo::OnCreated() {
    const bool show = !ReadsOnTheFloor();
    for (const Ref<SceneObject>& copy : ring)
        if (copy)
            copy->SetActive(show);
}

}  // namespace wp
