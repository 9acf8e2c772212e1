// The avatar beside the card table: puts on each matched garment, cries and loses a heart on a mismatch,
// turns to the friend at completion, runs off at failure and comes back after an extra heart.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/cards/CardManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class Animator;
class LifeManager;
class Material;
class SceneObject;
class Transform;

class Player : public Component {
public:
    Player();

    Transform* tF = nullptr;
    Vector3 defaultPos{};  // world position at Init, restored by Reset
    Ref<Animator> animator;
    std::int32_t putOnAnimationHash, cryAnimationHash, goOutAnimationHash, hugAnimationHash,
        runAwayAnimationHash, fail0AnimationHash, fail1AnimationHash, fail2AnimationHash, idleAnimationHash;
    float wearDelayTime = 0;  // seconds from a matching tap until the card reaches the avatar
    std::vector<std::shared_ptr<Material>> materials;  // own copies of the last garment's materials
    std::int32_t materialCount = 0;
    std::vector<std::shared_ptr<Material>> dustMaterials;  // every copy made by garment changes
    // Garment objects per slot, set by the avatar template: element 0 is worn at the start, element k is
    // the garment with id k.
    std::vector<Ref<SceneObject>> tops, bottoms, shoes;
    std::unordered_map<std::string, Ref<SceneObject>>
        wearingClothes;  // shown per slot: "Tops", "Bottoms", "Shoes"
    bool dressedTops = false, dressedBottoms = false,
         dressedShoes = false;  // a pair of that slot was matched
    Ref<LifeManager> lifeManager;

    // Once, after the level is dealt.
    void Init(LifeManager& lm);
    // Right after a match: marks the slot dressed at once and changes the garment when the card arrives.
    void PutOn(CardManager::ClothesType ct, std::int32_t id);
    // Wears a top, a bottom and shoes.
    bool CheckComplete() const;
    // Right after a mismatch: one heart lost at once, tears a flip later.
    void Cry();
    // Has a heart left.
    bool CheckAlive() const;
    // At completion: turns to the friend after delayTime seconds.
    void LookAtFriend(float delayTime);
    // Walks to the friend and hugs; for the animation set-up to call.
    void MoveToFriend();
    // At failure: runs off after delayTime seconds.
    void RunAway(float delayTime);
    // After an extra heart: back at the spawn position, idle, one heart revived.
    void Reset();

protected:
    // Releases the material copies when the avatar goes.
    void OnDestroyed() override;

private:
    void ChangeClothes(const std::string& clothName, const std::vector<Ref<SceneObject>>& clothes,
                       const std::vector<std::string>& clothTextures, std::int32_t id);
    void Wear(const std::string& clothName, SceneObject& c);
    // Runs the oldest garment change that is due.
    void ApplyNextChange();

    struct PendingChange {
        std::string clothName;
        Ref<SceneObject> garment;
        std::string texture;  // image name for the garment's own materials
    };
    std::deque<PendingChange> pendingChanges_;  // changes waiting for their card to arrive, oldest first
};

}  // namespace wp
