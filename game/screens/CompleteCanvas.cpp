#include "game/screens/CompleteCanvas.h"

namespace wp {

void CompleteCanvas::ShowCompleteUI(Camera* camera, float delay) {
    shownWith = camera;
    delayTime = delay;
}

}  // namespace wp
