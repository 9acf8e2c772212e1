// The coin label of a scene: shows the balance, counts to a new balance, shakes when the player cannot afford
// something and plays a burst of coins when coins come in.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/ParticleEffect.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/tween/TweenHandle.h"

namespace wp {

class RectTransform;
class Text;

class CoinCounterText : public Component {
public:
    static constexpr float kCountSeconds = 0.75f;  // seconds of a counting update
    static constexpr float kAppealScale = 0.2f;    // added to each scale axis at the top of the shake
    static constexpr float kAppealSeconds = 0.1f;  // seconds of one half-cycle of the shake
    static constexpr int kAppealLoops = 4;         // half-cycles: grow, shrink, grow, shrink

    // The registered counter; an instance whose object was destroyed counts as none.
    static Ref<CoinCounterText> instance;

    bool inAppealing = false;  // true while the shake runs
    Ref<Text> text;            // the label on the counter's own object, taken before the first frame
    Ref<RectTransform> rectTransform;
    // Set by the scene: the coin burst copied and played by PlayGettingParticle.
    Template<ParticleEffect> getCoinParticleTemplate;

    // Shows the balance: at once, or counting from the value the label shows now over kCountSeconds.
    void UpdateText(bool animate);
    // The shake for too few coins; a shake that is running is not restarted.
    void Appeal();
    // Plays a copy of the coin burst where the running scene shows it.
    void PlayGettingParticle();
    // Adds `c` coins to the balance; neither saves nor updates the label.
    void Increase(std::int32_t c);

protected:
    // Registers this counter unless a live one is registered.
    void OnCreated() override;
    // Takes the label and rectangle and shows the balance without animation.
    void OnBeforeFirstFrame() override;

private:
    static constexpr int kTicks = 10;  // ticks of the longest count
    // One tick of a running count.
    void Tick();

    int ticksLeft_ = 0;    // ticks still to come in the running count
    TweenHandle counter_;  // the running count, replaced by a later one
    TweenHandle appeal_;   // the running shake
};

}  // namespace wp
