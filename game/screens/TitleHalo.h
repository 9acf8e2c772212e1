// The white ring round a result title's dark words, shown only on a floor those words would not read on by
// themselves (the dark and the patterned premium floors); on the light floors the title keeps to its words
// and their one shadow, and draws no more than that.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class SceneObject;

class TitleHalo : public Component {
public:
    // Set by the scene: the colour of the title's words, and the copies of them that close the ring.
    Color face;
    std::vector<Ref<SceneObject>> ring;

    // Large text wants this much contrast to read.
    static constexpr float kReads = 3;
    // Whether words of colour `face` read on every colour of the floor the player equipped.
    bool ReadsOnTheFloor() const;

protected:
    // Runs when the result screen is made, once: the floor does not change while it shows.
    void OnCreated() override;
};

}  // namespace wp
