/*
 * Loads a script into a list of commands and runs them one step at a time on a PlaySession, while
 * the host supplies the frames. Load must come first: it fills the list, counts the start-up
 * switches and clears done_. Step then moves next_ through the list and starts the first scene
 * once the start-up switches are behind it. When done_ is set, Step does nothing more and result_
 * holds the exit code.
 */
#include "tools/play/PlayRunner.h"

#include <cstdio>

#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "game/scenes/GameScene.h"
#include "platform/Engine.h"
#include "platform/FileInput.h"
#include "platform/StopSignals.h"
#include "platform/Utf8.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/sdk/SystemWallClock.h"

namespace wp::play {

void PlayHost::StartFirstScene() {
    engine_.LoadSceneNow(GameScene::kName);
    // Frame is virtual, so the front end's own frame runs here; a delta of 0 lets it happen
    // without game time passing.
    Frame(0);
}

void HeadlessPlayHost::Frame(double deltaTime) {
    engine_.Frame(deltaTime);
}

Result<std::string> PlayRunner::ReadScript(const std::string& path) {
    // A folder or a pipe given for a script is the caller's mistake, not an empty script.
    FileInput::Contents file = FileInput::Read(path, kMaxScriptBytes);
    if (!file.ok())
        return Result<std::string>::Failure("cannot read script: " + file.error);
    return std::move(file.text);
}

Result<std::uint64_t> PlayRunner::ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // The empty test comes first because front() needs a character. "12x" stops at the x, short of
    // the end, and 18446744073709551616 is out of range, so both are refused.
    if (text.empty() || text.front() < '0' || text.front() > '9' || ec != std::errc() || stop != end)
        return Result<std::uint64_t>::Failure(
            "--seed wants a whole number from 0 to 18446744073709551615, not '" + Utf8::OneLine(text) + "'");
    return value;
}

Result<std::pair<int, int>> PlayRunner::ParseWindow(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The last %c is there to catch leftovers: "800x600" converts three items and passes,
    // "800x600p" converts four and "800x" two, and both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 100 ||
        h < 100 || w > 8192 || h > 8192)
        return Result<std::pair<int, int>>::Failure(
            "--window wants WxH with each side from 100 to 8192 pixels, not '" + text + "'");
    return std::pair(w, h);
}

GameBoot::Options PlayRunner::BootOptions() {
    GameBoot::Options boot;
    const SystemWallClock machine;
    const CalendarTime local = machine.LocalNow();
    // The second argument is the local offset from UTC in seconds: a machine two hours ahead gives
    // 7200.
    boot.wallClock =
        std::make_shared<ManualWallClock>(local, local.ToCivilSeconds() - machine.UtcNow().ToCivilSeconds());
    return boot;
}

PlayRunner::PlayRunner(Engine& engine, LocalServices& services, PlayHost& host)
    : host_(host), session_(engine, services, host) {}

// Resets the position and the scene flag first, so one runner can load another script. A refused
// script leaves done_ set, and Step then returns false at once.
int PlayRunner::Load(const std::string& name, std::string_view text, std::ostream& err) {
    commands_.clear();
    next_ = startUp_ = 0;
    sceneStarted_ = false;
    auto parsed = session_.Parser().Parse(text);
    if (auto* bad = std::get_if<PlayScriptError>(&parsed)) {
        err << name << ":" << bad->line << ": " << bad->message << "\n";
        done_ = true;
        result_ = kBadScript;
        return result_;
    }
    commands_ = std::move(std::get<std::vector<PlayCommand>>(parsed));
    // Every switch's words too, so that a mistake late in a script is found before its first line has run.
    for (const PlayCommand& c : commands_) {
        if (c.kind != PlayCommand::Kind::Switch)
            continue;
        const auto check = session_.extensions().checks.find(c.name);
        // A switch verb without a registered check passes here.
        if (check == session_.extensions().checks.end())
            continue;
        if (const std::optional<std::string> problem = check->second(c.words)) {
            err << name << ":" << c.line << ": " << c.name << ": " << *problem << "\n";
            commands_.clear();
            done_ = true;
            result_ = kBadScript;
            return result_;
        }
    }
    // Switches that answer for a service's start-up act when they open the script, before the first scene;
    // anywhere later they are the script's error, reported by the switch itself.
    const auto& startUpVerbs = session_.extensions().beforeFirstScene;
    // Counts only the unbroken run at the top. Two start-up switches followed by a wait give 2, so
    // Step runs commands 0 and 1, starts the scene, then waits; a script that opens with a wait
    // gives 0.
    while (startUp_ < commands_.size() && commands_[startUp_].kind == PlayCommand::Kind::Switch &&
           startUpVerbs.count(commands_[startUp_].name))
        ++startUp_;
    done_ = false;
    result_ = kPassed;
    return result_;
}

bool PlayRunner::Step(std::ostream& out, std::ostream& err) {
    if (done_)
        return false;
    // Tested before any other work, so a stop request wins over the scene start and the next
    // command. Without a signal, a stopped host counts as a failed run.
    if (host_.Stopped()) {
        err << "stopped"
            << (StopSignals::Requested() ? " by signal " + std::to_string(StopSignals::Signal()) : "")
            << (next_ < commands_.size() ? " before line " + std::to_string(commands_[next_].line) : "")
            << "\n";
        result_ = StopSignals::Requested() ? StopSignals::ExitCode() : kFailed;
        done_ = true;
        return false;
    }
    // Starting the scene takes a step of its own and leaves next_ alone, so sceneStarted_ is what
    // prevents a second start. An empty script passes here too and still shows its first scene.
    if (next_ == startUp_ && !sceneStarted_) {
        host_.StartFirstScene();
        sceneStarted_ = true;
        return true;
    }
    if (next_ == commands_.size()) {
        done_ = true;
        return false;
    }
    // next_ moves on before the command runs. The first non-zero code becomes the result and the
    // rest of the script is skipped.
    if (int code = session_.RunOne(commands_[next_++], out, err)) {
        result_ = code;
        done_ = true;
        return false;
    }
    return true;  // a stop during this command is seen at the next step
}

int PlayRunner::Run(const std::string& name, std::string_view text, std::ostream& out, std::ostream& err) {
    // Works because kPassed is 0: any other code means the script was refused, and no step is run.
    if (int code = Load(name, text, err))
        return code;
    while (Step(out, err)) {
    }
    return result_;
}

}  // namespace wp::play
