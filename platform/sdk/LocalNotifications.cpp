#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/DurableFile.h"

namespace wp {

namespace {

using Json = nlohmann::json;
using Importance = NotificationService::Importance;
using Visibility = NotificationService::LockScreenVisibility;

const char* ToText(Importance i) {
    switch (i) {
        case Importance::None:
            return "none";
        case Importance::Low:
            return "low";
        case Importance::Default:
            return "default";
        case Importance::High:
            break;
    }
    return "high";
}

Importance ImportanceFrom(const std::string& text) {
    if (text == "none")
        return Importance::None;
    if (text == "low")
        return Importance::Low;
    if (text == "high")
        return Importance::High;
    return Importance::Default;
}

const char* ToText(Visibility v) {
    switch (v) {
        case Visibility::Public:
            return "public";
        case Visibility::Private:
            return "private";
        case Visibility::Secret:
            break;
    }
    return "secret";
}

Visibility VisibilityFrom(const std::string& text) {
    if (text == "private")
        return Visibility::Private;
    if (text == "secret")
        return Visibility::Secret;
    return Visibility::Public;
}

Json ToJson(const NotificationService::Channel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", ToText(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", ToText(c.lockScreenVisibility)}};
}

Json ToJson(const LocalNotifications::Entry& e) {
    const auto& n = e.notification;
    return {{"id", e.id},
            {"channel", n.channelId},
            {"fireTime", n.fireTime.Format()},
            {"number", n.number},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}};
}

NotificationService::Channel ChannelFrom(const Json& j) {
    NotificationService::Channel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = ImportanceFrom(j.value("importance", "default"));
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<long>{});
    c.lockScreenVisibility = VisibilityFrom(j.value("lockScreenVisibility", "public"));
    return c;
}

LocalNotifications::Entry EntryFrom(const Json& j) {
    LocalNotifications::Entry e;
    e.id = j.at("id").get<int>();
    auto& n = e.notification;
    n.channelId = j.at("channel").get<std::string>();
    auto time = CalendarTime::Parse(j.at("fireTime").get<std::string>());
    if (!time)
        throw std::runtime_error("fireTime is not yyyy/MM/dd HH:mm:ss");
    n.fireTime = *time;
    n.number = j.value("number", 0);
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    return e;
}

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path file, ServiceContext context)
    : file_(std::move(file)), context_(context) {
    Load();
}

void LocalNotifications::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const Json j = Json::parse(text.str());
        std::vector<Channel> channels;
        std::vector<Entry> pending, displayed;
        for (const Json& c : j.value("channels", Json::array()))
            channels.push_back(ChannelFrom(c));
        for (const Json& e : j.value("pending", Json::array()))
            pending.push_back(EntryFrom(e));
        for (const Json& e : j.value("displayed", Json::array()))
            displayed.push_back(EntryFrom(e));
        channels_ = std::move(channels);
        pending_ = std::move(pending);
        displayed_ = std::move(displayed);
        for (const auto* list : {&pending_, &displayed_})
            for (const Entry& e : *list)
                nextId_ = std::max(nextId_, e.id + 1);
    } catch (const std::exception& e) {
        context_.log.Error("notifications: \"" + file_.string() + "\" is malformed (" + e.what() +
                           "); starting with no notifications");
    }
}

void LocalNotifications::Save() {
    Json j = {{"channels", Json::array()}, {"pending", Json::array()}, {"displayed", Json::array()}};
    for (const Channel& c : channels_)
        j["channels"].push_back(ToJson(c));
    for (const Entry& e : pending_)
        j["pending"].push_back(ToJson(e));
    for (const Entry& e : displayed_)
        j["displayed"].push_back(ToJson(e));
    // Texts that are not valid UTF-8 are written with replacement characters rather than lost.
    if (const auto error =
            DurableFile::Write(file_, j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"))
        context_.log.Error("notifications: schedule not saved: " + *error);
}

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
    if (it == channels_.end())
        channels_.push_back(channel);
    else if (*it == channel && !Deliver())
        return;  // nothing changed: no write
    else
        *it = channel;
    Save();
}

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
    Deliver();
    const int id = nextId_++;
    pending_.push_back({id, notification});
    std::stable_sort(pending_.begin(), pending_.end(), [](const Entry& a, const Entry& b) {
        return a.notification.fireTime.ToCivilSeconds() < b.notification.fireTime.ToCivilSeconds();
    });
    // A time already past is shown at once, as the device does.
    Deliver();
    Save();
    return id;
}

void LocalNotifications::CancelAllScheduled() {
    Deliver();
    pending_.clear();
    Save();
}

void LocalNotifications::CancelAllDisplayed() {
    Deliver();
    displayed_.clear();
    Save();
}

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
