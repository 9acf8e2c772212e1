// The keyboard as the game sees it: the keys pressed in this frame, queued by the back end as the pointer's
// presses are; and the focus ring the game's keyboard navigation asks the back end to draw.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace wp {

struct Keyboard {
    enum class Key { Left, Right, Up, Down, Tab, Space, Enter, Escape };

    std::vector<Key> pressed;  // this frame's presses, in order

    // Where the focus ring stands: screen pixels, y down; drawn only while `focusShown`.
    bool focusShown = false;
    Rect focusRect;
    std::string focusName;  // the focused control's object name or card code; empty: none

    bool WentDown(Key key) const {
        for (Key k : pressed)
            if (k == key)
                return true;
        return false;
    }
    // "left", "right", "up", "down", "tab", "space", "enter", "escape".
    static std::optional<Key> FromName(std::string_view name) {
        constexpr std::pair<std::string_view, Key> kNames[] = {
            {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
            {"tab", Key::Tab},   {"space", Key::Space}, {"enter", Key::Enter}, {"escape", Key::Escape},
        };
        for (auto [n, k] : kNames)
            if (n == name)
                return k;
        return std::nullopt;
    }
};

}  // namespace wp
