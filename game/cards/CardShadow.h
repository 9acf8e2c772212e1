// A card's shadow on the table, as wide as the card looks: it narrows as the card turns edge-on and widens
// again as it lies flat, whichever way and at whatever pace it turns.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class SceneObject;

class CardShadow : public Component {
public:
    // Set by the card template: the body that turns.
    Ref<SceneObject> body;

    // The share of its width the card shows now: 1 lying flat either side up, 0 edge-on.
    float Width() const;

protected:
    // Runs every frame, after the turn of the frame before.
    void OnFrame() override;
};

}  // namespace wp
