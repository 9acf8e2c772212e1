// The level report: bots play catalogue levels through the real scenes on the skipping clock, in worker
// processes, and the results become a table per level and a difficulty chart for the level designer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/headless/SkippingClock.h"
#include "platform/sdk/LocalServices.h"
#include "tools/bots/Bots.h"

namespace wp {
class Button;
}

namespace wp::bots {

class Simulation {
public:
    struct Options {
        int firstLevel = 1;  // catalogue levels, 1-based, inclusive
        int lastLevel = 100;
        std::string bot = "perfect";
        Bot::Memory memory;  // the forgetful bot's
        int runs = 100;      // attempts per level
        std::uint64_t seed = 1;
        int jobs = 1;  // worker processes
        std::filesystem::path out;
        std::string resources;  // folder of Parameters.json; empty: the shipped one
        bool skipping = true;   // false: every frame runs (the reference for the skipping clock)
    };

    // One attempt: from the deal to the tap that won or lost it.
    struct Attempt {
        int level = 0;
        bool finished = false;  // the result showed (false: the bot gave up on a table it could not play)
        bool won = false;
        int mismatches = 0;
        int heartsLeft = 0;
        double seconds = 0;  // game time from the deal to the deciding tap
    };

    struct LevelRow {
        int level = 0;
        int cards = 0;
        int attempts = 0;
        int wins = 0;
        double winRate = 0;         // 0..1
        double meanMismatches = 0;  // per attempt
        int p90Mismatches = 0;      // nine attempts in ten have at most this many
        double meanHeartsLeft = 0;
        double meanSecondsToFinish = -1;  // over the won attempts; negative when none was won
    };

    // A game booted in `dataDirectory` (made if missing, never the player's), with `options`' bot.
    Simulation(const std::filesystem::path& dataDirectory, const Options& options);
    ~Simulation();

    // Why the game did not boot or the bot is not known; nothing when all is well.
    const std::optional<std::string>& error() const { return error_; }
    Engine& engine() { return host_.engine(); }
    LocalServices& services() { return services_; }
    headless::SkippingClock& clock() { return clock_; }
    // Called after every tap that turned a card, once the frame of the tap has run.
    std::function<void()> afterTap;
    // Result screens whose button never came and "Game" was loaded without it.
    int fallbackLoads() const { return fallbackLoads_; }

    // Plays `runs` attempts of catalogue level `level` (1-based): the first from a fresh load, each next one
    // through the result screen's button (restart after a failure, next after a win, with the progress set
    // back so that the same level is dealt again). The generator and the bot are seeded from the seed and
    // the level alone, so that a level plays the same wherever it runs.
    std::vector<Attempt> PlayLevel(int level, int runs);

    static LevelRow Summarize(int level, const std::vector<Attempt>& attempts);
    static std::string Csv(const std::vector<LevelRow>& rows);
    static std::string Svg(const std::vector<LevelRow>& rows, const std::string& title);
    // "A-B" or "A" with 1 <= A <= B <= 100; false when the text is neither.
    static bool ParseLevels(const std::string& text, int& first, int& last);
    // The whole report: levels in up to `jobs` worker processes at once, each level in a fresh process and a
    // fresh temporary data folder; writes levels.csv and report.svg into `out`. 0 when written, 1 otherwise.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);

private:
    Attempt PlayAttempt(int level);
    // Presses the button the result screen offers for the next attempt, loads it and runs its first frame.
    void NextAttempt(int level, bool won);
    void StartLevel(int level);
    void SetProgress(int level);
    bool TapCard(int index);
    std::vector<int> FaceDown() const;

    Options options_;
    headless::HeadlessHost host_;
    LocalServices services_;
    headless::SkippingClock clock_;
    std::unique_ptr<Bot> bot_;
    std::optional<std::string> error_;
    int fallbackLoads_ = 0;
};

}  // namespace wp::bots
