// Many level attempts in one process, the way a long session plays: each attempt a fresh load of "Game", a
// bot that remembers every card completing the level. Reports whether memory stays flat.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace wp::bots {

struct SoakResult {
    long attempts = 0;
    long completed = 0;
    long residentAfterWarmUp = 0;  // kB, after the first 100 attempts
    long residentAtEnd = 0;        // kB
};

// Plays `attempts` attempts in a fresh temporary data folder. Returns 0 when every attempt completed and the
// resident set grew by no more than `toleranceKb` after the warm-up.
int RunSoak(long attempts, long toleranceKb, const std::string& resources, std::ostream& out);

}  // namespace wp::bots
