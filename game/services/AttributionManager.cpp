#include "game/services/AttributionManager.h"

#include "game/services/AdsManager.h"
#include "game/services/FirstCopy.h"
#include "game/services/SocialSdkManager.h"
#include "platform/Engine.h"

namespace wp {

Ref<AttributionManager> AttributionManager::attributionManagerInstance;

void AttributionManager::OnCreated() {
    KeepFirstCopy(*this, attributionManagerInstance);
}

void AttributionManager::OnBeforeFirstFrame() {
    // A later copy has destroyed itself and must not run the chain again.
    if (attributionManagerInstance.get() == this)
        AttributionConnect();
}

void AttributionManager::OnPause(bool paused) {
    if (!paused)
        AttributionConnect();
}

void AttributionManager::AttributionConnect() {
    // The connection reports nothing back; the chain goes on regardless.
    if (auto& attribution = engine().services.attribution)
        attribution->Connect(engine().services.keys.attributionApiKey, kStoreType);
    InitSdkManager();
}

void AttributionManager::InitSdkManager() {
    if (SocialSdkManager::instance)
        SocialSdkManager::instance->Init();
    if (AdsManager::instance)
        AdsManager::instance->Init();
}

}  // namespace wp
