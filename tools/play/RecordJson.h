// The local services' records as JSON lines, written alike by the state dump and the QA commands.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalNotifications.h"

namespace wp::play {

// A record (or a whole state dump) as one line of JSON; text that is not UTF-8 (a name in a database another
// program wrote) is shown with replacement characters instead of stopping the script or the listing.
template <class Json>
std::string JsonLine(const Json& record) {
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An analytics event: its name and its parameters by name.
nlohmann::ordered_json EventJson(const LocalAnalytics::RecordedEvent& e);
// A pending reminder notification with its fire time.
nlohmann::ordered_json NotificationJson(const LocalNotifications::Entry& e);

}  // namespace wp::play
