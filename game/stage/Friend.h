// The second character by the door: turns to the avatar and hugs at a win, turns away and goes in at a loss.
#pragma once

#include <cstdint>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Friend : public Component {
public:
    Transform* tF = nullptr;
    Vector3 defaultPos{};         // world position recorded by GoIn, restored by Reset
    Quaternion defaultQuaternion;  // world rotation recorded by GoIn, restored by Reset
    Animator* animator = nullptr;
    const std::int32_t hugAnimationHash = Animator::StringToHash("Hug");
    const std::int32_t goInAnimationHash = Animator::StringToHash("GoIn");
    const std::int32_t angryAnimationHash = Animator::StringToHash("Angry");
    const std::int32_t idleAnimationHash = Animator::StringToHash("Idle");
    bool isAngry = false;

    void Init();
    // Turns to the avatar after `delayTime` seconds, then hugs.
    void LookAtPlayer(float delayTime);
    void Hug();
    // Turns away after `delayTime` seconds, then goes in.
    void GoIn(float delayTime);
    // Not called by the game; an animation set-up may call it to walk the friend to the avatar.
    void MoveToPlayer();
    void Reset();

private:
    void FireHug();
    void Trigger(std::int32_t id);
};

}  // namespace wp
