// The daily-bonus dialog panel: scaled to nothing until it is shown, then grows in.
#pragma once

#include "platform/Component.h"

namespace wp {

class DailyBonusDialog : public Component {
public:
    static constexpr float kGrowSeconds = 0.5f;  // seconds of the grow-in

    // Grows the panel to full size with an overshoot.
    void Show();
};

}  // namespace wp
