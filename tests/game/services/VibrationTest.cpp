/*
 * Checks the two kinds of feedback a player gets, vibrations and sound effects, against a bare
 * engine with one empty scene. Vibrations are read from a local service that records their
 * lengths, sound effects from the requests waiting on an audio source.
 */
#include <gtest/gtest.h>

#include "game/services/TinyAudio.h"
#include "game/services/Vibration.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalVibration.h"

namespace wp {
namespace {

class FeedbackTest : public ::testing::Test {
protected:
    FeedbackTest() {
        engine.scenes.Register("Stage", [](Scene&) {});
        engine.LoadSceneNow("Stage");
    }
    // The player reference is static and would outlive the test. This body runs before the members
    // are destroyed, so the reference is dropped while the engine still exists.
    ~FeedbackTest() override { TinyAudio::Instance.reset(); }

    // Declared before the host, which takes its path: members are built in this order and
    // destroyed in reverse, so the folder outlasts the engine that uses it.
    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
};

TEST_F(FeedbackTest, EachKindOfFeedbackIsOneVibrationOfItsLength) {
    struct Case {
        const char* name;
        void (*op)(Engine&);
        long milliseconds;
    };
    const Case cases[] = {
        {"Feel", &Vibration::Feel, 3},
        {"ImpactLight", &Vibration::ImpactLight, 3},
        {"ImpactMedium", &Vibration::ImpactMedium, 50},
        {"ImpactHeavy", &Vibration::ImpactHeavy, 50},
        {"Success", &Vibration::Success, 50},
        {"Error", &Vibration::Error, 50},
        {"Warning", &Vibration::Warning, 50},
    };
    auto vibration = std::make_shared<LocalVibration>();
    engine.services.vibration = vibration;
    for (const Case& c : cases) {
        // Emptied for each case, so that the comparison with a one-element list also catches a
        // second vibration.
        vibration->Clear();
        c.op(engine);
        EXPECT_EQ(vibration->lengths(), (std::vector<long>{c.milliseconds})) << c.name;
    }
}

TEST_F(FeedbackTest, WithoutAVibratorFeedbackIsSilent) {
    engine.services.vibration.reset();
    Vibration::Success(engine);  // must not crash
}

TEST_F(FeedbackTest, SoundEffectsPlayOnTheLatestPlayer) {
    auto make = [&](const char* name) -> TinyAudio& {
        SceneObject& o = engine.CreateObject(name);
        o.AddComponent<AudioSource>();
        auto& audio = o.AddComponent<TinyAudio>();
        audio.seList = {{"coin"}, {"hit"}, {"complete"}};
        return audio;
    };
    TinyAudio::PlaySE(TinyAudio::SE::Hit);  // no player yet: nothing happens
    TinyAudio& first = make("Audio1");
    TinyAudio& second = make("Audio2");
    // The second player took over when it was created. The clips must come in the order of the
    // calls, and the first player must receive nothing.
    TinyAudio::PlaySE(TinyAudio::SE::Complete);
    TinyAudio::PlaySE(TinyAudio::SE::GetCoin);
    std::vector<std::string> played;
    for (const auto& p : second.audioSource->TakePlayed())
        played.push_back(p.clip);
    EXPECT_EQ(played, (std::vector<std::string>{"complete", "coin"}));
    EXPECT_EQ(first.audioSource->pendingCount(), 0u);

    // Leaves only the \"coin\" entry, so Hit points past the end of the list. Such a call plays
    // nothing and writes one line to the log.
    second.seList.resize(1);
    const auto logged = engine.log.count();
    TinyAudio::PlaySE(TinyAudio::SE::Hit);
    EXPECT_EQ(second.audioSource->pendingCount(), 0u);
    EXPECT_EQ(engine.log.LinesSince(logged).size(), 1u);
}

}  // namespace
}  // namespace wp
