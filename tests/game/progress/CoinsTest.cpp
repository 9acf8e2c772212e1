// The coin counter and the daily bonus in the real scenes: counting updates at their sums of times, the
// shake that does not restart, the coin burst by scene, and the once-a-day rule with its opening moments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/Status.h"
#include "game/progress/CoinCounterText.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/GetCoinsPanel.h"
#include "game/progress/GetDailyBonusButton.h"
#include "game/progress/PurchaseButton.h"
#include "platform/ParticleEffect.h"
#include "tests/game/progress/EconomyGame.h"

namespace wp {
namespace {

using test::EconomyGame;

// Waits are given in fractions of the counter's own duration, so the tests still hold when that
// constant changes.
constexpr float kCount = CoinCounterText::kCountSeconds;

// Reads the balance back from the label's digits. `std::stoi` throws on text that does not start
// with a number, so a blank label fails the test and does not pass as 0.
int Shown(CoinCounterText& counter) {
    return std::stoi(counter.GetComponent<Text>()->text);
}

bool DialogOpen(EconomyGame& game) {
    return game.Object("DailyBonusCanvas").activeSelf();
}

bool ControlShown(EconomyGame& game) {
    return game.Get<Button>("daily-bonus").enabled;
}

// Walks only the root objects of the active scene and keeps the last match that is not destroyed,
// so an earlier burst does not hide a newer one. Returns null when there is none, and callers
// assert on that before using the pointer.
ParticleEffect* LastBurst(EconomyGame& game) {
    ParticleEffect* found = nullptr;
    for (const auto& root : game.engine().activeScene()->roots())
        if (root->name() == "CoinBurst" && !root->destroyed())
            found = root->GetComponent<ParticleEffect>();
    return found;
}

class CoinsTest : public ::testing::Test {
protected:
    // Tests that loop over cases declare a local `game` that hides this one, so each case starts
    // with a harness of its own.
    EconomyGame game;
};

TEST_F(CoinsTest, CollectingCountsTheLabelUpSavesAndClosesInBothScenes) {
    struct Case {
        const char* scene;
        Vector3 burstAt;
        // The range matters for the comparison: a quarter turn backwards, -90, reads back as 270.
        float burstTurnX;  // degrees, in [0, 360)
    };
    for (const Case& c : {Case{"Game", {0, 2.4f, -2}, 0}, Case{"Skin", {0, 2, -2}, 270}}) {
        SCOPED_TRACE(c.scene);
        EconomyGame game;
        game.Open(c.scene, [](SaveData& s) { s.coins = 150; });
        game.Wait(0.1);
        CoinCounterText& counter = *CoinCounterText::instance;
        EXPECT_EQ(Shown(counter), 150);
        // The dialog may have opened by itself when the scene started. The control is pressed only
        // when it did not, so both scenes reach the collect button the same way.
        if (!DialogOpen(game)) {
            ASSERT_TRUE(game.Press("daily-bonus"));
        }
        ASSERT_TRUE(game.Press("collect"));

        EXPECT_FALSE(DialogOpen(game));
        // The save is ahead of the label: 150 + 200 = 350 is stored as soon as the button is
        // pressed, while the label still reads 150 and has yet to count.
        EXPECT_EQ(game.Stored().coins, 350);
        EXPECT_EQ(game.Events("tapped_GetDailyBonus"), 1);
        ParticleEffect* burst = LastBurst(game);
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->isPlaying());
        Vector3 at = burst->transform().position();
        EXPECT_NEAR(at.x, c.burstAt.x, 1e-5f);
        EXPECT_NEAR(at.y, c.burstAt.y, 1e-5f);
        EXPECT_NEAR(at.z, c.burstAt.z, 1e-5f);
        EXPECT_NEAR(burst->transform().eulerAngles().x, c.burstTurnX, 1e-3f);

        EXPECT_EQ(Shown(counter), 150);
        game.Wait(kCount / 2);
        EXPECT_GT(Shown(counter), 150);
        EXPECT_LT(Shown(counter), 350);
        // Two halves add up to exactly one count, so the label must have reached 350 here and not
        // one frame later.
        game.Wait(kCount / 2);
        EXPECT_EQ(Shown(counter), 350);
    }
}

TEST_F(CoinsTest, AnUpdateDuringACountStartsFromTheShownValue) {
    game.Open("Skin", [](SaveData& s) {
        s.coins = 0;
        // This is today on the harness clock, so the bonus counts as taken and no dialog opens
        // over the scene.
        s.dailyBonusEarnedDate = "2024/03/05";
    });
    CoinCounterText& counter = *CoinCounterText::instance;
    SaveDataManager::saveData->coins = 1000;
    counter.UpdateText(true);
    game.Wait(kCount / 2);
    const int midway = Shown(counter);
    // The label must be strictly between the two ends here, or the comparisons with `midway` below
    // would prove nothing about a count cut short.
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1000);

