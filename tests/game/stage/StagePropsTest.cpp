// The stage props of the end scenes and the first level: friend, door, drama camera, tutorial finger, camera
// framing and floor, each on a bare stage with distinct times, checked at their sums of times.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/CameraPosition.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Finger.h"
#include "game/stage/Friend.h"
#include "game/stage/Ground.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderers.h"
#include "tests/support/CaseName.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

constexpr float kTolerance = 0.05f;  // degrees

// Sets up parameters and a fresh save for the props, and compares poses with a small tolerance.
// Each test builds its own object, calls Mark() and then checks the pose just before and at the
// end of each stage of a movement.
class StagePropsTest : public test::CardStageTest {
protected:
    StagePropsTest() {
        Parameters q = test::CardTestParameters();
        q.completeMoveCameraTime = 1.5f;
        // Seven colours and three textures split the background ids: 0 to 6 are plain floors, 7 to
        // 9 premium ones.
        q.backgroundColors = {{0, 0, 0, 1},    {0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1},
                              {0.4f, 0, 0, 1}, {0.5f, 0, 0, 1}, {0.6f, 0, 0, 1}};
        q.backgroundTextures = {"Floor7", "Floor8", "Floor9"};
        Parameters::Set(q);
        // A new save for each test, since the floor test writes the equipped background into it.
        SaveDataManager::saveData = std::make_unique<SaveData>();
    }

    static void ExpectRotation(const Transform& t, Vector3 euler) {
        // Measures the angle between the two rotations because Euler angles are ambiguous: a turn
        // of -20 degrees can read back as 340.
        EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(euler)), 0, kTolerance)
            << "at euler " << t.eulerAngles().x << ", " << t.eulerAngles().y << ", " << t.eulerAngles().z;
    }
    static void ExpectPosition(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    Friend& MakeFriend() {
        SceneObject& o = engine.CreateObject("Friend");
        o.transform().SetPosition({0.7f, 1, 1.9f});
        o.transform().SetEulerAngles({0, 180, 0});
        o.AddComponent<Animator>().triggers = {"Hug", "GoIn", "Angry", "Idle"};
        Friend& f = o.AddComponent<Friend>();
        f.Init();
        return f;
    }
    static std::string Last(const Friend& f) { return f.GetComponent<Animator>()->lastTrigger(); }
};

TEST_F(StagePropsTest, FriendTurnsToTheAvatarAndHugsOneTurnLengthAfterTheTurn) {
    Friend& f = MakeFriend();
    // With d the delay and a the length of a turn, the friend stands still until d, has turned a
    // quarter by d + a, and hugs at d + 2a.
    const float d = 0.75f, a = p.completeAnimationTime;
    Mark();
    f.LookAtPlayer(d);
    AdvanceTo(d);
    ExpectRotation(f.transform(), {0, 180, 0});
    AdvanceTo(d + a);
    ExpectRotation(f.transform(), {0, 270, 0});
    EXPECT_EQ(Last(f), "");
    AdvanceTo(d + 2 * a - 0.02);
    EXPECT_EQ(Last(f), "");
    AdvanceTo(d + 2 * a);
    EXPECT_EQ(Last(f), "Hug");
}

TEST_F(StagePropsTest, FriendGoesInAndResetBringsItBackToTheRecordedPlaceAndPose) {
    Friend& f = MakeFriend();
    const float d = 0.5f, a = p.completeAnimationTime;
    Mark();
    f.GoIn(d);
    // Checked 0.02 seconds early to show that the trigger waits for the turn to finish.
    AdvanceTo(d + a - 0.02);
    EXPECT_EQ(Last(f), "");
    AdvanceTo(d + a);
    EXPECT_EQ(Last(f), "GoIn");
    ExpectRotation(f.transform(), {0, 270, 0});
    // Moved by hand to a place it never visits, so that the check after Reset() cannot pass by
    // accident.
    f.transform().SetPosition({3, 3, 3});
    engine.tweens.KillAll();
    f.Reset();
    ExpectPosition(f.transform().position(), {0.7f, 1, 1.9f});
    ExpectRotation(f.transform(), {0, 180, 0});
    EXPECT_EQ(Last(f), "Idle");
}

