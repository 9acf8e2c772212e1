// The headless back end: no window, an exact clock stepped by the caller, injected input. Every test,
// benchmark and command-line tool runs the game through it.
//
// What it supports: everything the engine layer declares. Drawing is skipped (renderers and widgets stay
// data that tests read), audio clips are recorded and not played, the screen is a fixed size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"

namespace wp::headless {

class HeadlessHost {
public:
    struct Options {
        std::filesystem::path dataDirectory;
        std::optional<std::string> resourcesDirectory;
        std::uint64_t seed = 1;
        int width = 720;
        int height = 1280;
    };

    // The length of one frame when the host advances time on its own.
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessHost(const Options& options);

    Engine& engine() { return *engine_; }

    // One frame of exactly `deltaTime` seconds.
    void Step(double deltaTime) { engine_->Frame(deltaTime); }
    // Advances the real clock exactly `seconds` in frames of kFrame, the last one shorter if needed. While
    // the game is paused (under an ad) its own clock stands still and only the real one moves.
    void Advance(double seconds);
    // A press and release at a screen point; the press is handled in a frame of zero length at the current
    // time, so that timelines measured from the tap start exactly now.
    void Tap(Vector2 screen);

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace wp::headless