    SaveDataManager::saveData->coins = 100;
    counter.UpdateText(true);
    // A frame of zero length runs the new count without moving it on. The label must still show
    // `midway`; a jump to 1000 or 0 would mean that the count started from a balance and not from
    // what the player sees.
    game.host.Step(0);
    EXPECT_EQ(Shown(counter), midway);
    game.Wait(0.05);
    EXPECT_LT(Shown(counter), midway);
    // The first count would have ended here, at 1000, had it not been replaced.
    game.Wait(kCount / 2 - 0.05);
    EXPECT_LT(Shown(counter), midway);
    // Half a count has passed since the second update, so another half ends it on 100.
    game.Wait(kCount / 2);
    EXPECT_EQ(Shown(counter), 100);
}

TEST_F(CoinsTest, BalancesAreWrittenInPlainDigits) {
    game.Open("Skin", [](SaveData& s) {
        s.coins = 12345;
        s.dailyBonusEarnedDate = "2024/03/05";
    });
    CoinCounterText& counter = *CoinCounterText::instance;
    EXPECT_EQ(counter.GetComponent<Text>()->text, "12345");
    SaveDataManager::saveData->coins = 99999;
    counter.UpdateText(true);
    game.Wait(kCount);
    EXPECT_EQ(counter.GetComponent<Text>()->text, "99999");
}

// The count ends exactly on the saved balance however large it is, and the balance stops at the top of its
// type instead of wrapping below zero.
TEST_F(CoinsTest, TheBonusCountEndsOnTheSavedBalanceAtAnyValue) {
    struct Case {
        std::int32_t before;
        std::int32_t after;
    };
    // Above 2^24 = 16777216 a float holds only even whole numbers, so 16777301 and 16777501 would
    // come out wrong if the last value shown went through one. The second case has room for only
    // 47 of the 200 coins and stops at 2147483647; the third is already there and stays.
    for (const Case& c :
         {Case{16777301, 16777501}, Case{2147483600, 2147483647}, Case{2147483647, 2147483647}}) {
        SCOPED_TRACE(c.before);
        EconomyGame game;
        game.Open("Skin", [&](SaveData& s) { s.coins = c.before; });
        CoinCounterText& counter = *CoinCounterText::instance;
        EXPECT_EQ(counter.GetComponent<Text>()->text, std::to_string(c.before));
        if (!DialogOpen(game)) {
            ASSERT_TRUE(game.Press("daily-bonus"));
        }
        ASSERT_TRUE(game.Press("collect"));
        EXPECT_EQ(game.Stored().coins, c.after);
        game.Wait(kCount);
        EXPECT_EQ(counter.GetComponent<Text>()->text, std::to_string(c.after));
    }
}

