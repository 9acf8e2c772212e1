/*
 * Carries out parsed play commands on the running engine and builds the JSON state dump that
 * scripts read and test. RunOne dispatches one command; input goes to the engine and is followed
 * by a zero-length frame through the driver, so the game has reacted before the next command.
 * Commands that can fail return a text, which RunOne prints with the script line and turns into 1.
 * Dump gathers the built-in sections first and then those the registered extensions add. The
 * constructor fills the extension tables, and Parser and Switch both read them.
 */
#include "tools/play/PlaySession.h"

#include <ostream>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "tools/play/RecordJson.h"

namespace wp {

// The scene's name as the dump shows it.
NLOHMANN_JSON_SERIALIZE_ENUM(Status::SceneName,
                             {{Status::SceneName::Game, "Game"}, {Status::SceneName::Skin, "Skin"}})

}  // namespace wp

namespace wp::play {

using nlohmann::json;
using nlohmann::ordered_json;

PlaySession::PlaySession(Engine& engine, LocalServices& services, PlayDriver& driver)
    : engine_(engine), services_(services), driver_(driver) {
    // A later registration under the same switch verb replaces the earlier one, and a later
    // section with the same key overwrites the earlier value in the dump, so names must differ
    // between the three parts.
    RegisterServicesPlay(extensions_);
    RegisterScreensPlay(extensions_);
    RegisterShopPlay(extensions_);
    // The first dump holds the start-up's lines too: a problem met while booting is part of the run.
    logCursor_ = 0;
}

PlayScript PlaySession::Parser() const {
    PlayScript parser;
    // The verbs are copied from the same table that Switch searches, so what the parser accepts as
    // a switch has a handler when the script runs.
    for (const auto& [verb, handler] : extensions_.switches)
        parser.switchVerbs.push_back(verb);
    return parser;
}

void PlaySession::Wait(double seconds) {
    // Whole frames first, the remainder last, so that the waits of a script add up exactly. A wait is the
    // player's, on the real clock: under an ad the game's own clock stands still.
    const Clock& clock = engine_.clock;
    // The end is fixed once, so rounding in the single frames does not build up. A wait of 0.04 s
    // runs two frames of 1/60 s (0.0333) and then a rest of about 0.0067.
    const double target = clock.realTime + seconds;
    while (clock.realTime + kFrame <= target + Clock::kEpsilon) {
        // A stop request leaves the remainder unplayed as well, so the clock may stand short of
        // the target afterwards.
        if (driver_.Stopped())
            return;
        driver_.Frame(kFrame);
    }
    const double rest = target - clock.realTime;
    // A rest within the epsilon is only floating-point rounding and gets no frame of its own.
    if (rest > Clock::kEpsilon)
        driver_.Frame(rest);
}

void PlaySession::Tap(float x, float y) {
    // The press is handled in a frame of no length, so that timelines run from the tap itself.
    engine_.PointerDown({x, y});
    // The frame must run between press and release, so that the game sees the pointer held down.
    // No frame follows the release here.
    driver_.Frame(0);
    engine_.PointerUp({x, y});
}

// Turns the card's world position into a window point and taps there, so the press takes the
// pointer's path instead of calling the card directly. Success means that the tap was sent, not
// that the card opened. A null card is reported with the caller's wording.
std::optional<std::string> PlaySession::TapCardObject(Card* card, const std::string& what) {
    if (!card)
        return "no " + what + " on the table";
    if (!GameSystem::instance || !GameSystem::instance->puzzleCamera)
        return "no table camera to tap through";
    Vector3 p = GameSystem::instance->puzzleCamera->WorldToScreenPoint(card->transform().position());
    Tap(p.x, p.y);
    return std::nullopt;
}

// The code is the clothes type times 100 plus the id: type 2 with id 5 is 205. Open, inactive and
// empty entries are passed over and the first match wins, so repeating a code reaches the next
// card that shares it once the first is open.
std::optional<std::string> PlaySession::TapCard(int code) {
    Card* found = nullptr;
    if (GameSystem::instance && GameSystem::instance->cardManager) {
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
            if (!c || c->isOpen || !c->sceneObject().activeInHierarchy())
                continue;
            if (static_cast<int>(c->clothesType) * 100 + c->id == code) {
                found = c.get();
                break;
            }
        }
    }
    return TapCardObject(found, "face-down card " + std::to_string(code));
}

