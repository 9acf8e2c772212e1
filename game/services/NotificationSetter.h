// Keeps three reminder notifications scheduled: at every focus change the app's notifications are cleared
// and three new ones set one, two and three days ahead at 17:51 (or 10, 20 and 30 minutes ahead under the
// remote test switch), each with a title and text drawn from the built-in tables.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"

namespace wp {

class NotificationSetter : public Component {
public:
    static constexpr const char* kChannelId = "push_notification";
    static constexpr const char* kChannelName = "Push Notification";
    static constexpr const char* kChannelDescription = "Push Notification";
    // Local time of day of the normal reminders.
    static constexpr int kFireHour = 17;
    static constexpr int kFireMinute = 51;

    // messages[i] belongs to titles[i].
    std::array<std::string, 11> titles{
        "🆘 Help Me! 🆘",
        "⚡️Only the 1% can beat this level! 🧠💥",
        "OMG, it is SO easy 🤪🤪",
        "🤨 Can you beat Boss level?",
        "Hi, are you free now? 🙈🙉🙊",
        "Ready for today’s challenge? 💪",
        "Can you connect the balls!",
        "❓ ❓ 🤔 ❓ ❓",
        "😱 What a 😈 mess",
        "🔥 Choose One! 🔥",
        "🚨 New Levels! 🚨",
    };
    std::array<std::string, 11> messages{
        "🔥 Can you connect ALL the balls? 🤯🧠",
        "Can YOU do it?! 🎉✨",
        "Why do people struggle so mush? 😂",
        "Not as easy as you think! 🤔💭",
        "Your favorite balls are waiting for you! 🔴🟠🟡🟢🔵🟣",
        "Try to solve this! 😎😎😎",
        "🏀⚾️🌕⚽️🎾🏐🌎🎱",
        "Is the ball going to connect ❤️? Or not 💔?",
        "🏀------🏀\n⚾️------⚾️\n🎾------🎾",
        "* Easy level 🥰\n* Hard Challenge 🤯",
        "🔥 99% of players can’t pass this level!! 😈",
    };

    // Replaces the whole schedule by three new reminders.
    void SettingPushNotification();

protected:
    // Every focus change, either way, including the first after start.
    void OnFocus(bool focused) override;

private:
    void Rebuild(Engine& game);
};

}  // namespace wp
