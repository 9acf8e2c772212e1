#include "game/art/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

#include "platform/Engine.h"

namespace wp {

namespace {

constexpr double kRate = Sound::kSampleRate;

// The frequency of a note, counted in semitones with 69 the A at 440 Hz.
double Note(int n) {
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

enum class Wave { Sine, Triangle, Square, Bell, Noise };

struct Voice {
    double start = 0;     // seconds into the sound
    double length = 0.1;  // seconds
    double from = 440;    // Hz at the start
    double to = 0;        // Hz at the end; 0: the same as `from`
    float level = 0.3f;   // peak amplitude
    Wave wave = Wave::Sine;
    double attack = 0.004;  // seconds of the rise
    double decay = 0;       // per second of the fall after the rise; 0: held to the end
};

class Buffer {
public:
    Buffer(double seconds, bool loops) : samples_(static_cast<std::size_t>(seconds * kRate)), loops_(loops) {}

    // Adds one shaped tone. A looping buffer wraps a tone that runs past its end onto its start, so that the
    // loop's seam is not heard.
    void Add(const Voice& v) {
        const std::size_t n = static_cast<std::size_t>(v.length * kRate);
        const std::size_t first = static_cast<std::size_t>(v.start * kRate);
        const double to = v.to > 0 ? v.to : v.from;
        const double fade = std::min(0.006, v.length / 4);  // no click at the end
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = first + i;
            if (at >= samples_.size()) {
                if (!loops_)
                    break;
                at %= samples_.size();
            }
            const double t = static_cast<double>(i) / kRate;
            const double f = v.from * std::pow(to / v.from, t / v.length);  // glides evenly in pitch
            phase += f / kRate;
            double env =
                t < v.attack ? t / v.attack : (v.decay > 0 ? std::exp(-(t - v.attack) * v.decay) : 1.0);
            const double left = v.length - t;
            if (left < fade)
                env *= left / fade;
            samples_[at] += static_cast<float>(v.level * env * Shape(v.wave, phase, t));
        }
    }

    std::shared_ptr<const Sound> Finish() {
        auto sound = std::make_shared<Sound>();
        sound->samples = std::move(samples_);
        return sound;
    }

private:
    double Shape(Wave w, double phase, double t) {
        using std::numbers::pi;
        const double x = phase - std::floor(phase);
        switch (w) {
            case Wave::Sine:
                return std::sin(2 * pi * x);
            case Wave::Triangle:
                return x < 0.5 ? 4 * x - 1 : 3 - 4 * x;
            case Wave::Square:
                // Softened: the third and fifth harmonics only, so that it buzzes without hissing.
                return (std::sin(2 * pi * x) + std::sin(6 * pi * x) / 3 + std::sin(10 * pi * x) / 5) * 0.8;
            case Wave::Bell:
                // Inharmonic partials that fade faster than the ground tone.
                return std::sin(2 * pi * x) + 0.45 * std::exp(-t * 9) * std::sin(2 * pi * phase * 2.76) +
                       0.25 * std::exp(-t * 16) * std::sin(2 * pi * phase * 5.4);
            case Wave::Noise:
                noise_ = noise_ * 1664525u + 1013904223u;
                return static_cast<double>(noise_ >> 8) / static_cast<double>(1u << 23) - 1.0;
        }
        return 0;
    }

    std::vector<float> samples_;
    bool loops_;
    std::uint32_t noise_ = 12345;  // the same noise every run
};

// --- the effects -----------------------------------------------------------------------------------------

// A card turned over: a short papery flick with a small rising click in it.
std::shared_ptr<const Sound> CardTurn() {
    Buffer b(0.09, false);
    b.Add({.start = 0,
           .length = 0.05,
           .from = 1,
           .level = 0.12f,
           .wave = Wave::Noise,
           .attack = 0.002,
           .decay = 70});
    b.Add(
        {.start = 0, .length = 0.07, .from = 900, .to = 1500, .level = 0.22f, .attack = 0.002, .decay = 45});
    return b.Finish();
}

// A pair found: two bell notes a fifth apart.
std::shared_ptr<const Sound> Match() {
    Buffer b(0.55, false);
    b.Add({.start = 0, .length = 0.3, .from = Note(84), .level = 0.22f, .wave = Wave::Bell, .decay = 9});
    b.Add({.start = 0.09, .length = 0.45, .from = Note(91), .level = 0.22f, .wave = Wave::Bell, .decay = 7});
    return b.Finish();
}

// A wrong pair: a soft low "uh-oh" falling a third.
std::shared_ptr<const Sound> Mismatch() {
    Buffer b(0.42, false);
    b.Add({.start = 0,
           .length = 0.16,
           .from = Note(64),
           .level = 0.18f,
           .wave = Wave::Square,
           .attack = 0.01,
           .decay = 6});
    b.Add({.start = 0.17,
           .length = 0.25,
           .from = Note(60),
           .to = Note(58),
           .level = 0.18f,
           .wave = Wave::Square,
           .attack = 0.01,
           .decay = 6});
    return b.Finish();
}

// A heart going: a falling glide with a little wobble.
std::shared_ptr<const Sound> HeartLost() {
    Buffer b(0.45, false);
    b.Add({.start = 0,
           .length = 0.45,
           .from = Note(79),
           .to = Note(67),
           .level = 0.2f,
           .wave = Wave::Triangle,
           .attack = 0.01,
           .decay = 4});
    b.Add({.start = 0,
           .length = 0.45,
           .from = Note(79) * 1.01,
           .to = Note(67) * 1.01,
           .level = 0.12f,
           .wave = Wave::Sine,
           .attack = 0.01,
           .decay = 4});
    return b.Finish();
}

// A level won: a rising arpeggio into a held major chord.
std::shared_ptr<const Sound> Fanfare() {
    Buffer b(1.8, false);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.11 * i,
               .length = 0.3,
               .from = Note(run[i]),
               .level = 0.2f,
               .wave = Wave::Triangle,
               .decay = 5});
    for (int n : {72, 76, 79, 84})
        b.Add({.start = 0.48,
               .length = 1.3,
               .from = Note(n),
               .level = 0.13f,
               .wave = Wave::Triangle,
               .attack = 0.02,
               .decay = 2.2});
    b.Add({.start = 0.48, .length = 1.3, .from = Note(96), .level = 0.1f, .wave = Wave::Bell, .decay = 3});
    return b.Finish();
}

