// Turns colour texts written in code and data ("#FF143C") into colours.
#pragma once

#include <string_view>

#include "platform/Math.h"

namespace wp {

class ColorConverter {
public:
    // The colour an HTML-style text names, components from 0 to 1; all four components 0 when it names none.
    static Color GetColor(std::string_view colorCode);
};

}  // namespace wp
