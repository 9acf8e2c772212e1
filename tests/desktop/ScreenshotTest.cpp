// Real frames of the Game scene drawn offscreen: regions of the picture checked against the colours the
// player should see, with a tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/art/GameArt.h"
#include "game/cards/Card.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/stage/DramaCamera.h"
#include "platform/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

#ifndef WP_NO_DESKTOP
#include "platform/desktop/DesktopHost.h"
#endif

// The software GL driver is not built for the thread checker; what it does inside itself is not ours to
// judge.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nthread:swrast_dri.so\ncalled_from_lib:swrast_"
           "dri.so\n";
}

namespace wp {
namespace {

struct Rgb {
    float r, g, b;
};

float Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb FromColor(Color c) {
    return {c.r * 255, c.g * 255, c.b * 255};
}

#ifndef WP_NO_DESKTOP

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameArt::Register(game.engine());
        host = Window(game.engine());
        if (!host)
            GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine: " << OpenError();
        host->Attach(game.engine());
        game.Start();
    }

    // One offscreen window for the whole program, opened on first use and kept to the end: the GL driver
    // stays loaded, so closing and reopening it per test costs nothing and leaves nothing behind.
    static std::string& OpenError() {
        static std::string error;
        return error;
    }
    static desktop::DesktopHost* Window(Engine& first) {
        static desktop::DesktopHost* window = [&]() -> desktop::DesktopHost* {
            // Tests never open a visible window nor a sound device, display or not.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The software rasteriser draws on this thread only: the same pictures, and no driver threads for
            // the thread checker to wonder about.
            setenv("LP_NUM_THREADS", "0", 1);
            auto* host = new desktop::DesktopHost(first);
            if (host->Open({.hidden = true, .audio = false}, OpenError()))
                return host;
            delete host;
            return nullptr;
        }();
        return window;
    }

    // Draws the current frame and returns the mean colour of the square of `radius` pixels around `at`.
    Rgb Mean(Vector3 screen, int radius = 4) {
        host->Draw();
        Bitmap frame = host->ReadPixels();
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(screen.y) - radius; y <= static_cast<int>(screen.y) + radius; ++y)
            for (int x = static_cast<int>(screen.x) - radius; x <= static_cast<int>(screen.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                    continue;
                const std::uint8_t* p =
                    &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
                sum = {sum.r + p[0], sum.g + p[1], sum.b + p[2]};
                ++n;
            }
        EXPECT_GT(n, 0) << "the point (" << screen.x << ", " << screen.y << ") is off the screen";
        return n ? Rgb{sum.r / static_cast<float>(n), sum.g / static_cast<float>(n),
                       sum.b / static_cast<float>(n)}
                 : sum;
    }

    // Where a point of a card's face (card units from its centre, y up) lies on the screen.
    Vector3 OnCard(const Card& card, Vector2 offset) {
        Vector3 p = card.transform().position();
        float s = card.transform().localScale().x;
        return GameSystem::instance->puzzleCamera->WorldToScreenPoint(
            {p.x + offset.x * s, p.y + offset.y * s, p.z});
    }

    static double MemorizingEnd() {
        const Parameters& p = Parameters::Entity();
        return p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime;
    }

    test::HeadlessGame game;
    desktop::DesktopHost* host = nullptr;
};

// The back of a card: the mean of its checked ground, away from the hanger in the middle.
constexpr Rgb kBackChecks{99, 85, 147};
// Near the top edge of a face, above the garment picture.
constexpr Vector2 kFaceTop{0, 0.5f};

TEST_F(ScreenshotTest, AfterMemorizingTheSixCardsOfLevelOneLieFaceDown) {
    game.Wait(MemorizingEnd() + 0.1);
    const auto& cards = GameSystem::instance->cardManager->cards;
    ASSERT_EQ(cards.size(), 6u);
    const Parameters& p = Parameters::Entity();
    for (const Ref<Card>& card : cards) {
        Rgb seen = Mean(OnCard(*card, kFaceTop));
        EXPECT_LT(Distance(seen, kBackChecks), 30)
            << "card " << static_cast<int>(card->clothesType) * 100 + card->id << " shows (" << seen.r << ", "
            << seen.g << ", " << seen.b << ")";
        for (Color front : p.cardFrontColors)
            EXPECT_GT(Distance(seen, FromColor(front)), 60);
    }
}

TEST_F(ScreenshotTest, ATappedBottomsCardShowsTheBottomsFrontColour) {
    game.Wait(MemorizingEnd() + 0.1);
    Card* card = game.FindCard(201);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(game.TapCard(201));
    game.Wait(Parameters::Entity().cardFlipTime + 0.05);
    Rgb bottoms = FromColor(Parameters::Entity().cardFrontColors[1]);
    Rgb seen = Mean(OnCard(*card, kFaceTop));
    EXPECT_LT(Distance(seen, bottoms), 12) << "(" << seen.r << ", " << seen.g << ", " << seen.b << ")";
    // Its neighbours stay face down.
    for (const Ref<Card>& other : GameSystem::instance->cardManager->cards) {
        if (other.get() == card)
            continue;
        EXPECT_LT(Distance(Mean(OnCard(*other, kFaceTop)), kBackChecks), 30);
    }
}

TEST_F(ScreenshotTest, TheAvatarsBottomsChangeOnceTheirPairLands) {
    game.Wait(MemorizingEnd() + 0.1);
    Camera& stage = *GameSystem::instance->dramaCamera->GetCamera();
    SceneObject* player = game.engine().Find("Player");
    ASSERT_NE(player, nullptr);
    // The hips, in the avatar's own frame; the figure stands on its origin.
    Vector3 hips = stage.WorldToScreenPoint(player->transform().TransformPoint({0.1f, 0.6f, 0}));
    const Screen& screen = game.engine().screen;
    ASSERT_TRUE(hips.z > 0 && hips.x >= 0 && hips.y >= 0 && hips.x < static_cast<float>(screen.width) &&
                hips.y < static_cast<float>(screen.height))
        << "the stage camera's framing leaves the avatar out of view (hips at " << hips.x << ", " << hips.y
        << ")";
    Rgb before = Mean(hips, 2);
    ASSERT_TRUE(game.TapCard(201));
    ASSERT_TRUE(game.TapCard(201));
    game.Wait(4.0);
    Rgb after = Mean(hips, 2);
    EXPECT_GT(Distance(before, after), 40)
        << "before (" << before.r << ", " << before.g << ", " << before.b << ") after (" << after.r << ", "
        << after.g << ", " << after.b << ")";
}

// The window's pointer goes to the topmost button under it; elsewhere it is the game's, for its ray cast.
TEST_F(ScreenshotTest, APressOnAButtonPressesItAndAPressOnTheTableIsLeftToTheGame) {
    game.Wait(MemorizingEnd() + 0.1);
    host->Draw();
    SceneObject* refresh = game.engine().Find("refresh");
    ASSERT_NE(refresh, nullptr);
    Rect r = refresh->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(host->PressWidgetAt(r.x + r.width / 2, r.y + r.height / 2));
    EXPECT_GE(refresh->GetComponent<Button>()->lastPressTime, 0);
    Vector3 card = OnCard(*game.FindCard(201), {});
    EXPECT_FALSE(host->PressWidgetAt(card.x, card.y));
}

#else

TEST(ScreenshotTest, Skipped) {
    GTEST_SKIP() << "the desktop back end is not built (SDL2, SDL2_ttf or libepoxy missing)";
}

#endif

}  // namespace
}  // namespace wp
