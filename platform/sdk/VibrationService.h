// The device's vibration motor.
#pragma once

namespace wp {

class VibrationService {
public:
    virtual ~VibrationService() = default;
    virtual void Vibrate(long milliseconds) = 0;
};

}  // namespace wp
