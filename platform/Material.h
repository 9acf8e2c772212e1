// How a renderer's surface looks: a name, colour properties and a main texture, all plain data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace wp {

class Material {
public:
    // The colour property every material of the game is tinted through.
    static constexpr const char* kBaseColor = "_BaseColor";

    explicit Material(std::string name) : name(std::move(name)) { SetColor(kBaseColor, Color::White()); }

    std::string name;
    std::string mainTexture;  // name of an image in Resources; empty: none
    bool cullBackFaces =
        false;  // draw only the side its triangles face (a card's back, hidden when it turns)

    void SetColor(std::string_view property, Color c);
    // The colour of `property`; clear black when the material has none.
    Color GetColor(std::string_view property) const;
    Color color() const { return GetColor(kBaseColor); }

    // A new material with the same values, named as the original (engines add no suffix here).
    static std::shared_ptr<Material> Copy(const Material& source) {
        return std::make_shared<Material>(source);
    }

private:
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace wp
