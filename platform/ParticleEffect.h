// A burst of particles (confetti, sparkle, coins) as data: when it was played and how it looks.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class ParticleEffect : public Component {
public:
    std::string style;  // which look the back end draws ("confetti", "sparkle", "coins", ...)
    float duration = 1;  // seconds one play lasts
    Color color = Color::White();

    void Play();
    void Stop() { isPlaying_ = false; }
    // True from Play until `duration` seconds of game time have passed.
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    double startTime() const { return startTime_; }

private:
    bool isPlaying_ = false;
    int playCount_ = 0;
    double startTime_ = 0;
};

}  // namespace wp
