/*
 * Feeds good, oversized, malformed and odd inputs to the JSON reader, the plain file reader and
 * the UTF-8 helpers, and checks both what is accepted and how a refusal is worded. Each test walks
 * a table of cases and names the current one in a scoped trace, so a failure tells which case
 * broke. The two file tests first fill a temporary folder with files and a named pipe, then read
 * them by name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/FileInput.h"
#include "platform/JsonInput.h"
#include "platform/TempFolder.h"
#include "platform/Utf8.h"

namespace wp {
namespace {

// Nested(2) is "[[]]": the innermost array is empty, so the depth equals the argument exactly and
// a case can sit right at the limit or one past it.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonInputTest, DepthAndSizeLimits) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: accepted
    };
    // The mixed case is 71 deep: 40 arrays, one object, 30 arrays. A count that started afresh
    // inside the object would stay under 64 and let it through. The long string passes the size
    // limit by just its two quotes.
    const std::vector<Case> cases = {
        {"as deep as allowed", Nested(64), nullptr},
        {"one deeper", Nested(65), "more than 64 deep"},
        {"objects count as arrays do",
         std::string(40, '[') + "{\"a\":" + Nested(30) + "}" + std::string(40, ']'), "more than 64 deep"},
        {"far deeper", Nested(200000), "more than 64 deep"},
        {"too long", '"' + std::string(JsonInput::kMaxFileBytes, 'x') + '"', "bytes, more than the"},
        {"not JSON", "{\"a\": ", "is not valid JSON"},
        {"bytes that are not UTF-8", "\"\xff\"", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = JsonInput::Parse(c.text);
        const std::string& error = value.error();
        if (!c.error) {
            EXPECT_TRUE(value) << error;
        } else {
            EXPECT_FALSE(value);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(JsonInputTest, ReadFileTellsNoFileFromAnUnusableOne) {
    TempFolder dir;
    const auto path = [&](const char* name) { return dir.path() / name; };
    std::ofstream(path("good")) << R"({"a": [1]})";
    std::ofstream(path("broken")) << "{\"a\": ";
    std::ofstream(path("deep")) << Nested(65);
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever
    // instead of failing.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);

    struct Case {
        const char* name;
        const char* value;  // the value read; nullptr: no file there
        std::string why;    // after the quoted path; empty: not refused
    };
    for (const Case& c : {
             Case{"good", R"({"a":[1]})", ""},
             Case{"absent", nullptr, ""},
             Case{"broken", nullptr, " is not valid JSON ("},
             Case{"deep", nullptr, " nests arrays and objects more than 64 deep"},
             Case{"pipe", nullptr, " is not a regular file"},
         }) {
        SCOPED_TRACE(c.name);
        // Two layers: a failed Result is a file that was refused, a successful one with an empty
        // optional is a file that does not exist.
        const Result<std::optional<nlohmann::json>> read = JsonInput::ReadFile(path(c.name));
        if (!c.why.empty()) {
            // The file named first, in quotes, then why.
            const std::string& error = read.error();
            const std::string name = path(c.name).string();
            EXPECT_FALSE(read);
            EXPECT_EQ(error.substr(0, name.size() + 2), '"' + name + '"') << error;
            // The 2 skips the quotes around the path. Only as many characters as the expected
            // reason has are compared, so the detail after "(" may vary.
            EXPECT_EQ(error.substr(name.size() + 2, c.why.size()), c.why) << error;
        } else if (!read) {
            ADD_FAILURE() << read.error();
        } else if (c.value) {
            // If the file were wrongly taken for absent, value_or would give JSON null and the
            // check would fail on "null" rather than read an empty optional. dump() without an
            // indent drops the space the file has after the colon.
            EXPECT_EQ(read->value_or(nullptr).dump(), c.value);
        } else {
            EXPECT_FALSE(read->has_value());
        }
    }
}

// Read and Map take the same files and refuse the same ones with the same line.
TEST(FileInputTest, OnlyRegularFilesUpToTheLimit) {
    TempFolder dir;
    const auto path = [&](const char* name) { return dir.path() / name; };
    std::ofstream(path("small")) << "12345";
    std::ofstream(path("empty")).flush();
    std::ofstream(path("large")) << std::string(6000, 'x');
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(path("folder"));
    std::filesystem::create_symlink(path("small"), path("link"));

    using Outcome = FileInput::Contents::Outcome;
    struct Case {
        const char* name;
        std::size_t limit;
        Outcome outcome;
        // For a file that is read, nullptr stands for the 6000 bytes of "large".
        const char* text;
    };
    // The limit is inclusive: 5 bytes pass at 5 and are refused at 4, 6000 pass at 6000 and are
    // refused at 5999.
    for (const Case& c : {Case{"small", 5, Outcome::Read, "12345"}, Case{"link", 5, Outcome::Read, "12345"},
                          Case{"small", 4, Outcome::Refused, ""}, Case{"large", 5999, Outcome::Refused, ""},
                          Case{"large", 6000, Outcome::Read, nullptr},
                          Case{"pipe", 100, Outcome::Refused, ""}, Case{"folder", 100, Outcome::Refused, ""},
                          Case{"absent", 100, Outcome::Missing, ""}, Case{"empty", 100, Outcome::Read, ""}}) {
        SCOPED_TRACE(std::string(c.name) + " at most " + std::to_string(c.limit));
        const FileInput::Contents r = FileInput::Read(path(c.name), c.limit);
        EXPECT_EQ(r.outcome, c.outcome) << r.error;
        if (c.outcome == Outcome::Read)
            EXPECT_EQ(r.text, c.text ? std::string(c.text) : std::string(6000, 'x'));
        else
            EXPECT_NE(r.error.find(path(c.name).string()), std::string::npos) << "the line names the file";
        FileInput::Mapped mapped = FileInput::Map(path(c.name), c.limit);
        const FileInput::Mapped m(std::move(mapped));  // the bytes go with it
        EXPECT_EQ(m.outcome, r.outcome);
        EXPECT_EQ(m.error, r.error);
        EXPECT_EQ(m.bytes, r.text);
    }
}

TEST(Utf8Test, ChecksReplacesAndKeepsToOneLine) {
    struct Case {
        std::string text;
        bool valid;
        std::string oneLine;
    };
    // Each byte of a bad sequence becomes its own U+FFFD (EF BF BD), so the three-byte surrogate
    // gives three. Validity and escaping are separate: a newline or zero byte is valid UTF-8 yet
    // still escaped. The explicit length 3 keeps the text from ending at its zero byte.
    for (const Case& c : {
             Case{"plain", true, "plain"},
             Case{"\xF0\x9F\x86\x98 Help", true, "\xF0\x9F\x86\x98 Help"},
             Case{"\xff", false, "\xEF\xBF\xBD"},
             Case{"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
             Case{"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
             Case{"\xE2\x82", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
             Case{"B\n[FB]forged", true, "B\\n[FB]forged"},
             Case{std::string("a\0b", 3), true, "a\\x00b"},
         }) {
        SCOPED_TRACE(c.oneLine);
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
        EXPECT_TRUE(Utf8::IsValid(Utf8::Shown(c.text)));
        EXPECT_EQ(Utf8::OneLine(c.text), c.oneLine);
    }
}

}  // namespace
}  // namespace wp
