// The HUD and the result screens in the real "Game" scene: timelines of the end scenes at their sums of
// times, the rewarded buttons, the level label, the shop badge and the scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/HintButton.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/CompleteText.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/GetHeartButton.h"
#include "game/services/AdsManager.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Friend.h"
#include "platform/Engine.h"
#include "platform/ParticleEffect.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/CaseName.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// Plays the real scene in a headless game, where time moves only when a test waits or steps, so a
// screen can be checked at the exact second something is due. The fixture brings each test to a
// table that takes taps: it writes a save, gets a rewarded video loading, starts the game and
// waits until the cards lie face down again. From there tests tap cards by code to win or fail,
// press buttons by object name, and read the outcome from the global Status flags, the saved data,
// the ad simulator's counters and the transforms. Timeline tests fix a start time and check just
// before and at each sum of delays. Tests of the memorizing phase or of times since the level
// start call the game's start directly, since the fixture's own start would wait that phase out.
class ScreensTest : public ::testing::Test {
protected:
    // Writes a save with `change` applied, starts the attempt with a rewarded video ready, and waits out the
    // memorizing phase.
    template <class F>
    void StartWith(F change) {
        game.WriteSave(change);
        game.local.ads->Init("key", {});
        game.local.ads->LoadRewardedVideo();
        game.Start();
        // The reward of a closed video is handed out through AdsManager. The check matters because
        // some tests call Start more than once on the same game, and a second manager must not be
        // added to the first.
        if (!AdsManager::instance)
            engine().CreateObject("AdsManager").AddComponent<AdsManager>();
        // The first three times make up the memorizing phase itself. The fourth lets the cards
        // finish turning back, because a card still on its way round is not yet a face-down card
        // to tap.
        game.Wait(p().cardMemoryDelayTime + p().cardFlipTime + p().cardMemoryTime + p().cardUndoTime);
    }
    void Start() {
        StartWith([](SaveData&) {});
    }
    Engine& engine() { return game.engine(); }
    static const Parameters& p() { return Parameters::Entity(); }
    SceneObject& Object(const char* name) { return game.Object(name); }
    bool Press(const char* name) { return game.Press(name); }
    // Taps wrong pairs until the level fails; the deciding tap is the last one, made now.
    void FailLevel() {
        // Each round opens one card of two different kinds, which is a wrong pair. The flag is
        // read before every round, so the helper stops at the tap that uses up the last heart and
        // does nothing if a result already shows. It returns void because GoogleTest's ASSERT
        // macros may stand only in void functions.
        while (!Status::isDisplayedResult) {
            while (Status::isCheckingAnswer)
                game.Wait(1.0 / 60);
            // The judgement flag drops before the wrong pair is back face down, so the undo time
            // has to pass too; the 0.02 s is a little more than one frame at 60 per second.
            game.Wait(p().cardUndoTime + 0.02);
            ASSERT_TRUE(game.TapCard(201));
            ASSERT_TRUE(game.TapCard(101));
        }
    }
    int Events(const char* name) { return game.Events(name); }

    test::HeadlessGame game;
};

