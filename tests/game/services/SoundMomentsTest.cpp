// The sound effects are heard at the moments a player expects them, on the headless clock: the sources'
// requests are recorded with their game time, as a back end would take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/CoinCounterText.h"
#include "game/progress/SaveDataManager.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// One frame at 60 frames a second, the most a sound may lag behind its due time.
constexpr double kFrame = 1.0 / 60;

// Plays a headless game and gathers every requested sound in `heard`. The helpers here call
// Listen() after they act; a test that acts on the game directly has to call it itself, or the
// request is picked up only by a later helper.
class SoundMomentsTest : public ::testing::Test {
protected:
    struct Heard {
        std::string clip;
        double time;
    };

    // Returns once the cards have been dealt, shown and turned back, so that a test can tap
    // straight away. The four times are the delay, the turn up, the time to memorise and the turn
    // back.
    void Start() {
        game.Start();
        Listen();
        game.Wait(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime);
        Listen();
    }
    // Takes what every source was asked to play, as the back end does after each frame.
    void Listen() {
        // ExpectOnceAt() counts entries, so it relies on a request being handed over a single time
        // however often this runs.
        for (AudioSource* a : AudioSource::Active(game.engine()))
            for (const AudioSource::Played& played : a->TakePlayed())
                heard.push_back({played.clip, played.time});
    }
    void Wait(double seconds) {
        game.Wait(seconds);
        Listen();
    }
    double Now() { return game.engine().clock.time; }
    // The assertion returns from this helper only. After a tap that fails, the calling test is
    // marked as failed but carries on.
    void Tap(int code) {
        ASSERT_TRUE(game.TapCard(code)) << code;
        Listen();
    }
    // Packs type and id into one number, so type 2 with id 7 becomes 207. Both cards of a pair
    // have the same code, and cards that are already open or gone are listed too.
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards)
            codes.push_back(static_cast<int>(c->clothesType) * 100 + c->id);
        return codes;
    }
    // Two codes of cards lying face down that differ.
    std::pair<int, int> UnlikePair() {
        // Keeps the codes for which a card can still be found, then pairs the first with the next
        // that differs: 103, 103, 207 gives {103, 207}. With no such pair it returns {0, 0}, so
        // callers check that the two values differ.
        std::vector<int> codes;
        for (int c : Codes())
            if (game.FindCard(c))
                codes.push_back(c);
        for (int b : codes)
            if (b != codes[0])
                return {codes[0], b};
        return {0, 0};
    }
    // The times `clip` was heard since `from`.
    std::vector<double> Times(const std::string& clip, double from = -1) {
        // The small slack keeps a sound made exactly at `from` despite rounding. The default of -1
        // lies before the clock's start and so takes in the whole game.
        std::vector<double> times;
        for (const Heard& h : heard)
            if (h.clip == clip && h.time >= from - 1e-9)
                times.push_back(h.time);
        return times;
    }
    // Heard once since `from`, in the frame that `due` falls in.
    void ExpectOnceAt(const std::string& clip, double from, double due) {
        // A due time seldom falls on a frame, so the sound may come up to one frame late. With due
        // at 2.005 and frames at 2.000 and 2.017, the sound at 2.017 passes.
        const std::vector<double> times = Times(clip, from);
        ASSERT_EQ(times.size(), 1u) << clip;
        EXPECT_GE(times[0], due - 1e-6) << clip;
        EXPECT_LT(times[0], due + kFrame + 1e-6) << clip;
    }

    test::HeadlessGame game;
    const Parameters& p = Parameters::Entity();
    std::vector<Heard> heard;
};

TEST_F(SoundMomentsTest, TheTableTurnsUpWithOneSoundAndEachTapTurnsACard) {
    // Calls the game's own Start() because the fixture's would wait through the deal before the
    // start time could be noted.
    game.Start();
    const double start = Now();
    Wait(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime);
    // The window covers the turn back as well, so a single \"Hit\" shows both that the cards share
    // one sound and that turning back makes none.
    ExpectOnceAt("Hit", start, start + p.cardMemoryDelayTime);

    const double tap = Now();
    Tap(Codes()[0]);
    ExpectOnceAt("Hit", tap, tap);
}

