// A player who remembers every card: waits out the memorizing phase and matches the pairs in dealing order.
#pragma once

#include <iosfwd>

namespace wp {
class Engine;
}

namespace wp::play {
class PlaySession;
}

namespace wp::bots {

// Loads "Game" and plays the attempt until its result shows (true) or nothing is left to tap (false). Each
// pair is named on `narrate` when one is given.
bool PlayAttemptFromMemory(Engine& engine, play::PlaySession& session, std::ostream* narrate = nullptr);

}  // namespace wp::bots
