/*
 * Setters store into the tween and, for timing or curve, have the pool refresh its per-frame copy;
 * handles act through the pool by index and generation, so a reused slot no longer answers to
 * them.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/Tweens.h"

namespace wp {

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    Changed();
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = NonNegativeSeconds(seconds);
    Changed();
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // -5 becomes -1 and plays forever; 0 becomes 1 and plays once.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    Changed();
    return *this;
}

Tween& Tween::SetRelative() {
    // After the start, to_ is already absolute; adding the offset then would come too late.
    if (!started_)
        relative_ = true;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (state_ != State::Free)
        onComplete_ = std::move(callback);
    return *this;
}

void Tween::Changed() {
    if (owner_)
        owner_->Sync(*this);
}

void Tween::Kill() {
    if (state_ != State::Free && owner_)
        owner_->Free(*this);
}

TweenHandle Tween::handle() const {
    if (state_ == State::Free)
        return {};
    return TweenHandle(owner_, index_, generation_);
}

bool TweenHandle::IsActive() const {
    return owner_ && owner_->IsActive(index_, generation_);
}

void TweenHandle::Kill() {
    if (owner_)
        owner_->Kill(index_, generation_);
    owner_ = nullptr;
}

}  // namespace wp
