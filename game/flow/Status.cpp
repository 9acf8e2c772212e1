#include "game/flow/Status.h"

namespace wp {
namespace {

void Set(Status::SharedText& field, const char* value) {
    field.set(value);
}

template <typename T, typename V>
void Set(std::atomic<T>& field, V value) {
    field = static_cast<T>(value);
}

}  // namespace

void Status::Init() {
    // A video still open from the previous scene has no handler left to call: forget its purpose too.
    rewardedType = AdsManager::RewardedType::None;
    sceneName = SceneName::Game;
    isMemorizing = false;
    isCheckingAnswer = false;
    isDisplayedResult = false;
    isGottenReward = false;
}

void Status::ResetRemoteValues() {
#define WP_RESET_REMOTE(field, key, type, initial, registered) Set(field, initial);
    WP_REMOTE_KEYS(WP_RESET_REMOTE)
#undef WP_RESET_REMOTE
}

}  // namespace wp
