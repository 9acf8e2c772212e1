/*
 * Init reads the equipped id from the save data and dresses the floor in one of two ways: a
 * private material tinted with a plain colour, or the shared premium material with a texture.
 * Without save data or a mesh renderer the floor stays as the scene made it.
 */
#include "game/stage/Ground.h"

#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace wp {

void Ground::Init() {
    if (!SaveDataManager::saveData)
        return;
    id = SaveDataManager::saveData->equipBackgroundId;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer)
        return;
    const Parameters& p = Parameters::Entity();
    if (!CheckPremium()) {
        if (id < 0 || static_cast<std::size_t>(id) >= p.backgroundColors.size()) {
            engine().log.Warning("Ground: no colour for background " + std::to_string(id));
            return;
        }
        // A private copy takes the colour, so other users of the original material keep theirs.
        material = renderer->InstallPrivateMaterial();
        if (material)
            material->SetColor(Material::kBaseColor, p.backgroundColors[static_cast<std::size_t>(id)]);
        return;
    }
    // CheckPremium guarantees an id of at least 7, so the subtraction cannot go negative: 7 gives
    // texture 0 and 9 gives texture 2.
    const auto index = static_cast<std::size_t>(id - 7);
    if (!premiumGroundMaterial || index >= p.backgroundTextures.size()) {
        engine().log.Warning("Ground: no texture for background " + std::to_string(id));
        return;
    }
    premiumGroundMaterial->mainTexture = p.backgroundTextures[index];
    if (renderer->sharedMaterials.empty())
        renderer->sharedMaterials.push_back(premiumGroundMaterial);
    else
        renderer->sharedMaterials[0] = premiumGroundMaterial;
}

// Premium floors leave material null, so their shared material is not touched here.
void Ground::OnDestroyed() {
    if (!material)
        return;
    // The copy goes with the floor; the renderer must not keep drawing a material nobody owns.
    if (auto* renderer = GetComponent<MeshRenderer>();
        renderer && !renderer->sharedMaterials.empty() && renderer->sharedMaterials[0] == material)
        renderer->sharedMaterials[0].reset();
    material.reset();
}

}  // namespace wp
