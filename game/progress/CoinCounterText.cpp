#include "game/progress/CoinCounterText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/services/TinyAudio.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

Ref<CoinCounterText> CoinCounterText::instance;

void CoinCounterText::OnCreated() {
    if (!instance)
        instance = Ref<CoinCounterText>(this);
}

void CoinCounterText::OnBeforeFirstFrame() {
    text = Ref<Text>(GetComponent<Text>());
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    UpdateText(false);
}

void CoinCounterText::UpdateText(bool animate) {
    if (!text || !SaveDataManager::saveData)
        return;
    const std::int32_t balance = SaveDataManager::saveData->coins;
    // A count still running would go on writing over the new one.
    counter_.Kill();
    if (!animate) {
        text->text = std::to_string(balance);
        return;
    }
    // The value on the label now, also in the middle of a count; a label that is not a number counts from 0.
    const std::string& shown = text->text;
    std::int32_t from = 0;
    if (std::from_chars(shown.data(), shown.data() + shown.size(), from).ec != std::errc{})
        from = 0;
    counter_ = engine().tweens.Counter(*text, from, balance, kCountSeconds).handle();
    // The count ticks as it runs: a tick per step, at most kTicks, spread over the count.
    const std::int64_t steps = std::abs(static_cast<std::int64_t>(balance) - from);
    ticksLeft_ = static_cast<int>(std::min<std::int64_t>(steps, kTicks));
    CancelCall(&CoinCounterText::Tick);
    if (ticksLeft_ > 0)
        CallRepeating(&CoinCounterText::Tick, 0, kCountSeconds / static_cast<float>(ticksLeft_));
}

void CoinCounterText::Tick() {
    TinyAudio::PlaySE(TinyAudio::SE::CoinTick);
    if (--ticksLeft_ <= 0)
        CancelCall(&CoinCounterText::Tick);
}

void CoinCounterText::Appeal() {
    // A shake cut off by a kill of all tweens never completes; it must not block the next one.
    if (inAppealing && appeal_.IsActive())
        return;
    inAppealing = true;
    // With reduced motion the counter keeps still for the shake's time.
    const float grow = engine().settings.reducedMotion ? 0.0f : kAppealScale;
    Tween& shake = engine().tweens.Scale(transform(), Vector3{grow, grow, grow}, kAppealSeconds);
    shake.SetRelative()
        .SetLoops(kAppealLoops, LoopType::Yoyo)
        .OnComplete([self = Ref<CoinCounterText>(this)] {
            if (self)
                self->inAppealing = false;
        });
    appeal_ = shake.handle();
}

void CoinCounterText::PlayGettingParticle() {
    if (!getCoinParticleTemplate)
        return;
    const bool shop = Status::sceneName == Status::SceneName::Skin;
    const Vector3 position = shop ? Vector3{0, 2, -2} : Vector3{0, 2.4f, -2};
    const Quaternion rotation = shop ? Quaternion::Euler(-90, 0, 0) : Quaternion::Identity();
    ParticleEffect& burst = engine().Instantiate(getCoinParticleTemplate, position, rotation);
    burst.Play();
    // Finished copies go, so that collecting day after day in one scene does not pile them up.
    engine().tweens.DelayedCall(burst.duration, [copy = Ref<ParticleEffect>(burst)] {
        if (copy)
            copy->engine().Destroy(copy->sceneObject());
    });
}

void CoinCounterText::Increase(std::int32_t c) {
    if (SaveDataManager::saveData)
        SaveDataManager::saveData->coins = math::AddSaturated(SaveDataManager::saveData->coins, c);
}

}  // namespace wp
