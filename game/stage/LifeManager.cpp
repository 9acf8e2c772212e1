#include "game/stage/LifeManager.h"

#include <algorithm>

#include "game/flow/Parameters.h"
#include "game/stage/Heart.h"

namespace wp {

namespace {
// Seconds between one heart's appearance and the next.
constexpr float kHeartInterval = 0.1f;
}  // namespace

void LifeManager::Init() {
    const Parameters& p = Parameters::Entity();
    lessHeartDelayTime = p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime;
    activeHeartCount = heartCount;
    InitHearts();
}

void LifeManager::InitHearts() {
    CancelCall(&LifeManager::InitNextHeart);
    nextHeart_ = 0;
    InitNextHeart();
}

void LifeManager::InitNextHeart() {
    if (nextHeart_ >= heartCount) {
        // Lives are taken from the end of the array: reversed, the last heart in the scene goes first.
        std::reverse(hearts.begin(), hearts.end());
        return;
    }
    auto i = static_cast<std::size_t>(nextHeart_++);
    if (i < hearts.size() && hearts[i])
        hearts[i]->Init();
    CallLater(&LifeManager::InitNextHeart, kHeartInterval);
}

void LifeManager::LessHeart() {
    if (heartCount <= 0)
        return;
    const std::size_t n = std::min(hearts.size(), static_cast<std::size_t>(heartCount));
    for (std::size_t i = 0; i < n; ++i) {
        if (hearts[i] && hearts[i]->isActive) {
            hearts[i]->Less(lessHeartDelayTime);
            activeHeartCount -= 1;
            return;
        }
    }
}

void LifeManager::ReviveHeart() {
    auto last = static_cast<std::size_t>(heartCount - 1);
    if (heartCount > 0 && last < hearts.size() && hearts[last])
        hearts[last]->Revive();
    activeHeartCount = 1;
}

}  // namespace wp
