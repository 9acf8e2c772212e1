// The HUD button that shows every card face up once more, paid for with a rewarded video.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class CardManager;
class RectTransform;

class HintButton : public Component {
public:
    // The live hint button; the ads manager's reward dispatch calls it.
    static Ref<HintButton> instance;

    Ref<RectTransform> rectTransform;
    Ref<CardManager> cardManager;
    bool enableFlag = true;  // accepts a press; false from a press until the hint has been replayed
    // A granted hint that waits for a judged pair's animation to end, or for the result screen to go.
    // Replaying the cards over a judged pair would turn its second card into a first one, and nothing would
    // then clear the judgement. The table stays blocked as a memorizing phase while the hint waits.
    bool isHintHeld = false;

    // Registers the button and starts its pulses; at level start.
    void Init(CardManager& cards);
    // One attention pulse.
    void Appeal();
    // Click handler.
    void OnHint();
    // Reward handler: the memorizing phase runs again, once no pair is being judged.
    void RewardedHint();

protected:
    // Releases a held hint once no pair is judged and no result is shown; starts the pulses again.
    void OnFrame() override;

private:
    static bool TableIsSettled();
    void ReplayHint();

    bool appealsHeld_ = false;  // the pulses stopped behind a result, to start again when the table is back
};

}  // namespace wp
