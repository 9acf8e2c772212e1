// The HUD's level label: "LEVEL n", or "HARD LEVEL" in red on a hard level.
#pragma once

#include "platform/Component.h"

namespace wp {

class LevelText : public Component {
public:
    // Writes the label once into the text widget on this object.
    void Init();
};

}  // namespace wp
