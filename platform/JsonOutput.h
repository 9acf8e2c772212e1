// Pretty JSON text written straight into a string, for the files saved at every level end and focus change,
// where building a value tree first costs more than the writing. The layout is JsonInput's library's own
// dump(indent) layout, byte for byte: members and items one a line, "key": value, empty containers as {} and
// [].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wp {

class JsonOutput {
public:
    explicit JsonOutput(int indent) : indent_(indent) {}

    JsonOutput& BeginObject() { return Open('{'); }
    JsonOutput& EndObject() { return Close('}'); }
    JsonOutput& BeginArray() { return Open('['); }
    JsonOutput& EndArray() { return Close(']'); }
    // The name of the next member of the open object; its value follows.
    JsonOutput& Key(std::string_view name);
    // Text that is not valid UTF-8 is written with replacement characters rather than lost.
    JsonOutput& String(std::string_view text);
    JsonOutput& Int(std::int64_t value);
    JsonOutput& Bool(bool value);

    // The text so far, with the final line break.
    std::string Take() &&;

private:
    static constexpr int kMaxDepth = 32;

    JsonOutput& Open(char bracket);
    JsonOutput& Close(char bracket);
    void BeforeValue();
    void Quoted(std::string_view text);
    void NewLine(int depth);

    std::string text_;
    int indent_;
    int depth_ = 0;
    std::uint32_t filled_ = 0;  // bit d: the container open at depth d has a member or item
    bool afterKey_ = false;
};

}  // namespace wp
