#include "game/flow/Status.h"

namespace wp {

void Status::Init() {
    // A video still open from the previous scene has no handler left to call: forget its purpose too.
    rewardedType = AdsManager::RewardedType::None;
    sceneName = SceneName::Game;
    isMemorizing = false;
    isCheckingAnswer = false;
    isDisplayedResult = false;
    isGottenReward = false;
}

}  // namespace wp
