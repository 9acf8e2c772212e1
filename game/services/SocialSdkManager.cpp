/*
 * Init either activates an SDK that is already running or starts it, leaving the activation to
 * SocialInitCallback. Without a social service it returns silently.
 */
#include "game/services/SocialSdkManager.h"

#include "game/services/FirstCopy.h"
#include "platform/Engine.h"

namespace wp {

Ref<SocialSdkManager> SocialSdkManager::instance;

void SocialSdkManager::OnCreated() {
    KeepFirstCopy(*this, instance);
}

void SocialSdkManager::Init() {
    auto& social = engine().services.social;
    if (!social)
        return;
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    Ref<SocialSdkManager> self(this);
    social->Init(
        [self] {
            // The Ref is captured instead of this and tested here, so an answer that comes after
            // the manager is gone is ignored.
            if (self)
                self->SocialInitCallback();
        },
        [](bool /*shown: the game does not pause for the SDK*/) {});
}

void SocialSdkManager::SocialInitCallback() {
    auto& social = engine().services.social;
    if (social && social->IsInitialized())
        social->ActivateApp();
    else
        engine().log.Warning("social SDK: failed to initialise; the next resume tries again");
}

}  // namespace wp
