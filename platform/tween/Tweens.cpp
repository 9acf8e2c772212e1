#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The swing of a punch at eased progress `u`, as a share of the punch: rest, then `vibrato` swings
// alternating out and back, each pair smaller than the one before, then rest again. Each swing back
// reaches `elasticity` times as far as the swing out before it. Half-cosine legs make every turning
// point a standstill, as a real swing has.
float PunchSwing(float u, int vibrato, float elasticity) {
    const int swings = std::max(vibrato, 1);
    const int outs = (swings + 1) / 2;
    const int legs = swings + 1;
    auto key = [&](int j) -> float {
        if (j <= 0 || j > swings)
            return 0;
        int pair = (j - 1) / 2;
        float reach = 1.0f - static_cast<float>(pair) / static_cast<float>(outs);
        return (j % 2 == 1) ? reach : -elasticity * reach;
    };
    float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(legs);
    int k = std::min(static_cast<int>(x), legs - 1);
    float f = x - static_cast<float>(k);
    float a = key(k), b = key(k + 1);
    return a + (b - a) * (1 - std::cos(kPi * f)) * 0.5f;
}

}  // namespace

Tweens::Tweens(const Clock* clock, Log* log) : clock_(clock), log_(log) {}

Tweens::~Tweens() = default;

double Tweens::time() const {
    return clock_ ? clock_->time : ownTime_;
}

void Tweens::AddBlock() {
    const auto base = static_cast<std::uint32_t>(blocks_.size()) * kBlockSize;
    blocks_.push_back(std::make_unique<Tween[]>(kBlockSize));
    hot_.push_back(std::make_unique<HotBlock>());  // zeroed: every mode is free
    const std::size_t total = static_cast<std::size_t>(base) + kBlockSize;
    // Reserved now so that freeing and ending tweens never allocates later.
    free_.reserve(total);
    ended_.reserve(total);
    for (std::uint32_t i = kBlockSize; i-- > 0;) {
        Tween& t = blocks_.back()[i];
        t.owner_ = this;
        t.index_ = base + i;
        free_.push_back(base + i);
    }
}

Tween& Tweens::Start(Tween::Kind kind, void* target, std::shared_ptr<const Lifetime> life, float seconds) {
    if (free_.empty())
        AddBlock();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Tween& t = Slot(index);
    t.startTime_ = time();
    t.delay_ = 0;
    t.duration_ = NonNegativeSeconds(seconds);
    t.loops_ = 1;
    t.state_ = Tween::State::Running;
    t.kind_ = kind;
    t.ease_ = Ease::OutQuad;
    t.loopType_ = LoopType::Restart;
    t.started_ = false;
    t.relative_ = false;
    t.rotateMode_ = RotateMode::Fast;
    t.from_ = {};
    t.to_ = {};
    t.target_ = target;
    t.life_ = std::move(life);
    t.q0_ = t.q1_ = Quaternion::Identity();
    t.vibrato_ = 10;
    t.elasticity_ = 1;
    t.seq_ = nextSeq_++;
    t.onComplete_.Reset();
    used_ = std::max(used_, index + 1);
    ++active_;
    Sync(t);
    return t;
}

void Tweens::Free(Tween& t) {
    t.state_ = Tween::State::Free;
    ++t.generation_;
    t.target_ = nullptr;
    t.life_.reset();
    t.onComplete_.Reset();
    hot_[t.index_ / kBlockSize]->mode[t.index_ % kBlockSize] = 0;
    free_.push_back(t.index_);
    --active_;
}

void Tweens::Sync(const Tween& t) {
    HotBlock& h = *hot_[t.index_ / kBlockSize];
    const std::uint32_t i = t.index_ % kBlockSize;
    if (t.state_ != Tween::State::Running) {
        h.mode[i] = 0;
        return;
    }
    // The current play is worked out by the next pass, from the start of the first.
    h.until[i] = -std::numeric_limits<double>::infinity();
    h.start[i] = h.base[i] = t.startTime_ + t.delay_;
    if (!t.started_ || !(t.duration_ > 0)) {
        h.mode[i] = kStepped;
        return;
    }
    h.length[i] = t.duration_;
    h.perSecond[i] = t.perSecond_;
    h.rate[i] = static_cast<float>(t.perSecond_);
    h.limit[i] =
        t.loops_ >= 0 ? static_cast<double>(t.duration_) * t.loops_ : std::numeric_limits<double>::infinity();
    h.shape[i] = static_cast<std::uint32_t>(t.ease_);
    const bool quadratic = t.ease_ == Ease::Linear || t.ease_ == Ease::InQuad || t.ease_ == Ease::OutQuad;
    std::uint32_t mode = kTargeted;
    h.from[i] = 0;
    h.span[i] = 1;
    h.out[i] = nullptr;
    if (t.kind_ == Tween::Kind::Value) {
        mode = quadratic ? kPlain : kCurved;
        h.from[i] = t.from_.x;
        h.span[i] = t.to_.x - t.from_.x;
        h.out[i] = static_cast<float*>(t.target_);
    }
    if (t.loopType_ == LoopType::Yoyo)
        mode |= kYoyo;
    h.mode[i] = mode;
}

