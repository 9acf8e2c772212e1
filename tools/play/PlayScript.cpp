/*
 * Turns script text into typed commands and supplies the JSON lookup and comparison that suit the
 * path, operator and value of an expect command. Parse takes one line at a time: it checks the
 * encoding, cuts the comment, splits the words and picks the command by the first word. The first
 * bad line ends the parse with its number, and no commands are returned. Later stages can
 * therefore rely on the ranges and word counts checked here.
 */
#include "tools/play/PlayScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/FromChars.h"
#include "platform/JsonInput.h"
#include "platform/Utf8.h"

namespace wp::play {

namespace {

// Splits at any run of white space, so tabs, indentation and the carriage return of a Windows line
// ending vanish. A blank line gives an empty list.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole word must be a number, so "1.5s" is refused, and isfinite turns down infinities and
// NaN.
bool ToDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = FromChars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Accepts "-1" but not "+1", "12x" or a number too large for int. After a false return, out may
// still have changed: "12x" leaves 12 in it.
bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// An expected value: any JSON value (number, true, false, null, "text", [list], {object}), else the bare
// word as text. A list or an object that does not parse (or nests deeper than any dump) is an error.
Result<nlohmann::json> ParseValue(const std::string& text) {
    // JSON is tried first: 201 becomes a number and true a boolean, while open does not parse and
    // becomes the text "open". "[1," begins like a list, so its parse error is returned. The text
    // must not be empty because front() is read; Parse passes at least one word.
    auto parsed = JsonInput::Parse(text);
    if (parsed || text.front() == '[' || text.front() == '{')
        return parsed;
    return nlohmann::json(text);
}

// Longer than any timeline of the game (the longest waits are for the ad interval); a wait of days of game
// time would step millions of frames.
constexpr double kMaxWaitSeconds = 3600;

// Compare tests for these same spellings and returns false for others, so a new operator has to be
// added in both places.
const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};

}  // namespace