TEST_F(ScreensTest, FailureScreenPartsComeUpAtTheirDelays) {
    Start();
    // Round delays replace the shipped ones so that the moments below are plain sums: with the 3 s
    // given to ShowFailUI, the title starts at 3 + 1 = 4 s. They are set before the screen is
    // created and shown.
    Parameters q = p();
    q.completeTextDelayTime = 1.0f;
    q.completeNextButtonDelayTime = 0.5f;
    Parameters::Set(q);
    // The screen is built straight from its template, without failing a level, so its timeline
    // starts at a known moment and no card animation runs before it.
    FailCanvas& screen =
        engine().Instantiate(GameSystem::instance->failCanvasTemplate, {}, Quaternion::Identity());
    Camera* camera = GameSystem::instance->dramaCamera->GetCamera();
    const double t0 = engine().clock.time;
    screen.ShowFailUI(camera, 3.0f);
    // Waits for what is left until `t` seconds after t0, so rounding does not add up over many
    // waits. After at(4.0), at(4.5) waits 0.5 s. Moments must be given in rising order, as the
    // clock cannot go back.
    auto at = [&](double t) { game.Wait(t0 + t - engine().clock.time); };
    auto& title = *screen.sceneObject().FindChild("FailText")->GetComponent<RectTransform>();
    SceneObject& heart = *screen.sceneObject().FindChild("heart");
    SceneObject& restart = *screen.sceneObject().FindChild("restart");
    const float titleStart = title.anchoredPosition.y;
    EXPECT_EQ(screen.GetComponent<Canvas>()->worldCamera.get(), camera);

    at(4.0);
    EXPECT_FLOAT_EQ(title.anchoredPosition.y, titleStart);
    at(4.5);
    // The slide takes half a second and the heart starts to grow only as it ends, hence a scale of
    // still exactly 0 here and 1 another half second later.
    EXPECT_FLOAT_EQ(title.anchoredPosition.y, -360);
    EXPECT_FLOAT_EQ(heart.transform().localScale().x, 0);
    at(5.0);
    EXPECT_FLOAT_EQ(heart.transform().localScale().x, 1);
    at(5.25);
    EXPECT_GT(heart.transform().localScale().x, 1.01f);  // pulsing towards 1.1
    EXPECT_FALSE(restart.activeSelf());
    // A look 0.01 s early and one at the moment itself pin the button to 5.5 s; the later check
    // alone would also pass if it came up too soon.
    at(5.5 - 0.01);
    EXPECT_FALSE(restart.activeSelf());
    at(5.5);
    EXPECT_TRUE(restart.activeSelf());
    at(7.0);  // back down after a whole second of pulse
    EXPECT_NEAR(heart.transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(ScreensTest, CompletionSceneRunsAtItsSumsOfTimes) {
    Start();
    GameSystem& gs = *GameSystem::instance;
    // Level 1 in catalogue order: the deciding pair is the last of the three kinds.
    ASSERT_TRUE(game.TapCard(201) && game.TapCard(201));
    // Gives the matched pair time to finish its animation before the next pair is opened.
    game.Wait(1.2);
    ASSERT_TRUE(game.TapCard(101) && game.TapCard(101));
    game.Wait(1.2);
    const Quaternion friendStart = gs.friend_->transform().rotation();
    const Quaternion doorStart = gs.door->transform().rotation();
    const Vector3 cameraStart = gs.dramaCamera->transform().position();
    ASSERT_TRUE(game.TapCard(301));
    ASSERT_TRUE(game.TapCard(301));
    const double t0 = engine().clock.time;
    auto at = [&](double t) { game.Wait(t0 + t - engine().clock.time); };
    // The result flag is already up at the deciding tap, before any of the end scene has played,
    // so t0 is the zero point for every sum below.
    ASSERT_TRUE(Status::isDisplayedResult);
    // The friend starts to turn once the last pair has flipped, joined, pulsed and flown to the
    // player. The door and the camera follow from that moment, and the confetti and the result
    // screen from the door's, so a change to one of these times shifts all that comes after it.
    const double turn =
        p().cardFlipTime + p().cardMoveToUnionTime + p().cardUnionTime + p().cardMoveToPlayerTime;
    const double door = turn + p().completeMoveCameraDelayTime;
    const double screen = door + p().completeConfettieDelayTime;
    auto confetti = [&] { return engine().Find("Confetti") != nullptr; };

    // In time order for the shipped record: the door and camera follow the turn by less than its length.
    at(turn);
    EXPECT_NEAR(Quaternion::Angle(gs.friend_->transform().rotation(), friendStart), 0, 0.01f);
    at(door - 0.01);
    EXPECT_TRUE(gs.puzzleCamera->sceneObject().activeSelf());
    EXPECT_NEAR(Quaternion::Angle(gs.door->transform().rotation(), doorStart), 0, 0.01f);
    at(door);
    EXPECT_FALSE(gs.puzzleCamera->sceneObject().activeSelf());
    // At the switch the drama camera must still stand where it started: its move begins with the
    // switch and is not already partly done when the player first sees through it.
    EXPECT_EQ(gs.dramaCamera->transform().position(), cameraStart);
    at(turn + p().completeAnimationTime);
    EXPECT_NEAR(Quaternion::Angle(gs.friend_->transform().rotation(), Quaternion::Euler(0, 270, 0)), 0,
                0.05f);
    // The door's 0.8 s is a fixed length and not one of the Parameters, so tuning the record does
    // not move this check relative to the door's start.
    at(door + 0.8);
    EXPECT_NEAR(Quaternion::Angle(gs.door->transform().rotation(), Quaternion::Euler(0, -20, 0)), 0, 0.05f);
    at(screen - 0.01);
    EXPECT_FALSE(confetti());
    at(screen);
    EXPECT_TRUE(confetti());
    at(door + p().completeMoveCameraTime);
    EXPECT_NEAR((gs.dramaCamera->transform().position() - Vector3{1.7f, 3.4f, -2.2f}).Magnitude(), 0, 1e-3f);

    SceneObject& canvas = gs.completeCanvas->sceneObject();
    auto& title = *canvas.FindChild("CompleteText")->GetComponent<RectTransform>();
    SceneObject& next = *canvas.FindChild("next");
    const float titleStart = title.anchoredPosition.y;
    // The title's resting place was read just above, at the end of the camera move. If that move
    // ended after the title's start, the value would be taken in mid-slide and the next check
    // would come too late, so the order is asserted first.
    ASSERT_LE(door + p().completeMoveCameraTime, screen + p().completeTextDelayTime);
    at(screen + p().completeTextDelayTime);
    EXPECT_FLOAT_EQ(title.anchoredPosition.y, titleStart);
    at(screen + p().completeTextDelayTime + 0.5);
    EXPECT_FLOAT_EQ(title.anchoredPosition.y, -360);
    at(screen + p().completeTextDelayTime + p().completeNextButtonDelayTime - 0.01);
    EXPECT_FALSE(next.activeSelf());
    at(screen + p().completeTextDelayTime + p().completeNextButtonDelayTime);
    EXPECT_TRUE(next.activeSelf());
    // Both widgets of the title carry the same word.
    EXPECT_EQ(title.GetComponent<Text>()->text, canvas.FindChild("outline")->GetComponent<Text>()->text);

    // The next button asks for an interstitial and deals level 2 without an old tween left running.
    Status::RC_AdsInterval = 0;  // no pacing in the way
    const int before = game.local.ads->interstitialsShown();
    game.local.ads->LoadInterstitial();
    game.Wait(game.local.ads->timing().loadSeconds + 0.1);
    ASSERT_TRUE(game.local.ads->IsInterstitialReady());
    ASSERT_TRUE(next.GetComponent<Button>()->Press());
    // Read before the next frame, while the new level has not yet started tweens of its own, so a
    // count of 0 means that the old scene's were all ended by the press.
    EXPECT_EQ(engine().tweens.activeCount(), 0);
    game.host.Step(0);
    EXPECT_EQ(game.local.ads->interstitialsShown(), before + 1);
    game.Wait(game.local.ads->timing().interstitialSeconds);  // the ad covers the new scene until it closes
    game.host.Step(0);  // the new scene's level start, as the game resumes
    ASSERT_TRUE(GameSystem::instance && GameSystem::instance->levelGenerator);
    // The value counts finished levels, so 1 means that level 2 is on the table.
    EXPECT_EQ(GameSystem::instance->levelGenerator->achievedLevel, 1);
}

// The next level is dealt under the full-screen ad that follows a win or a skip, and the ad pauses the game
// as on a phone: the level's memorizing phase runs in full once the ad has closed, not out of sight behind
// it.
TEST_F(ScreensTest, TheNextLevelsMemorizingWaitsForTheFullScreenAd) {
    struct Case {
        const char* name;
        bool skip;
    };
    const AdSimulator::Timing& t = game.local.ads->timing();
    // The undo time is left out here, unlike in StartWith: isMemorizing drops when the cards begin
    // to turn back, not when they lie face down.
    const double memorizing = p().cardMemoryDelayTime + p().cardFlipTime + p().cardMemoryTime;
    for (const Case& c : {Case{"interstitial after a win", false}, Case{"skip and its video", true}}) {
        SCOPED_TRACE(c.name);
        Start();
        double adSeconds = t.rewardedSeconds;
        if (c.skip) {
            ASSERT_TRUE(Press("skip"));
        } else {
            for (int code : {201, 101, 301}) {
                ASSERT_TRUE(game.TapCard(code) && game.TapCard(code));
                game.Wait(1.2);
            }
            game.Wait(7);
            Status::RC_AdsInterval = 0;  // no pacing in the way
            game.local.ads->SetInterstitialReady(true);
            SceneObject* next = GameSystem::instance->completeCanvas->sceneObject().FindChild("next");
            ASSERT_TRUE(next && next->activeSelf());
            ASSERT_TRUE(next->GetComponent<Button>()->Press());
            // The interstitial comes up in this frame of no length. The skip branch needs none, as
            // its video is already showing after the press.
            game.host.Step(0);
            adSeconds = t.interstitialSeconds;
        }
        ASSERT_NE(game.local.ads->showing().kind, AdSimulator::Kind::None);
        EXPECT_TRUE(engine().paused());
        EXPECT_FALSE(engine().focused());
        const double gameTime = engine().clock.time;
        // Waiting still moves the simulated ad along while the game is paused. Stopping 0.05 s
        // before the ad closes keeps the whole wait inside the pause, so the game clock can be
        // compared for exact equality.
        game.Wait(adSeconds - 0.05);
        EXPECT_EQ(engine().clock.time, gameTime) << "the game clock stands still under the ad";
        game.Wait(0.05 + 1.0 / 60);  // the ad closes; the next frame resumes the game and starts the level
        EXPECT_FALSE(engine().paused());
        EXPECT_TRUE(engine().focused());
        ASSERT_TRUE(GameSystem::instance && GameSystem::instance->levelGenerator);
        EXPECT_TRUE(Status::isMemorizing);
        // Had any of the phase run behind the ad, it would end early by that much. Looking 0.1 s
        // before its end and again at its end catches a loss of more than a tenth of a second.
        game.Wait(memorizing - 0.1);
        EXPECT_TRUE(Status::isMemorizing) << "the player sees the whole memorizing phase";
        game.Wait(0.1);
        EXPECT_FALSE(Status::isMemorizing);
    }
}

TEST_F(ScreensTest, EveryPraiseWordIsShownInBothWidgets) {
    Start();
    CompleteCanvas& screen =
        engine().Instantiate(GameSystem::instance->completeCanvasTemplate, {}, Quaternion::Identity());
    CompleteText& title = *screen.completeText;
    std::set<std::string> seen;
    // The word varies from call to call, and 400 calls leave ample room for each to come up.
    // Comparing whole sets fails both on a word that never shows and on one that is not in kWords.
    for (int i = 0; i < 400; ++i) {
        title.Show(0);
        EXPECT_EQ(title.GetComponent<Text>()->text, title.text->text);
        seen.insert(title.text->text);
    }
    EXPECT_EQ(seen, std::set<std::string>(CompleteText::kWords.begin(), CompleteText::kWords.end()));
}

TEST_F(ScreensTest, HeartButtonRequestsOneVideoAndASecondFailureGetsAFreshButton) {
    Start();
    FailLevel();
    game.Wait(10);
    SceneObject& heart = *GameSystem::instance->failCanvas->sceneObject().FindChild("heart");
    ASSERT_TRUE(game.local.ads->IsRewardedVideoAvailable());
    // Without analytics no event would be logged, and the count of one tap below would fail for a
    // reason that has nothing to do with the button.
    ASSERT_TRUE(Status::isAnalyticsInitialized);
    const int videos = game.local.ads->rewardedVideosShown();
    EXPECT_TRUE(Press("heart"));
    // The second press reaches the button but must neither show another video nor log another
    // event: the first one has used the button up until the reward is given.
    EXPECT_TRUE(Press("heart"));
    EXPECT_EQ(game.local.ads->rewardedVideosShown(), videos + 1);
    EXPECT_EQ(Events("tapped_RV_GetHeart"), 1);
    EXPECT_EQ(Status::rewardedType, AdsManager::RewardedType::GetHeart);
    ASSERT_EQ(GetHeartButton::instance.get(), heart.GetComponent<GetHeartButton>());

    // The reward dispatch when the video closes: the level goes on with one heart, the screen and its button
    // are gone once the game resumes.
    game.Wait(game.local.ads->timing().rewardedSeconds);
    EXPECT_FALSE(Status::isDisplayedResult);
    EXPECT_EQ(Status::rewardedType, AdsManager::RewardedType::None);
    // A Ref tests false once its object is destroyed, so this shows that the reward removed the
    // old button and left no stale instance behind for the next failure.
    EXPECT_FALSE(GetHeartButton::instance);
    game.host.Step(0);
    EXPECT_FALSE(engine().paused());
    EXPECT_EQ(engine().Find("heart"), nullptr);
    EXPECT_TRUE(GameSystem::instance->puzzleCamera->sceneObject().activeSelf());

    game.Wait(p().cardUndoTime + 2);  // the last judged pair turns back, a new video loads
    FailLevel();
    game.Wait(10);
    SceneObject& fresh = *GameSystem::instance->failCanvas->sceneObject().FindChild("heart");
    EXPECT_EQ(GetHeartButton::instance.get(), fresh.GetComponent<GetHeartButton>());
    // The flag spent on the first failure must not carry over, or the second failure screen would
    // show a heart button that ignores its press.
    EXPECT_TRUE(fresh.GetComponent<GetHeartButton>()->enableFlag);
    ASSERT_TRUE(game.local.ads->IsRewardedVideoAvailable());
    EXPECT_TRUE(Press("heart"));
    EXPECT_EQ(game.local.ads->rewardedVideosShown(), videos + 2);
}

TEST_F(ScreensTest, RestartWhileTheHeartPulsesReloadsWithNoOldTweenRunning) {
    Start();
    FailLevel();
    game.Wait(10);
    ASSERT_GT(engine().tweens.activeCount(), 0);  // the heart's endless pulse
    ASSERT_TRUE(Object("restart").GetComponent<Button>()->Press());
    // The endless pulse would never finish by itself, so the press has to end it before the scene
    // and the heart's transform go away. The count is taken before the frame in which the new
    // scene starts.
    EXPECT_EQ(engine().tweens.activeCount(), 0);
    game.host.Step(0);
    EXPECT_FALSE(Status::isDisplayedResult);
    EXPECT_EQ(SaveDataManager::saveData->achievedLevel, 0);
    EXPECT_EQ(engine().Find("FailCanvas"), nullptr);
}

// The heart button pulses on the failure screen for as long as it shows, and the hint button every twenty
// seconds on the table, unless the player asked for reduced motion.
TEST_F(ScreensTest, TheAidsPulseOnlyWithoutReducedMotion) {
    const double memorizing =
        p().cardMemoryDelayTime + p().cardFlipTime + p().cardMemoryTime + p().cardUndoTime;
    struct Case {
        const char* button;
        bool fail;    // on the failure screen, else on the table
        double wait;  // seconds from the failure, or from the memorizing's end, to the second of watching
    };
    // The hint's first pulse comes 20 seconds after the level's start.
    for (Case c : {Case{"heart", true, 10}, Case{"hint", false, 19.8 - memorizing}})
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (reduced ? ", reduced motion" : ""));
            // Set before Start so that the buttons have it from their first frame, and set on both
            // rounds because the engine's settings outlive a restart of the level.
            engine().settings.reducedMotion = reduced;
            Start();
            if (c.fail)
                FailLevel();
            // Start has already used up the memorizing time, so the hint's wait ends 19.8 s after
            // the level start. The thirty samples then cover 19.8 to 20.8 s, with the pulse due at
            // 20 s inside them.
            game.Wait(c.wait);
            const Transform& button = Object(c.button).transform();
            // Both start outside the range of scales a button takes, so the first sample replaces
            // them.
            float least = 10, most = 0;
            for (int i = 0; i < 30; ++i) {
                game.Wait(1.0 / 30);
                least = std::min(least, button.localScale().x);
                most = std::max(most, button.localScale().x);
            }
            if (reduced) {
                EXPECT_FLOAT_EQ(least, 1);
                EXPECT_FLOAT_EQ(most, 1);
            } else {
                EXPECT_GT(most - least, 0.05f);
            }
        }
}

