// The local services' records as JSON lines, written alike by the state dump and the QA commands.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalNotifications.h"

namespace wp::play {

// An analytics event: its name and its parameters by name.
nlohmann::ordered_json EventJson(const LocalAnalytics::RecordedEvent& e);
// A pending reminder notification with its fire time.
nlohmann::ordered_json NotificationJson(const LocalNotifications::Entry& e);

}  // namespace wp::play