TEST_F(CoinsTest, QuickTapsWithTooFewCoinsShakeOnce) {
    // The save keeps its starting balance of 0 coins, so each tap on the item below is refused and
    // asks the counter to shake.
    game.Open("Skin", [](SaveData& s) { s.dailyBonusEarnedDate = "2024/03/05"; });
    game.Wait(0.1);
    CoinCounterText& counter = *CoinCounterText::instance;
    auto scale = [&] { return counter.transform().localScale().x; };

    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(game.Press("buy:skin:1"));
        game.Wait(0.1);
    }
    EXPECT_EQ(game.Events("tapped_PurchaseButton-NotEnoughCoins"), 3);
    // Taps at 0, 0.1 and 0.2 s: one shake that peaks at 0.1 and 0.3 s and ends at 0.4 s.
    EXPECT_TRUE(counter.inAppealing);
    EXPECT_NEAR(scale(), 1.0f + CoinCounterText::kAppealScale, 1e-4f);
    // A shake restarted by the tap at 0.2 s would also peak at 0.3 s, so the peak above cannot
    // tell the two apart. The end at 0.4 s can: a restarted shake would still be running now.
    game.Wait(0.1);
    EXPECT_FALSE(counter.inAppealing);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    // A later tap starts a new one.
    ASSERT_TRUE(game.Press("buy:skin:1"));
    EXPECT_TRUE(counter.inAppealing);
    game.Wait(0.1);
    EXPECT_NEAR(scale(), 1.0f + CoinCounterText::kAppealScale, 1e-4f);
}

TEST_F(CoinsTest, AShakeCutOffByAKillOfAllTweensDoesNotBlockTheNext) {
    game.Open("Skin", [](SaveData& s) { s.dailyBonusEarnedDate = "2024/03/05"; });
    CoinCounterText& counter = *CoinCounterText::instance;
    counter.Appeal();
    // The kill lands at 0.05 s, before the first peak at 0.1 s, so the shake never reaches its own
    // end.
    game.Wait(0.05);
    game.engine().tweens.KillAll();
    // The killed shake may leave the scale part way, so it is put back to 1 by hand and the peak
    // below is measured from a known size.
    counter.transform().SetLocalScale(Vector3::One());
    counter.Appeal();
    game.Wait(0.1);
    EXPECT_NEAR(counter.transform().localScale().x, 1.0f + CoinCounterText::kAppealScale, 1e-4f);
}

// The rule is plain inequality with today's text: an earlier day, the same day a year before, a
// later day and text that is no date all make the bonus available. Only an exact match withholds
// it.
TEST_F(CoinsTest, TheBonusIsAvailableWhenTheStoredDayIsNotToday) {
    struct Case {
        const char* stored;
        bool available;
    };
    // Today is 2024/03/05 on the test's clock.
    for (const Case& c : {Case{"", true}, Case{"2024/03/05", false}, Case{"2024/03/04", true},
                          Case{"2023/03/05", true}, Case{"2024/03/06", true}, Case{"not a day", true}}) {
        SCOPED_TRACE(c.stored);
        // Loading first makes sure there is a record to edit. The date is then changed in memory
        // only, which is where the rule reads it.
        SaveDataManager::Load(game.engine());
        SaveDataManager::saveData->dailyBonusEarnedDate = c.stored;
        EXPECT_EQ(DailyBonus::IsAvailable(game.engine()), c.available);
    }
}

TEST_F(CoinsTest, OneCollectADayAndAnotherTheNextDay) {
    game.Open("Skin");
    ASSERT_TRUE(DialogOpen(game));
    ASSERT_TRUE(game.Press("collect"));
    EXPECT_EQ(game.Stored().dailyBonusEarnedDate, "2024/03/05");
    EXPECT_FALSE(ControlShown(game));
    EXPECT_FALSE(game.Press("daily-bonus"));

    // Whatever still reaches the collect operation the same day grants nothing.
    game.Get<GetDailyBonusButton>("collect").OnGetailyBonus();
    game.Wait(0.1);
    EXPECT_EQ(game.Stored().coins, 200);
    EXPECT_EQ(game.Events("tapped_GetDailyBonus"), 1);

    // A new scene the same day does not open it either.
    game.engine().LoadSceneNow("Skin");
    game.host.Step(0);
    EXPECT_FALSE(DialogOpen(game));

    // The day turns while the scene runs: the control comes back and opens the dialog again.
    game.clock->Set({2024, 3, 6, 0, 0, 1});
    game.Wait(0.1);
    ASSERT_TRUE(ControlShown(game));
    ASSERT_TRUE(game.Press("daily-bonus"));
    EXPECT_TRUE(DialogOpen(game));
    // Half a second is enough for the opening to finish, after which the dialog must stand at its
    // full size.
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(game.Object("DailyBonusDialog").transform().localScale().x, 1.0f);
    ASSERT_TRUE(game.Press("collect"));
    SaveData stored = game.Stored();
    // 200 from the first day and 200 from the second.
    EXPECT_EQ(stored.coins, 400);
    EXPECT_EQ(stored.dailyBonusEarnedDate, "2024/03/06");
}

