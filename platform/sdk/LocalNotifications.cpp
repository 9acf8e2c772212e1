/*
 * Keeps the notification channels and two lists of notifications, pending and displayed, in memory
 * and stores them together in one JSON file. The constructor loads the file, and the changing
 * methods end in Save, which writes the whole state anew. No timer runs: Deliver moves entries
 * whose time has come from pending to displayed whenever a method calls it, so the lists are
 * brought up to date on access. Batch holds Save back until a group of changes is over. A file
 * that could not be read is moved aside before anything is written in its place.
 */
#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/FileInput.h"
#include "platform/JsonInput.h"
#include "platform/JsonOutput.h"

#include "platform/DurableFile.h"

namespace wp {

// The file's texts for the enums; a text it does not know reads as the first of each list.
NLOHMANN_JSON_SERIALIZE_ENUM(NotificationService::Importance,
                             {{NotificationService::Importance::Default, "default"},
                              {NotificationService::Importance::None, "none"},
                              {NotificationService::Importance::Low, "low"},
                              {NotificationService::Importance::High, "high"}})
NLOHMANN_JSON_SERIALIZE_ENUM(NotificationService::LockScreenVisibility,
                             {{NotificationService::LockScreenVisibility::Public, "public"},
                              {NotificationService::LockScreenVisibility::Private, "private"},
                              {NotificationService::LockScreenVisibility::Secret, "secret"}})

namespace {

using Json = nlohmann::json;
using Importance = NotificationService::Importance;
using Visibility = NotificationService::LockScreenVisibility;

// The enums' texts from the one table above.
template <typename Enum>
std::string EnumText(Enum value) {
    // The conversion to Json goes through the enum table, which gives a string for each listed
    // value.
    return Json(value).get<std::string>();
}

// Members in name order: the file has always been written with its keys sorted.
void Write(JsonOutput& out, const NotificationService::Channel& c) {
    out.BeginObject();
    out.Key("canBypassDnd").Bool(c.canBypassDnd);
    out.Key("canShowBadge").Bool(c.canShowBadge);
    out.Key("description").String(c.description);
    out.Key("enableLights").Bool(c.enableLights);
    out.Key("enableVibration").Bool(c.enableVibration);
    out.Key("id").String(c.id);
    out.Key("importance").String(EnumText(c.importance));
    out.Key("lockScreenVisibility").String(EnumText(c.lockScreenVisibility));
    out.Key("name").String(c.name);
    out.Key("vibrationPattern").BeginArray();
    for (const long ms : c.vibrationPattern)
        out.Int(ms);
    out.EndArray();
    out.EndObject();
}

void Write(JsonOutput& out, const LocalNotifications::Entry& e) {
    const auto& n = e.notification;
    out.BeginObject();
    out.Key("channel").String(n.channelId);
    out.Key("fireTime").String(n.fireTime.Format());
    out.Key("id").Int(e.id);
    out.Key("largeIcon").String(n.largeIcon);
    out.Key("number").Int(n.number);
    out.Key("smallIcon").String(n.smallIcon);
    out.Key("text").String(n.text);
    out.Key("title").String(n.title);
    out.EndObject();
}

// A whole number within [min, max]; a fraction or a number out of range would otherwise convert blindly.
long long WholeNumber(const Json& j, const char* key, long long fallback, long long min, long long max) {
    // A null key means that j itself is the number. The fallback serves only an absent key: a
    // value that is present but is a fraction, a text or out of range throws.
    const Json* v = &j;
    if (key) {
        auto it = j.find(key);
        if (it == j.end())
            return fallback;
        v = &*it;
    }
    // The reader gives non-negative numbers as unsigned: both bounds apply to them too.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
        static_cast<long long>(v->get<std::uint64_t>()) >= min)
        return static_cast<long long>(v->get<std::uint64_t>());
    // Only negative numbers get this far with a chance to pass: the library counts unsigned values
    // as integers too, and those have failed the test above. That test checks the upper bound
    // before it casts, as 18446744073709551615 would otherwise turn into -1.
    if (v->is_number_integer() && !v->is_number_unsigned() && v->get<std::int64_t>() >= min &&
        v->get<std::int64_t>() <= max)
        return v->get<std::int64_t>();
    throw std::runtime_error(std::string(key ? key : "a value") + " is not a whole number from " +
                             std::to_string(min) + " to " + std::to_string(max));
}

// Only the id is required; other absent members take the defaults given here. A member of the
// wrong type throws, and Parse turns that into a failure for the whole file.
NotificationService::Channel ChannelFrom(const Json& j) {
    NotificationService::Channel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = j.value("importance", Importance::Default);
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    if (auto it = j.find("vibrationPattern"); it != j.end()) {
        if (!it->is_array())
            throw std::runtime_error("vibrationPattern is not a list");
        // The limit is that of 32 bits because long is no wider on some platforms, Windows among
        // them.
        for (const Json& ms : *it)
            c.vibrationPattern.push_back(
                static_cast<long>(WholeNumber(ms, nullptr, 0, 0, std::numeric_limits<std::int32_t>::max())));
    }
    c.lockScreenVisibility = j.value("lockScreenVisibility", Visibility::Public);
    return c;
}

LocalNotifications::Entry EntryFrom(const Json& j) {
    LocalNotifications::Entry e;
    // Tested apart, because WholeNumber would return its fallback of 0 for a missing id without
    // checking it against the lower bound of 1.
    if (!j.contains("id"))
        throw std::runtime_error("an entry has no id");
    // Ids stay below the largest int, so that the next id is always one more.
    e.id = static_cast<int>(WholeNumber(j, "id", 0, 1, std::numeric_limits<int>::max() - 1));
    auto& n = e.notification;
    n.channelId = j.at("channel").get<std::string>();
    auto time = CalendarTime::Parse(j.at("fireTime").get<std::string>());
    if (!time)
        throw std::runtime_error("fireTime is not yyyy/MM/dd HH:mm:ss");
    n.fireTime = *time;
    n.number = static_cast<int>(
        WholeNumber(j, "number", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    return e;
}

}  // namespace

// Read-only affects Save alone: the file is still loaded, and changes stay in memory.
LocalNotifications::LocalNotifications(std::filesystem::path file, ServiceContext context, bool readOnly)
    : file_(std::move(file)), context_(context), readOnly_(readOnly) {
    Load();
}

// All or nothing: the lists are built in a local Stored, and one bad entry discards them all. An
// absent list reads as empty. The error starts with "is malformed" because Load puts the file name
// in front of it.
Result<LocalNotifications::Stored> LocalNotifications::Parse(std::string_view text) {
    Result<Json> parsed = JsonInput::Parse(text);
    if (!parsed)
        return Result<Stored>::Failure(parsed.error());
    try {
        const Json& j = *parsed;
        if (!j.is_object())
            throw std::runtime_error("not a JSON object");
        Stored stored;
        for (const Json& c : j.value("channels", Json::array()))
            stored.channels.push_back(ChannelFrom(c));
        for (const Json& e : j.value("pending", Json::array()))
            stored.pending.push_back(EntryFrom(e));
        for (const Json& e : j.value("displayed", Json::array()))
            stored.displayed.push_back(EntryFrom(e));
        return stored;
    } catch (const std::exception& e) {
        return Result<Stored>::Failure(std::string("is malformed (") + e.what() + ")");
    }
}

std::string LocalNotifications::Serialize(const Stored& stored) {
    // Written straight out: the schedule is saved at every focus change.
    JsonOutput out(2);
    out.BeginObject();
    out.Key("channels").BeginArray();
    for (const Channel& c : stored.channels)
        Write(out, c);
    out.EndArray();
    out.Key("displayed").BeginArray();
    for (const Entry& e : stored.displayed)
        Write(out, e);
    out.EndArray();
    out.Key("pending").BeginArray();
    for (const Entry& e : stored.pending)
        Write(out, e);
    out.EndArray();
    out.EndObject();
    return std::move(out).Take();
}

// A missing file is a normal first start, without a message. One that is there but cannot be read
// or parsed sets damaged_, which makes the first real Save move it aside.
void LocalNotifications::Load() {
    const FileInput::Contents read = FileInput::Read(file_, JsonInput::kMaxFileBytes);
    if (read.outcome == FileInput::Contents::Outcome::Missing)
        return;
    Result<Stored> stored = read.ok() ? Parse(read.text) : Result<Stored>::Failure(read.error);
    if (!stored) {
        damaged_ = true;
        const std::string why =
            read.ok() ? std::string("\"") + file_.string() + "\" " + stored.error() : stored.error();
        context_.log.Error("notifications: " + why + "; starting with no notifications");
        return;
    }
    channels_ = std::move(stored->channels);
    pending_ = std::move(stored->pending);
    displayed_ = std::move(stored->displayed);
    // Ids go on from the highest in either list, so that a new notification never shares one with
    // a loaded entry: ids 3 and 7 in the file make the next one at least 8.
    for (const auto* list : {&pending_, &displayed_})
        for (const Entry& e : *list)
            nextId_ = std::max(nextId_, e.id + 1);
}

bool LocalNotifications::KeepDamagedAside() {
    const std::filesystem::path aside = DurableFile::AsideName(file_.parent_path(), "notifications.damaged-");
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // A file that has vanished in the meantime counts as moved, as nothing is left to protect.
    // After any other error damaged_ stays set, so the next Save tries the move again and writes
    // nothing until it succeeds.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        context_.log.Error("notifications: cannot move the damaged \"" + file_.string() + "\" aside (" +
                           ec.message() + "); the schedule is kept in memory only");
        return false;
    }
    if (!ec)
        context_.log.Warning("notifications: the damaged file is kept as \"" + aside.string() + "\"");
    damaged_ = false;
    return true;
}

