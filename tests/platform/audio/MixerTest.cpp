// The shared mixer: voices add up and end, the music loops from its start, the master volume scales it all,
// and requests from the frame loop meet the device thread's mixing safely.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/Mixer.h"

namespace wp {
namespace {

std::shared_ptr<const Sound> Constant(float value, std::size_t length) {
    auto s = std::make_shared<Sound>();
    s->samples.assign(length, value);
    return s;
}

TEST(MixerTest, VoicesAddUpAndEndWhileTheMusicLoops) {
    Mixer mixer;
    mixer.Play(Constant(0.1f, 3), 1);
    mixer.Play(Constant(0.2f, 2), 0.5f);
    std::vector<float> out(5);
    mixer.Mix(out.data(), 5);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.1f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);

    auto music = std::make_shared<Sound>();
    music->samples = {0.1f, 0.2f, 0.3f};
    mixer.SetMusic(music, 1);
    mixer.SetMasterVolume(0.5f);
    mixer.Mix(out.data(), 5);
    EXPECT_EQ(out, (std::vector<float>{0.05f, 0.1f, 0.15f, 0.05f, 0.1f}));
    // The same music again goes on where it was; none stops it.
    mixer.SetMusic(music, 1);
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.15f);
    mixer.SetMusic(nullptr, 1);
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.mixed(), 12u);
}

TEST(MixerTest, LoudVoicesMeetInASoftKneeNotAClip) {
    Mixer mixer;
    mixer.Play(Constant(0.5f, 4), 1);
    mixer.Play(Constant(0.5f, 4), 1);
    mixer.Play(Constant(0.3f, 2), 1);
    std::vector<float> out(4);
    mixer.Mix(out.data(), 4);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[0], out[2]);  // louder still reads louder
    EXPECT_GT(out[2], 0.9f);
}

TEST(MixerTest, TheFrameLoopHandsOverWhileTheDeviceMixes) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(256);
        do
            mixer.Mix(out.data(), 256);
        while (!done.load());
    });
    auto sound = Constant(0.01f, 64);
    for (int i = 0; i < 2000; ++i) {
        mixer.Play(sound, 1);
        if (i % 100 == 0)
            mixer.SetMusic(i % 200 == 0 ? sound : nullptr, 0.5f);
    }
    done = true;
    device.join();
    EXPECT_GT(mixer.mixed(), 0u);
}

}  // namespace
}  // namespace wp
