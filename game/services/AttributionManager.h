// Connects the install-attribution service at start and on every resume, and after each connection starts
// the social SDK and the ads: the head of the start-up chain. One instance survives scene loads.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class AttributionManager : public Component {
public:
    // The attribution service's number for the store the game is published in.
    static constexpr int kStoreType = 1;

    static Ref<AttributionManager> attributionManagerInstance;

    // Connects, then InitSdkManager.
    void AttributionConnect();
    // Starts (or activates) the social SDK, then asks the ads manager to initialise.
    void InitSdkManager();

protected:
    // Keeps the first instance across scene loads and destroys later copies.
    void OnCreated() override;
    // The first connection, before the first frame.
    void OnBeforeFirstFrame() override;
    // Connects again on every resume; a pause does nothing.
    void OnPause(bool paused) override;
};

}  // namespace wp
