#include "game/screens/CompleteCanvas.h"

#include <algorithm>

#include "game/flow/Parameters.h"
#include "game/screens/CompleteText.h"
#include "game/screens/TapToNextTextButton.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {
constexpr float kCoverFadeTime = 0.5f;  // seconds
constexpr float kCoverAlpha = 0.5f;
}  // namespace

void CompleteCanvas::ShowCompleteUI(Camera* camera, float delayTime) {
    if (auto* canvas = GetComponent<Canvas>())
        canvas->worldCamera = Ref<Camera>(camera);
    const Parameters& p = Parameters::Entity();
    if (completeText)
        completeText->Show(delayTime + p.completeTextDelayTime);
    if (tapToNextTextButton)
        tapToNextTextButton->Show(delayTime + p.completeTextDelayTime + p.completeNextButtonDelayTime);
}

void CompleteCanvas::ShowCover() {
    if (!completeCover)
        return;
    completeCover->enabled = true;
    coverStartTime_ = engine().clock.time;
}

// The fade is kept here rather than in a tween because the tween pool's plain values do not know when the
// widget they write into goes away.
void CompleteCanvas::OnFrame() {
    if (coverStartTime_ < 0 || !completeCover)
        return;
    float k = std::min(1.0f, static_cast<float>(engine().clock.time - coverStartTime_) / kCoverFadeTime);
    float eased = k * (2 - k);  // out-quad
    completeCover->color.a = 1 + (kCoverAlpha - 1) * eased;
    if (k >= 1)
        coverStartTime_ = -1;
}

}  // namespace wp
