/*
 * Counts initialisation calls and completes each through the main-thread queue, running
 * `initialised` even when start-up is set to fail.
 */
#include "platform/sdk/LocalSocial.h"

namespace wp {

void LocalSocial::Init(std::function<void()> initialised, std::function<void(bool)> /*visibilityChanged*/) {
    ++initCalls_;
    const bool succeed = !failToInitialize_;
    context_.mainThread.Post([this, succeed, initialised = std::move(initialised)] {
        if (succeed)
            initialized_ = true;
        if (initialised)
            initialised();
    });
}

}  // namespace wp
