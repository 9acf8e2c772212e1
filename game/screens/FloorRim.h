// A control's ground picture, swapped for its twin with a white rim where the control's colour would not
// stand out on the floor the player equipped (the wooden and the flowered premium floors, for the pink
// buttons); on the other floors the control keeps its own look.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Engine;

// Whether colour `c` has at least `need` contrast with every colour of the floor the player equipped (a plain
// floor's colour, or every pixel of a premium floor's texture).
bool StandsOutOnTheFloor(Engine& engine, Color c, float need);

class FloorRim : public Component {
public:
    // Set by the scene: the colour of the control's edge, and the picture with the rim.
    Color edge;
    std::string rimmed;

    // A control wants this much contrast with what lies round it to be found.
    static constexpr float kStandsOut = 3;

protected:
    // Runs when the control is made, once: the floor does not change while it shows.
    void OnCreated() override;
};

}  // namespace wp
