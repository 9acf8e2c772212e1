// Runs play scripts on a running game: advances its clock exactly, presses where a player would press, checks
// expectations against the state dump. The same session drives the headless tools and the desktop game;
// the bots use it on their own to wait and tap.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include <vector>
#include "platform/StopSignals.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/LocalServices.h"
#include "tools/play/PlayExtensions.h"
#include "tools/play/PlayScript.h"

namespace wp {
class Card;
class Engine;
}  // namespace wp

namespace wp::play {

// How the session moves the game on: one frame of the engine, plus whatever the host does with it (drawing).
class PlayDriver {
public:
    virtual ~PlayDriver() = default;
    virtual void Frame(double deltaTime) = 0;
    // Writes a picture of the current frame named `name`; what went wrong, or nothing when done.
    virtual std::optional<std::string> Shot(const std::string& name) {
        return "no renderer to take '" + name + "' with";
    }
    // Draws the current frame where the front end draws, before the state is dumped, so that what the dump
    // says of the drawing (a text's lines) is of this frame. Nothing without a renderer.
    virtual void Draw() {}
    // True once the run should end at once (SIGINT or SIGTERM, a window that was closed): a wait stops
    // between two frames and the script stops before its next command.
    virtual bool Stopped() { return StopSignals::Requested(); }
};

class PlaySession {
public:
    // The frame length of `wait`.
    static constexpr double kFrame = 1.0 / 60.0;

    PlaySession(Engine& engine, LocalServices& services, PlayDriver& driver);

    Engine& engine() { return engine_; }
    LocalServices& services() { return services_; }
    const PlayExtensions& extensions() const { return extensions_; }
    // The parser, knowing the switch verbs the game's parts registered.
    PlayScript Parser() const;

    // One frame through the front end (its events and drawing included), for switches that must let the game
    // take up what a service delivered.
    void Frame(double deltaTime) { driver_.Frame(deltaTime); }

    // --- commands; each returns what went wrong, or nothing when done ---------------------------------
    void Wait(double seconds);
    std::optional<std::string> TapCard(int code);
    std::optional<std::string> TapCardIndex(int index);
    void Tap(float x, float y);
    std::optional<std::string> Press(const std::string& name);
    void Focus(bool gained);
    void Pause(bool paused);
    std::optional<std::string> Switch(const std::string& verb, const std::vector<std::string>& words);
    std::optional<std::string> Shot(const std::string& name) { return driver_.Shot(name); }

    // The state dump; "log" holds the log lines written since the previous `dump` command (the first one:
    // since the engine started, start-up included). An expectation
    // reads the dump without moving that mark.
    nlohmann::json Dump(bool markLogRead = true);

    // Runs one parsed command: 0 when it ran and, for an expectation, held; 1 when it did not (named on `err`
    // with its line, path, expected and actual value). `dump` writes to `out`. A whole script runs through
    // PlayRunner, which knows what must happen before the first scene.
    int RunOne(const PlayCommand& command, std::ostream& out, std::ostream& err);

private:
    std::optional<std::string> TapCardObject(Card* card, const std::string& what);

    Engine& engine_;
    LocalServices& services_;
    PlayDriver& driver_;
    PlayExtensions extensions_;
    std::uint64_t logCursor_ = 0;
};

}  // namespace wp::play
