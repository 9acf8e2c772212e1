// The platform's HTML colour parser: turns colour texts from data files ("#FF143C", "red") into colours.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace wp {

class HtmlColor {
public:
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal digits in either case; a missing alpha is
    // opaque) and the common HTML colour names, matched without regard to case. Components come back from 0
    // to 1. Anything else, including surrounding spaces, is no colour.
    static std::optional<Color> Parse(std::string_view text);
};

}  // namespace wp
