// The engine's log: plain lines, kept for inspection (tests, play-script dumps) and echoed to stderr.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    // Keeps at most `capacity` lines; older ones are dropped (their numbers stay counted).
    explicit Log(std::size_t capacity = 4096) : capacity_(capacity) {}

    void Info(std::string_view text) { Write(Level::Info, text); }
    void Warning(std::string_view text) { Write(Level::Warning, text); }
    void Error(std::string_view text) { Write(Level::Error, text); }
    void Write(Level level, std::string_view text);

    // Echo every line to stderr (off in tests by default).
    void SetEcho(bool echo);

    // Number of lines written so far; a cursor for LinesSince.
    std::uint64_t count() const;
    // The texts of the lines written since `cursor` that are still kept.
    std::vector<std::string> LinesSince(std::uint64_t cursor) const;
    // The warnings and errors among them: what a front end shows a player on standard error.
    std::vector<std::string> ProblemsSince(std::uint64_t cursor) const;
    bool Contains(std::string_view text) const;

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::deque<Line> lines_;
    std::uint64_t first_ = 0;  // number of the oldest kept line
    bool echo_ = false;
};

}  // namespace wp
