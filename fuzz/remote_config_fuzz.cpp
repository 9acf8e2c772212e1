// Feeds arbitrary bytes to the remote-configuration server file's reader: it must never crash, and every
// value it keeps must be text the game can read and convert.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Utf8.h"
#include "platform/sdk/ConfigValue.h"
#include "platform/sdk/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values =
        wp::LocalRemoteConfig::ParseServerText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values) {
        if (values.error().empty() || values.error().find('\n') != std::string::npos)
            __builtin_trap();  // a refusal is one line that says why
        return 0;
    }
    for (const auto& [key, text] : *values) {
        if (!wp::Utf8::IsValid(key) || !wp::Utf8::IsValid(text))
            __builtin_trap();
        const wp::ConfigValue value(text, wp::ConfigValue::Source::Remote);
        (void)value.AsBool();
        (void)value.AsDouble();
        if (const auto whole = value.AsInt64())
            (void)static_cast<std::int32_t>(
                static_cast<std::uint32_t>(*whole));  // the low 32 bits, as applied
        if (wp::Utf8::OneLine(text).find('\n') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
