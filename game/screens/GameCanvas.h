// The in-game head-up display: level label, refresh and shop buttons, and the hint and skip buttons.
#pragma once

#include "platform/Component.h"

namespace wp {

class CardManager;

class GameCanvas : public Component {
public:
    // Sets up the HUD for the level just dealt.
    void Init(CardManager& cardManager);
};

}  // namespace wp
