// Starts the social SDK, or signals the app's activation once it has started; the SDK is used for nothing
// else. One instance survives scene loads.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class SocialSdkManager : public Component {
public:
    static Ref<SocialSdkManager> instance;

    // Activation when the SDK is already started, else a new start.
    void Init();
    // When the SDK's start has completed, whatever its outcome.
    void SocialInitCallback();

protected:
    // Keeps the first instance across scene loads and destroys later copies.
    void OnCreated() override;
};

}  // namespace wp
