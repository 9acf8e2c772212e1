/*
 * Pins down when tweens start, loop, finish and stop, and in what order their callbacks run. Some
 * tests advance a bare pool in quarter seconds, others step a headless engine so that the game
 * clock and scene objects take part. Host.Step runs one frame of the given length and Host.Advance
 * covers a time in short frames; the outcome must not depend on which is used. The later tests
 * cover callbacks that start, kill or throw, and handles that outlive their tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace wp {
namespace {

using test::TweenFixture;

TEST(TweenLoops, ValueFollowsPlaysAndDirections) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        double at;  // seconds since the start
        float value;
        bool done;
    };
    // With plays of 1 s, the whole part of the time picks the play and the rest is the place
    // within it. Forever yoyo at 101.25 has finished 101 plays, an odd number, so it is running
    // back: 1 - 0.25 = 0.75. On the way back the curve is read in reverse, so OutQuad at 1.25 is
    // its value at 0.75, which is 0.9375.
    const Case cases[] = {
        {"once, halfway", 1, LoopType::Restart, Ease::Linear, 0.5, 0.5f, false},
        {"restart, second play", 3, LoopType::Restart, Ease::Linear, 1.5, 0.5f, false},
        {"restart, third play", 3, LoopType::Restart, Ease::Linear, 2.25, 0.25f, false},
        {"restart, finished", 3, LoopType::Restart, Ease::Linear, 3, 1, true},
        {"yoyo 2, on the way back", 2, LoopType::Yoyo, Ease::Linear, 1.75, 0.25f, false},
        {"yoyo 2 ends at the start", 2, LoopType::Yoyo, Ease::Linear, 2, 0, true},
        {"yoyo 3 ends at the end", 3, LoopType::Yoyo, Ease::Linear, 3, 1, true},
        {"yoyo back plays the curve in reverse", 2, LoopType::Yoyo, Ease::OutQuad, 1.25, 0.9375f, false},
        {"forever restart", -1, LoopType::Restart, Ease::Linear, 100.25, 0.25f, false},
        {"forever yoyo", -1, LoopType::Yoyo, Ease::Linear, 101.25, 0.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens tweens;
        // Lies outside the tween's range, so a tween that never wrote its value would be noticed.
        float v = -1;
        bool done = false;
        tweens.Value(v, 0, 1, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] { done = true; });
        // Quarter seconds add up exactly in binary, so 2.25 takes 9 steps; the small margin guards
        // against one step too many.
        for (double t = 0; t < c.at - 1e-9; t += 0.25)
            tweens.Advance(0.25f);
        EXPECT_NEAR(v, c.value, 1e-5);
        EXPECT_EQ(done, c.done);
        // A finished tween leaves the pool, while one that loops forever stays counted.
        EXPECT_EQ(tweens.activeCount(), c.done ? 0 : 1);
    }
}

class TweenTiming : public TweenFixture {};

TEST_F(TweenTiming, CompletionFiresInTheFrameThatReachesDelayPlusPlays) {
    float v = 0;
    double doneAt = -1;
    // A delay of 0.25 s plus two plays of 0.5 s makes 1.25 s, or 75 frames.
    tweens.Value(v, 0, 1, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        doneAt = engine.clock.time;
    });
    // 14 frames are about 0.233 s; the delay runs out at frame 15.
    Frames(14);
    EXPECT_EQ(v, 0) << "still waiting out its delay";
    Frames(60);  // 74 frames: one short of 1.25 s
    EXPECT_LT(doneAt, 0);
    Frames(1);
    EXPECT_NEAR(doneAt, 1.25, Clock::kEpsilon);
    // Two yoyo plays go out and back, so the finished value is the start value again.
    EXPECT_EQ(v, 0);
}

// A component that starts a tween from one of its delayed calls, inside a frame.
class Starter : public Component {
public:
    float value = 0;
    double doneAt = -1;  // game time of the completion, seconds

protected:
    // The delayed call makes the tween begin in the middle of a frame's work and not between
    // frames, which is the case under test.
    void OnCreated() override { CallLater(&Starter::Go, 0.25f); }

private:
    void Go() {
        // The tween writes to this component and its callback uses it, so the component has to
        // outlive the tween.
        engine().tweens.Value(value, 0, 1, 0.5f).OnComplete([this] { doneAt = engine().clock.time; });
    }
};

TEST_F(TweenTiming, ATweenStartedDuringAFrameCountsFromThatFramesTime) {
    auto& starter = engine.CreateObject("starter").AddComponent<Starter>();
    // The call comes at 0.25 s and the tween lasts 0.5 s, so it is due at 0.75 s. If it were also
    // advanced by the frame that started it, it would finish one frame early.
    host.Advance(0.75 - headless::HeadlessHost::kFrame);
    EXPECT_LT(starter.doneAt, 0) << "not a frame early";
    host.Advance(headless::HeadlessHost::kFrame);
    EXPECT_NEAR(starter.doneAt, 0.75, Clock::kEpsilon);
}

// Two engines fed the same tween, one in a single long frame and one in frames of a sixtieth, must agree.
struct Rig {
    // A plain struct and not a fixture, because the test needs two independent engines side by
    // side. The folder is declared first, since the host is built from its path.
    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    // Points at an object in the host's scene; it is set by the constructor and valid only as long
    // as the host.
    Transform* tr = nullptr;
    float value = 0;
    int completions = 0;
    Rig() {
        host.engine().scenes.Register("T", [](Scene&) {});
        host.engine().LoadSceneNow("T");
        tr = &host.engine().CreateObject("o").transform();
        tr->SetPosition({1, 2, 3});
        // Starting at 350 degrees makes the rotation to 20 cross zero, where a wrong choice of
        // direction would show.
        tr->SetEulerAngles({0, 350, 0});
    }
    std::vector<float> State() const {
        Vector3 p = tr->position(), s = tr->localScale();
        Quaternion q = tr->rotation();
        // A quaternion and its negation are the same rotation. Choosing the one with a
        // non-negative w lets the two engines be compared number by number.
        if (q.w < 0)
            q = {-q.x, -q.y, -q.z, -q.w};
        return {p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w, value};
    }
};

TEST(TweenExactness, OneLongFrameLandsWhereManyShortOnesDo) {
    struct Case {
        const char* name;
        std::function<Tween&(Tweens&, Rig&)> start;
    };
    // The cases mix finite and endless loops, delays, relative ends and curved eases, since each
    // splits a long frame in its own way.
    const std::vector<Case> cases = {
        {"value, restart loops",
         [](Tweens& t, Rig& r) -> Tween& { return t.Value(r.value, 0, 5, 0.7f).SetLoops(3); }},
        {"relative move, yoyo 4",
         [](Tweens& t, Rig& r) -> Tween& {
             return t.Move(*r.tr, {0, 0.25f, -0.5f}, 0.35f).SetRelative().SetLoops(4, LoopType::Yoyo);
         }},
        {"scale X, in-quad yoyo 2, delayed",
         [](Tweens& t, Rig& r) -> Tween& {
             return t.ScaleX(*r.tr, 0, 0.3f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo).SetDelay(0.2f);
         }},
        {"rotation, out-bounce",
         [](Tweens& t, Rig& r) -> Tween& {
             return t.Rotate(*r.tr, {0, 20, 0}, 0.8f).SetEase(Ease::OutBounce);
         }},
        {"full turn forever",
         [](Tweens& t, Rig& r) -> Tween& {
             // At 10 s this has made 9 full plays of 1.1 s and is 0.1 s into the tenth, so the
             // long frame has to skip whole turns correctly.
             return t.Rotate(*r.tr, {0, 360, 0}, 1.1f, RotateMode::FullTurn)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1);
         }},
        {"punch, delayed",
         [](Tweens& t, Rig& r) -> Tween& {
             return t.PunchRotation(*r.tr, {0, 0, 15}, 0.9f, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.3f);
         }},
        {"scale, out-back yoyo forever",
         [](Tweens& t, Rig& r) -> Tween& {
             // The offset of 0.1 is added to the starting scale of 1, so each play runs between 1
             // and 1.1, apart from the curve's overshoot.
             return t.Scale(*r.tr, 0.1f, 0.5f)
                 .SetRelative()
                 .SetEase(Ease::OutBack)
                 .SetLoops(-1, LoopType::Yoyo);
         }},
    };
    for (const Case& c : cases) {
        // The times land at different stages. Three plays of 0.7 s, for example, are in the first
        // play at 0.45, in the second at 1.3 and over by 10.
        for (double at : {0.45, 1.3, 10.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            // New engines for each time, so both begin from the same pose with no earlier tween.
            Rig once, often;
            for (Rig* r : {&once, &often}) {
                // The callback holds a pointer to its rig, which outlives the tween because both
                // rigs last until the end of the iteration.
                c.start(r->host.engine().tweens, *r).OnComplete([r] { ++r->completions; });
            }
            once.host.Step(at);
            often.host.Advance(at);
            // Endless cases must report no completion in either engine, and finite ones the same
            // number.
            ASSERT_EQ(once.completions, often.completions);
            std::vector<float> a = once.State(), b = often.State();
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i], b[i], 1e-4) << "component " << i;
        }
    }
}

class TweenCallbacks : public TweenFixture {};

TEST_F(TweenCallbacks, RunInTheOrderTheTweensEnded) {
    std::vector<std::string> order;
    float a = 0, b = 0;
    tweens.Value(a, 0, 1, 1).OnComplete([&] { order.push_back("a"); });
    tweens.Value(b, 0, 1, 0.5f).OnComplete([&] { order.push_back("b"); });
    tweens.DelayedCall(0.75f, [&] { order.push_back("call"); });
    // All three ends, at 0.5, 0.75 and 1 s, fall inside this one frame, so the callbacks have to
    // be sorted by end time and not by the order of starting.
    host.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "call", "a"}));
    EXPECT_EQ(a, 1) << "the end value is in place when the callback runs";
}

TEST_F(TweenCallbacks, ATweenStartedByACallbackAdvancesFromTheNextFrame) {
    float first = 0, second = -1;
    tweens.Value(first, 0, 1, 0.5f).OnComplete([&] {
        // The inner callback also calls KillAll while its own tween is ending, which must leave
        // the pool empty and usable.
        tweens.Value(second, 0, 1, 1).SetEase(Ease::Linear).OnComplete([&] { tweens.KillAll(); });
    });
    host.Step(0.5);
    // The second tween has not written its start value yet, so the marker of -1 is still there.
    EXPECT_EQ(second, -1);
    EXPECT_EQ(tweens.activeCount(), 1);
    host.Step(0.5);
    // Half a second into a linear tween of one second: the frame in which it was started did not
    // count.
    EXPECT_NEAR(second, 0.5f, 1e-6);
    host.Step(0.5);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenCallbacks, KillAllFromACallbackStopsEveryOtherTween) {
    float early = 0, late = 0, runner = 0;
    int lateCalls = 0;
    // This one ends at 0.5 s, before the next at 0.75 s, so its KillAll runs first although the
    // same frame reaches both ends.
    tweens.Value(early, 0, 1, 0.5f).OnComplete([&] { tweens.KillAll(); });
    tweens.Value(late, 0, 1, 0.75f).OnComplete([&] { ++lateCalls; });  // ends in the same long frame
    tweens.Value(runner, 0, 1, 5).SetEase(Ease::Linear);
    tweens.DelayedCall(3, [&] { ++lateCalls; });
    host.Step(1);
    EXPECT_EQ(lateCalls, 0) << "a killed tween runs no callback, even one that ended this frame";
    EXPECT_EQ(tweens.activeCount(), 0);
    // Taken after the kill; the five seconds below would have carried a live tween to its end.
    float stopped = runner;
    host.Advance(5);
    EXPECT_EQ(runner, stopped);
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(TweenCallbacks, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    // The exception must not leave the frame, or the second call at 0.2 s would not be reached.
    tweens.DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
    tweens.DelayedCall(0.2f, [&] { ++ran; });
    host.Advance(0.5);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(engine.log.Contains("uncaught exception in tween callback: boom"));
}

TEST_F(TweenCallbacks, InfiniteLoopsNeverComplete) {
    float v = 0;
    int calls = 0;
    tweens.Value(v, 0, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++calls; });
    // 60 s hold 600 plays of 0.1 s, and none of them counts as a completion.
    host.Advance(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.activeCount(), 1);
}

class TweenKill : public TweenFixture {};

TEST_F(TweenKill, AKilledTweenStopsWhereItIsWithoutItsCallback) {
    float v = 0;
    int calls = 0;
    Tween& t = tweens.Value(v, 0, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    host.Step(0.25);
    t.Kill();
    // Runs well past the tween's original end at 1 s, so a late completion would be seen.
    host.Advance(2);
    EXPECT_NEAR(v, 0.25f, 1e-6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenKill, AStaleHandleLeavesTheSlotsNextTweenAlone) {
    int calls = 0;
    TweenHandle stale = tweens.DelayedCall(0.1f, [] {}).handle();
    // Passes the end at 0.1 s, which frees the slot while the old handle still refers to it.
    host.Step(0.2);
    EXPECT_FALSE(stale.IsActive());
    TweenHandle fresh = tweens.DelayedCall(0.5f, [&] { ++calls; }).handle();  // reuses the freed slot
    // The old handle must recognise that its slot now belongs to another tween and do nothing.
    stale.Kill();
    EXPECT_TRUE(fresh.IsActive());
    host.Step(0.5);
    EXPECT_EQ(calls, 1);
    TweenHandle killed = tweens.DelayedCall(0.5f, [&] { ++calls; }).handle();
    // The counterpart: a current handle does stop its tween, so the count stays at 1 after the due
    // time.
    killed.Kill();
    host.Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(killed.IsActive());
}

TEST_F(TweenKill, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
    SceneObject& o = engine.CreateObject("card");
    int calls = 0;
    tweens.Move(o.transform(), {5, 0, 0}, 1).OnComplete([&] { ++calls; });
    // Still waiting out its delay when the object is destroyed, so both a running and a waiting
    // tween are covered.
    tweens.Scale(o.transform(), 2.0f, 1).SetDelay(0.5f);
    host.Step(0.25);
    engine.Destroy(o);
    host.Step(0.25);  // the object is removed at the end of this frame; its tweens are already gone
    EXPECT_EQ(tweens.activeCount(), 0);
    // Goes beyond the end that the move would have had at 1 s, to show that its callback was
    // dropped and not just postponed.
    host.Advance(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace wp
