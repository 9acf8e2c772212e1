// The install-attribution service, which the game connects to at start and on every resume.
#pragma once

#include <string>

namespace wp {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // `apiKey` is a secret of the build; `store` is the service's number for the app store (1: the one
    // the game is published in). Reports nothing back.
    virtual void Connect(const std::string& apiKey, int store) = 0;
};

}  // namespace wp
