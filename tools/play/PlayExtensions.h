// What the parts of the game add to play scripts: service switches ("ads rewarded unavailable"), sections of
// the state dump ("events", "screens"), and steps run before the first scene. Each part fills the set in its
// own Register...Play function; the session calls them all when it is made.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace wp {
class Engine;
}

namespace wp::play {

class PlaySession;

struct PlayExtensions {
    // A switch gets the words after its verb; it returns what was wrong, or nothing once it applied them.
    using Switch =
        std::function<std::optional<std::string>(PlaySession&, const std::vector<std::string>& words)>;
    using Section = std::function<nlohmann::json(PlaySession&)>;
    // A switch's words checked without acting: what is wrong, or nothing when they are well formed. Every
    // switch line of a script is checked before its first line runs, and again just before its switch acts.
    using Check = std::function<std::optional<std::string>(const std::vector<std::string>& words)>;

    std::map<std::string, Switch> switches;                 // by verb
    std::map<std::string, Check> checks;                    // by verb, for the switches that have words
    std::vector<std::pair<std::string, Section>> sections;  // dump key and its content, in order
    // Switch verbs that act before the first scene is loaded when they open a script (a service's start-up
    // answer is given as the first scene is created).
    std::set<std::string> beforeFirstScene;
};

// The service managers' switches and dump sections (events, user properties, notifications, ads, ...).
void RegisterServicesPlay(PlayExtensions& extensions);
// The shop's and the daily bonus's switches and dump sections (shop, coins, the day).
void RegisterShopPlay(PlayExtensions& extensions);
// The stage's and screens' dump sections (screens, level text, badge, finger, friend, door, cameras, ...).
void RegisterScreensPlay(PlayExtensions& extensions);

}  // namespace wp::play
