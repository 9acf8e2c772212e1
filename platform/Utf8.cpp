/*
 * One helper measures the well-formed sequence at the front of the text, and the public functions
 * walk the text by its answer. Validation stops at the first zero length, while the display form
 * substitutes a marker and goes on. The one-line form escapes what the display form returns.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace wp {

namespace {

// The length of the well-formed sequence at the start of `text`, or 0 when it does not start with one.
std::size_t SequenceLength(std::string_view text) {
    // Needs non-empty text, which the callers' loops ensure. The cast matters where char is
    // signed: 0xC3 would otherwise compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(0);
    if (b0 < 0x80)
        return 1;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a sequence, so
    // all of them fall through to 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0;  // no overlong forms
        if (b0 == 0xED)
            high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        if (b0 == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first so that a sequence cut off at the end is never read past.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = SequenceLength(text);
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string Utf8::Shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = SequenceLength(text);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skipping just one byte keeps what follows a broken lead: 0xC3 then 'A' gives U+FFFD
            // and 'A'.
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

std::string Utf8::OneLine(std::string_view text) {
    std::string out;
    for (char c : Shown(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            // Doubled so that a backslash and 'n' in the text stay distinct from an escaped line
            // break.
            out += "\\\\";
        } else if (b < 0x20 || b == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace wp
