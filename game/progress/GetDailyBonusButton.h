// The daily-bonus dialog's collect button: grants the day's coins and closes the dialog.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class DailyBonusCanvas;

class GetDailyBonusButton : public Component {
public:
    static constexpr int kBonusCoins = 200;  // coins granted by one collect

    // Set by the layout.
    Ref<DailyBonusCanvas> dailyBonusCanvas;

    // Click handler: reports the tap, plays the coin burst, adds the bonus, counts the label up, marks the
    // day as collected, saves and closes the dialog. A second collect on the same day only closes the dialog.
    void OnGetailyBonus();
};

}  // namespace wp
