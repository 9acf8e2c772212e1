// The social SDK on the desktop: starts after a frame, or fails to when told to, and counts activations.
#pragma once

#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/SocialService.h"

namespace wp {

class LocalSocial : public SocialService {
public:
    explicit LocalSocial(ServiceContext context) : context_(context) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> initialised, std::function<void(bool)> visibilityChanged) override;
    void ActivateApp() override { ++activations_; }

    // While set, initialisation completes without the SDK being initialised.
    void SetFailToInitialize(bool fail) { failToInitialize_ = fail; }

    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }

private:
    ServiceContext context_;
    bool initialized_ = false;
    bool failToInitialize_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
};

}  // namespace wp
