// The game's one door to rewarded videos, interstitials and the banner; for now only the purposes of a video.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class AdsManager : public Component {
public:
    // Why a rewarded video is being shown; decides which reward handler runs when it closes.
    enum class RewardedType {
        None = 0,
        Skip = 1,
        Hint = 2,
        GetHeart = 3,
        GetSkin = 4,
        GetCoins = 5,
        PlayHardLevel = 6
    };

    // The live manager; it survives scene loads.
    static Ref<AdsManager> instance;

    // True when a rewarded video can be shown now.
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();
    // Clears the reward flag and the recorded purpose.
    void ResetRewardedStatus();
    void ShowInterstitial();

protected:
    // Keeps the first instance across scene loads and destroys later copies.
    void OnCreated() override;
};

}  // namespace wp