TEST_F(ScreensTest, RefreshIsInertWhileAResultShowsAndReloadsOtherwise) {
    Start();
    // This reference does not keep the object alive: it turns false when the scene is destroyed,
    // which is how the test tells a reload from a press that did nothing.
    Ref<GameSystem> first = GameSystem::instance;
    FailLevel();
    EXPECT_TRUE(Press("refresh"));
    EXPECT_TRUE(first);
    EXPECT_EQ(Events("tapped_Refresh"), 0);
    // Called directly, without a video, only to clear the result so that the same button can be
    // tried again on the same table.
    GetHeartButton::instance->RewardedGetHeart();
    game.host.Step(0);
    EXPECT_TRUE(Press("refresh"));
    EXPECT_FALSE(first);  // the old scene is gone
    EXPECT_EQ(Events("tapped_Refresh"), Status::isAnalyticsInitialized ? 1 : 0);
}

// The label shows one more than the finished levels, so 149 gives LEVEL 150. The largest int is
// the edge case: adding one would overflow, and the label stays at 2147483647. A hard level shows
// its fixed words whatever the count.
struct LabelCase {
    int achievedLevel;
    bool isHardLevel;
    const char* text;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << (c.isHardLevel ? "hard " : "") << "achievedLevel " << c.achievedLevel << " shows " << c.text;
}
// ScreensTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelLabel : public ScreensTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LevelLabel, ShowsTheRunningCountOrTheHardLevel) {
    StartWith([](SaveData& s) {
        s.achievedLevel = GetParam().achievedLevel;
        s.isHardLevel = GetParam().isHardLevel;
    });
    Text& label = *Object("LevelText").GetComponent<Text>();
    EXPECT_EQ(label.text, GetParam().text);
    if (GetParam().isHardLevel) {
        EXPECT_EQ(label.color, (Color{1, 20.0f / 255, 60.0f / 255, 1}));
    } else {
        EXPECT_EQ(label.color, Color::White());
    }
}
INSTANTIATE_TEST_SUITE_P(Saves, LevelLabel,
                         ::testing::Values(LabelCase{0, false, "LEVEL 1"}, LabelCase{149, false, "LEVEL 150"},
                                           LabelCase{7, true, "HARD LEVEL"},
                                           LabelCase{2147483647, false, "LEVEL 2147483647"}),
                         test::PrintedName{});

