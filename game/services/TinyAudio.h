// The sound-effect player: one clip per named effect, each played once on request, and the looping music.
#pragma once

#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class TinyAudio : public Component {
public:
    // Every effect of the game; the clip of each is seList[its value].
    enum class SE {
        GetCoin = 0,    // the daily coins collected
        Hit = 1,        // a card turned over
        Complete = 2,   // the fanfare of a won level
        Match = 3,      // a pair found
        Mismatch = 4,   // a wrong pair shaking
        HeartLost = 5,  // a heart going
        Fail = 6,       // a lost level
        CoinTick = 7,   // one step of the coin counter
        Button = 8,     // a button pressed
        Purchase = 9,   // something bought in the shop
    };
    static constexpr int kEffectCount = 10;

    // The player most recently created; a later one replaces an earlier one.
    static Ref<TinyAudio> Instance;

    std::vector<AudioClip> seList;  // one clip per SE value, indexed by it; set by the scene
    AudioClip music;                // looped while the music setting is on; set by the scene
    Ref<AudioSource> audioSource;   // on the same object, found when it is created

    // Plays the clip of `se` once over whatever is already sounding.
    static void PlaySE(SE se);
    // Starts or stops the music as the settings say now.
    static void ApplySettings();

protected:
    // Registers this player, finds its audio source and starts the music if it is on.
    void OnCreated() override;
};

}  // namespace wp