TEST_F(StagePropsTest, FriendGetsAngryOnlyOnceUntilReset) {
    Friend& f = MakeFriend();
    f.GoIn(0);  // records the pose Reset returns to
    engine.tweens.KillAll();
    Animator& animator = *f.GetComponent<Animator>();
    const std::int32_t angry = Animator::StringToHash("Angry");
    // Plays the given number of moves and counts those that fired \"Angry\". The trigger count
    // must have risen too, because the last trigger stays \"Angry\" through later moves that fire
    // nothing. One frame of completeAnimationTime lets each move run its course.
    auto angryCount = [&](int moves) {
        int count = 0;
        for (int i = 0; i < moves; ++i) {
            std::uint64_t before = animator.triggerCount();
            f.MoveToPlayer();
            engine.Frame(p.completeAnimationTime);
            if (animator.triggerCount() > before && animator.lastTriggerId() == angry)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(angryCount(3), 1);
    // Three moves have carried it from x 0.7 to -0.5, so the friend goes on moving after its anger
    // has been shown.
    EXPECT_NEAR(f.transform().position().x, -0.5f, 1e-4f);
    f.Reset();
    EXPECT_EQ(angryCount(2), 1);
}

TEST_F(StagePropsTest, DoorSwingsOpenAndEveryOpenAfterAResetStartsFromClosed) {
    SceneObject& o = engine.CreateObject("Door");
    // The closed door stands at 10 degrees instead of 0, so a swing to a fixed angle can be told
    // from one relative to the start: 30 degrees back from 10 is -20.
    o.transform().SetEulerAngles({0, 10, 0});
    Door& door = o.AddComponent<Door>();
    // The second round fails if Reset() leaves the door or its notion of closed anywhere but at
    // the first angle.
    for (int round = 0; round < 2; ++round) {
        Mark();
        door.Open(1.0f);
        AdvanceTo(1.0);
        ExpectRotation(o.transform(), {0, 10, 0});
        AdvanceTo(1.8);
        ExpectRotation(o.transform(), {0, -20, 0});
        engine.tweens.KillAll();
        door.Reset();
        ExpectRotation(o.transform(), {0, 10, 0});
    }
    // A reset halfway through the swing also closes it.
    door.Open(0);
    // Opening takes 0.8 seconds, so 0.3 stops the door partway.
    engine.Frame(0.3);
    engine.tweens.KillAll();
    door.Reset();
    ExpectRotation(o.transform(), {0, 10, 0});
}

TEST_F(StagePropsTest, DramaCameraGlidesToEachSideViewAndResetReturnsToThePoseBeforeTheFailure) {
    SceneObject& o = engine.CreateObject("DramaCamera");
    o.AddComponent<Camera>();
    DramaCamera& camera = o.AddComponent<DramaCamera>();
    camera.Init();
    EXPECT_EQ(camera.GetCamera(), o.GetComponent<Camera>());
    const Vector3 rest{0, 1, -7.5f};
    // Holds the method to call, so that the winning and the losing view go through the same
    // checks.
    struct Move {
        void (DramaCamera::*start)(float);
        Vector3 position, euler;
    };
    for (const Move& m : {Move{&DramaCamera::CompleteMove, {1.7f, 3.4f, -2.2f}, {20, -20, 0}},
                          Move{&DramaCamera::FailMove, {-2.3f, 3.4f, -2.2f}, {20, 20, 0}}}) {
        // Put back by hand before each move, because the move before has left the camera at its
        // side view.
        o.transform().SetPosition(rest);
        o.transform().SetRotation(Quaternion::Identity());
        Mark();
        (camera.*m.start)(0.5f);
        AdvanceTo(0.5);
        ExpectPosition(o.transform().position(), rest);
        AdvanceTo(0.5 + p.completeMoveCameraTime);
        ExpectPosition(o.transform().position(), m.position);
        ExpectRotation(o.transform(), m.euler);
    }
    // Reset() follows the failure move here and must return to the pose the camera had when that
    // move began.
    camera.Reset();
    ExpectPosition(o.transform().position(), rest);
    ExpectRotation(o.transform(), {0, 0, 0});
}

TEST_F(StagePropsTest, FingerWaitsForTheCardsToTurnBackThenMovesOnTheFirstTapAndGoesOnTheSecond) {
    SceneObject& o = engine.CreateObject("TutorialFinger");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    // Hidden at first, so the sprite being enabled later shows that the finger did it.
    sprite.enabled = false;
    Finger& finger = o.AddComponent<Finger>();
    o.transform().SetPosition({0.5f, -1, -2.8f});
    // The cards' delay, turn up, time to memorise and turn back; the finger may show only when
    // they lie face down again.
    const double active = p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardFlipTime;
    Mark();
    finger.Show();
    AdvanceTo(active - 0.02);
    // An early tap must not use up the first tap, or the finger would go away one tap too soon.
    host.Tap({10, 10});  // before it is shown: ignored
    EXPECT_FALSE(sprite.enabled);
    EXPECT_TRUE(finger.isFirstTap);
    AdvanceTo(active);
    EXPECT_TRUE(sprite.enabled);
    EXPECT_TRUE(finger.isDesplayed);
    host.Tap({700, 1200});  // anywhere, not on a card
    EXPECT_FALSE(finger.isFirstTap);
    // The first tap moves the finger in y only, from -1 to -2.8, and the next one switches the
    // whole object off.
    ExpectPosition(o.transform().position(), {0.5f, -2.8f, -2.8f});
    EXPECT_TRUE(o.activeSelf());
    host.Tap({10, 10});
    EXPECT_FALSE(finger.isDesplayed);
    EXPECT_FALSE(o.activeSelf());
}

struct AspectCase {
    int width, height;
    Vector3 position;
    float size;
};
// GoogleTest finds this overload by the type's namespace and prints the case as, say, 1080x1920.
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}
class CameraAspect : public StagePropsTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraAspect, PositionTiltAndSizeFollowTheScreenShape) {
    // The shape has to be set before the component is added, as that is when the camera reads it.
    engine.screen.width = GetParam().width;
    engine.screen.height = GetParam().height;
    SceneObject& o = engine.CreateObject("Camera");
    // A size that no case expects, so a camera left unframed fails.
    o.AddComponent<Camera>().orthographicSize = 1;
    o.AddComponent<CameraPosition>();  // frames itself when created
    ExpectPosition(o.transform().position(), GetParam().position);
    ExpectRotation(o.transform(), {80, 0, 0});
    EXPECT_FLOAT_EQ(o.GetComponent<Camera>()->orthographicSize, GetParam().size);
}
// 1080x1920 is exactly 9:16, or 0.5625. 1000x1781 is only a little narrower, about 0.5615, yet
// already gets the values of the tall 1080x2400 screen. The square matches none of the special
// shapes and ends up with the same values as 9:16.
INSTANTIATE_TEST_SUITE_P(Screens, CameraAspect,
                         ::testing::Values(AspectCase{1080, 1350, {0, 3.9f, -2.8f}, 3.45f},
                                           AspectCase{1080, 1920, {0, 3.9f, -2.3f}, 4.85f},
                                           AspectCase{1080, 2400, {0, 3.9f, -2.8f}, 5.45f},
                                           AspectCase{1080, 1080, {0, 3.9f, -2.3f}, 4.85f},
                                           AspectCase{1000, 1781, {0, 3.9f, -2.8f}, 5.45f}),
                         test::PrintedName{});