// The order of the tests matters: a read-only object must not move the damaged file, and inside a
// batch nothing on disk is touched, only the need to save is noted.
void LocalNotifications::Save() {
    if (readOnly_)
        return;
    if (batches_ > 0) {
        unsaved_ = true;
        return;
    }
    unsaved_ = false;
    // What could not be read is never written over: a person may want to look at it.
    if (damaged_ && !KeepDamagedAside())
        return;
    if (const auto error = DurableFile::Write(file_, Serialize({channels_, pending_, displayed_})))
        context_.log.Error("notifications: schedule not saved: " + *error);
}

// Compares local civil times, and an entry is due from its very second on: one for 09:00:00 moves
// when the clock reads 09:00:00. It does not save; the result tells the caller whether there is
// something to store.
bool LocalNotifications::Deliver() {
    const std::int64_t now = context_.wallClock.LocalNow().ToCivilSeconds();
    bool moved = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->notification.fireTime.ToCivilSeconds() <= now) {
            displayed_.push_back(std::move(*it));
            it = pending_.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    return moved;
}

void LocalNotifications::RegisterChannel(const Channel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const Channel& c) { return c.id == channel.id; });
    // Deliver runs here only when the channel is unchanged. If it moves an entry, the last branch
    // assigns an equal channel, which does no harm, and Save stores the move.
    if (it == channels_.end())
        channels_.push_back(channel);
    else if (*it == channel && !Deliver())
        return;  // nothing changed: no write
    else
        *it = channel;
    Save();
}

