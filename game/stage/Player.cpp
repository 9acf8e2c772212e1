/*
 * Dresses the avatar as pairs are found and plays its part in the end-of-level scenes. PutOn marks
 * the clothing type as dressed at once and queues the garment, which ApplyNextChange puts on
 * wearDelayTime seconds later. CheckComplete and CheckAlive report the result, the first from the
 * dressed flags and the second from the LifeManager. Init must run before the other methods,
 * because it supplies the transform, the animator, the delay and the life manager they use.
 */
#include "game/stage/Player.h"

#include "game/flow/Parameters.h"
#include "game/stage/LifeManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderers.h"

namespace wp {

namespace {
// Materials whose names carry this mark are the avatar's skin and keep their texture.
constexpr std::string_view kSkinMark = "Skin-";
// Where the avatar meets the friend, and where it runs off to, world x.
constexpr float kFriendX = -0.1f;
constexpr float kRunAwayX = -1.7f;
constexpr float kStrideTime = 0.5f;    // seconds of the walk to the friend and of the run
constexpr float kRunAwayDelay = 0.1f;  // seconds between the run trigger and the move
constexpr Vector3 kFacingFriend{0, 90, 0};
}  // namespace

Player::Player()
    : putOnAnimationHash(Animator::StringToHash("PutOn")),
      cryAnimationHash(Animator::StringToHash("Cry")),
      goOutAnimationHash(Animator::StringToHash("GoOut")),
      hugAnimationHash(Animator::StringToHash("Hug")),
      runAwayAnimationHash(Animator::StringToHash("RunAway")),
      fail0AnimationHash(Animator::StringToHash("Fail0")),
      fail1AnimationHash(Animator::StringToHash("Fail1")),
      fail2AnimationHash(Animator::StringToHash("Fail2")),
      idleAnimationHash(Animator::StringToHash("Idle")) {}

// Meant for one call per level: lm.Init refills the lives and, once the hearts have appeared,
// reverses their row, so a repeat would turn the order round again.
void Player::Init(LifeManager& lm) {
    tF = &transform();
    defaultPos = tF->position();
    animator = Ref<Animator>(GetComponent<Animator>());
    const Parameters& p = Parameters::Entity();
    // The garment waits for the cards to flip, move together, unite and fly to the avatar, so it
    // changes as they arrive.
    wearDelayTime = ((p.cardFlipTime + p.cardMoveToUnionTime) + p.cardUnionTime) + p.cardMoveToPlayerTime;
    wearingClothes.reserve(3);
    // Entry 0 of each list is what the avatar wears at the start. An empty list stores a null Ref,
    // and Wear then has nothing to switch off.
    wearingClothes["Tops"] = tops.empty() ? Ref<SceneObject>() : tops[0];
    wearingClothes["Bottoms"] = bottoms.empty() ? Ref<SceneObject>() : bottoms[0];
    wearingClothes["Shoes"] = shoes.empty() ? Ref<SceneObject>() : shoes[0];
    lifeManager = Ref<LifeManager>(lm);
    lm.Init();
    dustMaterials.clear();
}

void Player::PutOn(CardManager::ClothesType ct, std::int32_t id) {
    const Parameters& p = Parameters::Entity();
    switch (ct) {
        case CardManager::ClothesType::Shoes:
            // The flags are set before the garment is visible, so CheckComplete is already true
            // right after the third type is put on.
            dressedShoes = true;
            ChangeClothes("Shoes", shoes, p.shoesTextures, id);
            break;
        case CardManager::ClothesType::Bottoms:
            dressedBottoms = true;
            ChangeClothes("Bottoms", bottoms, p.bottomsTextures, id);
            break;
        case CardManager::ClothesType::Tops:
            dressedTops = true;
            ChangeClothes("Tops", tops, p.topsTextures, id);
            break;
        default:
            break;
    }
}

void Player::ChangeClothes(const std::string& clothName, const std::vector<Ref<SceneObject>>& clothes,
                           const std::vector<std::string>& clothTextures, std::int32_t id) {
    // Garment ids start at 1 because entry 0 is the starting outfit. The texture list has no such
    // entry, so garment 3 is clothes[3] with clothTextures[2].
    const auto k = static_cast<std::size_t>(id);
    if (id < 1 || k >= clothes.size() || !clothes[k]) {
        engine().log.Warning("The avatar has no " + clothName + " garment " + std::to_string(id));
        return;
    }
    // An id equal to the texture count is still valid, as it uses the last texture. A missing
    // texture is only logged and the garment is queued all the same.
    if (k > clothTextures.size())
        engine().log.Warning("Parameters has no texture for " + clothName + " garment " + std::to_string(id));
    pendingChanges_.push_back({clothName, clothes[k], k <= clothTextures.size() ? clothTextures[k - 1] : ""});
    // Every change waits the same time, so the calls come due in the order of the queue.
    CallLater(&Player::ApplyNextChange, wearDelayTime);
}

void Player::ApplyNextChange() {
    if (pendingChanges_.empty())
        return;
    // Taken off the queue before the garment is checked, so a garment that has gone uses up its
    // own call and the next call finds its own change.
    PendingChange change = std::move(pendingChanges_.front());
    pendingChanges_.pop_front();
    if (!change.garment)
        return;
    // Holds the latest garment's materials only; dustMaterials collects those of all garments put
    // on since Init.
    materials.clear();
    if (auto* renderer = change.garment->GetComponent<SkinnedMeshRenderer>())
        materials = renderer->InstallPrivateMaterials();
    materialCount = static_cast<std::int32_t>(materials.size());
    for (auto& m : materials)
        if (m && m->name.find(kSkinMark) == std::string::npos)
            m->mainTexture = change.texture;
    Wear(change.clothName, *change.garment);
    dustMaterials.insert(dustMaterials.end(), materials.begin(), materials.end());
}

void Player::Wear(const std::string& clothName, SceneObject& c) {
    Ref<SceneObject>& worn = wearingClothes[clothName];
    // The old garment is switched off before the new one is switched on, so putting on the same
    // garment again leaves it visible.
    if (worn)
        worn->SetActive(false);
    worn = Ref<SceneObject>(c);
    c.SetActive(true);
    if (animator)
        animator->SetTrigger(putOnAnimationHash);
}

bool Player::CheckComplete() const {
    return dressedTops && dressedBottoms && dressedShoes;
}

// The life goes immediately and the crying starts after the card has flipped, so CheckAlive called
// straight after this already counts the loss.
void Player::Cry() {
    if (lifeManager)
        lifeManager->LessHeart();
    // The callback carries its own Ref and hash, so it does not need the Player to exist when it
    // fires.
    Ref<Animator> a = animator;
    const std::int32_t hash = cryAnimationHash;
    engine().tweens.DelayedCall(Parameters::Entity().cardFlipTime, [a, hash] {
        if (a)
            a->SetTrigger(hash);
    });
}

// An avatar without a life manager counts as not alive.
bool Player::CheckAlive() const {
    return lifeManager && lifeManager->activeHeartCount > 0;
}

void Player::LookAtFriend(float delayTime) {
    Ref<Player> self(this);
    // One delayed call starts both the turn and the GoOut trigger, which keeps them in step.
    engine().tweens.DelayedCall(delayTime, [self] {
        if (!self)
            return;
        self->engine().tweens.Rotate(*self->tF, kFacingFriend, Parameters::Entity().completeAnimationTime);
        if (self->animator)
            self->animator->SetTrigger(self->goOutAnimationHash);
    });
}

void Player::MoveToFriend() {
    engine().tweens.MoveX(*tF, kFriendX, kStrideTime).SetEase(Ease::Linear).OnComplete([this] {
        if (animator)
            animator->SetTrigger(hugAnimationHash);
    });
}

// The run trigger fires after delayTime, the move starts 0.1 seconds later and lasts 0.5, so with
// a delay of 1 second the sulking starts at 1.6. The Ref is tested again at each stage, since the
// avatar may be gone by then.
void Player::RunAway(float delayTime) {
    Ref<Player> self(this);
    engine().tweens.DelayedCall(delayTime, [self] {
        if (!self)
            return;
        Player& player = *self;
        if (player.animator)
            player.animator->SetTrigger(player.runAwayAnimationHash);
        player.engine()
            .tweens.MoveX(*player.tF, kRunAwayX, kStrideTime)
            .SetEase(Ease::Linear)
            .SetDelay(kRunAwayDelay)
            .OnComplete([self] {
                if (!self || !self->animator)
                    return;
                // What the avatar has on decides how it sulks: bottoms count first, then a top; shoes not at
                // all.
                std::int32_t hash = self->dressedBottoms ? self->fail2AnimationHash
                                    : self->dressedTops  ? self->fail1AnimationHash
                                                         : self->fail0AnimationHash;
                self->animator->SetTrigger(hash);
            });
    });
}

// Returns to the position Init recorded and leaves the rotation alone, as RunAway only moves along
// x. ReviveHeart then leaves one life, so CheckAlive is true again.
void Player::Reset() {
    tF->SetPosition(defaultPos);
    if (animator)
        animator->SetTrigger(idleAnimationHash);
    if (lifeManager)
        lifeManager->ReviveHeart();
}

// The last garment's materials are in both lists, so both are emptied.
void Player::OnDestroyed() {
    materials.clear();
    dustMaterials.clear();
}

}  // namespace wp
