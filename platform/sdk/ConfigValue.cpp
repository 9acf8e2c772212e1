/*
 * Converts the stored text to the requested type, ignoring blanks at both ends. A Static value
 * gives the type's zero before its text is looked at; otherwise text that does not convert as a
 * whole gives an empty result, so callers can tell a bad value from a real zero.
 */
#include "platform/sdk/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/FromChars.h"

namespace wp {

namespace {

// The view refers to the caller's string and is valid only while that string lives unchanged.
std::string_view Trimmed(const std::string& text) {
    std::string_view v = text;
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return v;
}

}  // namespace

std::optional<bool> ConfigValue::AsBool() const {
    if (source_ == Source::Static)
        return false;
    std::string lower(Trimmed(text_));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1" || lower == "yes" || lower == "on")
        return true;
    if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
        return false;
    return std::nullopt;
}

std::optional<double> ConfigValue::AsDouble() const {
    if (source_ == Source::Static)
        return 0.0;
    std::string_view v = Trimmed(text_);
    // A leading plus is dropped by hand because std::from_chars, used for integers below, does not
    // accept one.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    double value = 0;
    auto [end, ec] = FromChars(v.data(), v.data() + v.size(), value);
    // Infinities and NaN count as not converting, as does trailing text.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ConfigValue::AsInt64() const {
    if (source_ == Source::Static)
        return 0;
    std::string_view v = Trimmed(text_);
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // For "45.5" parsing stops at the point, so `end` falls short and the result is empty; a
    // number too large for 64 bits sets `ec`.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return std::nullopt;
    return value;
}

}  // namespace wp
