/*
 * Drives an Engine through a headless host and checks hook order, object lifetime, transforms,
 * raycasts and camera maths. HookProbe components append "name:event" entries to a journal, which
 * the tests compare with the sequence they expect. A hook test registers a scene builder, loads it
 * with LoadSceneNow and then calls Step or Advance, because frame hooks, focus and pause notices
 * and destruction wait for the host to run a frame. The raycast and camera tests share the fixture
 * but query the scene as soon as its objects are placed, without running a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/CaseName.h"
#include "tests/support/HookProbe.h"

namespace wp {
namespace {

using test::HookProbe;
using Journal = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the host, whose shutdown still runs destruction hooks
    TempFolder dir;
    // Members are built in the order declared, so dir must stand above host, which takes its path,
    // and engine below it. Destruction runs the other way, so the folder outlives the host.
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
};

TEST_F(EngineTest, HooksRunInTheDocumentedOrder) {
    engine.scenes.Register("A", [&](Scene& s) {
        s.CreateObject("one").AddComponent<HookProbe>(journal, "one");
        s.CreateObject("two").AddComponent<HookProbe>(journal, "two");
    });
    // Creation hooks run inside this call, before any frame; the journal already holds both
    // entries when it returns.
    engine.LoadSceneNow("A");
    EXPECT_EQ(journal, (Journal{"one:created", "two:created"}));
    journal.clear();
    engine.SetPaused(true);
    engine.SetPaused(true);  // no change: no second hook
    engine.SetFocused(false);
    // The pause and focus changes above wait for this frame and arrive one event at a time, each
    // to every component in creation order. Being paused holds back the frame hooks, so none are
    // recorded.
    host.Step(0.1);
    EXPECT_EQ(journal, (Journal{"one:focused", "two:focused", "one:paused", "two:paused", "one:unfocused",
                                "two:unfocused"}))
        << "the launch's focus comes first, then the events in the order they came";
    EXPECT_DOUBLE_EQ(engine.clock.time, 0.0) << "a paused game does not advance its clock";
    journal.clear();
    engine.SetPaused(false);
    engine.scenes.Register("B", [](Scene&) {});
    // Only asks for the change. The next Step still runs scene A's full frame and destroys its
    // objects at the end of it.
    engine.scenes.Load("B");
    host.Step(0.1);
    // The first-frame hooks were held back by the pause and run now, for both components before
    // either gets its ordinary frame hook.
    EXPECT_EQ(journal, (Journal{"one:resumed", "two:resumed", "one:first-frame", "two:first-frame",
                                "one:frame", "two:frame", "one:destroyed", "two:destroyed"}));
}

// A launched application is focused, and its components hear so in the first frame, before its hooks.
TEST_F(EngineTest, TheFirstFrameDeliversTheFirstFocus) {
    engine.scenes.Register("A", [&](Scene& s) { s.CreateObject("p").AddComponent<HookProbe>(journal, "p"); });
    engine.LoadSceneNow("A");
    EXPECT_FALSE(engine.focused());
    // A step of zero seconds is still a whole frame: it delivers the focus and runs the hooks
    // without moving the clock.
    host.Step(0);
    EXPECT_TRUE(engine.focused());
    EXPECT_EQ(journal, (Journal{"p:created", "p:focused", "p:first-frame", "p:frame"}));
    journal.clear();
    engine.SetFocused(true);  // no change: no second notice
    host.Step(0);
    EXPECT_EQ(journal, (Journal{"p:frame"}));
}

TEST_F(EngineTest, SetPausedFalseResumes) {
    engine.scenes.Register("A", [&](Scene& s) { s.CreateObject("p").AddComponent<HookProbe>(journal, "p"); });
    engine.LoadSceneNow("A");
    engine.SetPaused(true);
    host.Step(0.5);
    engine.SetPaused(false);
    host.Step(0.5);
    // One second was stepped in all, but the half spent paused is not counted or made up later.
    EXPECT_DOUBLE_EQ(engine.clock.time, 0.5);
}

TEST_F(EngineTest, RefReadsEmptyOnceDestroyedAndHooksRunAtEndOfFrame) {
    engine.scenes.Register("A", [](Scene&) {});
    engine.LoadSceneNow("A");
    SceneObject& o = engine.CreateObject("probe");
    // Outside a scene builder the creation hook runs during AddComponent itself, so the journal
    // has its entry before the first Step.
    auto& probe = o.AddComponent<HookProbe>(journal, "p");
    Ref<HookProbe> ref(probe);
    Ref<SceneObject> objRef(o);
    EXPECT_EQ(journal, (Journal{"p:created"}));
    host.Step(0.1);
    // Destruction has two stages: references read empty as soon as this returns, while the
    // destroyed hook and the removal wait for the end of the next frame. Code holding a Ref must
    // therefore test it again after any call that may destroy.
    engine.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(journal.back(), "p:frame");
    host.Step(0.1);
    EXPECT_EQ(journal.back(), "p:destroyed");
    EXPECT_EQ(engine.Find("probe"), nullptr);
}

TEST_F(EngineTest, InactiveObjectsWaitForActivationBeforeTheirHooks) {
    SceneObject* child = nullptr;
    engine.scenes.Register("A", [&](Scene& s) {
        SceneObject& root = s.CreateObject("root");
        child = &root.CreateChild("child");
        child->AddComponent<HookProbe>(journal, "c");
        // Switched off while the builder is still running, before the load's pass over creation
        // hooks, so the child is skipped by that pass and by the frame that follows.
        child->SetActive(false);
    });
    engine.LoadSceneNow("A");
    host.Step(0.1);
    EXPECT_TRUE(journal.empty());
    // The missed creation hook runs inside this call, but the first-frame hook still waits for the
    // next Step.
    child->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:created"}));
    host.Step(0.1);
    EXPECT_EQ(journal, (Journal{"c:created", "c:first-frame", "c:frame"}));
}

// A creation hook that activates another object starts a pass over that object inside the scene load's own
// pass: both must run every hook once, the load's in creation order.
TEST_F(EngineTest, AnObjectActivatedFromACreationHookDuringALoadGetsItsHooks) {
    struct Activator : Component {
        SceneObject* target = nullptr;
        Journal* journal = nullptr;
        void OnCreated() override {
            // Recorded before the activation, so the entries of the inner pass come after this one
            // in the journal.
            journal->push_back("activator:created");
            target->SetActive(true);
        }
    };
    engine.scenes.Register("A", [&](Scene& s) {
        SceneObject& waiting = s.CreateObject("waiting");
        waiting.AddComponent<HookProbe>(journal, "w1");
        waiting.CreateChild("inner").AddComponent<HookProbe>(journal, "w2");
        // Switching off the parent also holds back the hooks of "inner", though that child was
        // never switched off itself.
        waiting.SetActive(false);
        s.CreateObject("before").AddComponent<HookProbe>(journal, "before");
        auto& activator = s.CreateObject("activator").AddComponent<Activator>();
        // Setting the pointers after AddComponent is early enough here, because creation hooks
        // wait until the builder has returned. On an object made outside a builder the hook would
        // already have run with null pointers.
        activator.target = &waiting;
        activator.journal = &journal;
        // These come after the activator, so they show that the outer pass carries on where it was
        // once the nested one ends, without skipping or repeating an object.
        for (const char* name : {"after1", "after2", "after3"})
            s.CreateObject(name).AddComponent<HookProbe>(journal, name);
    });
    engine.LoadSceneNow("A");
    EXPECT_EQ(journal, (Journal{"before:created", "activator:created", "w1:created", "w2:created",
                                "after1:created", "after2:created", "after3:created"}));
}

// "second" has already run a frame when "first" is activated. The order must follow creation, not
// the time a component started, so "first" goes ahead of it from its very first frame.
TEST_F(EngineTest, EveryFrameHooksKeepCreationOrderWhenAnEarlierComponentStartsLate) {
    SceneObject* first = nullptr;
    engine.scenes.Register("A", [&](Scene& s) {
        first = &s.CreateObject("first");
        first->AddComponent<HookProbe>(journal, "first");
        first->SetActive(false);
        s.CreateObject("plain").AddComponent<Component>();  // no every-frame hook of its own
        s.CreateObject("second").AddComponent<HookProbe>(journal, "second");
    });
    engine.LoadSceneNow("A");
    host.Step(0.1);
    first->SetActive(true);
    // Cleared after the activation, which has just recorded first:created, so that only the two
    // frames below are compared.
    journal.clear();
    host.Step(0.1);
    host.Step(0.1);
    EXPECT_EQ(journal,
              (Journal{"first:first-frame", "first:frame", "second:frame", "first:frame", "second:frame"}));
}

TEST_F(EngineTest, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
    engine.scenes.Register("A", [&](Scene& s) {
        // Without frame entries the journal holds only the rarer events that the counts below look
        // for.
        s.CreateObject("kept").AddComponent<HookProbe>(journal, "kept").recordFrames = false;
        s.CreateObject("gone").AddComponent<HookProbe>(journal, "gone").recordFrames = false;
    });
    engine.LoadSceneNow("A");
    engine.KeepAcrossLoads(*engine.Find("kept"));
    // Loading the same scene again runs its builder a second time, so two objects named "kept"
    // exist afterwards: the old one and a new one.
    engine.scenes.Load("A");
    host.Step(0.1);
    ASSERT_NE(engine.Find("kept"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "gone:destroyed"), 1);
    // Find could return either of the two, so it is this count of zero that shows the first one
    // survived.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept:destroyed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept:created"), 2) << "the new scene made another";
}

TEST_F(EngineTest, DelayedCallsFireAtTheirTimeAndDieWithTheirObject) {
    engine.scenes.Register("A", [](Scene&) {});
    engine.LoadSceneNow("A");
    host.Step(0);  // the launch frame, which delivers the first focus
    SceneObject& o = engine.CreateObject("probe");
    auto& probe = o.AddComponent<HookProbe>(journal, "p");
    probe.recordFrames = false;
    probe.ScheduleTick(0.5f);
    // The first tick comes after 0.25 seconds and then one every second: 0.25, 1.25, 2.25 and so
    // on. The single call above is due at 0.5.
    probe.ScheduleTicks(0.25f, 1.0f);
    journal.clear();
    host.Advance(0.25);
    EXPECT_EQ(journal, (Journal{"p:first-frame", "p:tick"}));
    host.Advance(0.25);
    // The three entries are the first-frame hook, the repeat at 0.25 and the single call at 0.5.
    EXPECT_EQ(journal.size(), 3u);
    host.Step(10.0);  // one long frame catches up every repeat that fell due
    // The long frame takes the time from 0.5 to 10.5. The repeats due at 1.25 up to 10.25 are ten,
    // on top of the two ticks already recorded.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:tick"), 2 + 10);
    engine.Destroy(o);
    host.Advance(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:tick"), 12);
}

TEST_F(EngineTest, TemplatesInstantiateAtAPoseAndRunCreationAfterSetUp) {
    engine.scenes.Register("A", [](Scene&) {});
    engine.LoadSceneNow("A");
    // The build function fills in the root and returns the component that Instantiate hands back.
    // Creation hooks wait until it has finished, so "built" comes before "made:created" although
    // the component is added first.
    Template<HookProbe> tmpl("probe", [&](SceneObject& root) -> HookProbe& {
        auto& p = root.AddComponent<HookProbe>(journal, "made");
        journal.push_back("built");
        return p;
    });
    HookProbe& made = engine.Instantiate(tmpl, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(journal, (Journal{"built", "made:created"}));
    EXPECT_EQ(made.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(made.transform().eulerAngles().y, 90, 1e-3);
}

struct EulerCase {
    Vector3 euler;
};
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "x" << c.euler.x << " y" << c.euler.y << " z" << c.euler.z;
}
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
// Compares rotations rather than angles, since one rotation has many sets of Euler angles: -90 and
// 270 are the same turn. Comparing the numbers themselves would fail on correct results.
TEST_P(EulerRoundTrip, AnglesComeBackAsTheSameRotation) {
    Quaternion q = Quaternion::Euler(GetParam().euler);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 1e-2f);
}
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 180, 0}}, EulerCase{{-90, 0, 0}},
                                           EulerCase{{30, 45, 60}}, EulerCase{{90, 10, 0}},
                                           EulerCase{{0, 0, 10}}, EulerCase{{170, 200, 350}}),
                         test::PrintedName{});

TEST(Transform, ChildFollowsParentPoseAndScale) {
    TempFolder dir;
    headless::HeadlessHost host({.dataDirectory = dir.path()});
    SceneObject& parent = host.engine().CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    Vector3 p = child.transform().position();
    // The parent's scale stretches the child's offset (0, 0, 1) to (0, 0, 2), the turn of 90
    // degrees about y swings it to (2, 0, 0), and the parent's position adds 1, giving x = 3.
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    child.transform().SetPosition({1, 5, 0});
    // Setting a world position goes back through the parent: 5 units up, divided by the scale of
    // 2, is 2.5 in local units. The turn about y leaves the height alone.
    EXPECT_NEAR(child.transform().localPosition().y, 2.5, 1e-5);
}

// Places a camera at z = -5 looking along +z in an otherwise empty scene, so boxes near the origin
// lie straight ahead of it.
class RaycastTest : public EngineTest {
protected:
    void SetUp() override {
        engine.scenes.Register("A", [](Scene&) {});
        engine.LoadSceneNow("A");
        SceneObject& cam = engine.CreateObject("camera");
        cam.transform().SetPosition({0, 0, -5});
        camera = &cam.AddComponent<Camera>();
    }
    // Adds a collider of the default size, one unit along each side, so a box at the origin has
    // its front face at z = -0.5.
    BoxCollider& Box(const char* name, Vector3 at) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<BoxCollider>();
    }
    // Pixel (360, 640) is the middle of a 720 by 1280 screen, so the ray runs along the camera's
    // axis. The distance is measured from the ray's start on the near plane, not from the camera.
    bool CastCentre(float maxDistance, RaycastHit& hit) {
        return Physics::Raycast(engine, camera->ScreenPointToRay({360, 640}), maxDistance, hit);
    }
    Camera* camera = nullptr;
};

TEST_F(RaycastTest, NearestBoxWithinReachIsHit) {
    Box("far", {0, 0, 2});
    Box("near", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(CastCentre(6, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5 - 0.3, 1e-4);  // from the near plane to the box's front face
}

TEST_F(RaycastTest, ReachIgnoredLayerAndInactiveObjectsLimitHits) {
    BoxCollider& box = Box("box", {0, 0, 0});
    RaycastHit hit;
    // The front face is 4.5 - 0.3 = 4.2 from the ray's start, just past a reach of 4.
    EXPECT_FALSE(CastCentre(4.0f, hit)) << "beyond the maximum distance";
    box.sceneObject().SetLayer(SceneObject::kIgnoreRaycastLayer);
    EXPECT_FALSE(CastCentre(6, hit));
    // Back on an ordinary layer, so that the next miss can come only from the object being
    // inactive.
    box.sceneObject().SetLayer(0);
    box.sceneObject().SetActive(false);
    EXPECT_FALSE(CastCentre(6, hit));
}

TEST_F(RaycastTest, RotatedScaledBoxAndOrthographicCamera) {
    BoxCollider& box = Box("box", {1.5f, 0, 0});
    box.transform().SetEulerAngles({0, 0, 45});
    box.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Vector3 screen = camera->WorldToScreenPoint({1.5f, 0, 0});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(engine, camera->ScreenPointToRay({screen.x, screen.y}), 6, hit));
    camera->orthographic = true;
    camera->orthographicSize = 4;
    screen = camera->WorldToScreenPoint({1.5f, 0.3f, 0});
    // At half size and turned by 45 degrees, the box's corner reaches about 0.354 above its
    // centre. A point 0.3 up is inside, while the same box without the turn would end at 0.25, so
    // the hit depends on the rotation.
    ASSERT_TRUE(Physics::Raycast(engine, camera->ScreenPointToRay({screen.x, screen.y}), 6, hit));
    EXPECT_NEAR(hit.point.x, 1.5, 1e-4);
    EXPECT_NEAR(hit.point.y, 0.3, 1e-4);
    // 0.45 is beyond the corner at 0.354, but a box of full size would still cover it, so this
    // miss depends on the scale.
    screen = camera->WorldToScreenPoint({1.5f, 0.45f, 0});  // outside the rotated half-size box
    EXPECT_FALSE(Physics::Raycast(engine, camera->ScreenPointToRay({screen.x, screen.y}), 6, hit));
}

// The pixel a world point is drawn at (through the matrices the renderer uses) and the ray a tap at that
// pixel casts must agree, for ordinary cameras and for the settings the camera has to keep sane (no field of
// view, a near plane on the eye, no orthographic size).
struct LensCase {
    const char* name;
    bool orthographic;
    float fieldOfView, orthographicSize, nearClipPlane;
};
void PrintTo(const LensCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the scene and camera from RaycastTest and the lens from the parameter. Each lens is
// checked in both directions, from world point to pixel and from pixel to ray, so one direction
// cannot change without the other.
class CameraModelTest : public RaycastTest, public ::testing::WithParamInterface<LensCase> {};

TEST_P(CameraModelTest, ThePixelAPointIsDrawnAtCastsARayThroughIt) {
    const LensCase& c = GetParam();
    engine.screen = {.width = 720, .height = 1280};
    camera->orthographic = c.orthographic;
    camera->fieldOfView = c.fieldOfView;
    camera->orthographicSize = c.orthographicSize;
    camera->nearClipPlane = c.nearClipPlane;
    camera->transform().SetEulerAngles({80, 10, 0});
    camera->transform().SetPosition({0, 3.9f, -2.8f});
    const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{0.01f, 0, 0.02f}, Vector3{-0.002f, 0.001f, 0.003f}}) {
        // Clip space by hand, perspective divide included, then to pixels with y down.
        Vector3 v = viewProj.MultiplyPoint3x4(world);
        // MultiplyPoint3x4 leaves out the matrix's bottom row, so w is worked out here from row 3.
        // With an orthographic lens it is 1 and the division below changes nothing.
        float w = viewProj.at(3, 0) * world.x + viewProj.at(3, 1) * world.y + viewProj.at(3, 2) * world.z +
                  viewProj.at(3, 3);
        // A point behind the eye has a negative w, and dividing by it would mirror the point into
        // a believable but wrong pixel.
        ASSERT_GT(w, 0);
        // The divided coordinates run from -1 to 1. An x of 0.5 gives (0.5 + 1) * 0.5 * 720 = 540,
        // and a y of 1, the top edge, gives row 0.
        Vector2 pixel{(v.x / w + 1) * 0.5f * 720, (1 - v.y / w) * 0.5f * 1280};
        Vector3 screen = camera->WorldToScreenPoint(world);
        // A few float steps of the pixel: far off screen for the degenerate lenses, a twentieth of a pixel on
        // it.
        EXPECT_NEAR(screen.x, pixel.x, std::max(0.05f, std::abs(pixel.x) * 1e-6f)) << "world x " << world.x;
        // The relative part takes over from the fixed 0.05 once a coordinate passes 50,000 pixels.
        EXPECT_NEAR(screen.y, pixel.y, std::max(0.05f, std::abs(pixel.y) * 1e-6f)) << "world x " << world.x;
        Ray ray = camera->ScreenPointToRay(pixel);
        Vector3 toPoint = world - ray.origin;
        float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0) << "the point lies in front of the ray's start";
        // Taking away the part of toPoint that runs along the ray leaves the shortest distance
        // from the point to the ray. This holds only while the direction has unit length.
        EXPECT_LT((toPoint - ray.direction * along).Magnitude(), 1e-3f) << "world x " << world.x;
    }
}

// A box's extent on screen is worked out from pairs of its corners where the camera allows: it must be the
// very numbers the eight corners give one by one.
TEST_F(RaycastTest, ABoxsScreenExtentIsTheExtentOfItsCorners) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 turn;  // the camera's Euler angles
        Vector3 lo, hi;
    };
    // The camera stands at z = -4.7, so the box from z = -6 to 1 has corners on both sides of the
    // eye. The flat box has equal near and far z, and an empty turn means no rotation.
    const Case cases[] = {
        {"unturned, in front", false, {}, {-0.38f, -0.02f, -0.27f}, {0.41f, 1.58f, 0.27f}},
        {"unturned, off to one side", false, {}, {1.2f, 2.5f, 3.0f}, {2.0f, 4.1f, 3.3f}},
        {"flat box", false, {}, {-0.45f, -0.6f, 0}, {0.45f, 0.6f, 0}},
        {"unturned, partly behind the eye", false, {}, {-1, -1, -6}, {1, 1, 1}},
        {"turned", false, {10, 25, 0}, {-0.38f, -0.02f, -0.27f}, {0.38f, 1.58f, 0.27f}},
        {"orthographic", true, {}, {-0.38f, -0.02f, -0.27f}, {0.38f, 1.58f, 0.27f}},
    };
    engine.screen = {.width = 1280, .height = 720};
    camera->fieldOfView = 70;
    camera->transform().SetPosition({0.3f, 1.1f, -4.7f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographic = c.orthographic;
        camera->transform().SetEulerAngles(c.turn);
        // Starts inside out, so the first corner replaces both bounds.
        Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            Vector3 p = camera->WorldToScreenPoint(
                {(i & 1) ? c.hi.x : c.lo.x, (i & 2) ? c.hi.y : c.lo.y, (i & 4) ? c.hi.z : c.lo.z});
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        // Built inside the loop, after this case's lens and turn have been set on the camera.
        const Camera::Projection::Extent e = Camera::Projection(*camera).ScreenExtent(c.lo, c.hi);
        // Exact equality is intended: the shortcut must end in the same floats as
        // WorldToScreenPoint, so even a harmless reordering of its arithmetic can fail here.
        EXPECT_EQ(e.min.x, min.x);
        EXPECT_EQ(e.min.y, min.y);
        EXPECT_EQ(e.max.x, max.x);
        EXPECT_EQ(e.max.y, max.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Lenses, CameraModelTest,
                         ::testing::Values(LensCase{"perspective", false, 60, 5, 0.3f},
                                           LensCase{"orthographic", true, 60, 4.85f, 0.3f},
                                           LensCase{"no_field_of_view", false, 0, 5, 0.3f},
                                           LensCase{"near_plane_on_the_eye", false, 60, 5, 0},
                                           LensCase{"no_orthographic_size", true, 60, 0, 0.3f}),
                         [](const ::testing::TestParamInfo<LensCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence the underscores in the lens names.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wp