// --- starting tweens -----------------------------------------------------------------------------------

Tween& Tweens::Move(Transform& target, Vector3 to, float seconds) {
    Tween& t = Start(Tween::Kind::Move, &target, target.lifetime(), seconds);
    t.to_ = to;
    return t;
}

Tween& Tweens::LocalMove(Transform& target, Vector3 to, float seconds) {
    Tween& t = Start(Tween::Kind::LocalMove, &target, target.lifetime(), seconds);
    t.to_ = to;
    return t;
}

Tween& Tweens::MoveX(Transform& target, float x, float seconds) {
    Tween& t = Start(Tween::Kind::MoveX, &target, target.lifetime(), seconds);
    t.to_.x = x;
    return t;
}

Tween& Tweens::Rotate(Transform& target, Vector3 euler, float seconds, RotateMode mode) {
    Tween& t = Start(Tween::Kind::Rotate, &target, target.lifetime(), seconds);
    t.to_ = euler;
    t.rotateMode_ = mode;
    return t;
}

Tween& Tweens::LocalRotate(Transform& target, Vector3 euler, float seconds, RotateMode mode) {
    Tween& t = Start(Tween::Kind::LocalRotate, &target, target.lifetime(), seconds);
    t.to_ = euler;
    t.rotateMode_ = mode;
    return t;
}

Tween& Tweens::Scale(Transform& target, Vector3 to, float seconds) {
    Tween& t = Start(Tween::Kind::Scale, &target, target.lifetime(), seconds);
    t.to_ = to;
    return t;
}

Tween& Tweens::Scale(Transform& target, float to, float seconds) {
    return Scale(target, Vector3{to, to, to}, seconds);
}

Tween& Tweens::ScaleX(Transform& target, float x, float seconds) {
    Tween& t = Start(Tween::Kind::ScaleX, &target, target.lifetime(), seconds);
    t.to_.x = x;
    return t;
}

Tween& Tweens::PunchRotation(Transform& target, Vector3 punch, float seconds, int vibrato, float elasticity) {
    Tween& t = Start(Tween::Kind::Punch, &target, target.lifetime(), seconds);
    t.to_ = punch;
    t.vibrato_ = std::max(vibrato, 1);
    t.elasticity_ = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    return t;
}

Tween& Tweens::AnchorPosX(RectTransform& target, float x, float seconds) {
    Tween& t = Start(Tween::Kind::AnchorPosX, &target, target.lifetime(), seconds);
    t.to_.x = x;
    return t;
}

Tween& Tweens::AnchorPosY(RectTransform& target, float y, float seconds) {
    Tween& t = Start(Tween::Kind::AnchorPosY, &target, target.lifetime(), seconds);
    t.to_.x = y;
    return t;
}

Tween& Tweens::Counter(Text& target, int from, int to, float seconds) {
    Tween& t = Start(Tween::Kind::Counter, &target, target.lifetime(), seconds);
    // Whole numbers kept whole: a float holds integers exactly only up to 2^24.
    t.countFrom_ = from;
    t.countTo_ = to;
    return t;
}

Tween& Tweens::Value(float& target, float from, float to, float seconds) {
    Tween& t = Start(Tween::Kind::Value, &target, nullptr, seconds);
    t.from_.x = from;
    t.to_.x = to;
    return t;
}

Tween& Tweens::DelayedCall(float seconds, Callback callback) {
    Tween& t = Start(Tween::Kind::Call, nullptr, nullptr, seconds);
    t.ease_ = Ease::Linear;
    t.onComplete_ = std::move(callback);
    return t;
}

// --- advancing -----------------------------------------------------------------------------------------