// Unlike TapCard, this takes the entry whether it is open, inactive or face down. An index out of
// range or an empty entry leaves null, which TapCardObject reports.
std::optional<std::string> PlaySession::TapCardIndex(int index) {
    Card* found = nullptr;
    if (GameSystem::instance && GameSystem::instance->cardManager) {
        const auto& cards = GameSystem::instance->cardManager->cards;
        // The sign is tested before the cast, as a negative index would otherwise become a huge
        // unsigned one.
        if (index >= 0 && static_cast<std::size_t>(index) < cards.size())
            found = cards[index].get();
    }
    return TapCardObject(found, "card dealt at index " + std::to_string(index));
}

std::optional<std::string> PlaySession::Press(const std::string& name) {
    SceneObject* object = engine_.Find(name);
    if (!object)
        return "no object named '" + name + "'";
    // An object that has both components is pressed as a button. A refused press returns before
    // the frame, so the game does not move on.
    if (auto* button = object->GetComponent<Button>()) {
        if (!button->Press())
            return "'" + name + "' is not shown or not interactable";
    } else if (auto* toggle = object->GetComponent<Toggle>()) {
        if (!toggle->Press())
            return "'" + name + "' is not shown or not interactable";
    } else {
        return "'" + name + "' is neither a button nor a toggle";
    }
    // A press lands like a tap: handled now, in a frame of no length.
    driver_.Frame(0);
    return std::nullopt;
}

void PlaySession::Focus(bool gained) {
    engine_.SetFocused(gained);
    driver_.Frame(0);
}

void PlaySession::Pause(bool paused) {
    engine_.SetPaused(paused);
    driver_.Frame(0);
}

std::optional<std::string> PlaySession::Switch(const std::string& verb,
                                               const std::vector<std::string>& words) {
    // The verb is looked up first, then its check if it has one, and only then does the handler
    // run. Handlers index the words without testing their count, so a new switch that takes words
    // needs a check under the same verb.
    auto it = extensions_.switches.find(verb);
    if (it == extensions_.switches.end())
        return "unknown switch '" + verb + "'";
    // The words are checked here, as they were before the script ran, so that the switch may trust them.
    if (auto check = extensions_.checks.find(verb); check != extensions_.checks.end())
        if (auto problem = check->second(words))
            return problem;
    return it->second(*this, words);
}

namespace {

// The save record as the file holds it: the one serialiser decides the members and their order.
ordered_json SaveSection() {
    // Null marks that no save record is loaded.
    if (!SaveDataManager::saveData)
        return nullptr;
    return ordered_json::parse(SaveDataManager::Serialize(*SaveDataManager::saveData));
}

ordered_json StatusSection() {
    ordered_json j;
    j["isAnalyticsInitialized"] = Status::isAnalyticsInitialized.load();
    // Written through the enum mapping at the top. The macro writes a value missing from its list
    // as the first entry, here "Game", so a new scene needs a line there.
    j["sceneName"] = Status::sceneName;
    j["isMemorizing"] = Status::isMemorizing;
    j["isCheckingAnswer"] = Status::isCheckingAnswer;
    j["isDisplayedResult"] = Status::isDisplayedResult;
    j["isGottenReward"] = Status::isGottenReward;
    j["rewardedType"] = static_cast<int>(Status::rewardedType);
// Each entry of the remote key list becomes one member named after its Status field, and the other
// arguments are ignored. A key added to the list thus appears in the dump without a change here.
#define WP_DUMP_REMOTE(field, key, type, initial, registered) j[#field] = Status::field.load();
    WP_REMOTE_KEYS(WP_DUMP_REMOTE)
#undef WP_DUMP_REMOTE
    return j;
}

}  // namespace

