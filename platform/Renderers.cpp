/*
 * Gives a renderer its own copies of the materials in its slots; the slot and the caller then
 * share ownership of each copy.
 */
#include "platform/Renderers.h"

namespace wp {

std::shared_ptr<Material> Renderer::InstallPrivateMaterial(std::size_t index) {
    if (index >= sharedMaterials.size() || !sharedMaterials[index]) return nullptr;
    auto copy = Material::Copy(*sharedMaterials[index]);
    sharedMaterials[index] = copy;
    return copy;
}

std::vector<std::shared_ptr<Material>> Renderer::InstallPrivateMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    // Empty slots are skipped, so a position in the result can differ from the slot index.
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        if (auto m = InstallPrivateMaterial(i)) out.push_back(std::move(m));
    return out;
}

}  // namespace wp
