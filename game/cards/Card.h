// One card on the table: shows a garment on a front coloured by its kind, turns face up and down, shakes as
// part of a wrong pair and flies to the avatar as part of a right one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/cards/CardManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class Material;
class MeshRenderer;
class SceneObject;
class SpriteRenderer;
class Transform;

class Card : public Component {
public:
    // The card's body at scale 1, world units (the level layout scales it): width, height, thickness.
    static constexpr Vector3 kSize{0.9f, 1.25f, 0.06f};

    // Set by the card template.
    Ref<SceneObject> card;    // the body that turns and lifts
    Ref<SceneObject> shadow;  // squashed during turns, switched off when the card leaves for the avatar
    Ref<MeshRenderer> cardFrontRenderer;
    Ref<SpriteRenderer> clothesSpriteRenderer;

    Transform* tF = nullptr;  // the card's own transform: moved, scaled, shaken
    Vector3 pos{};            // world position at Init, before any animation
    Transform* cardTF = nullptr;
    std::shared_ptr<Material> cardFrontMaterial;  // this card's own copy of the front material
    Transform* shadowTF = nullptr;
    float incorrectDelayTime = 0;  // seconds from a wrong pair's second tap to the shake
    std::int32_t id = 0;           // garment number within its kind, from 1
    CardManager::ClothesType clothesType = CardManager::ClothesType::None;
    std::string mySprite;    // garment picture, an image name
    Color myColor{};         // front colour
    float playerX = -1;      // world x at which the card reaches the avatar (the layout follows the figure)
    float finalPosY = 0;     // world y at which the card reaches the avatar
    bool isOpen = false;     // from the start of a turn face up until a turn face down has finished
    bool isSeccond = false;  // this card is the second of the pair being judged

    // Right after the card is created at its table position.
    void Init(Vector3 scale, CardManager::ClothesType ct, std::int32_t cId);
    // This card's share of the memorizing phase: face up, wait, face down.
    void MemoryTime();
    // Turns the card face up; isS is true for the second card of a pair.
    void Flip(bool isS);
    // The wrong-pair sequence, called right after the second card was flipped.
    void Incorrect();
    // The right-pair sequence towards the meeting point unionPos, called right after the second flip.
    void Correct(Vector3 unionPos);

private:
    void SetCardFront();
    void Undo();
    void Hide();
    void PlayUnionParticle();
    // Step of Incorrect run once the second card has finished turning and waited.
    void Shake();
    // Steps of Correct for the first card of a pair.
    void ArriveAtUnion();
    void LeaveForPlayer();

    Vector3 myUnionPos{};  // this card's copy of the pair's meeting point
};

}  // namespace wp
