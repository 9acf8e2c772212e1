// Play scripts: the headless way to play. One command a line, '#' starts a comment. Parsed up front, so that
// a malformed script is refused before anything runs.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace wp::play {

struct PlayCommand {
    enum class Kind {
        Wait,
        TapCard,
        TapCardIndex,
        Tap,
        Press,
        Expect,
        Dump,
        Focus,
        Pause,
        Resume,
        Shot,
        Switch
    };
    Kind kind;
    int line = 0;                    // 1-based line number in the script
    double seconds = 0;              // Wait
    int number = 0;                  // TapCard: card code; TapCardIndex: index
    float x = 0, y = 0;              // Tap
    bool flag = false;               // Focus: gained
    std::string name;                // Press: button object name; Shot: picture name; Switch: the verb
    std::string path, op;            // Expect
    nlohmann::json value;            // Expect
    std::vector<std::string> words;  // Switch: the words after the verb
};

struct PlayScriptError {
    int line = 0;
    std::string message;
};

class PlayScript {
public:
    // Verbs that later parts of the game add (service switches); their words are checked when they run.
    std::vector<std::string> switchVerbs;

    std::variant<std::vector<PlayCommand>, PlayScriptError> Parse(std::string_view text) const;
};

// The value at a dotted path ("level.cards.0.isOpen") of a JSON document, or nothing.
const nlohmann::json* FindPath(const nlohmann::json& root, std::string_view path);

// Compares `actual` with `expected` by `op` (==, !=, <, <=, >, >=). Numbers compare as numbers (within 1e-4);
// other values support only == and !=. False when the operator does not apply to the values.
bool Compare(const nlohmann::json& actual, std::string_view op, const nlohmann::json& expected);

}  // namespace wp::play
