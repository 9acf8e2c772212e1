// The feed hands the mixer the music a source loops and the clips it plays, also when a clip is registered
// only after the source asked for it (the desktop game makes its sounds while the first frames run).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerFeed.h"
#include "platform/headless/HeadlessHost.h"

namespace wp {
namespace {

std::shared_ptr<const Sound> Level(float value) {
    auto s = std::make_shared<Sound>();
    s->samples.assign(8, value);
    return s;
}

class MixerFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settings.volume = 1;
        engine.scenes.Register(
            "A", [this](Scene& s) { source = &s.CreateObject("music").AddComponent<AudioSource>(); });
        engine.LoadSceneNow("A");
    }
    // The first sample the mixer makes after the feed's next update.
    float Heard() {
        feed.Update(engine, &mixer);
        float out[1] = {};
        mixer.Mix(out, 1);
        return out[0];
    }

    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
    AudioSource* source = nullptr;
    Mixer mixer;
    MixerFeed feed;
};

TEST_F(MixerFeedTest, MusicNamedBeforeItsClipExistsStartsWhenTheClipIsRegistered) {
    source->loopClip = "Tune";
    EXPECT_FLOAT_EQ(Heard(), 0);
    EXPECT_FLOAT_EQ(Heard(), 0);
    engine.resources.RegisterSound("Tune", Level(0.25f));
    EXPECT_NEAR(Heard(), 0.25f * MixerFeed::kMusicGain, 1e-4);
}

TEST_F(MixerFeedTest, SwitchingToMusicNotMadeYetStopsTheOldAndStartsTheNewOnceMade) {
    engine.resources.RegisterSound("Old", Level(0.5f));
    source->loopClip = "Old";
    EXPECT_NEAR(Heard(), 0.5f * MixerFeed::kMusicGain, 1e-4);
    source->loopClip = "New";
    EXPECT_FLOAT_EQ(Heard(), 0);
    engine.resources.RegisterSound("New", Level(0.125f));
    EXPECT_NEAR(Heard(), 0.125f * MixerFeed::kMusicGain, 1e-4);
}

// An effect asked for before its clip is made is heard once the clip is there, one time; one whose clip does
// not come within the wait is dropped.
TEST_F(MixerFeedTest, AnEffectAskedForBeforeItsClipIsMadeIsHeardOnceItIs) {
    source->PlayOneShot({"Flip"});
    EXPECT_FLOAT_EQ(Heard(), 0);
    engine.resources.RegisterSound("Flip", Level(0.5f));
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    EXPECT_NEAR(Heard(), 0.5f, 1e-4) << "still sounding, not started again";

    source->PlayOneShot({"Late"});
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    engine.clock.realTime += MixerFeed::kWaitForClip + 0.1;
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    engine.resources.RegisterSound("Late", Level(0.25f));
    EXPECT_NEAR(Heard(), 0.5f, 1e-4) << "came after its wait";
}

}  // namespace
}  // namespace wp