class ShopBadge : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShopBadge, ShowsFromExactlyTheSkinPrice) {
    // The parameter is an offset from the price: -1 is one coin short and hides the badge, 0 is
    // exactly enough and shows it. Taking the price from the record keeps the test valid when the
    // price is tuned.
    const int coins = Parameters::Entity().skinPrice + GetParam();
    StartWith([coins](SaveData& s) { s.coins = coins; });
    SceneObject& badge = Object("badge");
    const bool shown = GetParam() >= 0;
    EXPECT_EQ(badge.GetComponent<Image>()->enabled, shown);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, shown ? 1.0f : 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Coins, ShopBadge, ::testing::Values(-1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // A test name may not contain a minus sign, so the -1 has to go
                             // through CaseName first.
                             return "price" + test::CaseName(std::to_string(info.param));
                         });

// Going from 98 to 99 keeps the saved random level, while reaching 100 draws a new one. A skipped
// hard level raises only the hard count and leaves achievedLevel at 5. At the largest int the
// count stays put instead of overflowing, and a level is still drawn.
struct SkipCase {
    int achievedLevel;
    bool isHardLevel;
    int nextLevel;
    int nextHardLevel;
    bool drawsRandom;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << (c.isHardLevel ? "hard " : "") << "achievedLevel " << c.achievedLevel << " to " << c.nextLevel
        << " hard " << c.nextHardLevel << (c.drawsRandom ? " random" : "");
}
class Skip : public ScreensTest, public ::testing::WithParamInterface<SkipCase> {};

