/*
 * Checks what each kind of tween writes to its target: positions, scales, anchors, label text and
 * rotations, along with the easing curves behind them. A test starts a tween on an object in the
 * fixture's headless engine, runs a known number of frames and reads the target back. Thirty
 * frames are half a second, so a linear tween of one second is then at its midpoint. Angles are
 * compared in signed form, because the same rotation can read as just above 0 or just below 360.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/platform/tween/TweenFixture.h"

namespace wp {
namespace {

using test::ExpectNear;
using test::TweenFixture;

TEST(Ease, CurvesAtSamplePoints) {
    struct Case {
        Ease ease;
        float quarter, half, threeQuarters;
    };
    // InQuad is t squared, so 0.25 gives 0.0625; OutQuad mirrors it, 1 - 0.75 * 0.75 = 0.4375. The
    // Back curves leave the range 0 to 1 on purpose, and OutBack at 0.25 is 1 minus InBack at
    // 0.75: 1 - 0.1825903 = 0.8174097.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::OutBounce, 0.4726563f, 0.765625f, 0.9726563f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The two ends are compared exactly, while the points between allow for rounding.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f) << "a finished tween sits exactly on its end value";
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-5);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.threeQuarters, 1e-5);
    }
}

class TweenKinds : public TweenFixture {};

// Each kind from a known start, linear, read halfway and at the end.
TEST_F(TweenKinds, EachKindReachesItsMidpointAndEnd) {
    // A parent offset and scale tell world values from local ones.
    SceneObject& parent = engine.CreateObject("parent");
    // World X is local X plus 10, so a tween that mixed up the two spaces would miss its expected
    // values by 10.
    parent.transform().SetPosition({10, 0, 0});
    SceneObject& child = parent.CreateChild("child");
    Transform& tr = child.transform();
    auto& rect = engine.CreateObject("rect").AddComponent<RectTransform>();
    rect.anchoredPosition = {4, 8};

    // The tween is started through a function, because it must not begin until the loop has reset
    // the target.
    struct Case {
        std::string name;
        std::function<Tween&()> start;
        std::function<Vector3()> read;
        Vector3 mid, end;
    };
    // Midpoints are the average of the reset state and the end. MoveX goes from world 10 to 14 and
    // passes 12; AnchorPosX goes from 4 to -70 and passes -33.
    const std::vector<Case> cases = {
        {"Move",
         [&]() -> Tween& {
             return tweens.Move(tr, {12, 2, 0}, 1);
         },
         [&] { return tr.position(); },
         {11, 1, 0},
         {12, 2, 0}},
        {"LocalMove",
         [&]() -> Tween& {
             return tweens.LocalMove(tr, {2, 2, 2}, 1);
         },
         [&] { return tr.localPosition(); },
         {1, 1, 2.5f},
         {2, 2, 2}},
        {"MoveX keeps Y and Z",
         [&]() -> Tween& { return tweens.MoveX(tr, 14, 1); },
         [&] { return tr.position(); },
         {12, 0, 3},
         {14, 0, 3}},
        {"Scale",
         [&]() -> Tween& {
             return tweens.Scale(tr, Vector3{3, 5, 1}, 1);
         },
         [&] { return tr.localScale(); },
         {2, 3, 1},
         {3, 5, 1}},
        {"uniform Scale",
         [&]() -> Tween& { return tweens.Scale(tr, 0.0f, 1); },
         [&] { return tr.localScale(); },
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
        {"ScaleX keeps Y and Z",
         [&]() -> Tween& { return tweens.ScaleX(tr, 0, 1); },
         [&] { return tr.localScale(); },
         {0.5f, 1, 1},
         {0, 1, 1}},
        {"AnchorPosX",
         [&]() -> Tween& { return tweens.AnchorPosX(rect, -70, 1); },
         [&] {
             return Vector3{rect.anchoredPosition.x, rect.anchoredPosition.y, 0};
         },
         {-33, 8, 0},
         {-70, 8, 0}},
        {"AnchorPosY",
         [&]() -> Tween& { return tweens.AnchorPosY(rect, -360, 1); },
         [&] {
             return Vector3{rect.anchoredPosition.x, rect.anchoredPosition.y, 0};
         },
         {4, -176, 0},
         {4, -360, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one transform and one rect, so each begins by undoing the last. The Z of
        // 3 makes it visible when a one-axis tween disturbs another axis.
        tr.SetLocalPosition({0, 0, 3});
        tr.SetLocalScale(Vector3::One());
        rect.anchoredPosition = {4, 8};
        // The expected Z for Move is 0 throughout; starting from 3 it would be 1.5 at the
        // midpoint.
        if (c.name == "Move")
            tr.SetLocalPosition({0, 0, 0});
        bool done = false;
        c.start().SetEase(Ease::Linear).OnComplete([&] { done = true; });
        Frames(30);
        ExpectNear(c.read(), c.mid);
        EXPECT_FALSE(done);
        Frames(30);
        ExpectNear(c.read(), c.end, 1e-5f);
        EXPECT_TRUE(done);
        // A tween left over would keep writing to the shared target during the next case.
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(TweenKinds, OutQuadIsTheDefaultEase) {
    float v = 0;
    tweens.Value(v, 0, 1, 1);
    Frames(30);
    // OutQuad at half time is 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(v, 0.75f, 1e-5);
}

TEST_F(TweenKinds, RelativeEndIsAddedToTheStartReadAfterTheDelay) {
    Transform& tr = NewTransform();
    tr.SetLocalPosition({1, 1, 1});
    tweens.LocalMove(tr, {0, 0.25f, -0.5f}, 0.5f).SetRelative().SetDelay(0.5f);
    // A quarter of a second is half the delay, so the tween has not read its start yet.
    Frames(15);
    tr.SetLocalPosition({2, 2, 2});  // moved while the tween waits: the start is read when it begins
    Frames(45);
    // The start {2, 2, 2} plus the offset gives {2, 2.25, 1.5}. A start read at creation would
    // have ended at {1, 1.25, 0.5}.
    ExpectNear(tr.localPosition(), {2, 2.25f, 1.5f});
}

TEST_F(TweenKinds, CounterWritesPlainWholeNumbers) {
    auto& label = engine.CreateObject("label").AddComponent<Text>();
    tweens.Counter(label, 0, 1234, 1).SetEase(Ease::Linear);
    Frames(30);
    // Half of 1234, written without a decimal part.
    EXPECT_EQ(label.text, "617");
    Frames(30);
    EXPECT_EQ(label.text, "1234");
    tweens.Counter(label, 1234, 1000000, 0.75f);
    Frames(45);
    EXPECT_EQ(label.text, "1000000") << "no thousands separators";
}

// Signed world or local angle about one axis, in (-180, 180].
float Signed(float degrees) {
    // For example, 350 becomes -10, so readings on either side of zero lie close together.
    return math::DeltaAngle(0, degrees);
}

TEST_F(TweenKinds, FastRotationTakesTheShortWayAcrossZero) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        SceneObject& parent = engine.CreateObject("parent");
        // With the parent turned by 30 degrees, a world angle of 350 is a local angle of 320, so
        // the two modes cannot pass for each other.
        parent.transform().SetEulerAngles({0, 30, 0});
        Transform& tr = parent.CreateChild("c").transform();
        if (local)
            tr.SetLocalEulerAngles({0, 350, 0});
        else
            tr.SetEulerAngles({0, 350, 0});
        // The short way from 350 to 10 is 20 degrees and passes 0 at half time. Interpolating the
        // plain numbers would pass 180 instead.
        Tween& t = local ? tweens.LocalRotate(tr, {0, 10, 0}, 1) : tweens.Rotate(tr, {0, 10, 0}, 1);
        t.SetEase(Ease::Linear);
        auto y = [&] { return Signed(local ? tr.localEulerAngles().y : tr.eulerAngles().y); };
        Frames(30);
        EXPECT_NEAR(y(), 0, 1e-3) << "through 0, not back through 180";
        Frames(30);
        EXPECT_NEAR(y(), 10, 1e-3);
    }
}

TEST_F(TweenKinds, FullTurnInterpolatesTheAnglesAsGiven) {
    Transform& tr = NewTransform();
    // One turn takes 10 s, so each advance of 2.5 s adds 90 degrees.
    tweens.LocalRotate(tr, {0, 0, 360}, 10, RotateMode::FullTurn).SetEase(Ease::Linear).SetLoops(-1);
    std::vector<float> seen;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        host.Advance(2.5);
        seen.push_back(tr.localEulerAngles().z);
    }
    EXPECT_NEAR(seen[0], 90, 1e-2);
    EXPECT_NEAR(seen[1], 180, 1e-2);
    EXPECT_NEAR(seen[2], 270, 1e-2);
    // The fourth reading falls where one turn ends and the next begins, and may come out near 0 or
    // near 360; the signed form accepts both.
    EXPECT_NEAR(Signed(seen[3]), 0, 1e-2);
    EXPECT_EQ(tweens.activeCount(), 1) << "a forever loop keeps turning";
    // The short way from 0 to 360 is no turn at all.
    Transform& other = NewTransform("other");
    tweens.LocalRotate(other, {0, 0, 360}, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Signed(other.localEulerAngles().z), 0, 1e-3);
}

TEST_F(TweenKinds, PunchSwingsAndDiesAwayAtTheRestRotation) {
    Transform& tr = NewTransform();
    tr.SetLocalEulerAngles({0, 40, 0});
    // The punch starts from a rotation other than zero, so swings have to be measured against this
    // one and not against the world.
    const Quaternion rest = tr.localRotation();
    tweens.PunchRotation(tr, {0, 0, 15}, 1, 10, 0.5f).SetEase(Ease::Linear);
    float most = 0, least = 0;
    int turns = 0;
    float previous = 0, direction = 0;
    for (int i = 0; i < 600; ++i) {
        // 600 steps cover the punch's one second finely enough to catch each peak within the
        // tolerance below.
        host.Step(1.0 / 600);
        // The swing is about the card's own Z axis, measured from the rest rotation.
        float z = Signed((Quaternion::Inverse(rest) * tr.localRotation()).EulerAngles().z);
        most = std::max(most, z);
        least = std::min(least, z);
        float d = z - previous;
        // A turning point is a change of sign between two steps that moved. Steps without movement
        // keep the last direction, so a pause is not counted as a turn.
        if (d != 0 && direction != 0 && (d > 0) != (direction > 0))
            ++turns;
        if (d != 0)
            direction = d;
        previous = z;
    }
    // The first swing reaches the full 15 degrees, and the swing back reaches 15 * 0.5 = 7.5 on
    // the other side.
    EXPECT_NEAR(most, 15, 0.05);
    EXPECT_NEAR(least, -7.5f, 0.05) << "elasticity 0.5: the swing back reaches half as far";
    EXPECT_EQ(turns, 10) << "ten swings, out and back in turn, each ending in a turning point";
    EXPECT_LT(Quaternion::Angle(tr.localRotation(), rest), 1e-3f) << "ends at rest";
}

}  // namespace
}  // namespace wp
