// The skipping clock against plain frame stepping: the same scene, advanced both ways, must leave the same
// trace of callbacks (with the time and frame each saw) and the same poses, while running far fewer frames.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/SkippingClock.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/ManualWallClock.h"

namespace wp {
namespace {

using Trace = std::vector<std::string>;

void Note(Trace& trace, const Engine& e, const std::string& what) {
    std::ostringstream s;
    s.precision(17);
    s << what << " t=" << e.clock.time << " r=" << e.clock.realTime << " f=" << e.clock.frameCount;
    trace.push_back(s.str());
}

// Delayed and repeating calls, tweens that start after a delay, loop, chain from their callbacks, and a
// component that polls a flag set by a callback (it reacts one frame later, as a real poll would).
class Stage : public Component {
public:
    Trace* trace = nullptr;
    bool flag = false;
    int repeats = 0;
    float value = 0;

protected:
    void OnBeforeFirstFrame() override {
        CallLater(&Stage::Later, 0.75f);
        CallRepeating(&Stage::Repeat, 0.3f, 0.45f);
        Tweens& tw = engine().tweens;
        tw.Move(transform(), {3, 0, 0}, 0.5f).SetDelay(0.2f).OnComplete([this] {
            Note(*trace, engine(), "moved");
            // Starts from where the first move left it: its start values are read after its own delay.
            engine()
                .tweens.Move(transform(), {3, 2, 0}, 0.4f)
                .SetDelay(0.33f)
                .SetRelative()
                .OnComplete([this] {
                    Note(*trace, engine(), "moved again");
                    flag = true;
                });
        });
        tw.Rotate(transform(), {0, 90, 0}, 0.25f).SetLoops(3, LoopType::Yoyo).OnComplete([this] {
            Note(*trace, engine(), "rotated");
        });
        tw.Value(value, 0, 1, 0.6f).SetLoops(-1);  // forever: never an event
        tw.DelayedCall(1.9f, [this] { Note(*trace, engine(), "delayed callback"); });
    }
    void OnFrame() override {
        if (!flag)
            return;
        flag = false;
        Note(*trace, engine(), "poll saw the flag");
        engine().tweens.Scale(transform(), 2.0f, 0.3f).OnComplete([this] {
            Note(*trace, engine(), "scaled");
        });
    }

private:
    void Later() { Note(*trace, engine(), "later"); }
    void Repeat() {
        Note(*trace, engine(), "repeat");
        if (++repeats == 4)
            CancelCall(&Stage::Repeat);
    }
};

struct Play {
    explicit Play(bool skip) : skipping(skip) {
        engine.scenes.Register("S", [this](Scene& s) {
            stage = &s.CreateObject("stage").AddComponent<Stage>();
            stage->trace = &trace;
        });
        ads =
            std::make_shared<AdSimulator>(ServiceContext{engine.mainThread, engine.log, wall, &engine.clock});
        ads->SetCallbacks(
            {.rewardedVideoClosed = [this] { Note(trace, engine, "video closed"); },
             .rewardedVideoAvailabilityChanged =
                 [this](bool available) { Note(trace, engine, available ? "video" : "no video"); }});
        // As the local set does: the video pauses the game while it shows.
        ads->SetCoverHandler([this](bool covered) {
            engine.SetFocused(!covered);
            engine.SetPaused(covered);
        });
        engine.services.ticking = {ads};
        engine.LoadSceneNow("S");
        ads->Init("key", {AdMediationService::AdFormat::RewardedVideo});  // a load that lands a second later
    }
    void Advance(double seconds) {
        if (skipping)
            clock.Advance(seconds);
        else
            host.Advance(seconds);
        const Vector3 p = stage->transform().position(), s = stage->transform().localScale();
        const Quaternion q = stage->transform().rotation();
        std::ostringstream o;
        o.precision(9);
        o << "pose " << p.x << "," << p.y << "," << s.x << "," << q.y << " value " << stage->value;
        Note(trace, engine, o.str());
    }
    bool skipping;
    Trace trace;  // outlives the host
    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
    headless::SkippingClock clock{engine};
    ManualWallClock wall;
    std::shared_ptr<AdSimulator> ads;
    Stage* stage = nullptr;
};

// Waits of different shapes: short ones that end mid-frame, long ones that jump over several events at once.
TEST(SkippingClockTest, LandsEveryEventWhereFrameSteppingDoes) {
    const std::vector<std::vector<double>> plans = {
        {3.0},
        {0.1, 0.25, 0.005, 1.0, 2.0},
        {1.0 / 60, 1.0 / 60, 0.77, 0.0, 0.4, 1.5},
    };
    for (const auto& plan : plans) {
        Play stepped(false), skipped(true);
        for (double wait : plan) {
            stepped.Advance(wait);
            skipped.Advance(wait);
        }
        EXPECT_EQ(skipped.trace, stepped.trace);
        EXPECT_EQ(skipped.engine.clock.frameCount, stepped.engine.clock.frameCount);
        EXPECT_GT(skipped.clock.framesSkipped(), skipped.clock.framesRun()) << "it should mostly skip";
    }
}

// A video that pauses the game part-way: its frames run on the real clock only, and the game resumes in the
// frame stepping resumes it in.
TEST(SkippingClockTest, AnAdThatPausesTheGameLandsWhereFrameSteppingDoes) {
    Play stepped(false), skipped(true);
    for (Play* p : {&stepped, &skipped}) {
        p->Advance(1.2);
        p->ads->ShowRewardedVideo();
        for (double wait : {0.5, 3.0, 2.0, 1.3})
            p->Advance(wait);
    }
    EXPECT_EQ(skipped.trace, stepped.trace);
    EXPECT_EQ(skipped.engine.clock.frameCount, stepped.engine.clock.frameCount);
    EXPECT_EQ(skipped.engine.clock.realTime, stepped.engine.clock.realTime);
    EXPECT_LT(skipped.engine.clock.time, skipped.engine.clock.realTime - 4.9) << "the video paused the game";
    EXPECT_GT(skipped.clock.framesSkipped(), skipped.clock.framesRun());
}

TEST(SkippingClockTest, AdvanceUntilStopsInTheFrameTheConditionFirstHolds) {
    Play stepped(false), skipped(true);
    auto moved = [](Play& r) { return [&r] { return r.stage->repeats == 3; }; };
    // Stepping frame by frame, checking after each: the reference frame.
    while (!moved(stepped)())
        stepped.host.Advance(headless::HeadlessHost::kFrame);
    ASSERT_TRUE(skipped.clock.AdvanceUntil(moved(skipped), 10));
    EXPECT_EQ(skipped.engine.clock.frameCount, stepped.engine.clock.frameCount);
    EXPECT_EQ(skipped.engine.clock.time, stepped.engine.clock.time);
    EXPECT_FALSE(skipped.clock.AdvanceUntil([] { return false; }, 0.5));
}

TEST(SkippingClockTest, APausedGameDoesNotMove) {
    Play skipped(true);
    skipped.Advance(0.5);
    const double before = skipped.engine.clock.time;
    skipped.engine.SetPaused(true);
    skipped.Advance(5);
    EXPECT_EQ(skipped.engine.clock.time, before);
    EXPECT_NEAR(skipped.engine.clock.realTime, 5.5, 1e-9) << "the real clock runs on";
}

}  // namespace
}  // namespace wp