// No time passes between the press and the checks, so the grant must already be in the save while
// the video is still on screen; closing the game during the video would not lose the level.
TEST_P(Skip, GrantsTheNextLevelBeforeTheVideo) {
    StartWith([](SaveData& s) {
        s.achievedLevel = GetParam().achievedLevel;
        s.isHardLevel = GetParam().isHardLevel;
        s.randomLevel = 5;  // below the random draw's range, so a draw shows
    });
    const int videos = game.local.ads->rewardedVideosShown();
    Ref<GameSystem> first = GameSystem::instance;
    EXPECT_TRUE(Press("skip"));
    EXPECT_EQ(game.local.ads->rewardedVideosShown(), videos + 1);
    EXPECT_FALSE(first);              // the next attempt is under way
    SaveDataManager::Load(engine());  // what the file says
    const SaveData& s = *SaveDataManager::saveData;
    EXPECT_EQ(s.achievedLevel, GetParam().nextLevel);
    EXPECT_EQ(s.achievedHardLevel, GetParam().nextHardLevel);
    EXPECT_FALSE(s.isHardLevel);
    EXPECT_EQ(s.randomLevel != 5, GetParam().drawsRandom);
    EXPECT_TRUE(s.achievedLevelLog.empty());
    EXPECT_EQ(Events("tapped_RV_Skip"), Status::isAnalyticsInitialized ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Levels, Skip,
                         ::testing::Values(SkipCase{98, false, 99, 0, false},
                                           SkipCase{99, false, 100, 0, true}, SkipCase{5, true, 5, 1, false},
                                           SkipCase{2147483647, false, 2147483647, 0, true}),
                         test::PrintedName{});

TEST_F(ScreensTest, SkipAndHintRefuseWhileAResultShowsAndWithoutAVideo) {
    Start();
    game.local.ads->SetRewardedAvailable(false);
    game.host.Step(0);
    EXPECT_TRUE(Press("skip"));
    EXPECT_TRUE(Press("hint"));
    EXPECT_EQ(game.local.ads->rewardedVideosShown(), 0);
    // A refused press must leave the hint button usable. Were the flag cleared without a video to
    // set it again, the button would stay dead for the rest of the level.
    EXPECT_TRUE(HintButton::instance->enableFlag);
    game.local.ads->SetRewardedAvailable(true);
    // A video has to be loaded again here, so that the result screen is the only reason left for
    // the refusals that follow.
    game.Wait(game.local.ads->timing().loadSeconds);
    FailLevel();
    EXPECT_TRUE(Press("skip"));
    EXPECT_TRUE(Press("hint"));
    EXPECT_EQ(game.local.ads->rewardedVideosShown(), 0);
    EXPECT_EQ(SaveDataManager::saveData->achievedLevel, 0);
}

TEST_F(ScreensTest, HintDuringMemorizingKeepsTapsBlockedUntilTheReplayedPhaseEnds) {
    SaveDataManager::Load(engine());
    game.local.ads->Init("key", {});
    game.local.ads->LoadRewardedVideo();
    game.Start();
    // The hint, granted one second in, does not cut the running phase short: the replay comes
    // after it, so the table opens at twice this length. If the phase took 3 s, that would be 6 s,
    // not 4.
    const double phase = p().cardMemoryDelayTime + p().cardFlipTime + p().cardMemoryTime;
    const double t0 = engine().clock.time;
    game.Wait(1.0);
    ASSERT_TRUE(Status::isMemorizing);
    HintButton::instance->enableFlag = false;  // as after a press
    HintButton::instance->RewardedHint();
    EXPECT_TRUE(HintButton::instance->enableFlag);
    double opened = -1;
    // Stops one frame short of the expected opening, with 1e-6 s to absorb rounding. `opened`
    // stays at -1 unless the table opens too early, and then it holds the time for the failure
    // message.
    while (engine().clock.time + 1.0 / 60 < t0 + 2 * phase - 1e-6 && opened < 0) {
        game.Wait(1.0 / 60);
        if (!Status::isMemorizing)
            opened = engine().clock.time - t0;
    }
    EXPECT_LT(opened, 0) << "the table opened " << opened << " s after the level start";
    // Slightly longer than a frame, which carries the clock from the loop's last step past the end
    // of the replay.
    game.Wait(0.02);
    EXPECT_FALSE(Status::isMemorizing);
    game.Wait(p().cardUndoTime);
    EXPECT_TRUE(game.TapCard(201));
    EXPECT_TRUE(GameSystem::instance->cardManager->openedCount == 1);
}

TEST_F(ScreensTest, HintButtonPulsesEveryTwentySecondsAndTheSkipButtonSlidesInAfterHalfASecond) {
    SaveDataManager::Load(engine());
    game.Start();
    SceneObject& hint = Object("hint");
    auto& skip = *Object("skip").GetComponent<RectTransform>();
    const float skipStart = skip.anchoredPosition.x;
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(skip.anchoredPosition.x, skipStart);
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(skip.anchoredPosition.x, -70);
    // The waits add up to 20.05 s from the level start, just inside the pulse; the next 0.35 s
    // lead to 20.4 s, when the button must be back at its normal size.
    game.Wait(19.0 + 0.05);
    EXPECT_GT(hint.transform().localScale().x, 1.02f);
    game.Wait(0.35);
    EXPECT_NEAR(hint.transform().localScale().x, 1.0f, 1e-4f);
}

// Behind the failure screen the hint button's pulses stop; the table that comes back with one more heart has
// them again.
TEST_F(ScreensTest, HintButtonPulsesAgainAfterOneMoreHeart) {
    Start();
    FailLevel();
    SceneObject& hint = Object("hint");
    game.Wait(25);  // a pulse falls due behind the result
    EXPECT_NEAR(hint.transform().localScale().x, 1.0f, 1e-4f);
    ASSERT_TRUE(Press("heart"));
    game.Wait(game.local.ads->timing().rewardedSeconds + 1);
    ASSERT_FALSE(Status::isDisplayedResult);
    // The samples span 21 s, longer than the twenty seconds between pulses, so one must fall
    // inside wherever the count resumes. A step of 0.05 s is short against a pulse of some tenths
    // of a second, so none slips between two samples.
    float largest = 0;
    for (int i = 0; i < 21 * 20; ++i) {
        game.Wait(0.05);
        largest = std::max(largest, hint.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.02f) << "no pulse in the twenty seconds after the table came back";
}

}  // namespace
}  // namespace wp
