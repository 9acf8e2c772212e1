/*
 * Builds indented JSON by appending to one string. Keys and values first pass through BeforeValue,
 * which settles the comma, line break and indent from the depth, the bits in filled_ and whether a
 * key came just before. Open and Close move the depth; Take ends the text and moves it out.
 */
#include "platform/JsonOutput.h"

#include <cassert>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/Utf8.h"

namespace wp {

namespace {

// No control character, quote or backslash, and well-formed UTF-8: written as it stands, as the library
// would.
bool Plain(std::string_view text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == '"' || c == '\\')
            return false;
    return Utf8::IsValid(text);
}

}  // namespace

void JsonOutput::NewLine(int depth) {
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth * indent_), ' ');
}

void JsonOutput::BeforeValue() {
    // A value after its key stays on the key's line, and the key has already placed the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0)
        return;
    // Inside two open arrays depth_ is 2, so bit 1 tells whether the inner one has an item yet.
    const std::uint32_t bit = 1u << (depth_ - 1);
    if (filled_ & bit)
        text_ += ',';
    filled_ |= bit;
    NewLine(depth_);
}

JsonOutput& JsonOutput::Open(char bracket) {
    BeforeValue();
    assert(depth_ < kMaxDepth);
    text_ += bracket;
    // An earlier container at this depth may have left its bit set, which would put a comma before
    // the first item here.
    filled_ &= ~(1u << depth_);
    ++depth_;
    return *this;
}

JsonOutput& JsonOutput::Close(char bracket) {
    assert(depth_ > 0 && !afterKey_);
    --depth_;
    if (filled_ & (1u << depth_))
        NewLine(depth_);
    text_ += bracket;
    return *this;
}

JsonOutput& JsonOutput::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonOutput& JsonOutput::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
    return *this;
}

void JsonOutput::Quoted(std::string_view text) {
    if (Plain(text)) {
        text_ += '"';
        text_ += text;
        text_ += '"';
    } else {
        // Escapes and byte repair are the library's, so that every text reads back as it was written.
        text_ +=
            nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

JsonOutput& JsonOutput::Int(std::int64_t value) {
    BeforeValue();
    char digits[24];
    // The longest 64-bit value takes 20 characters with its sign, so the buffer always suffices.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
    return *this;
}

JsonOutput& JsonOutput::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

std::string JsonOutput::Take() && {
    text_ += '\n';
    return std::move(text_);
}

}  // namespace wp
