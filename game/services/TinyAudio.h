// The sound-effect player: one clip per named effect, each played once on request.
#pragma once

#include <vector>

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class TinyAudio : public Component {
public:
    enum class SE { GetCoin = 0, Hit = 1, Complete = 2 };

    // The player most recently created; a later one replaces an earlier one.
    static Ref<TinyAudio> Instance;

    std::vector<AudioClip> seList;  // one clip per SE value, indexed by it; set by the scene
    Ref<AudioSource> audioSource;   // on the same object, found when it is created

    // Plays the clip of `se` once over whatever is already sounding.
    static void PlaySE(SE se);

protected:
    // Registers this player and finds its audio source.
    void OnCreated() override;
};

}  // namespace wp
