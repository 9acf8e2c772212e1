/*
 * Keeps colours by property name in a list searched in order; setting a known name overwrites its
 * entry, so names stay unique.
 */
#include "platform/Material.h"

namespace wp {

void Material::SetColor(std::string_view property, Color c) {
    for (auto& [k, v] : colors_)
        if (k == property) {
            v = c;
            return;
        }
    colors_.emplace_back(std::string(property), c);
}

Color Material::GetColor(std::string_view property) const {
    for (auto& [k, v] : colors_)
        if (k == property) return v;
    return Color::Clear();
}

}  // namespace wp
