// The full set of local services for one data directory, with their concrete types at hand for switches and
// read-back; used by the command-line tools, the desktop game and tests.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/DataFolderLock.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "platform/sdk/LocalSocial.h"
#include "platform/sdk/LocalStoreReview.h"
#include "platform/sdk/LocalVibration.h"
#include "platform/sdk/Services.h"

namespace wp {

class Engine;

struct LocalServicesOptions {
    // Where the records are kept; empty: the engine's data directory.
    std::filesystem::path dataDirectory;
    // The remote-configuration "server"; empty: "remote_config.json" in the data directory.
    std::filesystem::path remoteConfigFile;
    // Empty: the machine's clock.
    std::shared_ptr<WallClock> wallClock;
    AdSimulator::Timing adTiming;
    // Empty: read from the environment.
    std::optional<ServiceKeys> keys;
};

struct LocalServices {
    // Held while these services may write the data folder (set by the game's start-up); released last.
    std::shared_ptr<DataFolderLock> folderLock;
    std::shared_ptr<WallClock> wallClock;  // the others read it until they go
    std::shared_ptr<LocalAnalytics> analytics;
    std::shared_ptr<LocalRemoteConfig> remoteConfig;
    std::shared_ptr<AdSimulator> ads;
    std::shared_ptr<LocalAttribution> attribution;
    std::shared_ptr<LocalSocial> social;
    std::shared_ptr<LocalStoreReview> storeReview;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<LocalVibration> vibration;

    // The engine's view of the same services.
    Services services(ServiceKeys keys) const;
};

// Makes the local set on `engine`'s main-thread queue, log and clock. The set must not outlive the engine.
LocalServices MakeLocalServices(Engine& engine, const LocalServicesOptions& options = {});
// Makes the local set and hands it to the engine (keys from the options, else the environment).
LocalServices InstallLocalServices(Engine& engine, const LocalServicesOptions& options = {});

}  // namespace wp
