#include "game/screens/FloorRim.h"

#include <cstddef>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Widgets.h"

namespace wp {

bool StandsOutOnTheFloor(Engine& engine, Color c, float need) {
    if (!SaveDataManager::saveData)
        return false;
    const Parameters& p = Parameters::Entity();
    const int id = SaveDataManager::saveData->equipBackgroundId;
    // As the floor dresses itself: 0 to 6 plain colours, 7 and up textures.
    if (id >= 0 && id <= 6)
        return static_cast<std::size_t>(id) < p.backgroundColors.size() &&
               math::ContrastRatio(c, p.backgroundColors[static_cast<std::size_t>(id)]) >= need;
    const auto index = static_cast<std::size_t>(id - 7);
    if (id < 7 || index >= p.backgroundTextures.size())
        return false;
    const auto texture = engine.resources.FindImage(p.backgroundTextures[index]);
    if (!texture)
        return false;
    for (std::size_t i = 0; i + 3 < texture->rgba.size(); i += 4) {
        const Color f{texture->rgba[i] / 255.0f, texture->rgba[i + 1] / 255.0f, texture->rgba[i + 2] / 255.0f,
                      1};
        if (math::ContrastRatio(c, f) < need)
            return false;
    }
    return true;
}

void FloorRim::OnCreated() {
    if (auto* image = sceneObject().GetComponent<Image>();
        image && !StandsOutOnTheFloor(engine(), edge, kStandsOut))
        image->sprite = rimmed;
}

}  // namespace wp