TEST_F(SoundMomentsTest, APairChimesWhenItMeetsAndAWrongPairShakesThenAHeartGoes) {
    Start();
    const int code = Codes()[0];
    Tap(code);
    const double second = Now();
    // Both cards of a pair carry the same code, so tapping it twice opens the pair.
    Tap(code);
    Wait(3);
    ExpectOnceAt("Match", second, second + p.cardFlipTime + p.cardMoveToUnionTime);
    EXPECT_TRUE(Times("Mismatch").empty());

    // Asked for after the match, so that the cards already taken are left out.
    const auto [a, b] = UnlikePair();
    ASSERT_NE(a, b);
    Tap(a);
    const double wrong = Now();
    Tap(b);
    Wait(3);
    ExpectOnceAt("Mismatch", wrong, wrong + p.cardFlipTime + p.cardIncorrectWaitTime);
    // The heart's sound comes cardIncorrectTime after the mismatch sound, once the shaking is
    // over.
    ExpectOnceAt("HeartLost", wrong, wrong + p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime);
}

TEST_F(SoundMomentsTest, AWonLevelPlaysTheFanfareWithTheConfetti) {
    Start();
    double last = 0;
    for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
        if (Status::isDisplayedResult)
            break;
        // A card whose partner was tapped earlier in the loop is already gone, so each pair is
        // played once.
        if (!c || c->isOpen || !c->sceneObject().activeInHierarchy())
            continue;
        const int code = static_cast<int>(c->clothesType) * 100 + c->id;
        Tap(code);
        // Overwritten for each pair, so after the loop it holds the tap that won the level.
        last = Now();
        Tap(code);
        // The limit of 600 frames is ten seconds of game time, so a check that never ends fails
        // the test instead of hanging it.
        for (int i = 0; i < 600 && Status::isCheckingAnswer; ++i)
            Wait(kFrame);
        Wait(std::max(p.cardUndoTime, p.cardMoveToPlayerTime));
    }
    ASSERT_TRUE(Status::isDisplayedResult);
    Wait(10);
    ExpectOnceAt("Complete", last,
                 last + p.cardFlipTime + p.cardMoveToUnionTime + p.cardUnionTime + p.cardMoveToPlayerTime +
                     p.completeMoveCameraDelayTime + p.completeConfettieDelayTime);
    EXPECT_TRUE(Times("Fail").empty());
}

TEST_F(SoundMomentsTest, ALostLevelSoundsAsTheAvatarRunsOff) {
    Start();
    const auto [a, b] = UnlikePair();
    double last = 0;
    // The same wrong pair is tapped until the hearts run out. The wait for cardUndoTime at the end
    // of each round lets both cards turn face down, as Tap() needs them to be.
    while (!Status::isDisplayedResult) {
        Tap(a);
        last = Now();
        Tap(b);
        for (int i = 0; i < 600 && Status::isCheckingAnswer; ++i)
            Wait(kFrame);
        Wait(p.cardUndoTime);
    }
    Wait(10);
    ExpectOnceAt("Fail", last,
                 last + 2 * p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime +
                     p.FailMoveCameraDelayTime);
    // One sound for each of the five hearts, the last one included.
    EXPECT_EQ(Times("HeartLost").size(), 5u);
    EXPECT_TRUE(Times("Complete").empty());
}

TEST_F(SoundMomentsTest, ButtonsClickAndTheDailyCoinsCountUpInTicks) {
    Start();
    SceneObject* refresh = game.engine().Find("refresh");
    ASSERT_NE(refresh, nullptr);
    // A press that leads nowhere while the level runs still clicks: the shop button's scene change is
    // not wanted here, so the refresh button is pressed and the new scene waited for.
    const double press = Now();
    ASSERT_TRUE(refresh->GetComponent<Button>()->Press());
    Listen();
    ExpectOnceAt("Button", press, press);

    Wait(1);
    ASSERT_TRUE(CoinCounterText::instance);
    // Changes the saved total first, so that UpdateText() finds a difference between the number
    // shown and the number owned to count through.
    SaveDataManager::saveData->coins += 200;
    const double count = Now();
    CoinCounterText::instance->UpdateText(true);
    Wait(CoinCounterText::kCountSeconds + 0.1);
    const std::vector<double> ticks = Times("CoinTick", count);
    // A gain of 200 coins gives ten ticks, so the ticks do not follow the coins one by one.
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_GE(ticks.front(), count - 1e-6);
    EXPECT_LE(ticks.back(), count + CoinCounterText::kCountSeconds + kFrame);
}

TEST_F(SoundMomentsTest, WithEffectsOffNothingIsAsked) {
    // Switched off before Start(), so the turn of the table is covered as well as the taps and the
    // match.
    game.engine().settings.effects = false;
    Start();
    const int code = Codes()[0];
    Tap(code);
    Tap(code);
    Wait(3);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace wp
