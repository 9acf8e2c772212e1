// The in-game head-up display: level label, refresh and shop buttons, and the hint and skip buttons.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class CardManager;
class HintButton;
class LevelText;
class SkipButton;

class GameCanvas : public Component {
public:
    // Set by the layout.
    Ref<LevelText> levelText;
    Ref<SkipButton> skipButton;
    Ref<HintButton> hintButton;

    // Sets up the HUD for the level just dealt: the label, then the skip button, then the hint button.
    void Init(CardManager& cardManager);
};

}  // namespace wp
