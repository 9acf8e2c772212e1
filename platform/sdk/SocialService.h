// The social SDK, used only for its start-up and its app-activation signal.
#pragma once

#include <functional>

namespace wp {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK; `initialised` runs later on the main thread whatever the outcome (ask IsInitialized),
    // `visibilityChanged(shown)` whenever the SDK covers or uncovers the game.
    virtual void Init(std::function<void()> initialised, std::function<void(bool)> visibilityChanged) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace wp
