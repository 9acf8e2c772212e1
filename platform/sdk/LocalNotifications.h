// Local notifications on the desktop: the channels, the pending schedule and the notifications shown so far
// are kept in "notifications.json" in the data directory, readable by a person; a notification counts as
// shown once the wall clock passes its fire time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/ServiceContext.h"

namespace wp {

class LocalNotifications : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    struct Entry {
        int id = 0;
        Notification notification;
    };
    // What the file holds.
    struct Stored {
        std::vector<Channel> channels;
        std::vector<Entry> pending;
        std::vector<Entry> displayed;
    };
    // The file's text read, or why not in a few words ("is malformed (...)").
    static Result<Stored> Parse(std::string_view text);
    // The text written to the file: what Parse reads back as the same.
    static std::string Serialize(const Stored& stored);

    // Reads the file if there is one; a malformed one is logged once and moved aside (kept beside it as
    // "notifications.damaged-<time>.json") at the next change, which writes a new file.
    // `readOnly`: never writes the file (for looking at the schedule while a game may be running).
    LocalNotifications(std::filesystem::path file, ServiceContext context, bool readOnly = false);

    void RegisterChannel(const Channel& channel) override;
    int Schedule(const Notification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    // The file is written once at the end of the outermost batch, and only if anything changed.
    void Batch(const std::function<void()>& changes) override;

    // --- read-back ---
    // Pending notifications in fire-time order, as of the wall clock now.
    std::vector<Entry> Pending();
    std::vector<Entry> Displayed();
    const std::vector<Channel>& channels() const { return channels_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Moves the notifications whose time has come to the shown list; true when any moved.
    bool Deliver();
    void Load();
    void Save();
    // Renames the damaged file out of the way; false (logged) when it cannot be moved.
    bool KeepDamagedAside();

    std::filesystem::path file_;
    ServiceContext context_;
    std::vector<Channel> channels_;
    std::vector<Entry> pending_;
    std::vector<Entry> displayed_;
    int nextId_ = 1;
    bool readOnly_ = false;
    bool damaged_ = false;  // the file there could not be used; kept aside before it is replaced
    int batches_ = 0;       // batches running
    bool unsaved_ = false;  // a change made in a batch waits for its end
};

}  // namespace wp
