// The daily-bonus overlay: the dialog with its shine, opened by the scene and closed by its collect button.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class DailyBonusDialog;
class Shine;

class DailyBonusCanvas : public Component {
public:
    // Set by the layout.
    Ref<DailyBonusDialog> dailyBonusDialog;
    Ref<Shine> shine;

    // Grows the dialog in and starts the shine. Does not reactivate a hidden canvas by itself.
    void Show();
    // Stops the shine and deactivates the canvas's object.
    void Hide();
};

}  // namespace wp
