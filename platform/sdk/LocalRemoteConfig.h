// The remote-configuration service on the desktop: the "server" is the JSON file "remote_config.json" in the
// data directory (one object of key to value), read on a worker thread at every fetch.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/ServiceWorker.h"

namespace wp {

class LocalRemoteConfig : public RemoteConfigService {
public:
    static constexpr const char* kFileName = "remote_config.json";

    LocalRemoteConfig(std::filesystem::path serverFile, ServiceContext context);
    ~LocalRemoteConfig() override = default;

    void SetDefaults(std::vector<Default> defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchStatus)> done) override;
    void Activate(std::function<void(bool)> done) override;
    ConfigValue GetValue(const std::string& key) const override;

    // --- switches ---
    // While set, every fetch fails as if the server could not be reached (the file is not read).
    void SetFetchFailure(bool fail);
    // Writes one server value into the file (creating it). `value` is stored as JSON true/false or a number
    // when it reads as one, else as text. False, with one log line, if the file exists but is not a JSON
    // object (it is left as it is) or cannot be written.
    bool SetServerValue(const std::string& key, const std::string& value) const;
    bool UnsetServerValue(const std::string& key) const;
    static bool SetServerValue(const std::filesystem::path& file, const std::string& key,
                               const std::string& value, Log& log);
    static bool UnsetServerValue(const std::filesystem::path& file, const std::string& key, Log& log);

    // Waits until the fetches and activations asked for so far have run (their completions are posted).
    void WaitIdle() { worker_.WaitIdle(); }
    const std::filesystem::path& serverFile() const { return file_; }
    int fetchCount() const;

    using Values = std::map<std::string, std::string>;
    // The server's values as text (a JSON object; null values are absent), or why not in a few words ("is
    // not valid JSON ...").
    static Result<Values> ParseServerText(std::string_view text);

private:
    // The file's values as text; empty with one log line when it is missing or malformed.
    static std::optional<Values> ReadServerFile(const std::filesystem::path& file, Log& log);

    std::filesystem::path file_;
    ServiceContext context_;
    mutable std::mutex mutex_;
    Values defaults_;
    std::optional<Values> fetched_;  // the last successful fetch, not yet activated
    Values active_;
    bool failFetches_ = false;
    int fetchCount_ = 0;
    ServiceWorker worker_;  // last: joined before the state above goes away
};

}  // namespace wp
