/*
 * Requests queue up under a lock and are taken in one batch at the start of each mix, which
 * updates the voices and the music, sums them into the buffer and applies the master volume.
 * Voices and music are touched only while mixing, so they need no lock.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace wp {

void Mixer::Play(std::shared_ptr<const Sound> sound, float gain) {
    if (!sound || sound->samples.empty() || gain <= 0)
        return;
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Kind::Play, std::move(sound), gain});
}

void Mixer::SetMusic(std::shared_ptr<const Sound> sound, float gain) {
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Kind::Music, std::move(sound), gain});
}

void Mixer::Mix(float* out, int count) {
    {
        std::lock_guard lock(mutex_);
        // The batch vector was emptied by the previous call, so the swap leaves the queue empty
        // and both vectors keep their storage for reuse.
        taking_.swap(requests_);
    }
    for (Request& r : taking_) {
        if (r.kind == Request::Kind::Music) {
            // Compares the pointer, not the samples: the same object keeps its place and only
            // changes gain.
            if (r.sound != music_.sound)
                music_ = Voice{std::move(r.sound), 0, r.gain};
            else
                music_.gain = r.gain;
        } else if (voices_.size() < kMaxVoices) {
            voices_.push_back(Voice{std::move(r.sound), 0, r.gain});
        }
    }
    // Dropped here, on this thread, so that the last reference to a sound is never let go under the lock.
    taking_.clear();

    const float master = master_.load();
    std::fill(out, out + count, 0.0f);
    if (music_.sound && !music_.sound->samples.empty()) {
        const auto& s = music_.sound->samples;
        for (int i = 0; i < count; ++i) {
            out[i] += s[music_.at] * music_.gain;
            if (++music_.at == s.size())
                music_.at = 0;
        }
    }
    for (Voice& v : voices_) {
        const auto& s = v.sound->samples;
        // With 1000 samples, 900 already played and 1024 wanted, this adds the last 100.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), s.size() - v.at);
        for (std::size_t i = 0; i < n; ++i)
            out[i] += s[v.at + i] * v.gain;
        v.at += n;
    }
    // Removing finished voices here keeps every position below its size, so the subtraction above
    // cannot wrap.
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.sound->samples.size(); });
    // A soft knee rather than a hard clip when several loud voices meet; quiet sound passes untouched.
    for (int i = 0; i < count; ++i) {
        const float x = out[i] * master, a = std::fabs(x);
        // Above 0.7 the curve flattens towards 1: an input of 1.0 comes out near 0.93, and the
        // sign is kept.
        out[i] = a <= 0.7f ? x : std::copysign(0.7f + 0.3f * std::tanh((a - 0.7f) / 0.3f), x);
    }
    mixed_.fetch_add(static_cast<std::uint64_t>(count));
}

}  // namespace wp
