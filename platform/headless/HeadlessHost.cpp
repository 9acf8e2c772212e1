#include "platform/headless/HeadlessHost.h"

namespace wp::headless {

HeadlessHost::HeadlessHost(const Options& options)
    : engine_(std::make_unique<Engine>(AppData(options.dataDirectory),
                                       Resources(Resources::Resolve(options.resourcesDirectory)))) {
    engine_->Seed(options.seed);
    engine_->screen.width = options.width;
    engine_->screen.height = options.height;
}

void HeadlessHost::Advance(double seconds) {
    // Count whole frames so that n frames of 1/60 s add up to the same time however long the wait. The wait
    // is on the real clock: while the game is paused (under an ad) its own clock stands still.
    const Clock& clock = engine_->clock;
    const double target = clock.realTime + seconds;
    while (clock.realTime + kFrame <= target + Clock::kEpsilon)
        engine_->Frame(kFrame);
    const double rest = target - clock.realTime;
    if (rest > Clock::kEpsilon)
        engine_->Frame(rest);
}

void HeadlessHost::Tap(Vector2 screen) {
    engine_->PointerDown(screen);
    engine_->Frame(0);
    engine_->PointerUp(screen);
}

}  // namespace wp::headless
