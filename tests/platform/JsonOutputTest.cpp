/*
 * Sends the same value trees through the streaming writer and through the library's own dump, and
 * requires identical text. WriteTree turns a tree into writer calls; the ordered tree type keeps
 * members in insertion order, so both sides put the keys out in the same order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/JsonOutput.h"

namespace wp {
namespace {

using Tree = nlohmann::ordered_json;

// Recurses once per nested value, giving each member's key just before its value and closing what
// it opened. Whatever is not an object, array, string or boolean is written as a 64-bit integer,
// so test documents must hold no null (get would throw) and no fractions (they would be cut).
void WriteTree(JsonOutput& out, const Tree& v) {
    if (v.is_object()) {
        out.BeginObject();
        for (const auto& [key, member] : v.items()) {
            out.Key(key);
            WriteTree(out, member);
        }
        out.EndObject();
    } else if (v.is_array()) {
        out.BeginArray();
        for (const Tree& item : v)
            WriteTree(out, item);
        out.EndArray();
    } else if (v.is_string()) {
        out.String(v.get_ref<const std::string&>());
    } else if (v.is_boolean()) {
        out.Bool(v.get<bool>());
    } else {
        out.Int(v.get<std::int64_t>());
    }
}

// Files written before and after the writer read the same: its text is the library's dump of the same values.
TEST(JsonOutputTest, WritesWhatTheLibraryDumps) {
    const std::string broken = "a\xff\xc3(b";  // a stray byte and a cut sequence
    // A braced list whose items are all pairs starting with a string becomes an object, not an
    // array of arrays.
    const std::vector<Tree> documents = {
        Tree::object(),
        Tree::array(),
        Tree::parse(R"({"a": {}, "b": [], "c": [[], {}], "d": [{"e": []}]})"),
        Tree::parse(R"({"n": [0, -1, 7, 2147483647, -2147483648], "t": true, "f": false})"),
        Tree{{"big", std::numeric_limits<std::int64_t>::min()},
             {"top", std::numeric_limits<std::int64_t>::max()}},
        Tree{{"quote \" and \\ slash /", "tab\tline\nreturn\r\x01\x1f bell\b feed\f"},
             {"wide", "h\xc3\xa9llo \xe2\x98\x83 \xf0\x9f\x91\x97"},
             {"del", "\x7f"},
             {"overlong", "\xc0\xaf \xe0\x80\xaf"},
             {"surrogate", "\xed\xa0\x80"},
             {"past the last", "\xf4\x90\x80\x80"},
             {"cut at the end", "\xe2\x98"},
             {"broken", broken},
             {broken, "as a key"},
             {"", ""}},
        Tree::parse(R"([{"z": 1, "a": [true, [false, [1, {"deep": "x"}]]]}, "s", 3])"),
    };
    for (const int indent : {2, 4})
        for (const Tree& doc : documents) {
            JsonOutput out(indent);
            WriteTree(out, doc);
            // The replace handler is needed because the default one throws on the invalid UTF-8
            // above. The writer ends its text with a newline that dump does not add.
            EXPECT_EQ(std::move(out).Take(),
                      doc.dump(indent, ' ', false, Tree::error_handler_t::replace) + "\n")
                << "indent " << indent << ": " << doc.dump(-1, ' ', true, Tree::error_handler_t::replace);
        }
}

}  // namespace
}  // namespace wp
