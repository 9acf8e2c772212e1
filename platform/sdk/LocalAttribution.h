// The install-attribution service on the desktop: counts connections and remembers the store type, never the
// key.
#pragma once

#include "platform/sdk/AttributionService.h"

namespace wp {

class LocalAttribution : public AttributionService {
public:
    void Connect(const std::string& apiKey, int store) override {
        ++connectCount_;
        keyGiven_ = !apiKey.empty();
        storeType_ = store;
    }

    int connectCount() const { return connectCount_; }
    bool keyGiven() const { return keyGiven_; }
    int store() const { return storeType_; }

private:
    int connectCount_ = 0;
    bool keyGiven_ = false;
    int storeType_ = 0;
};

}  // namespace wp
