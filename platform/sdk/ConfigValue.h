// One remote-configuration value as the game reads it: kept as text, converted on request, with a report of
// whether the text converts to the type asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wp {

class ConfigValue {
public:
    // Where the value came from: nowhere (the key is unknown), the game's defaults, or the server.
    enum class Source { Static, Default, Remote };

    ConfigValue() = default;
    ConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    Source source() const { return source_; }
    // A key the service knows nothing of reads as the static value: "", false, 0.0 and 0, all converting.
    std::optional<std::string> AsString() const { return text_; }
    // true/false, 1/0, yes/no, on/off in any letter case; anything else does not convert.
    std::optional<bool> AsBool() const;
    // A decimal number in full ("45.5", "30", "-1e3"); surrounding blanks are allowed, nothing else.
    std::optional<double> AsDouble() const;
    // A whole decimal number that fits 64 bits ("4294967302"); "45.5" does not convert.
    std::optional<std::int64_t> AsInt64() const;

private:
    std::string text_;
    Source source_ = Source::Static;
};

}  // namespace wp
