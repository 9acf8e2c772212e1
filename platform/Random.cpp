#include "platform/Random.h"

namespace wp {

// PCG32 (XSH RR): small, fast and the same sequence on every platform.
void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Unbiased bounded draw by rejection of the short tail.
    std::uint32_t threshold = (0u - span) % span;
    for (;;) {
        std::uint32_t r = NextU32();
        if (r >= threshold)
            return static_cast<int>(min + static_cast<std::int64_t>(r % span));
    }
}

float Random::Value() {
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace wp
