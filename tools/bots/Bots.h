// A simulated player for the level report: decides which face-down card to turn next from what it remembers
// of the cards it has seen, the way a perfect, a forgetful or a careless player would.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace wp::bots {

class Bot {
public:
    enum class Kind { Perfect, Forgetful, Random };

    // How quickly the forgetful player forgets.
    struct Memory {
        double recall = 0.9;    // chance, 0..1, of recalling a card seen just now
        double halfLife = 20;   // seconds after which that chance has halved
        double perCard = 0.97;  // share of that chance kept for every other card seen since
    };

    Bot(Kind kind, Memory memory, std::uint64_t seed);

    // "perfect", "forgetful" or "random"; for any other name, the message that says so.
    static Result<Kind> KindFromName(const std::string& name);

    Kind kind() const { return kind_; }
    // Forgets everything: a new table of `cardCount` cards, identified by their dealing index.
    void BeginAttempt(int cardCount);
    // The card at `index` was seen face up showing `code` at `time` (seconds of game time).
    void See(int index, int code, double time);
    // The card left the table (matched); it is never chosen again.
    void Gone(int index);
    // Which of the `faceDown` cards to turn: the first of a pair when `openIndex` is negative, else the
    // partner for the open card `openIndex` showing `openCode`. -1 when `faceDown` offers nothing.
    int Choose(const std::vector<int>& faceDown, int openIndex, int openCode, double time);

private:
    struct Seen {
        int code = 0;     // 0: never seen
        double time = 0;  // seconds of game time when last seen
        long order = 0;   // sightings before this one, to count the cards seen since
    };

    // Whether the card comes back to mind now; drawn anew at each decision for the forgetful player.
    bool Recalls(const Seen& seen, double time);
    int Pick(const std::vector<int>& from);

    Kind kind_;
    Memory memory_;
    std::mt19937_64 random_;
    std::vector<Seen> seen_;
    std::vector<bool> gone_;
    long sightings_ = 0;
};

}  // namespace wp::bots
