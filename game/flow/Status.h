// The process-wide run-time state that is not saved: the phase flags that gate taps, the purpose of the
// rewarded video on screen, the running scene, and what the analytics and remote-configuration services said.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

namespace wp {

// The remote-configuration keys, each written once, in the order the apply step reads them:
//   X(Status field, key, how the value is read, the field's value at process start, the default registered
//     with the service: its text, or nullptr for none)
// This list declares the fields below and drives the registered defaults, the apply step (each key stored into
// its own field, by name), the state dump and the inspection tools; a new key is one line here.
// clang-format off
#define WP_REMOTE_KEYS(X)                                                                                      \
    X(RC_AbName, "ab_name", Text, "None", "None")                                                              \
    X(RC_EnableTestPushNotification, "enable_test_push_notification", Bool, false, "false")                    \
    X(RC_AdsInterval, "ads_interval", Double, 30.0, "30")        /* seconds between interstitials, at least */ \
    X(RC_EnableOpenAll, "enable_openall", Bool, false, "false")  /* a level is won when every pair is matched */ \
    X(RC_FirstNewSkinDialog, "first_newskin_dialog", Int64, 6, "6")                                            \
    X(RC_NewSkinDialogInterval, "newskin_dialog_interval", Int64, 6, "6")                                      \
    X(RC_FirstNewSkinId, "first_newskin_id", Int64, 0, nullptr)                                                \
    X(RC_FirstHardLevelDialog, "first_hardlevel_dialog", Int64, 21, "21")                                      \
    X(RC_HardLevelDialogInterval, "hardlevel_dialog_interval", Int64, 6, "6")
// clang-format on

class Status {
public:
    enum class SceneName { Game = 0, Skin = 1 };

    // A text that a service thread may replace while the main thread reads it.
    class SharedText {
    public:
        explicit SharedText(std::string value) : value_(std::move(value)) {}
        std::string get() const {
            std::lock_guard lock(mutex_);
            return value_;
        }
        void set(std::string value) {
            std::lock_guard lock(mutex_);
            value_ = std::move(value);
        }
        // As std::atomic's, so that code over every remote field reads them alike.
        std::string load() const { return get(); }

    private:
        mutable std::mutex mutex_;
        std::string value_;
    };

    // Written by the analytics start-up, possibly off the main thread; survives scene changes.
    static inline std::atomic<bool> isAnalyticsInitialized{false};

    // Main thread only; reset at every scene start by Init.
    static inline SceneName sceneName = SceneName::Game;
    static inline bool isMemorizing = false;       // the cards are shown for memorizing
    static inline bool isCheckingAnswer = false;   // an opened pair is being judged and animated
    static inline bool isDisplayedResult = false;  // the level is won or lost and its result is showing
    static inline bool isGottenReward = false;     // the ad service granted the reward of the current video
    static inline AdsManager::RewardedType rewardedType = AdsManager::RewardedType::None;

    // The field that holds a remote value read as `type`; integer keys keep the low 32 bits.
    template <AnalyticsManager::RemoteType type>
    using RemoteField = std::conditional_t<
        type == AnalyticsManager::RemoteType::Text, SharedText,
        std::conditional_t<type == AnalyticsManager::RemoteType::Bool, std::atomic<bool>,
                           std::conditional_t<type == AnalyticsManager::RemoteType::Double, std::atomic<double>,
                                              std::atomic<std::int32_t>>>>;

    // Remote-configuration values, written by the fetch completion on any thread; survive scene changes. The
    // initial values are the defaults registered with the remote service.
#define WP_REMOTE_FIELD(field, key, type, initial, registered) \
    static inline RemoteField<AnalyticsManager::RemoteType::type> field{initial};
    WP_REMOTE_KEYS(WP_REMOTE_FIELD)
#undef WP_REMOTE_FIELD

    // Puts every remote value back to its value at process start (for tools and tests that run many
    // sessions in one process).
    static void ResetRemoteValues();

    // Resets the per-scene fields at a scene start; analytics readiness and remote values are kept.
    static void Init();
};

}  // namespace wp