// A level lost: three slow falling notes in minor.
std::shared_ptr<const Sound> Failure() {
    Buffer b(1.3, false);
    const int run[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        b.Add({.start = 0.28 * i,
               .length = i == 2 ? 0.7 : 0.3,
               .from = Note(run[i]),
               .to = i == 2 ? Note(59) : 0,
               .level = 0.2f,
               .wave = Wave::Triangle,
               .attack = 0.01,
               .decay = 3});
    return b.Finish();
}

// One step of the coin counter: a tiny bright tick.
std::shared_ptr<const Sound> CoinTick() {
    Buffer b(0.04, false);
    b.Add({.start = 0,
           .length = 0.04,
           .from = 2600,
           .level = 0.12f,
           .wave = Wave::Bell,
           .attack = 0.001,
           .decay = 90});
    return b.Finish();
}

// A button: a short round pop.
std::shared_ptr<const Sound> Button() {
    Buffer b(0.06, false);
    b.Add({.start = 0, .length = 0.06, .from = 700, .to = 420, .level = 0.25f, .attack = 0.002, .decay = 50});
    return b.Finish();
}

// Something bought: two coin rings and a shimmer.
std::shared_ptr<const Sound> Purchase() {
    Buffer b(0.7, false);
    b.Add({.start = 0, .length = 0.2, .from = Note(88), .level = 0.18f, .wave = Wave::Bell, .decay = 14});
    b.Add({.start = 0.08, .length = 0.5, .from = Note(93), .level = 0.18f, .wave = Wave::Bell, .decay = 7});
    b.Add({.start = 0.08,
           .length = 0.4,
           .from = 1,
           .level = 0.03f,
           .wave = Wave::Noise,
           .attack = 0.05,
           .decay = 9});
    return b.Finish();
}

// The daily coins: a sparkling run upwards.
std::shared_ptr<const Sound> GetCoin() {
    Buffer b(0.9, false);
    const int run[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i)
        b.Add({.start = 0.07 * i,
               .length = 0.45,
               .from = Note(run[i]),
               .level = 0.15f,
               .wave = Wave::Bell,
               .decay = 8});
    return b.Finish();
}

// The music: sixteen bars of a light tune at 100 beats a minute over I-vi-IV-V, a plucked accompaniment and a
// soft bass, made to loop without a seam.
std::shared_ptr<const Sound> Music() {
    constexpr double kBeat = 0.6;
    constexpr int kBars = 16;
    Buffer b(kBars * 4 * kBeat, true);
    const int roots[] = {60, 57, 53, 55};  // C, A minor, F, G
    const int thirds[] = {4, 3, 4, 4};
    // The tune, in beats: a note (0: rest) per half beat, eight per bar; four bars repeat with a new end.
    const int tune[2][32] = {
        {76, 0, 79, 0, 84, 0, 83, 81, 79, 0, 76, 0, 72, 0, 0, 0,
         77, 0, 76, 0, 74, 0, 72, 0,  74, 0, 76, 0, 79, 0, 0, 0},
        {76, 0, 79, 0, 84, 0, 83, 81, 79, 0, 76, 0, 81, 0, 0, 0,
         77, 0, 76, 0, 74, 0, 71, 0,  72, 0, 0,  0, 0,  0, 0, 0},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = bar % 4, root = roots[chord];
        const double t0 = bar * 4 * kBeat;
        // Bass on the first and third beat.
        for (int beat : {0, 2})
            b.Add({.start = t0 + beat * kBeat,
                   .length = kBeat * 1.8,
                   .from = Note(root - 24),
                   .level = 0.16f,
                   .wave = Wave::Triangle,
                   .attack = 0.01,
                   .decay = 2.5});
        // Plucked chord tones on every half beat.
        const int tones[] = {root, root + thirds[chord], root + 7, root + 12};
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int k = 0; k < 8; ++k)
            b.Add({.start = t0 + k * kBeat / 2,
                   .length = 0.35,
                   .from = Note(tones[order[k]]),
                   .level = 0.055f,
                   .wave = Wave::Sine,
                   .attack = 0.003,
                   .decay = 9});
        // The tune enters in the second half, and rests in the first, so that the loop breathes.
        if (bar >= 8) {
            const int* line = tune[(bar - 8) / 4 % 2] + (bar % 4) * 8;
            for (int k = 0; k < 8; ++k)
                if (line[k] != 0)
                    b.Add({.start = t0 + k * kBeat / 2,
                           .length = kBeat * 0.9,
                           .from = Note(line[k]),
                           .level = 0.07f,
                           .wave = Wave::Triangle,
                           .attack = 0.01,
                           .decay = 3});
        }
    }
    return b.Finish();
}

const std::map<std::string, std::function<std::shared_ptr<const Sound>()>>& Makers() {
    static const std::map<std::string, std::function<std::shared_ptr<const Sound>()>> makers = {
        {"GetCoin", GetCoin},   {"Hit", CardTurn},        {"Complete", Fanfare},       {"Match", Match},
        {"Mismatch", Mismatch}, {"HeartLost", HeartLost}, {"Fail", Failure},           {"CoinTick", CoinTick},
        {"Button", Button},     {"Purchase", Purchase},   {GameSounds::kMusic, Music},
    };
    return makers;
}

}  // namespace

std::shared_ptr<const Sound> GameSounds::Make(const std::string& name) {
    auto it = Makers().find(name);
    return it == Makers().end() ? nullptr : it->second();
}

std::vector<std::string> GameSounds::Names() {
    std::vector<std::string> names;
    for (const auto& [name, make] : Makers())
        if (name != kMusic)
            names.push_back(name);
    names.push_back(kMusic);
    return names;
}

void GameSounds::Register(Engine& engine) {
    for (const auto& [name, make] : Makers())
        engine.resources.RegisterSound(name, make());
}

}  // namespace wp