TEST_F(StagePropsTest, PlainFloorsColourAPrivateCopyAndPremiumFloorsTextureTheSharedMaterial) {
    auto plain = std::make_shared<Material>("Ground");
    auto premium = std::make_shared<Material>("PremiumGround");
    auto makeGround = [&](int background) -> Ground& {
        // The background is chosen in the save before the component exists, since the floor looks
        // it up there.
        SaveDataManager::saveData->equipBackgroundId = background;
        SceneObject& o = engine.CreateObject("Ground");
        o.AddComponent<MeshRenderer>().sharedMaterials = {plain};
        auto& ground = o.AddComponent<Ground>();
        ground.premiumGroundMaterial = premium;
        ground.Init();  // the scene sets the premium material before creation; here it comes after
        return ground;
    };
    Ground& three = makeGround(3);
    auto* renderer3 = three.GetComponent<MeshRenderer>();
    ASSERT_TRUE(three.material);
    // A plain floor swaps its renderer over to a copy of the material and colours that, so the
    // shared one stays white for other users.
    EXPECT_EQ(renderer3->sharedMaterials[0], three.material);
    EXPECT_NE(three.material, plain);
    EXPECT_EQ(three.material->color(), p.backgroundColors[3]);
    EXPECT_EQ(plain->color(), Color::White());

    Ground& nine = makeGround(9);
    // A premium floor makes no copy: the renderer gets the shared material itself, and its texture
    // is set there. Id 9 takes the third texture, as the first one belongs to id 7.
    EXPECT_FALSE(nine.material);
    EXPECT_EQ(nine.GetComponent<MeshRenderer>()->sharedMaterials[0], premium);
    EXPECT_EQ(premium->mainTexture, "Floor9");

    engine.Destroy(three.sceneObject());
    // A frame of no length lets the destruction take effect before the shared material is looked
    // at again.
    engine.Frame(0);
    EXPECT_EQ(plain->color(), Color::White());
}

}  // namespace
}  // namespace wp
