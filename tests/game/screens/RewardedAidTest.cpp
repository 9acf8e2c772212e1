// The buttons that play a rewarded video: dimmed with their mark kept while no video can be shown, and a
// press then brings up a short notice instead of nothing.
#include <gtest/gtest.h>

#include "game/screens/RewardedAid.h"
#include "platform/Engine.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

class RewardedAidTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.Wait(1);
    }
    SceneObject& Find(const char* name) {
        SceneObject* o = game.engine().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool NoticeShown() { return Find("videoNotice").activeInHierarchy(); }
    test::HeadlessGame game;
};

TEST_F(RewardedAidTest, EveryVideoButtonCarriesTheMark) {
    for (const char* name : {"hint", "skip"}) {
        SceneObject* mark = Find(name).FindChild("videoMark");
        ASSERT_NE(mark, nullptr) << name;
        EXPECT_EQ(mark->GetComponent<Image>()->sprite, "VideoMark");
    }
}

TEST_F(RewardedAidTest, WithoutAVideoThePressShowsTheNoticeForAWhile) {
    Image& picture = *Find("hint").GetComponent<Image>();
    game.Wait(2);  // the first video has loaded
    const Color bright = picture.color;
    game.local.ads->SetRewardedAvailable(false);
    game.Wait(0.1);
    EXPECT_LT(picture.color.r, bright.r) << "the button is not dimmed";
    ASSERT_TRUE(Find("hint").GetComponent<Button>()->Press());
    game.Wait(0.1);
    EXPECT_TRUE(NoticeShown());
    game.Wait(RewardedAid::kNoticeSeconds);
    EXPECT_FALSE(NoticeShown());
    // A video again: the button is bright and a press plays it, with no notice.
    game.local.ads->SetRewardedAvailable(true);
    game.Wait(2);
    EXPECT_EQ(picture.color.r, bright.r);
    ASSERT_TRUE(Find("hint").GetComponent<Button>()->Press());
    game.Wait(0.1);
    EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace wp
