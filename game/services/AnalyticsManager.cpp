#include "game/services/AnalyticsManager.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/services/FirstCopy.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"

namespace wp {

Ref<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::OnCreated() {
    if (!KeepFirstCopy(*this, instance))
        return;
    auto& analytics = engine().services.analytics;
    if (!analytics) {
        engine().log.Error("analytics: no analytics service in this build; analytics stays off");
        Status::isAnalyticsInitialized = false;
        return;
    }
    Ref<AnalyticsManager> self(this);
    analytics->CheckReadiness([self](AnalyticsService::Readiness status) {
        if (self)
            self->OnReadiness(static_cast<int>(status));
    });
}

void AnalyticsManager::OnReadiness(int statusValue) {
    const auto status = static_cast<AnalyticsService::Readiness>(statusValue);
    if (status != AnalyticsService::Readiness::Ready) {
        Status::isAnalyticsInitialized = false;
        engine().log.Error(std::string("analytics: the dependency check reported ") +
                           AnalyticsService::ToString(status) + "; analytics stays off for this run");
        return;
    }
    engine().services.analytics->SetCollectionEnabled(true);
    if (auto& remote = engine().services.remoteConfig) {
        std::vector<RemoteConfigService::Default> defaults;
        for (const RemoteKey& key : RemoteKeys())
            if (key.defaultText)
                defaults.push_back({key.name, key.defaultText});
        Ref<AnalyticsManager> self(this);
        // Whatever the outcome of the registration, fetches may start once it has completed.
        remote->SetDefaults(std::move(defaults), [self] {
            if (self)
                self->activatedRC = true;
        });
    }
    Status::isAnalyticsInitialized = true;
}

void AnalyticsManager::UpdateRemoteConfig() {
    auto remote = engine().services.remoteConfig;
    if (!activatedRC || !remote)
        return;
    engine().log.Info("[FB]Fetch RC");
    Ref<AnalyticsManager> self(this);
    // The completion looks the service up again rather than holding it: a job waiting on the service's own
    // worker must not keep the service, and so that worker, alive after the engine that it logs to.
    remote->Fetch(0.0, [self](RemoteConfigService::FetchStatus status) {
        if (!self)
            return;
        if (status != RemoteConfigService::FetchStatus::Succeeded) {
            self->engine().log.Info("[FB]Erorr On UpdateRemoteConfig");
            return;
        }
        const auto& remote = self->engine().services.remoteConfig;
        if (!remote)
            return;
        remote->Activate([self](bool /*changed: not examined*/) {
            if (self)
                self->Apply();
        });
    });
}

bool AnalyticsManager::IsValidRemoteValue(RemoteType type, const ConfigValue& value) {
    switch (type) {
        case RemoteType::Text:
            return value.AsString().has_value();
        case RemoteType::Bool:
            return value.AsBool().has_value();
        case RemoteType::Double:
            return value.AsDouble().has_value();
        case RemoteType::Int64:
            break;
    }
    return value.AsInt64().has_value();
}

const std::vector<AnalyticsManager::RemoteKey>& AnalyticsManager::RemoteKeys() {
#define WP_REMOTE_KEY(field, key, type, initial, registered) {key, registered, RemoteType::type},
    static const std::vector<RemoteKey> keys{WP_REMOTE_KEYS(WP_REMOTE_KEY)};
#undef WP_REMOTE_KEY
    return keys;
}

const AnalyticsManager::RemoteKey* AnalyticsManager::FindRemoteKey(const std::string& name) {
    for (const RemoteKey& key : RemoteKeys())
        if (name == key.name)
            return &key;
    return nullptr;
}

namespace {

// A remote value into its field, converted as the field's key is read; false when it does not convert.
bool Store(Status::SharedText& field, const ConfigValue& value) {
    auto text = value.AsString();
    if (text)
        field.set(*text);
    return text.has_value();
}

bool Store(std::atomic<bool>& field, const ConfigValue& value) {
    auto flag = value.AsBool();
    if (flag)
        field = *flag;
    return flag.has_value();
}

bool Store(std::atomic<double>& field, const ConfigValue& value) {
    auto number = value.AsDouble();
    if (number)
        field = *number;
    return number.has_value();
}

// Integer keys arrive as 64 bits and are kept in 32-bit fields: the low 32 bits.
bool Store(std::atomic<std::int32_t>& field, const ConfigValue& value) {
    auto number = value.AsInt64();
    if (number)
        field = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*number)));
    return number.has_value();
}

}  // namespace

bool AnalyticsManager::ApplyRemoteValues() {
    // Each key into its own field, in the list's order; the first value that does not convert stops the rest.
#define WP_APPLY_REMOTE(field, key, type, initial, registered) \
    if (!Store(Status::field, GetRemoteConfigValue(key)))      \
        return false;
    WP_REMOTE_KEYS(WP_APPLY_REMOTE)
#undef WP_APPLY_REMOTE
    return true;
}

void AnalyticsManager::Apply() {
    if (!ApplyRemoteValues())
        return;  // stopped at a value that does not convert: no log line, no user properties
    Engine& game = engine();
    // The server's text on one line: a line break in it must not read as a line of our own.
    game.log.Info("[FB]RC_AbName=" + Utf8::OneLine(Status::RC_AbName.get()));
    // The save record and the save file belong to the main thread, so the once-per-install step waits for
    // it even when this completion runs elsewhere; the "ab_name" property follows it to keep their order.
    game.mainThread.Post([&game] {
        auto& analytics = game.services.analytics;
        if (!analytics)
            return;
        if (SaveDataManager::saveData && SaveDataManager::saveData->isFirstTime) {
            analytics->SetUserProperty("installed_version", kAppVersion);
            analytics->SetUserProperty("installed_date", InstallDate(game));
            SaveDataManager::saveData->isFirstTime = false;
            SaveDataManager::Save(game);
        }
        analytics->SetUserProperty("ab_name", Status::RC_AbName.get());
    });
}

std::string AnalyticsManager::InstallDate(const Engine& engine) {
    CalendarTime utc;
    if (engine.services.wallClock) {
        utc = engine.services.wallClock->UtcNow();
    } else {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        utc = CalendarTime::FromCivilSeconds(seconds);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d", utc.year, utc.month, utc.day);
    return text;
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    auto& analytics = engine().services.analytics;
    if (!Status::isAnalyticsInitialized || !analytics)
        return;
    analytics->LogEvent(eventName, {{"value", std::int64_t{1}}});
}

void AnalyticsManager::SendErrorLog(const std::string& message) {
    auto& crash = engine().services.crashReport;
    if (!Status::isAnalyticsInitialized || !crash)
        return;
    crash->LogLine(message);
}

ConfigValue AnalyticsManager::GetRemoteConfigValue(const std::string& name) const {
    auto& remote = engine().services.remoteConfig;
    return remote ? remote->GetValue(name) : ConfigValue{};
}

}  // namespace wp
