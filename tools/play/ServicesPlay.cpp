// The service managers' part of play scripts: switches for the local services' outcomes and the dump
// sections that show what the game sent them.
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"
#include "tools/play/PlayExtensions.h"
#include "tools/play/PlaySession.h"
#include "tools/play/RecordJson.h"

namespace wp::play {

namespace {

using nlohmann::ordered_json;

// Quotes the accepted form in the error text, so the checks below word their messages alike.
std::string Usage(const char* usage) {
    return std::string("expected '") + usage + "'";
}

// What is wrong with `value` for `key`, or nothing when the apply step can read it.
std::optional<std::string> CheckRemoteValue(const std::string& key, const std::string& value) {
    // An unknown key is turned down first, since its type decides how the value is judged.
    const AnalyticsManager::RemoteKey* known = AnalyticsManager::FindRemoteKey(key);
    if (!known)
        return "unknown remote key '" + key + "'";
    // The text is wrapped as a value from the remote source and judged by the manager's own
    // validator, so this check holds no parsing rules of its own. The switch below only picks the
    // wording for the type that was expected.
    if (!AnalyticsManager::IsValidRemoteValue(known->type, ConfigValue(value, ConfigValue::Source::Remote))) {
        switch (known->type) {
            case AnalyticsManager::RemoteType::Bool:
                return "'" + value + "' is not true or false (" + key + ")";
            case AnalyticsManager::RemoteType::Double:
                return "'" + value + "' is not a number (" + key + ")";
            case AnalyticsManager::RemoteType::Int64:
                return "'" + value + "' is not a whole number (" + key + ")";
            case AnalyticsManager::RemoteType::Text:
                // Text has no message, so a text value passes whatever the validator said.
                break;
        }
    }
    return std::nullopt;
}

// Keeps the type of the recorded value, so an integer stays an integer in the JSON and is not
// widened to a double. The last line throws if the variant holds something other than a double, so
// a further alternative needs its own branch above it.
ordered_json ParameterValue(const AnalyticsService::Value& value) {
    if (auto* text = std::get_if<std::string>(&value))
        return *text;
    if (auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    return std::get<double>(value);
}

}  // namespace

ordered_json EventJson(const LocalAnalytics::RecordedEvent& e) {
    // Keyed by parameter name so that a path can reach a value directly; if a name occurs twice in
    // one event, the last value stays.
    ordered_json parameters = ordered_json::object();
    for (const auto& p : e.parameters)
        parameters[p.name] = ParameterValue(p.value);
    return {{"name", e.name}, {"parameters", std::move(parameters)}};
}

ordered_json NotificationJson(const LocalNotifications::Entry& e) {
    const auto& n = e.notification;
    // The fire time is written as formatted text, so an expectation compares it as a string and
    // not as a number.
    return {{"title", n.title},        {"text", n.text},         {"fireTime", n.fireTime.Format()},
            {"number", n.number},      {"channel", n.channelId}, {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}};
}

// The words exclude the verb itself, so "ads rewarded available" arrives as two words. The count
// is tested before any word is read. The handler's final else branches depend on this list: a word
// accepted here without a branch there would be taken for next-rewarded or for fail.
static std::optional<std::string> CheckAds(const std::vector<std::string>& w) {
    if (w.size() == 2 && w[0] == "rewarded" && (w[1] == "available" || w[1] == "unavailable"))
        return std::nullopt;
    if (w.size() == 2 && w[0] == "next-rewarded" && (w[1] == "reward" || w[1] == "close" || w[1] == "fail"))
        return std::nullopt;
    if (w.size() == 2 && w[0] == "interstitial" && (w[1] == "ready" || w[1] == "not-ready"))
        return std::nullopt;
    return Usage(
        "ads rewarded available|unavailable, ads next-rewarded reward|close|fail or ads "
        "interstitial ready|not-ready");
}

static std::optional<std::string> CheckRemote(const std::vector<std::string>& w) {
    if (w.size() == 1 && w[0] == "settle")
        return std::nullopt;
    // The count comes first, so w[1] and w[2] exist when the value is checked. The value must be a
    // single word: "remote set KEY true" arrives as three.
    if (w.size() != 3 || w[0] != "set")
        return Usage("remote set KEY VALUE or remote settle");
    return CheckRemoteValue(w[1], w[2]);
}

static std::optional<std::string> CheckAnalytics(const std::vector<std::string>& w) {
    if (w.size() == 1 && w[0] == "unavailable")
        return std::nullopt;
    return Usage("analytics unavailable");
}

static std::optional<std::string> CheckReview(const std::vector<std::string>& w) {
    if (w.size() == 1 && w[0] == "fail")
        return std::nullopt;
    return Usage("review fail");
}

// Puts each verb's check and handler into the tables under the same name, then adds the sections
// that show what the services recorded. The handlers fetch their service from the session at each
// call and report a missing one, except for "remote settle".
void RegisterServicesPlay(PlayExtensions& extensions) {
    extensions.checks["ads"] = &CheckAds;
    extensions.switches["ads"] = [](PlaySession& session,
                                    const std::vector<std::string>& w) -> std::optional<std::string> {
        AdSimulator* ads = session.services().ads.get();
        if (!ads)
            return "no ad service";
        // The words are known to be valid here, so whatever is neither "rewarded" nor
        // "interstitial" is "next-rewarded", and an outcome that is neither "reward" nor "close"
        // is "fail".
        if (w[0] == "rewarded")
            ads->SetRewardedAvailable(w[1] == "available");
        else if (w[0] == "interstitial")
            ads->SetInterstitialReady(w[1] == "ready");
        else
            ads->SetNextRewardedOutcome(w[1] == "reward"  ? AdSimulator::RewardedOutcome::Reward
                                        : w[1] == "close" ? AdSimulator::RewardedOutcome::CloseEarly
                                                          : AdSimulator::RewardedOutcome::ShowFails);
        return std::nullopt;
    };
    extensions.checks["remote"] = &CheckRemote;
    extensions.switches["remote"] = [](PlaySession& session,
                                       const std::vector<std::string>& w) -> std::optional<std::string> {
        if (w[0] == "settle") {
            // The server answers on its own thread in real time, which game time does not measure: a script
            // waits here for the fetches asked for so far, and for their activation and apply.
            if (auto& remote = session.services().remoteConfig)
                for (int round = 0; round < 4; ++round) {
                    // Waiting and framing alternate because a frame lets the game take up an
                    // answer and may start the next step, which has to be waited for in turn. The
                    // frames have no length, so game time stands still however long the server
                    // takes.
                    remote->WaitIdle();
                    session.Frame(0);
                }
            return std::nullopt;
        }
        // A missing service and a failed write give the same message. No frame runs here, so a
        // script that wants to see the new value in the game needs a fetch and a "remote settle"
        // after it.
        if (!session.services().remoteConfig || !session.services().remoteConfig->SetServerValue(w[1], w[2]))
            return "cannot write the remote value of " + w[1];
        return std::nullopt;
    };
    extensions.checks["analytics"] = &CheckAnalytics;
    // The words are left unnamed because the check admits only "unavailable".
    extensions.switches["analytics"] = [](PlaySession& session,
                                          const std::vector<std::string>&) -> std::optional<std::string> {
        // Once the manager exists its readiness check has been asked for.
        if (AnalyticsManager::instance)
            return "'analytics unavailable' acts at start-up: put it at the top of the script";
        if (!session.services().analytics)
            return "no analytics service";
        // Has to be set before the manager asks for the status, which is why the handler turns the
        // command down once the manager exists.
        session.services().analytics->SetDependencyStatus(AnalyticsService::Readiness::Unavailable);
        return std::nullopt;
    };
    // Marks the verb as one that must run before the first scene loads. The test in the handler
    // catches its use later in the script.
    extensions.beforeFirstScene.insert("analytics");
    extensions.checks["review"] = &CheckReview;
    extensions.switches["review"] = [](PlaySession& session,
                                       const std::vector<std::string>&) -> std::optional<std::string> {
        if (!session.services().storeReview)
            return "no store review service";
        // This only sets the error; no review is requested here, so nothing shows until the game
        // asks for one.
        session.services().storeReview->SetRequestError(StoreReviewService::ErrorCode::ApiNotAvailable);
        return std::nullopt;
    };

    // Without the service the list is empty rather than null, so a script can test the section in
    // either case. The notifications section does the same, and userProperties gives an empty
    // object.
    extensions.sections.emplace_back("events", [](PlaySession& session) -> nlohmann::json {
        ordered_json events = ordered_json::array();
        if (auto& analytics = session.services().analytics)
            for (const auto& e : analytics->Events())
                events.push_back(EventJson(e));
        return events;
    });
    extensions.sections.emplace_back("userProperties", [](PlaySession& session) -> nlohmann::json {
        // An object keyed by property name, unlike the event list, so a script reads one property
        // by its name and not by position.
        nlohmann::json properties = nlohmann::json::object();
        if (auto& analytics = session.services().analytics)
            for (const auto& [name, value] : analytics->UserProperties())
                properties[name] = value;
        return properties;
    });
    extensions.sections.emplace_back("notifications", [](PlaySession& session) -> nlohmann::json {
        ordered_json pending = ordered_json::array();
        // Lists what is pending at the moment of the dump, not a history of what was scheduled.
        if (auto& notifications = session.services().notifications)
            for (const auto& e : notifications->Pending())
                pending.push_back(NotificationJson(e));
        return pending;
    });
    extensions.sections.emplace_back("ads", [](PlaySession& session) -> nlohmann::json {
        AdSimulator* ads = session.services().ads.get();
        // Here a missing service gives null, so paths below "ads" fail as missing instead of
        // reading as false or zero.
        if (!ads)
            return nullptr;
        // Any kind other than the two full-screen ones reads as "none". The banner is not covered
        // by this value and has its own member below.
        const char* showing = ads->showing().kind == AdSimulator::Kind::RewardedVideo  ? "rewarded"
                              : ads->showing().kind == AdSimulator::Kind::Interstitial ? "interstitial"
                                                                                       : "none";
        ordered_json j;
        j["initialised"] = ads->initialised();
        j["interstitialsShown"] = ads->interstitialsShown();
        j["rewardedVideosShown"] = ads->rewardedVideosShown();
        j["bannerLoaded"] = ads->bannerLoaded();
        j["showing"] = showing;
        // Asked of the simulator at the time of the dump, so it shows the effect of an earlier
        // "ads rewarded" switch, as the next member does for "ads interstitial".
        j["rewardedAvailable"] = ads->IsRewardedVideoAvailable();
        j["interstitialReady"] = ads->IsInterstitialReady();
        return j;
    });
}

}  // namespace wp::play
