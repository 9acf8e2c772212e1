/*
 * Parses through HtmlColor and falls back to Color::Clear for unreadable text.
 */
#include "game/flow/ColorConverter.h"

#include "platform/HtmlColor.h"

namespace wp {

Color ColorConverter::GetColor(std::string_view colorCode) {
    return HtmlColor::Parse(colorCode).value_or(Color::Clear());
}

}  // namespace wp
