/*
 * Handles the refresh tap: reports it when an analytics manager exists, then kills every tween
 * before loading the Game scene again.
 */
#include "game/screens/RefreshButton.h"

#include "game/flow/Status.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"

namespace wp {

void RefreshButton::OnRefresh() {
    if (Status::isDisplayedResult)
        return;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_Refresh");
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
