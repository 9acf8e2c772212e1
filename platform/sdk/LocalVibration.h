// Vibration on the desktop: requests are recorded (length and game time) for tests and a visual cue. The
// most recent ones are kept, so that a long session does not grow without bound.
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

    // Pulses kept; when more arrive, the older half is dropped.
    static constexpr std::size_t kKept = 4096;

    explicit LocalVibration(const Clock* gameClock = nullptr) : clock_(gameClock) {}

    void Vibrate(long milliseconds) override {
        if (pulses_.size() >= kKept) pulses_.erase(pulses_.begin(), pulses_.begin() + kKept / 2);
        pulses_.push_back({milliseconds < 0 ? 0 : milliseconds, clock_ ? clock_->time : 0.0});
        ++count_;
    }

    // The most recent pulses, oldest first.
    const std::vector<Pulse>& pulses() const { return pulses_; }
    // Every pulse requested since the start (or the last Clear).
    std::size_t count() const { return count_; }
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
    void Clear() {
        pulses_.clear();
        count_ = 0;
    }

private:
    const Clock* clock_;
    std::vector<Pulse> pulses_;
    std::size_t count_ = 0;
};

}  // namespace wp
