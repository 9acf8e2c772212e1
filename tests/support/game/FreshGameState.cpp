#include "tests/support/game/FreshGameState.h"

#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/HintButton.h"
#include "game/progress/CoinCounterText.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SkinButtonsManager.h"
#include "game/screens/GetHeartButton.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/SocialSdkManager.h"
#include "game/services/TinyAudio.h"

namespace wp::test {

void FreshGameState::Reset() {
    Status::Init();
    Status::isAnalyticsInitialized = false;
    Status::ResetRemoteValues();
    SaveDataManager::saveData.reset();
    Parameters::Unload();
    // An instance whose object is gone reads as none already; a test's engine may still be alive in a
    // leaked fixture, so the references are dropped outright.
    GameSystem::instance.reset();
    HintButton::instance.reset();
    GetHeartButton::instance.reset();
    CoinCounterText::instance.reset();
    SkinButtonsManager::instance.reset();
    AdsManager::instance.reset();
    AnalyticsManager::instance.reset();
    AttributionManager::attributionManagerInstance.reset();
    SocialSdkManager::instance.reset();
    TinyAudio::Instance.reset();
}

}  // namespace wp::test
