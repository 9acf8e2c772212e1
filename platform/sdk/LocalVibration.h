// Vibration on the desktop: every request is recorded (length and game time) for tests and a visual cue.
#pragma once

#include <vector>

#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/VibrationService.h"

namespace wp {

class LocalVibration : public VibrationService {
public:
    struct Pulse {
        long milliseconds;
        double gameTime;  // seconds of game time at the request
    };

    explicit LocalVibration(const Clock* gameClock = nullptr) : clock_(gameClock) {}

    void Vibrate(long milliseconds) override {
        pulses_.push_back({milliseconds < 0 ? 0 : milliseconds, clock_ ? clock_->time : 0.0});
    }

    const std::vector<Pulse>& pulses() const { return pulses_; }
    std::vector<long> lengths() const {
        std::vector<long> out;
        out.reserve(pulses_.size());
        for (const Pulse& p : pulses_)
            out.push_back(p.milliseconds);
        return out;
    }
    // Whether a pulse is still running at `gameTime` (for a cue drawn while the "motor" runs).
    bool IsVibratingAt(double gameTime) const {
        for (const Pulse& p : pulses_)
            if (gameTime >= p.gameTime && gameTime < p.gameTime + p.milliseconds / 1000.0)
                return true;
        return false;
    }
    void Clear() { pulses_.clear(); }

private:
    const Clock* clock_;
    std::vector<Pulse> pulses_;
};

}  // namespace wp
