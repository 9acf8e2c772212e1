/*
 * Show schedules Active, which reveals the sprite and lets OnFrame react to taps; the first tap
 * moves the finger and the second deactivates the whole object.
 */
#include "game/stage/Finger.h"

#include "game/flow/Parameters.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace wp {

void Finger::Show() {
    const Parameters& p = Parameters::Entity();
    // Flip time counts twice, for turning the cards up and back.
    CallLater(&Finger::Active, p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardFlipTime);
}

void Finger::Active() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->enabled = true;
    isDesplayed = true;
}

void Finger::OnFrame() {
    if (!isDesplayed || !engine().pointer.wentDown) return;
    if (isFirstTap)
        Move();
    else
        Hide();
}

void Finger::Move() {
    isFirstTap = false;
    transform().SetPosition({0.5f, -2.8f, -2.8f});
}

void Finger::Hide() {
    isDesplayed = false;
    sceneObject().SetActive(false);
}

}  // namespace wp
