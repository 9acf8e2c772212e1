// A sound the game made for itself: mono samples at a fixed rate, shared read-only between the game's
// clips and the back end that plays them.
#pragma once

#include <vector>

namespace wp {

struct Sound {
    static constexpr int kSampleRate = 44100;  // samples per second of every sound the game makes
    std::vector<float> samples;                // mono, -1 .. 1
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace wp
