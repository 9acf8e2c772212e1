// Mixes the sounds a game asks for into one mono stream: overlapping one-shot voices, one looping music
// track and a master volume. Knows nothing of any audio device, so that every back end mixes the same way.
//
// Threads: Play, SetMusic and SetMasterVolume are called by the frame loop; Mix by the device's own thread.
// The frame loop only hands a request over under a lock held for a few pointer moves; Mix takes the handed
// requests and does all the work outside the lock, so mixing never holds up a frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Sound.h"

namespace wp {

class Mixer {
public:
    // Voices sounding at once; a request beyond them is dropped (the ear would not tell it apart).
    static constexpr std::size_t kMaxVoices = 24;

    // Starts `sound` once at `gain` (0 .. 1), over whatever sounds already.
    void Play(std::shared_ptr<const Sound> sound, float gain);
    // Loops `sound` as the music from its start; null stops the music. The same sound again keeps playing.
    void SetMusic(std::shared_ptr<const Sound> sound, float gain);
    // 0 .. 1, applied to everything.
    void SetMasterVolume(float volume) { master_.store(volume < 0 ? 0 : volume > 1 ? 1 : volume); }
    float masterVolume() const { return master_.load(); }

    // Writes `count` samples into `out` (overwriting), on the device's thread.
    void Mix(float* out, int count);
    // Samples written by Mix so far: the stream's own clock.
    std::uint64_t mixed() const { return mixed_.load(); }

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        std::size_t at = 0;
        float gain = 1;
    };
    struct Request {
        enum class Kind { Play, Music } kind;
        std::shared_ptr<const Sound> sound;
        float gain;
    };

    std::mutex mutex_;
    std::vector<Request> requests_;  // handed over, guarded by mutex_
    std::vector<Request> taking_;    // the device thread's own
    std::vector<Voice> voices_;      // the device thread's own
    Voice music_;                    // the device thread's own
    std::atomic<float> master_{1};
    std::atomic<std::uint64_t> mixed_{0};
};

}  // namespace wp