std::variant<std::vector<PlayCommand>, PlayScriptError> PlayScript::Parse(std::string_view text) const {
    std::vector<PlayCommand> out;
    int lineNo = 0;
    std::size_t start = 0;
    // The bound is inclusive so that a last line without a newline is read. For "a\nb", of size 3,
    // start goes 0, 2, 4: the second line finds no newline, and size + 1 ends the loop. A final
    // newline yields one more empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view raw =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Comes before the comment is cut, so bad bytes inside a comment also refuse the script.
        if (!Utf8::IsValid(raw))
            return PlayScriptError{lineNo, "the line is not UTF-8 text"};
        // A '#' begins a comment wherever it stands, even inside the quoted value of an expect.
        if (std::size_t hash = raw.find('#'); hash != std::string_view::npos)
            raw = raw.substr(0, hash);
        std::vector<std::string> w = Words(raw);
        if (w.empty())
            continue;
        auto fail = [&](std::string message) -> std::variant<std::vector<PlayCommand>, PlayScriptError> {
            return PlayScriptError{lineNo, w[0] + ": " + std::move(message)};
        };
        // The verb is a word too, so n arguments mean n + 1 words. The tests below call this
        // first, and short-circuiting then keeps w[1] and w[2] from being read when they are
        // absent.
        auto want = [&](std::size_t n) { return w.size() == n + 1; };
        PlayCommand c{};
        c.line = lineNo;
        const std::string& verb = w[0];
        if (verb == "wait") {
            c.kind = PlayCommand::Kind::Wait;
            if (!want(1) || !ToDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxWaitSeconds)
                return fail("expects one number of seconds, from 0 to 3600");
        } else if (verb == "tap-card" || verb == "tap-card-index") {
            c.kind = verb == "tap-card" ? PlayCommand::Kind::TapCard : PlayCommand::Kind::TapCardIndex;
            if (!want(1) || !ToInt(w[1], c.number) || c.number < 0)
                return fail(verb == "tap-card" ? "expects a card code such as 201"
                                               : "expects an index, 0 or more");
        } else if (verb == "tap") {
            c.kind = PlayCommand::Kind::Tap;
            double x, y;
            if (!want(2) || !ToDouble(w[1], x) || !ToDouble(w[2], y))
                return fail("expects two pixel coordinates X Y");
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (verb == "press" || verb == "shot") {
            c.kind = verb == "press" ? PlayCommand::Kind::Press : PlayCommand::Kind::Shot;
            if (!want(1))
                return fail("expects one name");
            c.name = w[1];
        } else if (verb == "expect") {
            c.kind = PlayCommand::Kind::Expect;
            if (w.size() < 4)
                return fail("expects PATH OP VALUE");
            c.path = w[1];
            c.op = w[2];
            if (std::find(std::begin(kOps), std::end(kOps), c.op) == std::end(kOps))
                return fail("unknown operator '" + c.op + "' (use == != < <= > >=)");
            // The value may contain spaces, so the remaining words are joined again with one space
            // between each pair. Several spaces in a row inside a quoted text become one.
            std::string value = w[3];
            for (std::size_t i = 4; i < w.size(); ++i)
                value += " " + w[i];
            Result<nlohmann::json> expected = ParseValue(value);
            if (!expected)
                return fail("the value " + expected.error());
            c.value = std::move(*expected);
        } else if (verb == "dump") {
            c.kind = PlayCommand::Kind::Dump;
            if (!want(0))
                return fail("takes no arguments");
        } else if (verb == "focus") {
            c.kind = PlayCommand::Kind::Focus;
            if (!want(1) || (w[1] != "lost" && w[1] != "gained"))
                return fail("expects 'lost' or 'gained'");
            c.flag = w[1] == "gained";
        } else if (verb == "pause" || verb == "resume") {
            c.kind = verb == "pause" ? PlayCommand::Kind::Pause : PlayCommand::Kind::Resume;
            if (!want(0))
                return fail("takes no arguments");
        } else if (std::find(switchVerbs.begin(), switchVerbs.end(), verb) != switchVerbs.end()) {
            c.kind = PlayCommand::Kind::Switch;
            c.name = verb;
            c.words.assign(w.begin() + 1, w.end());
        } else {
            return PlayScriptError{lineNo, "unknown command '" + verb + "'"};
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The result points into root, so it is valid only while that document lives unchanged. The path
// is split at each dot, so a key that itself contains a dot cannot be reached.
const nlohmann::json* FindPath(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string key(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        start = dot == std::string_view::npos ? path.size() + 1 : dot + 1;
        if (node->is_object()) {
            auto it = node->find(key);
            if (it == node->end())
                return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            // A negative index counts from the end: -1 is the last element.
            int index;
            if (!ToInt(key, index))
                return nullptr;
            // For three elements, -1 becomes 2, while -4 becomes -1 and is refused, as is 3. The
            // signed type keeps the sum from wrapping around as unsigned arithmetic would.
            long long at = index < 0 ? static_cast<long long>(node->size()) + index : index;
            if (at < 0 || at >= static_cast<long long>(node->size()))
                return nullptr;
            node = &(*node)[static_cast<std::size_t>(at)];
        } else {
            // A number, text, boolean or null has nothing beneath it, so a path that goes on past
            // one finds nothing.
            return nullptr;
        }
    }
    return node;
}

bool Compare(const nlohmann::json& actual, std::string_view op, const nlohmann::json& expected) {
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>(), e = expected.get<double>();
        // The ordering operators use this equality too, so they agree with "==". With 2.00005
        // against 2 the difference is 0.00005: "==", "<=" and ">=" hold, "<" and ">" do not.
        bool eq = std::fabs(a - e) <= 1e-4;
        if (op == "==")
            return eq;
        if (op == "!=")
            return !eq;
        if (op == "<")
            return a < e && !eq;
        if (op == "<=")
            return a < e || eq;
        if (op == ">")
            return a > e && !eq;
        if (op == ">=")
            return a > e || eq;
        return false;
    }
    // Reached when at least one side is not a number. The text "5" and the number 5 are unequal,
    // and an ordering operator falls through to false.
    if (op == "==")
        return actual == expected;
    if (op == "!=")
        return actual != expected;
    return false;
}

}  // namespace wp::play
