// The service overlay's own controls on the window shapes a phone and a desktop give it.
#include <gtest/gtest.h>

#ifndef WP_NO_DESKTOP
#include <algorithm>
#include <string>

#include "platform/desktop/ServiceOverlay.h"
#include "platform/sdk/AdSimulator.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// A showing ad's close button is a finger's size wherever the interface is drawn at least at the phone's
// size, and it stands inside the window.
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
                    Shape{1024, 1366}, Shape{2560, 1440}}) {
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

}  // namespace
}  // namespace wp
#endif
