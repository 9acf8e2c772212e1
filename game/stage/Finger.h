// The pointing finger of the first level's tutorial: shows which two cards to tap, then goes.
#pragma once

#include "platform/Component.h"

namespace wp {

class Finger : public Component {
public:
    bool isDesplayed = false;  // shown and reacting to taps
    bool isFirstTap = true;    // no tap yet since it became active

    // Starts the wait until the memorizing phase is over and the cards turn back.
    void Show();
    void Hide();

protected:
    // Moves on the first tap after it appeared and leaves on the second, wherever the taps land.
    void OnFrame() override;

private:
    void Active();
    void Move();
};

}  // namespace wp