// Returns the new id, or -1 when the channel is unknown or the time invalid; a refused call uses
// up no id and changes nothing.
int LocalNotifications::Schedule(const Notification& notification) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const Channel& c) { return c.id == notification.channelId; });
    if (!known) {
        context_.log.Error("notifications: channel \"" + notification.channelId +
                           "\" is not registered; notification not scheduled");
        return -1;
    }
    if (!notification.fireTime.IsValid()) {
        context_.log.Error("notifications: fire time " + notification.fireTime.Format() +
                           " is not a date and time; notification not scheduled");
        return -1;
    }
    // Entries already due are shown before the new one joins the sort. At 09:00, with one due
    // since 08:00, a new one for 07:00 would otherwise be sorted ahead of it and displayed first.
    Deliver();
    const int id = nextId_++;
    pending_.push_back({id, notification});
    // The stable sort keeps entries with equal times in the order in which they were scheduled.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Entry& a, const Entry& b) {
        return a.notification.fireTime.ToCivilSeconds() < b.notification.fireTime.ToCivilSeconds();
    });
    // A time already past is shown at once, as the device does.
    Deliver();
    Save();
    return id;
}

void LocalNotifications::CancelAllScheduled() {
    // What is already due counts as displayed and must survive this call, so it is moved out
    // before the list is cleared.
    Deliver();
    pending_.clear();
    Save();
}

void LocalNotifications::CancelAllDisplayed() {
    // Due entries are moved first so that they are cleared too; left in pending, they would appear
    // as displayed at the next access.
    Deliver();
    displayed_.clear();
    Save();
}

void LocalNotifications::Batch(const std::function<void()>& changes) {
    // Stored even when the changes end by an exception: what was changed in memory reaches the file.
    struct End {
        LocalNotifications& self;
        ~End() {
            if (--self.batches_ == 0 && self.unsaved_)
                self.Save();
        }
    };
    // Raised before the guard exists, so that its decrement has a match. Batches may nest: two
    // Schedule calls in an inner batch only set unsaved_, and the single write comes when the
    // outermost one brings the count from 1 to 0.
    ++batches_;
    const End end{*this};
    changes();
}

// Reading can write the file, when an entry has come due since the last call. The caller gets a
// copy, which later changes do not touch.
std::vector<LocalNotifications::Entry> LocalNotifications::Pending() {
    if (Deliver())
        Save();
    return pending_;
}

std::vector<LocalNotifications::Entry> LocalNotifications::Displayed() {
    if (Deliver())
        Save();
    return displayed_;
}

}  // namespace wp