// Built in insertion order but returned as plain json, whose objects sort their keys, so the order
// of the assignments does not reach the output.
json PlaySession::Dump(bool markLogRead) {
    driver_.Draw();
    ordered_json d;
    d["time"] = engine_.clock.time;
    d["scene"] = engine_.activeScene() ? engine_.activeScene()->name() : "";
    d["save"] = SaveSection();
    d["status"] = StatusSection();
    GameSystem* game = GameSystem::instance.get();
    // Level, hearts and player turn null together when there is no card table, so a path below
    // them then fails as missing.
    if (game && game->cardManager) {
        ordered_json level;
        level["dealt"] = game->levelGenerator ? game->levelGenerator->achievedLevel : -1;
        ordered_json cards = ordered_json::array();
        for (const Ref<Card>& c : game->cardManager->cards) {
            if (!c)
                continue;
            // Without the table camera the card is still listed, with the coordinates of a default
            // Vector3.
            Vector3 p = game->puzzleCamera ? game->puzzleCamera->WorldToScreenPoint(c->transform().position())
                                           : Vector3{};
            // The code is formed as in TapCard, so a dumped code can be tapped as it stands.
            // Positions in this array match TapCardIndex as long as no empty entry was skipped
            // before them.
            cards.push_back({{"code", static_cast<int>(c->clothesType) * 100 + c->id},
                             {"isOpen", c->isOpen},
                             {"active", c->sceneObject().activeInHierarchy()},
                             {"x", p.x},
                             {"y", p.y}});
        }
        level["cards"] = std::move(cards);
        d["level"] = std::move(level);
        d["hearts"] = {{"activeHeartCount", game->lifeManager ? game->lifeManager->activeHeartCount : 0}};
        if (Player* player = game->player.get()) {
            Animator* animator = player->GetComponent<Animator>();
            d["player"] = {{"dressedTops", player->dressedTops},
                           {"dressedBottoms", player->dressedBottoms},
                           {"dressedShoes", player->dressedShoes},
                           {"lastTrigger", animator ? animator->lastTrigger() : ""}};
        } else {
            d["player"] = nullptr;
        }
    } else {
        d["level"] = nullptr;
        d["hearts"] = nullptr;
        d["player"] = nullptr;
    }
    d["vibrations"] =
        services_.vibration ? ordered_json(services_.vibration->lengths()) : ordered_json::array();
    // The lines are read before the mark moves. Whatever the extension sections log below comes
    // after the mark and shows in the next dump.
    d["log"] = engine_.log.LinesSince(logCursor_);
    if (markLogRead)
        logCursor_ = engine_.log.count();
    for (const auto& [key, section] : extensions_.sections)
        d[key] = section(*this);
    return d;
}

int PlaySession::RunOne(const PlayCommand& c, std::ostream& out, std::ostream& err) {
    // Stays empty for commands that cannot fail, such as waits and plain taps.
    std::optional<std::string> problem;
    switch (c.kind) {
        case PlayCommand::Kind::Wait:
            Wait(c.seconds);
            break;
        case PlayCommand::Kind::TapCard:
            problem = TapCard(c.number);
            break;
        case PlayCommand::Kind::TapCardIndex:
            problem = TapCardIndex(c.number);
            break;
        case PlayCommand::Kind::Tap:
            Tap(c.x, c.y);
            break;
        case PlayCommand::Kind::Press:
            problem = Press(c.name);
            break;
        case PlayCommand::Kind::Dump:
            out << JsonLine(Dump()) << '\n';
            break;
        case PlayCommand::Kind::Focus:
            Focus(c.flag);
            break;
        case PlayCommand::Kind::Pause:
            Pause(true);
            break;
        case PlayCommand::Kind::Resume:
            Pause(false);
            break;
        case PlayCommand::Kind::Shot:
            problem = Shot(c.name);
            break;
        case PlayCommand::Kind::Switch:
            problem = Switch(c.name, c.words);
            break;
        case PlayCommand::Kind::Expect: {
            // Passing false keeps the log lines for the next dump command, so adding an
            // expectation does not change what a script prints. The dump stays in a variable
            // because the found value is used after the search.
            json dump = Dump(false);
            const json* actual = FindPath(dump, c.path);
            // A missing path is a failure of its own, whatever the operator, and is told apart
            // from a value that does not match.
            if (!actual) {
                err << "line " << c.line << ": expect " << c.path << " " << c.op << " " << JsonLine(c.value)
                    << ": no such path in the state dump\n";
                return 1;
            }
            if (!Compare(*actual, c.op, c.value)) {
                err << "line " << c.line << ": expect " << c.path << " " << c.op << " " << JsonLine(c.value)
                    << ": actual " << JsonLine(*actual) << "\n";
                return 1;
            }
            break;
        }
    }
    if (problem) {
        err << "line " << c.line << ": " << *problem << "\n";
        return 1;
    }
    return 0;
}

}  // namespace wp::play
