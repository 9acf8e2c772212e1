// Builds the coin counter, the daily-bonus control and the daily-bonus dialog that every scene showing coins
// carries, the same way in the game and in the shop.
#pragma once

#include "game/progress/ShowDailyBonusButton.h"
#include "platform/Math.h"

namespace wp {

class RectTransform;
class Scene;

class EconomyObjects {
public:
    // Where the counter and the control sit (layout units of a 720 x 1280 canvas) and when the dialog opens
    // by itself.
    struct Layout {
        Vector2 counterAnchor{0.5f, 1};
        Vector2 counterPosition{0, -175};
        bool counterGround = true;  // a dark pill behind the counter, so that it reads on any floor
        Vector2 buttonAnchor{0, 1};
        Vector2 buttonPosition{80, -210};
        ShowDailyBonusButton::OpenMoment openMoment = ShowDailyBonusButton::OpenMoment::AfterMemorizing;
    };

    // The rectangles of the counter and the control, for a layout that places them itself.
    struct Built {
        RectTransform* counter = nullptr;
        RectTransform* control = nullptr;
    };

    // The game scene's set: counter under the level label, control under the refresh button, the dialog
    // opening once the memorizing phase is over.
    static Built Build(Scene& scene);
    static Built Build(Scene& scene, const Layout& layout);
};

}  // namespace wp
