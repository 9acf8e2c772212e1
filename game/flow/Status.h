// The process-wide run-time state that is not saved: the phase flags that gate taps, the purpose of the
// rewarded video on screen, the running scene, and what the analytics and remote-configuration services said.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "game/services/AdsManager.h"

namespace wp {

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

    // Remote-configuration values, written by the fetch completion on any thread; survive scene changes. The
    // initial values are the defaults registered with the remote service.
    static inline SharedText RC_AbName{"None"};
    static inline std::atomic<bool> RC_EnableTestPushNotification{false};
    static inline std::atomic<double> RC_AdsInterval{30.0};  // seconds between interstitials, at least
    static inline std::atomic<bool> RC_EnableOpenAll{false};
    static inline std::atomic<std::int32_t> RC_FirstNewSkinDialog{6};
    static inline std::atomic<std::int32_t> RC_NewSkinDialogInterval{6};
    static inline std::atomic<std::int32_t> RC_FirstNewSkinId{0};
    static inline std::atomic<std::int32_t> RC_FirstHardLevelDialog{21};
    static inline std::atomic<std::int32_t> RC_HardLevelDialogInterval{6};

    // Resets the per-scene fields at a scene start; analytics readiness and remote values are kept.
    static void Init();
};

}  // namespace wp
