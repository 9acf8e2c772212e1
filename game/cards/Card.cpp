#include "game/cards/Card.h"

#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/services/TinyAudio.h"
#include "game/services/Vibration.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"

namespace wp {

namespace {

// How far a turning card's body rises towards the camera before settling back, world units.
constexpr Vector3 kLift{0, 0.25f, -0.5f};
// The matched card's pulse at the meeting point, added to its scale.
constexpr Vector3 kUnionPulse{0.3f, 0.3f, 0.3f};
// A wrong pair swings about Z this far, degrees.
constexpr Vector3 kIncorrectPunch{0, 0, 15};
constexpr int kIncorrectVibrato = 10;
constexpr float kIncorrectElasticity = 0.5f;
// Particles are drawn in front of the table whatever the card's depth.
constexpr float kParticleZ = -1.5f;

template <class T>
const T* At(const std::vector<T>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

void Card::Init(Vector3 scale, CardManager::ClothesType ct, std::int32_t cId) {
    tF = &transform();
    pos = tF->position();
    if (card)
        cardTF = &card->transform();
    if (shadow)
        shadowTF = &shadow->transform();
    tF->SetLocalScale(scale);
    const Parameters& p = Parameters::Entity();
    incorrectDelayTime = p.cardFlipTime + p.cardIncorrectWaitTime;
    id = cId;
    clothesType = ct;
    SetCardFront();
    if (cardFrontRenderer) {
        cardFrontMaterial = cardFrontRenderer->InstallPrivateMaterial();
        if (cardFrontMaterial)
            cardFrontMaterial->SetColor(Material::kBaseColor, myColor);
    }
    if (clothesSpriteRenderer)
        clothesSpriteRenderer->sprite = mySprite;
}

void Card::SetCardFront() {
    const Parameters& p = Parameters::Entity();
    const std::vector<std::string>* sprites = nullptr;
    int kind = -1;
    switch (clothesType) {
        case CardManager::ClothesType::Tops:
            sprites = &p.cardTopsSprites;
            kind = 0;
            break;
        case CardManager::ClothesType::Bottoms:
            sprites = &p.cardBottomsSprites;
            kind = 1;
            break;
        case CardManager::ClothesType::Shoes:
            sprites = &p.cardShoesSprites;
            kind = 2;
            break;
        default:
            finalPosY = 0;
            return;
    }
    const Color* color = At(p.cardFrontColors, kind);
    const std::string* sprite = At(*sprites, id - 1);
    const float* y = At(p.cardFinalPosY, kind);
    if (!color || !sprite || !y)
        engine().log.Warning("Parameters has no card front, picture or height for kind " +
                             std::to_string(kind + 1) + " id " + std::to_string(id));
    if (color)
        myColor = *color;
    if (sprite)
        mySprite = *sprite;
    finalPosY = y ? *y : 0;
}

void Card::MemoryTime() {
    Flip(false);
    const Parameters& p = Parameters::Entity();
    CallLater(&Card::Undo, p.cardFlipTime + p.cardMemoryTime);
}

void Card::Flip(bool isS) {
    isSeccond = isS;
    isOpen = true;
    Vibration::Feel(engine());
    if (!cardTF || !shadowTF)
        return;
    const Parameters& p = Parameters::Entity();
    Tweens& tweens = engine().tweens;
    // The shadow narrows and widens with the turn itself (CardShadow), not on a curve of its own.
    tweens.LocalMove(*cardTF, kLift, p.cardFlipTimeHalf).SetRelative().SetLoops(2, LoopType::Yoyo);
    tweens.LocalRotate(*cardTF, p.faceupRotation, p.cardFlipTime);
}

void Card::Undo() {
    const Parameters& p = Parameters::Entity();
    if (!cardTF || !shadowTF) {
        isOpen = false;
        isSeccond = false;
        return;
    }
    Tweens& tweens = engine().tweens;
    tweens.LocalMove(*cardTF, kLift, p.cardUndoTimeHalf).SetRelative().SetLoops(2, LoopType::Yoyo);
    tweens.LocalRotate(*cardTF, Vector3::Zero(), p.cardUndoTime).OnComplete([this] {
        isOpen = false;
        isSeccond = false;
    });
}

void Card::Incorrect() {
    CallLater(&Card::Shake, incorrectDelayTime);
}

void Card::Shake() {
    if (isSeccond) {
        Vibration::Error(engine());
        TinyAudio::PlaySE(TinyAudio::SE::Mismatch);
    }
    // With reduced motion the card keeps still for the same time, so that every later step keeps its moment.
    const Vector3 punch = engine().settings.reducedMotion ? Vector3::Zero() : kIncorrectPunch;
    engine()
        .tweens
        .PunchRotation(*tF, punch, Parameters::Entity().cardIncorrectTime, kIncorrectVibrato,
                       kIncorrectElasticity)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            if (isSeccond)
                Status::isCheckingAnswer = false;
            Undo();
        });
}

void Card::Correct(Vector3 unionPos) {
    // A matched card has left the table: from here on a tap where it flies belongs to the card beneath.
    if (auto* collider = GetComponent<BoxCollider>())
        collider->enabled = false;
    myUnionPos = unionPos;
    // The second card sits just in front of the first, so that it covers it while they meet.
    if (isSeccond)
        myUnionPos.z -= 0.1f;
    const Parameters& p = Parameters::Entity();
    engine().tweens.Move(*tF, myUnionPos, p.cardMoveToUnionTime).SetDelay(p.cardFlipTime).OnComplete([this] {
        ArriveAtUnion();
    });
}

void Card::ArriveAtUnion() {
    if (isSeccond) {
        Hide();
        return;
    }
    const Parameters& p = Parameters::Entity();
    Vibration::ImpactMedium(engine());
    TinyAudio::PlaySE(TinyAudio::SE::Match);
    CallLater(&Card::PlayUnionParticle, p.unionParticleDelayTime);
    engine()
        .tweens.Scale(*tF, kUnionPulse, p.cardUnionTimeHalf)
        .SetRelative()
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([this] { LeaveForPlayer(); });
}

void Card::LeaveForPlayer() {
    Status::isCheckingAnswer = false;
    if (cardFrontRenderer)
        cardFrontRenderer->enabled = false;
    if (shadow)
        shadow->SetActive(false);
    tF->SetLocalScale(Vector3::One());
    const Parameters& p = Parameters::Entity();
    CallLater(&Card::PlayUnionParticle, p.dressedParticleDelayTime);
    engine().tweens.Move(*tF, {playerX, finalPosY, myUnionPos.z}, p.cardMoveToPlayerTime).OnComplete([this] {
        Hide();
    });
}

void Card::Hide() {
    sceneObject().SetActive(false);
}

void Card::PlayUnionParticle() {
    const std::string& name = Parameters::Entity().unionParticleTemplate;
    const Template<ParticleEffect>& effect = engine().resources.FindParticleTemplate(name);
    if (!effect) {
        engine().log.Warning("Particle template not found: " + name);
        return;
    }
    Vector3 at = tF->position();
    engine().Instantiate(effect, {at.x, at.y, kParticleZ}, Quaternion::Identity()).Play();
}

}  // namespace wp
