/*
 * Counts how often attribution, the social SDK and the ads are started when the service scene
 * loads, and what a pause, a resume or another load of the scene adds. The tests act through
 * Start() and Pause(), then read the counters of the local services.
 */
#include <gtest/gtest.h>

#include "game/services/AdsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/SocialSdkManager.h"
#include "tests/game/services/ServiceFixture.h"

namespace wp::test {
namespace {

class StartUpChainTest : public ServiceFixture {
protected:
    void Pause(bool paused) {
        engine().SetPaused(paused);
        host.Step(0);
        host.Step(0);  // the social SDK's completion
    }
};

TEST_F(StartUpChainTest, EveryResumeConnectsAgainAndTheAdsStartOnce) {
    Start();
    Pause(true);
    Pause(false);
    Pause(true);
    Pause(false);
    // One connection at the start and one for each of the two resumes; the pauses add none.
    EXPECT_EQ(local.attribution->connectCount(), 3);
    EXPECT_TRUE(local.attribution->keyGiven());
    EXPECT_EQ(local.attribution->store(), AttributionManager::kStoreType);
    // One start, then an activation for its completion and one for each resume.
    EXPECT_EQ(local.social->initCalls(), 1);
    EXPECT_EQ(local.social->activations(), 3);
    EXPECT_EQ(local.ads->initCount(), 1);
}

TEST_F(StartUpChainTest, ASocialStartThatFailsIsTriedAgainAtTheNextResumeAndTheAdsStillStart) {
    local.social->SetFailToInitialize(true);
    Start();
    EXPECT_TRUE(engine().log.Contains("social SDK: failed to initialise"));
    // The ads come up although the social SDK has failed, so its failure must still pass the chain
    // on.
    EXPECT_TRUE(local.ads->initialised());
    local.social->SetFailToInitialize(false);
    Pause(true);
    Pause(false);
    // The failed attempt counts as the first call and the retry at the resume as the second.
    EXPECT_EQ(local.social->initCalls(), 2);
    EXPECT_TRUE(local.social->IsInitialized());
}

TEST_F(StartUpChainTest, CopiesInALaterSceneDoNotRunTheChainAgain) {
    Start();
    AttributionManager* first = AttributionManager::attributionManagerInstance.get();
    SocialSdkManager* social = SocialSdkManager::instance.get();
    for (int i = 0; i < 3; ++i) {
        engine().LoadSceneNow(kScene);
        Settle();
    }
    EXPECT_EQ(AttributionManager::attributionManagerInstance.get(), first);
    EXPECT_EQ(SocialSdkManager::instance.get(), social);
    // The scene has been loaded four times by now, yet the counts stand where the first load left
    // them.
    EXPECT_EQ(local.attribution->connectCount(), 1);
    EXPECT_EQ(local.ads->initCount(), 1);
}

}  // namespace
}  // namespace wp::test
