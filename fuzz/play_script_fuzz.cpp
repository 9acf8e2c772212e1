// Feeds arbitrary bytes to the play-script parser: it must never crash, and every command it accepts must be
// one the session can run: UTF-8 text, a wait within bounds, an expected value that prints and equals itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/play/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const nlohmann::json kDump = nlohmann::json::parse(
        R"({"level":{"cards":[{"code":201,"isOpen":false}],"dealt":0},"save":{"coins":0},"log":["x"]})");
    wp::play::PlayScript parser;
    parser.switchVerbs = {"ads", "remote", "analytics", "review", "day"};
    const auto result = parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* commands = std::get_if<std::vector<wp::play::PlayCommand>>(&result);
    if (!commands)
        return 0;
    for (const wp::play::PlayCommand& c : *commands) {
        if (c.kind == wp::play::PlayCommand::Kind::Wait && !(c.seconds >= 0 && c.seconds <= 3600))
            __builtin_trap();
        if (c.kind != wp::play::PlayCommand::Kind::Expect)
            continue;
        (void)c.value.dump();  // throws (and so aborts) on text that is not UTF-8
        if (!wp::play::Compare(c.value, "==", c.value))
            __builtin_trap();
        if (const nlohmann::json* actual = wp::play::FindPath(kDump, c.path))
            (void)wp::play::Compare(*actual, c.op, c.value);
    }
    return 0;
}
