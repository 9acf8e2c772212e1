// The player's lives in a level: makes the row of hearts appear, takes one per mismatch and gives one back
// after the extra-heart reward.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Heart;

class LifeManager : public Component {
public:
    std::vector<Ref<Heart>> hearts;     // in the scene's order until they have appeared, then reversed
    std::int32_t heartCount = 5;        // lives per level
    std::int32_t activeHeartCount = 0;  // lives left
    float lessHeartDelayTime = 0;       // seconds from a mismatching tap to the end of the wrong pair's shake

    // Once per level, from the avatar's Init.
    void Init();
    // One life lost at once; its heart shrinks when the wrong pair stops shaking.
    void LessHeart();
    // Gives back one heart and leaves exactly one life.
    void ReviveHeart();

private:
    // The appearance sequence: one heart every 0.1 seconds, then the row is reversed.
    void InitHearts();
    void InitNextHeart();

    std::int32_t nextHeart_ = 0;  // the heart the appearance sequence shows next
};

}  // namespace wp
