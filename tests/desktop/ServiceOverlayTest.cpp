// The service overlay's own controls on the window shapes a phone and a desktop give it.
#include <gtest/gtest.h>

#ifndef WP_NO_DESKTOP
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/ServiceOverlay.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalStoreReview.h"
#include "tests/support/Contrast.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// A showing ad's close button is a finger's size at every window shape, a tiny square one too, and it
// stands inside the window.
TEST(ServiceOverlayTest, TheCloseButtonOfAShowingAdIsAFingersSize) {
    test::HeadlessGame game;
    game.Start();
    game.Wait(4);  // the memorizing is over and a video has loaded
    ASSERT_TRUE(game.Press("hint"));
    ASSERT_NE(game.local.ads->showing().kind, AdSimulator::Kind::None);
    desktop::ServiceOverlay overlay;
    overlay.ads = game.local.ads;
    struct Shape {
        int width, height;
    };
    for (Shape s : {Shape{360, 640}, Shape{540, 1200}, Shape{640, 360}, Shape{800, 480}, Shape{1280, 720},
                    Shape{1024, 1366}, Shape{2560, 1440}, Shape{320, 320}, Shape{300, 533}}) {
        const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height);
        const auto boxes = overlay.Boxes(0, s.width, s.height);
        const auto close =
            std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.text == "X"; });
        ASSERT_NE(close, boxes.end()) << where;
        EXPECT_GE(std::min(close->rect.width, close->rect.height), 44.0f) << where;
        EXPECT_GE(close->rect.x, 0.0f) << where;
        EXPECT_LE(close->rect.x + close->rect.width, static_cast<float>(s.width)) << where;
        EXPECT_GE(close->rect.y, 0.0f) << where;
    }
}

// Every text the overlay draws reads on what lies under it (its own box and the boxes before it): 4.5:1, or
// 3:1 for text of 19 pixels and more (the overlay's text is bold), and is at least 12 pixels high, on a
// phone, on its side and in a tiny square window.
TEST(ServiceOverlayTest, EveryTextReadsOnItsGround) {
    test::HeadlessGame game;
    game.Start();
    game.Wait(4);  // the memorizing is over, a video has loaded, the banner shows
    desktop::ServiceOverlay overlay;
    overlay.ads = game.local.ads;
    overlay.review = game.local.storeReview;
    struct Shape {
        int width, height;
    };
    // Returns how many texts it checked, the same at every shape.
    auto check = [&](const std::string& shown) -> int {
        int texts = -1;
        for (Shape shape : {Shape{360, 640}, Shape{640, 360}, Shape{320, 320}}) {
            const std::string where =
                shown + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
            int here = 0;
            const auto boxes = overlay.Boxes(game.engine().clock.time, shape.width, shape.height);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const auto& box = boxes[i];
                if (box.text.empty())
                    continue;
                ++here;
                const Vector2 mid{box.rect.x + box.rect.width / 2, box.rect.y + box.rect.height / 2};
                std::optional<Color> ground;  // none: the game shows through
                for (std::size_t j = 0; j <= i; ++j) {
                    const Color c = boxes[j].color;
                    if (!boxes[j].rect.Contains(mid) || c.a <= 0)
                        continue;
                    ground = c.a >= 1 ? c : ground ? test::Over(c, *ground) : std::optional<Color>{};
                }
                const std::string what = where + ": \"" + box.text + "\"";
                if (!ground) {
                    ADD_FAILURE() << what << " stands on the game with no ground of its own";
                    continue;
                }
                EXPECT_GE(test::ContrastRatio(box.textColor, *ground), box.textPx >= 19 ? 3.0f : 4.5f)
                    << what;
                EXPECT_GE(box.textPx, 12) << what << " is too small to read";
            }
            EXPECT_TRUE(texts < 0 || texts == here) << where;
            texts = here;
        }
        return texts;
    };
    EXPECT_EQ(check("the banner"), 2);  // its mark and its words
    std::shared_ptr<const StoreReviewService::ReviewInfo> info;
    game.local.storeReview->RequestReviewInfo([&](const auto& r) { info = r.info; });
    game.Wait(0.1);
    ASSERT_NE(info, nullptr);
    game.local.storeReview->LaunchReview(*info, [] {});
    game.Wait(0.1);
    EXPECT_EQ(check("the review prompt"), 5);  // the banner's, the question, the stars, the button
    overlay.review = nullptr;
    ASSERT_TRUE(game.Press("hint"));
    ASSERT_EQ(game.local.ads->showing().kind, AdSimulator::Kind::RewardedVideo);
    EXPECT_EQ(check("a rewarded video"), 5);  // the banner's, the title, the time left, the close button
}

}  // namespace
}  // namespace wp
#endif
