// A whole game on the headless back end: a temporary data directory, the shipped tuning record, the local
// services and the registered scenes, with helpers to tap cards the way a player does.
#pragma once

#include <cstdint>

#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalServices.h"

namespace wp {
class Card;
}

namespace wp::test {

class HeadlessGame {
public:
    explicit HeadlessGame(std::uint64_t seed = 1);
    ~HeadlessGame();

    // Loads "Game" and runs its first frame (level start), in a frame of zero length.
    void Start();
    Engine& engine() { return host.engine(); }
    void Wait(double seconds) { host.Advance(seconds); }
    // The first face-down, active card with this code, in dealing order; null when there is none.
    Card* FindCard(int code);
    // Presses on the card's screen point through the table camera; false when no such card lies face down.
    bool TapCard(int code);

    TempFolder dir;
    headless::HeadlessHost host;
    LocalServices local;
};

}  // namespace wp::test