void Tweens::CaptureStart(Tween& t) {
    auto* tr = static_cast<Transform*>(t.target_);
    switch (t.kind_) {
        case Tween::Kind::Value:
        case Tween::Kind::Counter:
        case Tween::Kind::Call:
            break;  // explicit start values
        case Tween::Kind::Move:
            t.from_ = tr->position();
            break;
        case Tween::Kind::LocalMove:
            t.from_ = tr->localPosition();
            break;
        case Tween::Kind::MoveX:
            t.from_.x = tr->position().x;
            break;
        case Tween::Kind::Scale:
            t.from_ = tr->localScale();
            break;
        case Tween::Kind::ScaleX:
            t.from_.x = tr->localScale().x;
            break;
        case Tween::Kind::AnchorPosX:
            t.from_.x = static_cast<RectTransform*>(t.target_)->anchoredPosition.x;
            break;
        case Tween::Kind::AnchorPosY:
            t.from_.x = static_cast<RectTransform*>(t.target_)->anchoredPosition.y;
            break;
        case Tween::Kind::Rotate:
        case Tween::Kind::LocalRotate: {
            const bool local = t.kind_ == Tween::Kind::LocalRotate;
            t.q0_ = local ? tr->localRotation() : tr->rotation();
            t.from_ = t.q0_.EulerAngles();
            if (t.relative_)
                t.to_ = t.from_ + t.to_;
            t.q1_ = Quaternion::Euler(t.to_);
            t.relative_ = false;
            break;
        }
        case Tween::Kind::Punch:
            t.q0_ = tr->localRotation();
            t.relative_ = false;
            break;
    }
    if (t.relative_)
        t.to_ = t.from_ + t.to_;
    t.perSecond_ = t.duration_ > 0 ? 1.0 / t.duration_ : 0;
    t.started_ = true;
    Sync(t);
}

