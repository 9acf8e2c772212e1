#include "game/screens/FailCanvas.h"

#include "platform/Engine.h"

namespace wp {

void FailCanvas::ShowFailUI(Camera* camera, float delay) {
    shownWith = camera;
    delayTime = delay;
}

void FailCanvas::Remove() { engine().Destroy(sceneObject()); }

}  // namespace wp
