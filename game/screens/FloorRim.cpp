#include "game/screens/FloorRim.h"

#include <algorithm>
#include <array>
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
    // A premium floor is a large texture: its pixels' luminances come from a table of the 256 channel values
    // (the luminance's weights add up to one, so a grey's luminance is its channels' linear value).
    static const std::array<float, 256> linear = [] {
        std::array<float, 256> t{};
        for (std::size_t v = 0; v < t.size(); ++v) {
            const float f = static_cast<float>(v) / 255.0f;
            t[v] = math::Luminance({f, f, f, 1});
        }
        return t;
    }();
    const float lc = math::Luminance(c);
    for (std::size_t i = 0; i + 3 < texture->rgba.size(); i += 4) {
        const float lf = 0.2126f * linear[texture->rgba[i]] + 0.7152f * linear[texture->rgba[i + 1]] +
                         0.0722f * linear[texture->rgba[i + 2]];
        if ((std::max(lc, lf) + 0.05f) / (std::min(lc, lf) + 0.05f) < need)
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
