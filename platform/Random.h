// The one shared pseudo-random generator. The host seeds it; game code only draws from it.
#pragma once

#include <cstdint>

namespace wp {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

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
