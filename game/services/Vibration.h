// Haptic feedback of the play: each kind of feedback is one short device vibration of a fixed length.
#pragma once

namespace wp {

class Engine;

class Vibration {
public:
    // A card turning face up.
    static void Feel(Engine& engine);
    static void ImpactLight(Engine& engine);
    // A matched pair meeting.
    static void ImpactMedium(Engine& engine);
    static void ImpactHeavy(Engine& engine);
    // A completed level's confetti.
    static void Success(Engine& engine);
    // A mismatched pair starting to shake.
    static void Error(Engine& engine);
    static void Warning(Engine& engine);

private:
    static void Vibrate(Engine& engine, long milliseconds);
};

}  // namespace wp
