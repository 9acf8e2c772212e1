/*
 * Turns a colour text into a Color by way of one packed 32-bit number. A leading '#' commits the
 * text to the hexadecimal path, which returns a colour or nothing without trying the names; other
 * text is compared with the table in turn. Both paths end in FromBytes, so a name and its
 * hexadecimal form give identical components.
 */
#include "platform/HtmlColor.h"

#include <array>
#include <cstdint>

namespace wp {
namespace {

struct NamedColor {
    std::string_view name;
    // Red sits in the top byte and alpha in the lowest, the order in which Parse shifts its
    // channels in.
    std::uint32_t rgba;
};

// The basic sixteen HTML colours plus the few extra names that artists reach for first.
constexpr std::array<NamedColor, 22> kNames{{
    {"black", 0x000000FF},   {"silver", 0xC0C0C0FF},      {"gray", 0x808080FF},    {"grey", 0x808080FF},
    {"white", 0xFFFFFFFF},   {"maroon", 0x800000FF},      {"red", 0xFF0000FF},     {"purple", 0x800080FF},
    {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},       {"lime", 0x00FF00FF},    {"olive", 0x808000FF},
    {"yellow", 0xFFFF00FF},  {"navy", 0x000080FF},        {"blue", 0x0000FFFF},    {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},    {"cyan", 0x00FFFFFF},        {"magenta", 0xFF00FFFF}, {"orange", 0xFFA500FF},
    {"pink", 0xFFC0CBFF},    {"transparent", 0x00000000},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lowers only `a`, so `b` must already be lower case, as the names in kNames are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i])
            return false;
    return true;
}

Color FromBytes(std::uint32_t rgba) {
    auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

std::optional<Color> HtmlColor::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        std::array<int, 8> digits{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            // HexDigit's -1 has to be caught here, before the digits are combined into an unsigned
            // value.
            if (digits[i] < 0)
                return std::nullopt;
        }
        const bool shortForm = hex.size() <= 4;
        const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
        std::uint32_t rgba = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            std::uint32_t value = 0xFF;  // alpha when the text gives none
            if (c < channels) {
                // Multiplying by 17 repeats a short digit: 'F' gives 15 * 17 = 255, the same as
                // "FF", and '8' gives 136, the same as "88".
                value = shortForm ? static_cast<std::uint32_t>(digits[c] * 17)
                                  : static_cast<std::uint32_t>(digits[2 * c] * 16 + digits[2 * c + 1]);
            }
            rgba = (rgba << 8) | value;
        }
        return FromBytes(rgba);
    }
    for (const NamedColor& named : kNames)
        if (EqualsIgnoringCase(text, named.name))
            return FromBytes(named.rgba);
    return std::nullopt;
}

}  // namespace wp