TEST_F(CoinsTest, InTheGameTheDialogWaitsForTheMemorizingPhaseAndSkipsTheFirstLevel) {
    const Parameters& p = Parameters::Entity();
    // The memorizing phase is the sum of its four parts, taken from the parameters so that the
    // test follows a change in any of them.
    const double memorizing = p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime;
    struct Case {
        int achievedLevel;
        bool opensBySelf;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.achievedLevel);
        EconomyGame game;
        game.Open("Game", [&](SaveData& s) { s.achievedLevel = c.achievedLevel; });
        bool openedWhileMemorizing = false;
        // Checks after every frame up to 0.05 s before the phase ends, and the flag keeps any hit.
        // One look at the end would miss a dialog that opened and closed again.
        for (double t = 0; t < memorizing - 0.05; t += 1.0 / 60) {
            game.Wait(1.0 / 60);
            openedWhileMemorizing |= Status::isMemorizing && DialogOpen(game);
        }
        EXPECT_FALSE(openedWhileMemorizing);
        game.Wait(0.2);
        ASSERT_FALSE(Status::isMemorizing);
        EXPECT_EQ(DialogOpen(game), c.opensBySelf);
        // The control and the dialog stand in for each other: where the dialog did not open by
        // itself, the player must have the control to open it.
        EXPECT_EQ(ControlShown(game), !c.opensBySelf);
    }
}

// The rays behind the open dialog turn, unless the player asked for reduced motion.
TEST_F(CoinsTest, TheDialogsRaysTurnOnlyWithoutReducedMotion) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        EconomyGame game;
        game.engine().settings.reducedMotion = reduced;
        game.Open("Game", [](SaveData& s) { s.achievedLevel = 1; });
        // Long enough to get past the memorizing phase, since the dialog does not open before
        // that; the assertion below confirms it.
        game.Wait(4);
        ASSERT_TRUE(DialogOpen(game));
        const float before = game.Object("shine").transform().localEulerAngles().z;
        game.Wait(1);
        const float turned = game.Object("shine").transform().localEulerAngles().z - before;
        if (reduced)
            EXPECT_FLOAT_EQ(turned, 0);
        else
            EXPECT_GT(std::fabs(turned), 10);
    }
}

TEST_F(CoinsTest, TheCoinPanelShowsItsAmountAfterItsDelay) {
    game.Open("Skin", [](SaveData& s) { s.dailyBonusEarnedDate = "2024/03/05"; });
    SceneObject& panel = game.engine().CreateObject("panel");
    SceneObject& amount = panel.CreateChild("amount");
    auto& label = amount.AddComponent<Text>();
    auto& coins = panel.AddComponent<GetCoinsPanel>();
    coins.text = Ref<Text>(label);
    // The panel starts hidden, so only `Show` can make it active later.
    panel.SetActive(false);
    // The balance is set before the call because `Show` only displays the amount. The counter ends
    // on 40 at the bottom of the test and not on 80.
    SaveDataManager::saveData->coins = 40;
    coins.Show(40, 0.5f);
    EXPECT_EQ(label.text, "+40");
    // Stops 0.02 s short of the whole delay, where the panel must still be hidden; the next wait
    // covers the rest.
    game.Wait(0.5 + GetCoinsPanel::kExtraDelay - 0.02);
    EXPECT_FALSE(panel.activeSelf());
    game.Wait(0.02);
    EXPECT_TRUE(panel.activeSelf());
    game.Wait(kCount);
    EXPECT_EQ(Shown(*CoinCounterText::instance), 40);
}

}  // namespace
}  // namespace wp
