/*
 * Keeps the latest lines in a bounded queue and numbers them from the first one written. The
 * methods here share one mutex, so threads can write and read at once. A reader saves count() as
 * its cursor and later asks for the lines from there on.
 */
#include "platform/Log.h"

#include <cstdio>

namespace wp {

void Log::Write(Level level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        // The view need not end in a null character, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    lines_.push_back({level, std::string(text)});
    if (lines_.size() > capacity_) {
        lines_.pop_front();
        // Moves with the dropped line, so kept lines hold their numbers.
        ++first_;
    }
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

std::uint64_t Log::count() const {
    std::lock_guard lock(mutex_);
    return first_ + lines_.size();
}

std::vector<std::string> Log::LinesSince(std::uint64_t cursor) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // With first_ at 10, cursor 13 starts at index 3 and cursor 4 at index 0.
    std::uint64_t start = cursor > first_ ? cursor - first_ : 0;
    for (std::uint64_t i = start; i < lines_.size(); ++i)
        out.push_back(lines_[i].text);
    return out;
}

std::vector<std::string> Log::ProblemsSince(std::uint64_t cursor) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    std::uint64_t start = cursor > first_ ? cursor - first_ : 0;
    for (std::uint64_t i = start; i < lines_.size(); ++i)
        if (lines_[i].level != Level::Info)
            out.push_back(lines_[i].text);
    return out;
}

bool Log::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace wp
