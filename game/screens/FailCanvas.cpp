/*
 * Works out each part's full delay up front and hands it over at once, so no part has to start the
 * next; parts that are not set are skipped.
 */
#include "game/screens/FailCanvas.h"

#include "game/flow/Parameters.h"
#include "game/screens/FailText.h"
#include "game/screens/GetHeartButton.h"
#include "game/screens/RestartTextButton.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

namespace wp {

namespace {
constexpr float kRestartAfterHeart = 1.0f;  // seconds from the heart button's growth to the restart button
}  // namespace

void FailCanvas::ShowFailUI(Camera* camera, float delayTime) {
    if (auto* canvas = GetComponent<Canvas>())
        canvas->worldCamera = Ref<Camera>(camera);
    const Parameters& p = Parameters::Entity();
    if (failText)
        failText->Show(delayTime + p.completeTextDelayTime);
    // With delays of 1, 0.5 and 2 seconds the title is due at 1.5, the heart button at 3.5 and the
    // restart button at 4.5.
    const float b = delayTime + p.completeTextDelayTime + p.completeNextButtonDelayTime;
    if (getHeartButton)
        getHeartButton->Show(b);
    if (restartTextButton)
        restartTextButton->Show(b + kRestartAfterHeart);
}

void FailCanvas::Remove() {
    engine().Destroy(sceneObject());
}

}  // namespace wp
