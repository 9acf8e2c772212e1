/*
 * Leaves the grow-in to a tween, so Show returns at once.
 */
#include "game/progress/DailyBonusDialog.h"

#include "platform/Engine.h"

namespace wp {

void DailyBonusDialog::Show() {
    engine().tweens.Scale(transform(), Vector3::One(), kGrowSeconds).SetEase(Ease::OutBack);
}

}  // namespace wp
