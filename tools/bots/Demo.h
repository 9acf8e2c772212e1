// A short headless demo round: a bot that remembers every card plays the first level and says what it does.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace wp::bots {

// Plays in `dataDir` (a fresh temporary folder when empty, so that a player's save is never touched).
// Returns 0 when the level was completed.
int RunDemo(const std::string& dataDir, const std::string& resources, std::uint64_t seed, std::ostream& out);

}  // namespace wp::bots