void Tweens::Apply(Tween& t, float e) {
    auto* tr = static_cast<Transform*>(t.target_);
    switch (t.kind_) {
        case Tween::Kind::Value:
            *static_cast<float*>(t.target_) = Lerp(t.from_.x, t.to_.x, e);
            break;
        case Tween::Kind::Move:
            tr->SetPosition(Vector3::Lerp(t.from_, t.to_, e));
            break;
        case Tween::Kind::LocalMove:
            tr->SetLocalPosition(Vector3::Lerp(t.from_, t.to_, e));
            break;
        case Tween::Kind::MoveX: {
            Vector3 p = tr->position();
            p.x = Lerp(t.from_.x, t.to_.x, e);
            tr->SetPosition(p);
            break;
        }
        case Tween::Kind::Scale:
            tr->SetLocalScale(Vector3::Lerp(t.from_, t.to_, e));
            break;
        case Tween::Kind::ScaleX: {
            Vector3 s = tr->localScale();
            s.x = Lerp(t.from_.x, t.to_.x, e);
            tr->SetLocalScale(s);
            break;
        }
        case Tween::Kind::Rotate:
        case Tween::Kind::LocalRotate: {
            Quaternion q;
            if (t.rotateMode_ == RotateMode::FullTurn)
                q = Quaternion::Euler(Vector3::Lerp(t.from_, t.to_, e));
            else
                q = e == 0 ? t.q0_ : (e == 1 ? t.q1_ : Quaternion::Slerp(t.q0_, t.q1_, e));
            if (t.kind_ == Tween::Kind::Rotate)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        case Tween::Kind::Punch: {
            float s = PunchSwing(e, t.vibrato_, t.elasticity_);
            tr->SetLocalRotation(s == 0 ? t.q0_ : t.q0_ * Quaternion::Euler(t.to_ * s));
            break;
        }
        case Tween::Kind::AnchorPosX:
            static_cast<RectTransform*>(t.target_)->anchoredPosition.x = Lerp(t.from_.x, t.to_.x, e);
            break;
        case Tween::Kind::AnchorPosY:
            static_cast<RectTransform*>(t.target_)->anchoredPosition.y = Lerp(t.from_.x, t.to_.x, e);
            break;
        case Tween::Kind::Counter: {
            const double from = t.countFrom_, span = static_cast<double>(t.countTo_) - from;
            static_cast<Text*>(t.target_)->text = std::to_string(std::llround(from + span * e));
            break;
        }
        case Tween::Kind::Call:
            break;
    }
}

void Tweens::ApplyTargeted(Tween& t, float eased) {
    if (t.life_ && !t.life_->alive)
        Free(t);  // its object is gone: dropped without a word
    else
        Apply(t, eased);
}

void Tweens::ApplyEnd(Tween& t) {
    // A yoyo with an even number of plays ends where it began.
    const bool back = t.loopType_ == LoopType::Yoyo && t.loops_ > 0 && t.loops_ % 2 == 0;
    Apply(t, back ? 0.0f : 1.0f);
}

// The short step's loop only vectorises when the compiler may evaluate both sides of a choice, which
// floating-point operations allow once they are known not to trap (they never do here: the game runs
// with exceptions masked and reads no exception flags). No calls inside: functions compiled without
// the option would not be inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-trapping-math")
#endif
void Tweens::ShortSteps(const HotBlock& h, std::uint32_t count, double now, float* __restrict value,
                        std::uint32_t* __restrict done) {
    const double* __restrict start = h.start;
    const double* __restrict until = h.until;
    const float* __restrict rate = h.rate;
    const float* __restrict from = h.from;
    const float* __restrict span = h.span;
    const std::uint32_t* __restrict shape = h.shape;
    const std::uint32_t* __restrict mode = h.mode;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Within a play its own start is near enough for single precision.
        float u = static_cast<float>(now - start[i]) * rate[i];
        u = u < 0 ? 0.0f : u;
        u = u > 1 ? 1.0f : u;
        const std::uint32_t s = shape[i];
        u = (s & kBack) != 0 ? 1 - u : u;
        // The linear and quadratic curves as EaseValue has them.
        const std::uint32_t ease = s & kEaseMask;
        const float in = u * u, out = u * (2 - u);
        float e = ease == static_cast<std::uint32_t>(Ease::InQuad) ? in : u;
        e = ease == static_cast<std::uint32_t>(Ease::OutQuad) ? out : e;
        value[i] = from[i] + span[i] * e;
        done[i] = ((mode[i] & kKindMask) == kPlain) & (now < until[i]);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

bool Tweens::NextPlay(HotBlock& h, std::uint32_t i, double now) {
    const double local = now - h.base[i];
    if (local < -Clock::kEpsilon || local + Clock::kEpsilon >= h.limit[i])
        return false;
    const double perSecond = h.perSecond[i];
    // A time within the tolerance of a loop's end counts as the next loop's start.
    const double play = std::floor(std::max(local, 0.0) * perSecond + Clock::kEpsilon * perSecond);
    if (!(play < 0x1p52))
        return false;  // too many plays to tell apart; the full step copes
    const double length = h.length[i];
    h.start[i] = h.base[i] + play * length;
    h.until[i] = h.base[i] + std::min((play + 1) * length, h.limit[i]) - Clock::kEpsilon;
    const bool back = (h.mode[i] & kYoyo) && std::fmod(play, 2.0) != 0;
    h.shape[i] = (h.shape[i] & kEaseMask) | (back ? kBack : 0);
    return true;
}

void Tweens::LongStep(std::uint32_t b, std::uint32_t i, double now) {
    HotBlock& h = *hot_[b];
    Tween& t = blocks_[b][i];
    const std::uint32_t kind = h.mode[i] & kKindMask;
    if (kind != kStepped && (now < h.until[i] || NextPlay(h, i, now))) {
        // As the short step has it, with every curve.
        float u = static_cast<float>(now - h.start[i]) * h.rate[i];
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        if (h.shape[i] & kBack)
            u = 1 - u;
        const float e = EaseValue(static_cast<Ease>(h.shape[i] & kEaseMask), u);
        if (kind == kTargeted)
            ApplyTargeted(t, e);
        else
            *h.out[i] = h.from[i] + h.span[i] * e;
        return;
    }
    if (Step(t, now)) {
        t.state_ = Tween::State::Completing;
        h.mode[i] = 0;
        double end = t.startTime_ + t.delay_ + static_cast<double>(t.duration_) * t.loops_;
        ended_.push_back({end, t.seq_, t.index_, t.generation_});
    }
}

bool Tweens::Step(Tween& t, double now) {
    if (t.life_ && !t.life_->alive) {
        Free(t);  // its object is gone: dropped without a word
        return false;
    }
    // Measured from the same sum as NextPlay's, so that the two agree on every boundary.
    double local = now - (t.startTime_ + t.delay_);
    if (local < -Clock::kEpsilon)
        return false;
    if (!t.started_)
        CaptureStart(t);
    const double d = t.duration_;
    if (t.loops_ >= 0 && local + Clock::kEpsilon >= d * t.loops_) {
        ApplyEnd(t);
        return true;
    }
    if (d <= 0) {  // plays forever in no time: rest on the end
        Apply(t, 1.0f);
        return false;
    }
    local = std::max(local, 0.0);
    // A time within the tolerance of a loop's end counts as the next loop's start.
    const double plays = local * t.perSecond_;
    // Counted in doubles, so that even an absurd number of plays is a number and not an overflow.
    const double play = std::floor(plays + Clock::kEpsilon * t.perSecond_);
    float u = static_cast<float>(plays - play);
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    if (t.loopType_ == LoopType::Yoyo && std::fmod(play, 2.0) != 0)
        u = 1 - u;
    Apply(t, EaseValue(t.ease_, u));
    return false;
}

void Tweens::Advance(float deltaTime) {
    if (advancing_)
        return;  // a callback advancing the pool again would skip time
    if (!clock_ && deltaTime > 0)
        ownTime_ += deltaTime;
    const double now = time();
    advancing_ = true;
    ended_.clear();
    // No game code runs in this pass, so the pool cannot change under it.
    const std::uint32_t n = used_;
    alignas(64) float value[kBlockSize];
    alignas(64) std::uint32_t done[kBlockSize];
    for (std::uint32_t b = 0; b * kBlockSize < n; ++b) {
        HotBlock& h = *hot_[b];
        const std::uint32_t count = std::min(kBlockSize, n - b * kBlockSize);
        ShortSteps(h, count, now, value, done);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (done[i])
                *h.out[i] = value[i];
            else if (h.mode[i] != 0)
                LongStep(b, i, now);
        }
    }
    // Callbacks in the order the tweens ended, as they would have run with shorter frames. Each may start
    // tweens (they advance from the next call) or kill any, including those still waiting here.
    if (ended_.size() > 1)
        std::sort(ended_.begin(), ended_.end(), [](const Ended& a, const Ended& b) {
            return a.time != b.time ? a.time < b.time : a.seq < b.seq;
        });
    for (std::size_t k = 0; k < ended_.size(); ++k) {
        const Ended e = ended_[k];
        Tween& t = Slot(e.index);
        if (t.generation_ != e.generation || t.state_ != Tween::State::Completing)
            continue;
        Callback callback = std::move(t.onComplete_);
        Free(t);
        if (!callback)
            continue;
        try {
            callback();
        } catch (const std::exception& ex) {
            if (log_)
                log_->Error(std::string("uncaught exception in tween callback: ") + ex.what());
        } catch (...) {
            if (log_)
                log_->Error("uncaught exception in tween callback");
        }
    }
    ended_.clear();
    advancing_ = false;
}

double Tweens::NextEventTime() const {
    // Twice the tolerance the steps compare with, so that rounding in the sums cannot put the answer late.
    constexpr double kEarly = 2 * Clock::kEpsilon;
    double best = -1;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const Tween& t = blocks_[i / kBlockSize][i % kBlockSize];
        if (t.state_ != Tween::State::Running)
            continue;
        const double base = t.startTime_ + t.delay_;
        double due;
        if (!t.started_)
            due = base;  // its start values are read then
        else if (t.loops_ >= 0)
            due = base + static_cast<double>(t.duration_) * t.loops_;
        else
            continue;  // loops forever: only its values change
        due -= kEarly;
        if (best < 0 || due < best)
            best = due < 0 ? 0 : due;
    }
    return best;
}

void Tweens::KillAll() {
    for (std::uint32_t i = 0; i < used_; ++i) {
        Tween& t = Slot(i);
        if (t.state_ != Tween::State::Free)
            Free(t);
    }
    // Every slot is free again: restart from the lowest so that iteration stays short.
    free_.clear();
    const auto total = static_cast<std::uint32_t>(blocks_.size()) * kBlockSize;
    for (std::uint32_t i = total; i-- > 0;)
        free_.push_back(i);
    used_ = 0;
}

void Tweens::Kill(std::uint32_t index, std::uint32_t generation) {
    if (IsActive(index, generation))
        Free(Slot(index));
}

bool Tweens::IsActive(std::uint32_t index, std::uint32_t generation) const {
    if (index >= blocks_.size() * kBlockSize)
        return false;
    const Tween& t = blocks_[index / kBlockSize][index % kBlockSize];
    return t.generation_ == generation && t.state_ != Tween::State::Free;
}

}  // namespace wp
