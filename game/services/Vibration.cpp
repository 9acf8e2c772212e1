#include "game/services/Vibration.h"

#include "platform/Engine.h"

namespace wp {

namespace {
// Lengths of the two kinds of buzz, milliseconds.
constexpr long kTick = 3;
constexpr long kPulse = 50;
}  // namespace

void Vibration::Feel(Engine& engine) {
    Vibrate(engine, kTick);
}
void Vibration::ImpactLight(Engine& engine) {
    Vibrate(engine, kTick);
}
void Vibration::ImpactMedium(Engine& engine) {
    Vibrate(engine, kPulse);
}
void Vibration::ImpactHeavy(Engine& engine) {
    Vibrate(engine, kPulse);
}
void Vibration::Success(Engine& engine) {
    Vibrate(engine, kPulse);
}
void Vibration::Error(Engine& engine) {
    Vibrate(engine, kPulse);
}
void Vibration::Warning(Engine& engine) {
    Vibrate(engine, kPulse);
}

void Vibration::Vibrate(Engine& engine, long milliseconds) {
    // A device without a vibrator (or a host that installed none) simply stays still.
    if (engine.services.vibration && engine.settings.vibration)
        engine.services.vibration->Vibrate(milliseconds);
}

}  // namespace wp
