/*
 * Builds the local services around one engine and gives the engine its view of them.
 * MakeLocalServices settles the data directory, creates the wall clock, then passes one context
 * with the engine's queue, log and clocks to the services that need it. InstallLocalServices also
 * stores the view made by services() in the engine, while the caller keeps the returned set with
 * its concrete types.
 */
#include "platform/sdk/LocalServices.h"

#include "platform/Engine.h"
#include "platform/sdk/SystemWallClock.h"

namespace wp {

Services LocalServices::services(ServiceKeys keys) const {
    Services s;
    s.keys = std::move(keys);
    s.wallClock = wallClock;
    s.analytics = analytics;
    // One object takes both roles, so crash reports and analytics events reach the same recorder.
    s.crashReport = analytics;
    s.remoteConfig = remoteConfig;
    s.ads = ads;
    s.attribution = attribution;
    s.social = social;
    s.storeReview = storeReview;
    s.notifications = notifications;
    s.vibration = vibration;
    s.ticking = {ads};
    return s;
}

LocalServices MakeLocalServices(Engine& engine, const LocalServicesOptions& options) {
    const std::filesystem::path directory =
        options.dataDirectory.empty() ? engine.appData.directory() : options.dataDirectory;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // A directory that already exists is no error. A failure is logged and the services are still
    // made.
    if (ec)
        engine.log.Error("services: cannot create \"" + directory.string() + "\": " + ec.message());

    LocalServices local;
    local.wallClock = options.wallClock ? options.wallClock : std::make_shared<SystemWallClock>();
    // The wall clock must exist before this line, as the context refers to the clock object
    // itself. Returning `local` moves only the shared pointers, so that object stays where it is.
    const ServiceContext context{engine.mainThread, engine.log, *local.wallClock, &engine.clock};
    local.analytics = std::make_shared<LocalAnalytics>(directory / LocalAnalytics::kFileName, context);
    local.remoteConfig = std::make_shared<LocalRemoteConfig>(options.remoteConfigFile.empty()
                                                                 ? directory / LocalRemoteConfig::kFileName
                                                                 : options.remoteConfigFile,
                                                             context);
    local.ads = std::make_shared<AdSimulator>(context, options.adTiming);
    // A full-screen ad takes the app's focus and pauses it, as the ad's own screen does on a phone, and
    // gives both back when it closes, in the order a phone reports them.
    local.ads->SetCoverHandler([&engine](bool covered) {
        if (covered) {
            engine.SetFocused(false);
            engine.SetPaused(true);
        } else {
            engine.SetPaused(false);
            engine.SetFocused(true);
        }
    });
    local.attribution = std::make_shared<LocalAttribution>();
    local.social = std::make_shared<LocalSocial>(context);
    local.storeReview = std::make_shared<LocalStoreReview>(context);
    local.notifications =
        std::make_shared<LocalNotifications>(directory / LocalNotifications::kFileName, context);
    // Takes the game clock directly, for stamping each pulse with game time.
    local.vibration = std::make_shared<LocalVibration>(&engine.clock);
    return local;
}

LocalServices InstallLocalServices(Engine& engine, const LocalServicesOptions& options) {
    LocalServices local = MakeLocalServices(engine, options);
    // The environment is read only when the options carry no keys.
    engine.services = local.services(options.keys ? *options.keys : ServiceKeys::FromEnvironment(engine.log));
    return local;
}

}  // namespace wp
