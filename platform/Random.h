// A small pseudo-random generator: the engine's shared one, which deals and draws the game, and the
// reminders' own. The host seeds them; game code only draws from them.
#pragma once

#include <cstdint>

namespace wp {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(std::uint64_t seed) { Seed(seed, seed); }
    // A start and a stream: generators on other streams give unrelated sequences even from the same start.
    void Seed(std::uint64_t seed, std::uint64_t stream);

    // An integer with min <= n < maxExclusive; min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float with min <= f <= max.
    float Range(float min, float max);
    // A float in [0, 1).
    float Value();
    std::uint32_t NextU32();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace wp
