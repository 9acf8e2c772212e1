/*
 * Runs the dialog's grow-in and the shine's rotation as a pair, passing over whichever of them is
 * not set.
 */
#include "game/progress/DailyBonusCanvas.h"

#include "game/progress/DailyBonusDialog.h"
#include "game/progress/Shine.h"
#include "platform/SceneObject.h"

namespace wp {

void DailyBonusCanvas::Show() {
    if (dailyBonusDialog)
        dailyBonusDialog->Show();
    if (shine)
        shine->StartRotate();
}

void DailyBonusCanvas::Hide() {
    if (shine)
        shine->StopRotate();
    sceneObject().SetActive(false);
}

}  // namespace wp
