// The visible control that opens the daily-bonus dialog: shown only while today's bonus can be collected,
// and opening the dialog by itself once a scene at a moment that does not cover the cards being memorized.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Button;
class DailyBonusCanvas;
class Image;

class ShowDailyBonusButton : public Component {
public:
    // When the dialog opens by itself, if the bonus is available.
    enum class OpenMoment {
        Never,
        AtStart,          // in the scene's first frame (the shop: nothing there to memorize)
        AfterMemorizing,  // once the attempt's first memorizing phase is over, from the second level on
    };

    // Set by the layout.
    Ref<DailyBonusCanvas> dailyBonusCanvas;
    Ref<Button> button;  // this control's button and picture, shown while the bonus is available
    Ref<Image> image;
    OpenMoment openMoment = OpenMoment::Never;

    // Click handler: opens the dialog if the bonus is available.
    void OnShowDailyBonus();

protected:
    // Shows or hides the control, and opens the dialog by itself at the scene's moment.
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

private:
    bool DialogShown() const;
    void Refresh();

    bool sawMemorizing_ = false;  // the attempt's memorizing phase has begun
    bool openedBySelf_ = false;   // at most once a scene
};

}  // namespace wp
