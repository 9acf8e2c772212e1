#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace wp {
namespace {

using test::TweenFixture;

// The pool keeps a per-frame copy of each tween's timing; a setter called while the tween runs must
// reach it, whichever play the tween is in.
TEST(TweenPool, SettingsChangedWhileRunningTakeEffect) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> change;  // applied 0.5 s into a linear 1 s tween from 0 to 1
        double at;                           // seconds since the start
        float value;
        bool done;
    };
    const Case cases[] = {
        {"ease", [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.75, 0.5625f, false},
        {"more loops", [](Tween& t) { t.SetLoops(3); }, 1.25, 0.25f, false},
        {"more loops, yoyo", [](Tween& t) { t.SetLoops(3, LoopType::Yoyo); }, 1.25, 0.75f, false},
        {"fewer loops than played", [](Tween& t) { t.SetLoops(1); }, 0.75, 0.75f, false},
        {"forever becomes once", [](Tween& t) { t.SetLoops(1); }, 1.0, 1, true},
        {"a longer delay makes it wait", [](Tween& t) { t.SetDelay(1); }, 0.75, 0.5f, false},
        {"then it carries on", [](Tween& t) { t.SetDelay(1); }, 1.75, 0.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens tweens;
        float v = -1;
        bool done = false;
        Tween& t =
            tweens.Value(v, 0, 1, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { done = true; });
        tweens.Advance(0.25f);
        tweens.Advance(0.25f);
        c.change(t);
        for (double at = 0.5; at < c.at - 1e-9; at += 0.25)
            tweens.Advance(0.25f);
        EXPECT_NEAR(v, c.value, 1e-5);
        EXPECT_EQ(done, c.done);
    }
}

TEST(TweenPool, ASetterOnAnEndedTweenDoesNotRestartIt) {
    Tweens tweens;
    float v = 0;
    Tween& t = tweens.Value(v, 0, 1, 0.5f);
    tweens.Advance(1);
    ASSERT_FALSE(t.IsActive());
    t.SetEase(Ease::Linear).SetDelay(0).SetLoops(-1);
    v = 7;
    tweens.Advance(0.25f);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// More tweens than fit in one block of the pool, of every length, with some killed on the way and the
// freed slots reused: each must still land on its own value.
TEST(TweenPool, ThousandsOfTweensKeepTheirOwnTimes) {
    constexpr int kCount = 2500;
    Tweens tweens;
    std::vector<float> values(kCount, -1);
    std::vector<TweenHandle> handles;
    int completions = 0;
    auto length = [](int i) { return 0.25f * static_cast<float>(1 + i % 4); };  // seconds
    for (int i = 0; i < kCount; ++i)
        handles.push_back(tweens.Value(values[i], 0, 1, length(i))
                              .SetEase(Ease::Linear)
                              .SetLoops(i % 3 == 0 ? -1 : 1, LoopType::Yoyo)
                              .OnComplete([&] { ++completions; })
                              .handle());
    tweens.Advance(0.125f);
    for (int i = 0; i < kCount; i += 5)
        handles[i].Kill();
    std::vector<float> replacement(kCount / 5, -1);
    for (float& r : replacement)
        tweens.Value(r, 10, 20, 1).SetEase(Ease::Linear);
    tweens.Advance(0.5f);  // 0.625 s for the first ones, 0.5 s for the replacements

    int expectedCompletions = 0;
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const float d = length(i);
        float expected;
        if (i % 5 == 0) {
            expected = 0.125f / d;  // stopped where it was
        } else if (i % 3 != 0) {
            expected = 0.625f >= d ? 1 : 0.625f / d;
            expectedCompletions += 0.625f >= d;
        } else {
            const float plays = 0.625f / d;  // yoyo forever
            const int whole = static_cast<int>(plays);
            expected = whole % 2 == 0 ? plays - whole : 1 - (plays - whole);
        }
        ASSERT_NEAR(values[i], expected, 1e-5);
    }
    for (float r : replacement)
        ASSERT_NEAR(r, 15, 1e-4);
    EXPECT_EQ(completions, expectedCompletions);
}

class TweenPoolTargets : public TweenFixture {};

// Plain values and transforms share the pool; each kind keeps its own path through a frame.
TEST_F(TweenPoolTargets, CurvedValuesAndTransformsSideBySide) {
    Transform& tr = NewTransform();
    float bounce = 0, back = 0;
    tweens.Value(bounce, 0, 10, 1).SetEase(Ease::OutBounce).SetLoops(2, LoopType::Yoyo);
    tweens.Value(back, 0, 1, 1).SetEase(Ease::InBack);
    tweens.Move(tr, {4, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(-1);
    Frames(75);  // 1.25 s
    EXPECT_NEAR(bounce, 10 * EaseValue(Ease::OutBounce, 0.75f), 1e-4) << "second play, on the way back";
    EXPECT_EQ(back, 1);
    EXPECT_NEAR(tr.position().x, 1, 1e-4) << "second play, a quarter of the way";
    EXPECT_EQ(tweens.activeCount(), 2);
}

}  // namespace
}  // namespace wp
