// The HUD button to the shop, with a badge when the player can afford a skin.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Image;

class GoToSkinButton : public Component {
public:
    // Set by the layout: hidden (disabled, scale 0) until the badge check shows it.
    Ref<Image> badgeImage;

    // Click handler: opens the shop scene.
    void OnGoToSkin();

protected:
    // The badge check, once: the badge is not re-evaluated while the scene runs.
    void OnBeforeFirstFrame() override;
};

}  // namespace wp
