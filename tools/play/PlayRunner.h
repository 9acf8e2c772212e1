// The one way a front end runs a play script, so that a script means the same on each: parse it whole, apply
// the start-up switches that open it, start the first scene through the front end, then run the rest. The
// front end supplies only its frames (a headless clock, a window's frame loop) and its pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/scenes/GameBoot.h"
#include "platform/Result.h"
#include "tools/play/PlayScript.h"
#include "tools/play/PlaySession.h"

namespace wp::play {

// A front end as the runner sees it: how a frame goes and how a picture is taken (PlayDriver), and how the
// first scene is started.
class PlayHost : public PlayDriver {
public:
    // Loads "Game" and runs its first frame, drawing it where the front end draws. Runs once per script,
    // after the start-up switches.
    virtual void StartFirstScene();

protected:
    explicit PlayHost(Engine& engine) : engine_(engine) {}
    Engine& engine_;
};

// The headless front end: a frame of the engine and nothing more.
class HeadlessPlayHost : public PlayHost {
public:
    explicit HeadlessPlayHost(Engine& engine) : PlayHost(engine) {}
    void Frame(double deltaTime) override;
};

class PlayRunner {
public:
    // Exit codes of a script run, shared by every front end.
    static constexpr int kPassed = 0;     // every command ran and every expectation held
    static constexpr int kFailed = 1;     // an expectation or a command failed, or the game could not run
    static constexpr int kBadScript = 2;  // the script cannot be read or parsed
    // Stopped by SIGINT or SIGTERM: 128 + the signal's number, as a shell reports it (130, 143).
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;

    // A script file's text (a regular file of at most 1 MiB), or the message when it cannot be read.
    static Result<std::string> ReadScript(const std::string& path);

    // A seed: a whole decimal number from 0 to 2^64 - 1, nothing else (no sign, no exponent); or the message
    // when it is not one. What a --seed switch's check calls in every front end.
    static Result<std::uint64_t> ParseSeed(const std::string& text);

    // A window size "WxH" (each side 100 to 8192 pixels) as width and height, or the message when it is not
    // one.
    static Result<std::pair<int, int>> ParseWindow(const std::string& text);

    // Boot options for a scripted run: a wall clock the script can move ("day next"), starting at the
    // machine's local time.
    static GameBoot::Options BootOptions();

    // `engine` has been booted (GameBoot::Boot) with `services`; no scene is loaded yet.
    PlayRunner(Engine& engine, LocalServices& services, PlayHost& host);

    PlaySession& session() { return session_; }

    // Parses the whole script before anything runs. kPassed, or kBadScript with "NAME:LINE: message" on
    // `err`.
    int Load(const std::string& name, std::string_view text, std::ostream& err);
    // Runs the next step of a loaded script: the start-up switches, then the first scene's start, then one
    // command at a time. False once the script is over; result() then says how it went. A front end whose
    // frames are driven from outside (a browser's animation frames) calls this once per frame.
    bool Step(std::ostream& out, std::ostream& err);
    int result() const { return result_; }

    // Load and every step: what a front end with a frame loop of its own calls.
    int Run(const std::string& name, std::string_view text, std::ostream& out, std::ostream& err);

private:
    PlayHost& host_;
    PlaySession session_;
    std::vector<PlayCommand> commands_;
    std::size_t next_ = 0;     // the command Step runs next
    std::size_t startUp_ = 0;  // how many commands open the script as start-up switches
    bool sceneStarted_ = false;
    bool done_ = true;
    int result_ = kPassed;
};

}  // namespace wp::play
