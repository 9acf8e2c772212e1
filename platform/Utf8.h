// Text from outside (arguments, scripts, files, the analytics database) checked for UTF-8 where it enters,
// and made safe to show where it is printed: the JSON writer stops on bytes that are not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace wp {

class Utf8 {
public:
    // True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    static bool IsValid(std::string_view text);
    // `text` with each byte that is not part of a well-formed sequence replaced by U+FFFD.
    static std::string Shown(std::string_view text);
    // As Shown, and control characters (line breaks included) written as \n, \t or \xNN, so that a value
    // put into a log line stays on that line.
    static std::string OneLine(std::string_view text);
};

}  // namespace wp
