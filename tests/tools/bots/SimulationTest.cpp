// Bots playing real attempts: the skipping clock against frame stepping on whole attempts, what each bot
// can and cannot do, and the report's files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/levels/LevelData.h"
#include "game/progress/SaveDataManager.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "tests/support/game/FreshGameState.h"
#include "tools/bots/Simulate.h"
#include "tools/play/PlaySession.h"

namespace wp::bots {
namespace {

class NoDriver : public play::PlayDriver {
public:
    void Frame(double) override {}
};

std::vector<Simulation::Attempt> Play(const std::string& bot, int level, int runs, std::uint64_t seed = 7) {
    test::FreshGameState::Reset();  // as a fresh worker process has it
    TempFolder dir;
    Simulation::Options o;
    o.bot = bot;
    o.seed = seed;
    Simulation sim(dir.path(), o);
    EXPECT_EQ(sim.error(), std::nullopt);
    auto attempts = sim.PlayLevel(level, runs);
    EXPECT_EQ(sim.fallbackLoads(), 0);
    return attempts;
}

// Levels of the catalogue with `cards` cards, 1-based.
std::vector<int> LevelsWith(std::size_t cards) {
    std::vector<int> out;
    for (int i = 0; i < LevelData::lastLevelNumber; ++i)
        if (LevelData::GetLevel(i).size() == cards)
            out.push_back(i + 1);
    return out;
}

TEST(SimulationTest, PerfectBotNeverMismatchesAndNeverLoses) {
    for (int level : {1, 4, 37, 100}) {
        for (const auto& a : Play("perfect", level, 3)) {
            EXPECT_TRUE(a.finished) << "level " << level;
            EXPECT_TRUE(a.won) << "level " << level;
            EXPECT_EQ(a.mismatches, 0) << "level " << level;
            EXPECT_EQ(a.heartsLeft, 5) << "level " << level;
        }
    }
}

// A matched card on its way to the avatar covers nothing, so a quick player turns the next card while it
// flies: a bot that waited the flight out would report levels slower than they play.
TEST(SimulationTest, TheNextPairStartsWhileAMatchedCardStillFlies) {
    test::FreshGameState::Reset();
    TempFolder dir;
    Simulation::Options o;
    o.bot = "perfect";
    Simulation sim(dir.path(), o);
    int tapsDuringAFlight = 0;
    sim.afterTap = [&] {
        const CardManager& manager = *GameSystem::instance->cardManager;
        if (manager.openedCount != 1)
            return;  // the tap that judged a pair: its own cards have only just set off
        for (const Ref<Card>& c : manager.cards) {
            const auto* collider = c ? c->GetComponent<BoxCollider>() : nullptr;
            if (collider && !collider->enabled && c->sceneObject().activeInHierarchy()) {
                ++tapsDuringAFlight;
                return;
            }
        }
    };
    const auto attempts = sim.PlayLevel(LevelsWith(8).front(), 1);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_TRUE(attempts[0].won);
    EXPECT_GT(tapsDuringAFlight, 0);
}

// A wrong pair takes taps again while it is still turning back; a bot that chose among the other cards then
// could be left with two unlike ones, again and again, and lose a six-card table it remembered well.
TEST(SimulationTest, ForgetfulBotWaitsForAWrongPairToTurnBack) {
    const auto attempts = Play("forgetful", LevelsWith(6).front(), 100);
    int lost = 0, mismatches = 0;
    for (const auto& a : attempts) {
        EXPECT_TRUE(a.finished);
        lost += !a.won;
        mismatches += a.mismatches;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(mismatches, 0) << "the bot should forget now and then";
}

TEST(SimulationTest, RandomBotWinsLessOftenOnTwentyCardsThanOnSix) {
    const std::vector<int> six = LevelsWith(6), twenty = LevelsWith(20);
    ASSERT_FALSE(six.empty());
    ASSERT_FALSE(twenty.empty());
    auto winRate = [](int level) { return Simulation::Summarize(level, Play("random", level, 40)).winRate; };
    EXPECT_LT(winRate(twenty.front()), winRate(six.front()));
}

// The same seeded attempts, played with every frame run and with quiet frames skipped: the complete state
// dump after each tap must be the same. The random bot loses too, so restarts are played as well.
TEST(SimulationTest, SkippingFramesChangesNothingAPlayerCouldSee) {
    auto dumps = [](const std::string& bot, int level, bool skipping) {
        test::FreshGameState::Reset();  // as a fresh worker process has it
        TempFolder dir;
        Simulation::Options o;
        o.bot = bot;
        o.seed = 11;
        o.skipping = skipping;
        Simulation sim(dir.path(), o);
        NoDriver driver;
        play::PlaySession session(sim.engine(), sim.services(), driver);
        std::vector<std::string> out;
        // The data folder differs between the two runs and shows in log lines; nothing else may.
        const std::string folder = dir.path().string();
        sim.afterTap = [&] {
            std::string d = session.Dump().dump();
            for (std::size_t at; (at = d.find(folder)) != std::string::npos;)
                d.replace(at, folder.size(), "DATA");
            out.push_back(d);
        };
        auto attempts = sim.PlayLevel(level, 3);
        out.push_back("frames run " + std::to_string(sim.clock().framesRun()));
        return out;
    };
    for (auto [bot, level] : {std::pair{"random", 5}, std::pair{"forgetful", 60}}) {
        auto stepped = dumps(bot, level, false), skipped = dumps(bot, level, true);
        ASSERT_GT(stepped.size(), 10u);
        ASSERT_EQ(stepped.size(), skipped.size()) << bot;
        for (std::size_t i = 0; i + 1 < stepped.size(); ++i)
            ASSERT_EQ(skipped[i], stepped[i]) << bot << " tap " << i;
        EXPECT_NE(skipped.back(), stepped.back()) << "skipping should run fewer frames";
    }
}

TEST(SimulationTest, TheSameSeedGivesTheSameReportWithAnyNumberOfWorkers) {
    TempFolder dir;
    auto report = [&](int jobs) {
        Simulation::Options o;
        o.firstLevel = 1;
        o.lastLevel = 5;
        o.bot = "forgetful";
        o.runs = 4;
        o.seed = 3;
        o.jobs = jobs;
        o.out = dir.path() / ("jobs-" + std::to_string(jobs));
        std::ostringstream out, err;
        EXPECT_EQ(Simulation::Run(o, out, err), 0) << err.str();
        std::ifstream csv(o.out / "levels.csv");
        std::stringstream text;
        text << csv.rdbuf();
        EXPECT_TRUE(std::filesystem::exists(o.out / "report.svg"));
        return text.str();
    };
    const std::string one = report(1);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 6);
    EXPECT_EQ(report(3), one);
}

// A report that cannot be written is a failure, named, and never a success with a missing file.
TEST(SimulationTest, AReportThatCannotBeWrittenFails) {
    TempFolder dir;
    Simulation::Options o;
    o.firstLevel = o.lastLevel = 1;
    o.runs = 1;
    o.jobs = 1;
    o.out = dir.path();
    std::filesystem::create_directories(dir.path() / "report.svg" / "in-the-way");
    std::ostringstream out, err;
    EXPECT_EQ(Simulation::Run(o, out, err), 1);
    EXPECT_NE(err.str().find("report.svg"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("written"), std::string::npos) << out.str();
}

TEST(SimulationTest, LevelRangesAreReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    };
    for (const Case& c : {Case{"1-100", true, 1, 100}, Case{"7", true, 7, 7}, Case{"5-3", false, 0, 0},
                          Case{"0-4", false, 0, 0}, Case{"1-101", false, 0, 0}, Case{"2-x", false, 0, 0},
                          Case{"2-3x", false, 0, 0}}) {
        int first = 0, last = 0;
        EXPECT_EQ(Simulation::ParseLevels(c.text, first, last), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
}

TEST(SimulationTest, SummaryTakesTheNinetiethPercentileAndTimesOnlyWins) {
    std::vector<Simulation::Attempt> attempts;
    for (int m = 0; m < 10; ++m)
        attempts.push_back({1, true, m < 5, m, 5 - m / 2, 10.0 + m});
    const auto row = Simulation::Summarize(1, attempts);
    EXPECT_EQ(row.p90Mismatches, 8);
    EXPECT_DOUBLE_EQ(row.winRate, 0.5);
    EXPECT_DOUBLE_EQ(row.meanSecondsToFinish, 12.0);
    EXPECT_DOUBLE_EQ(row.meanMismatches, 4.5);
}

}  // namespace
}  // namespace wp::bots
