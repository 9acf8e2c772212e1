#include "game/screens/RewardedAid.h"

#include "game/services/AdsManager.h"
#include "platform/SceneObject.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {
// How much of its colour a button keeps while no video is there.
constexpr float kDim = 0.5f;
}  // namespace

bool RewardedAid::videoAvailable() const {
    return AdsManager::instance && AdsManager::instance->IsRewardedVideoAvailable();
}

void RewardedAid::OnFrame() {
    auto* image = GetComponent<Image>();
    if (!image)
        return;
    const bool dim = !videoAvailable();
    if (dim == dimmed_)
        return;
    dimmed_ = dim;
    // Only the colour: the picture's own opacity belongs to whoever hides it behind a result screen.
    if (dim) {
        drawn_ = image->color;
        image->color = {drawn_.r * kDim, drawn_.g * kDim, drawn_.b * kDim, image->color.a};
    } else {
        image->color = {drawn_.r, drawn_.g, drawn_.b, image->color.a};
    }
}

void RewardedAid::OnPressed() {
    if (videoAvailable() || !notice)
        return;
    notice->SetActive(true);
    CallLater(&RewardedAid::HideNotice, kNoticeSeconds);
}

void RewardedAid::HideNotice() {
    if (notice)
        notice->SetActive(false);
}

}  // namespace wp
