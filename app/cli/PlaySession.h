// Runs play scripts on a running game: advances its clock exactly, presses where a player would press, checks
// expectations against the state dump. The same session drives the headless tools and the desktop game.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/PlayExtensions.h"
#include "app/cli/PlayScript.h"
#include "platform/sdk/LocalServices.h"

namespace wp {
class Card;
class Engine;
}  // namespace wp

namespace wp::cli {

// How the session moves the game on: one frame of the engine, plus whatever the host does with it (drawing).
class PlayDriver {
public:
    virtual ~PlayDriver() = default;
    virtual void Frame(double deltaTime) = 0;
    // Writes a picture of the current frame named `name`; "" when done, else what went wrong.
    virtual std::string Shot(const std::string& name) { return "no renderer to take '" + name + "' with"; }
};

// The headless back end's driver: a frame of the engine and nothing more.
class HeadlessDriver : public PlayDriver {
public:
    explicit HeadlessDriver(Engine& engine) : engine_(engine) {}
    void Frame(double deltaTime) override;

private:
    Engine& engine_;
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

    // --- commands; each returns "" when done, else what went wrong -----------------------------------
    void Wait(double seconds);
    std::string TapCard(int code);
    std::string TapCardIndex(int index);
    void Tap(float x, float y);
    std::string Press(const std::string& name);
    void Focus(bool gained);
    void Pause(bool paused);
    std::string Switch(const std::string& verb, const std::vector<std::string>& words);
    std::string Shot(const std::string& name) { return driver_.Shot(name); }

    // The state dump; "log" holds the log lines written since the previous `dump` command. An expectation
    // reads the dump without moving that mark.
    nlohmann::json Dump(bool markLogRead = true);

    // Runs parsed commands: 0 when every command ran and every expectation held, 1 at the first that did
    // not (named on `err` with its line, path, expected and actual value). `dump` writes to `out`.
    int Run(const std::vector<PlayCommand>& commands, std::ostream& out, std::ostream& err);

private:
    std::string TapCardObject(Card* card, const std::string& what);

    Engine& engine_;
    LocalServices& services_;
    PlayDriver& driver_;
    PlayExtensions extensions_;
    std::uint64_t logCursor_ = 0;
};

}  // namespace wp::cli
