#include "platform/headless/HeadlessHost.h"

namespace wp::headless {

HeadlessHost::HeadlessHost(const Options& options)
    : engine_(std::make_unique<Engine>(AppData(options.dataDirectory),
                                       Resources(Resources::Resolve(options.resourcesDirectory)))) {
    engine_->random.Seed(options.seed);
    engine_->screen.width = options.width;
    engine_->screen.height = options.height;
}

void HeadlessHost::Advance(double seconds) {
    // Count whole frames so that n frames of 1/60 s add up to the same time however long the wait.
    // A paused game's clock stands still: then one frame applies the pending events and time does not pass.
    double target = engine_->clock.time + seconds;
    while (engine_->clock.time + kFrame <= target + Clock::kEpsilon) {
        double before = engine_->clock.time;
        engine_->Frame(kFrame);
        if (engine_->clock.time == before) return;
    }
    double rest = target - engine_->clock.time;
    if (rest > Clock::kEpsilon) engine_->Frame(rest);
}

void HeadlessHost::Tap(Vector2 screen) {
    engine_->PointerDown(screen);
    engine_->Frame(0);
    engine_->PointerUp(screen);
}

}  // namespace wp::headless
