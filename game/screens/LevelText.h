// The HUD's level label: "LEVEL n", or "HARD LEVEL" in red on a hard level.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace wp {

class LevelText : public Component {
public:
    // Writes the label once into the text widget on this object.
    void Init();

protected:
    // Runs every frame: the label is written again in a language switched meanwhile.
    void OnFrame() override;

private:
    std::uint64_t revision_ = 0;  // the catalogue's revision the label was last written in
};

}  // namespace wp
