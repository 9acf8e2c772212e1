// Real frames of the Game scene drawn offscreen: regions of the picture checked against the colours the
// player should see, with a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/art/GameArt.h"
#include "game/art/MeshBuilder.h"
#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/Shine.h"
#include "game/progress/SkinSystem.h"
#include "game/scenes/GameLayout.h"
#include "game/scenes/SkinScene.h"
#include "game/screens/CompleteText.h"
#include "game/screens/PauseMenu.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Ground.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderers.h"
#include "platform/TempFolder.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

#ifndef WP_NO_DESKTOP
#include <SDL2/SDL.h>

#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/PngWriter.h"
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
            std::optional<std::string> problem = host->Open({.hidden = true, .audio = false});
            if (!problem)
                return host;
            OpenError() = std::move(*problem);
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

    // Share of the pixels of a screen rectangle within `tolerance` of `colour`, from the last drawn frame.
    double ShareNear(const Bitmap& frame, Rect r, Rgb colour, float tolerance) {
        int near = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(frame.height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(frame.width, static_cast<int>(r.x + r.width)); ++x) {
                const std::uint8_t* p =
                    &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
                ++all;
                if (Distance({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])},
                             colour) < tolerance)
                    ++near;
            }
        return all ? static_cast<double>(near) / all : 0;
    }

    Bitmap Frame() {
        host->Draw();
        return host->ReadPixels();
    }

    // Share of the button's pink ground in a strip at its left end, beside its caption.
    double ButtonGroundShare(const Bitmap& frame, const std::string& name) {
        Rect r = ScreenRectOf(name);
        return ShareNear(frame,
                         {r.x + r.width * 0.08f, r.y + r.height * 0.3f, r.width * 0.08f, r.height * 0.3f},
                         {194, 48, 111}, 40);
    }

    Rect ScreenRectOf(const std::string& name) {
        SceneObject* o = game.engine().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }

    // Starts the game scene again at `level`, with the day's bonus taken or still to collect.
    void Restart(int level, bool bonusTaken) {
        SaveDataManager::Load(game.engine());
        SaveData& s = *SaveDataManager::saveData;
        s.achievedLevel = level;
        if (bonusTaken)
            DailyBonus::MarkEarned(game.engine());
        else
            s.dailyBonusEarnedDate.clear();
        SaveDataManager::Save(game.engine());
        game.Start();
    }

    // Opens five wrong pairs of level one after its memorising turn and waits for the failure screen.
    void FailLevelOne() {
        game.Wait(MemorizingEnd() + 0.1);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(game.TapCard(101)) << "mismatch " << i;
            ASSERT_TRUE(game.TapCard(201)) << "mismatch " << i;
            game.Wait(2.0);
        }
        game.Wait(8.0);
    }

    // Plays level one's three pairs, waiting for each to land.
    void PlayLevelOne() {
        for (int code : {201, 101, 301}) {
            ASSERT_TRUE(game.TapCard(code));
            ASSERT_TRUE(game.TapCard(code));
            game.Wait(4.0);
        }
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

// As on a phone, a press on a HUD button is also the game's press: the button acts and the game sees the
// pointer go down (the tutorial finger, for one, goes away on any touch).
TEST_F(ScreenshotTest, APressOnAHudButtonAlsoReachesTheGamesPointer) {
    game.Wait(MemorizingEnd() + 0.1);
    host->Draw();
    Rect r = ScreenRectOf("refresh");
    const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    host->PumpEvents();
    EXPECT_GE(game.engine().Find("refresh")->GetComponent<Button>()->lastPressTime, 0);
    game.host.Step(0);
    EXPECT_TRUE(game.engine().pointer.wentDown);
    EXPECT_TRUE(game.engine().pointer.wentUp);
    EXPECT_NEAR(game.engine().pointer.position.x, at.x, 1);
    EXPECT_NEAR(game.engine().pointer.position.y, at.y, 1);
}

// Esc is the keyboard's close button of a showing ad: the video closes early, as its X closes it, and the
// game under it takes no key; with nothing showing, Esc is the game's again and opens its pause menu.
TEST_F(ScreenshotTest, EscClosesAShowingAdBeforeTheGameTakesIt) {
    host->overlay.ads = game.local.ads;
    game.local.ads->Init("key", {});
    game.local.ads->LoadRewardedVideo();
    game.Wait(MemorizingEnd() + 1.1);
    ASSERT_TRUE(game.Press("hint"));
    ASSERT_EQ(game.local.ads->showing().kind, AdSimulator::Kind::RewardedVideo);
    auto escape = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        host->PumpEvents();
        game.Wait(0.5);
    };
    escape();
    EXPECT_EQ(game.local.ads->showing().kind, AdSimulator::Kind::None);
    EXPECT_FALSE(PauseMenu::instance && PauseMenu::instance->shown()) << "the game took the ad's Esc";
    escape();
    EXPECT_TRUE(PauseMenu::instance && PauseMenu::instance->shown());
    host->overlay.ads = nullptr;
}

// F11 and Alt+Enter switch the whole screen on and off, and the game is laid out for the new size.
TEST_F(ScreenshotTest, FullscreenSwitchesBothWaysAndTheLayoutFollows) {
    const Screen before = game.engine().screen;
    host->ToggleFullscreen();
    if (!host->fullscreen())
        GTEST_SKIP() << "this video driver has no whole-screen mode";
    host->Draw();
    game.Wait(0.05);
    const Screen& now = game.engine().screen;
    Rect banner{0, static_cast<float>(now.height) - Screen::BannerHeight(now.width, now.height),
                static_cast<float>(now.width), 0};
    Vector3 card = OnCard(*game.FindCard(201), {});
    EXPECT_LT(card.y, banner.y);
    host->ToggleFullscreen();
    EXPECT_FALSE(host->fullscreen());
    host->Draw();
    game.Wait(0.05);
    EXPECT_EQ(game.engine().screen.width, before.width);
    EXPECT_EQ(game.engine().screen.height, before.height);
}

// Runs `steps` in the host's frames once the real clock has reached each one's time, seconds.
class RealTimeSteps : public Component {
public:
    std::vector<std::pair<double, std::function<void()>>> steps;

protected:
    void OnFrame() override {
        while (!steps.empty() && engine().clock.realTime >= steps.front().first) {
            std::function<void()> step = std::move(steps.front().second);
            steps.erase(steps.begin());
            step();
        }
    }
};

// A window at rest is drawn again when the player gives it another shape: the old frame would show cut off
// or stretched in it until the next input.
TEST_F(ScreenshotTest, AWindowAtRestIsDrawnAgainInItsNewShape) {
    const Screen before = game.engine().screen;
    TempFolder dir;
    Engine still(AppData(dir.path()), Resources(dir.path()));
    still.screen.vSyncCount = 0;  // paced as the game paces itself
    still.screen.targetFrameRate = 60;
    host->Attach(still);
    std::uint64_t rested = 0, atResize = 0, afterResize = 0;
    auto& steps = still.CreateObject("steps").AddComponent<RealTimeSteps>().steps;
    steps.emplace_back(0.6, [&] { rested = host->framesPresented(); });
    steps.emplace_back(0.9, [&] {
        atResize = host->framesPresented();
        host->Resize(before.height, before.width);
    });
    steps.emplace_back(1.3, [&] {
        afterResize = host->framesPresented();
        host->Quit();
    });
    host->Run();
    host->Resize(before.width, before.height);
    host->Attach(game.engine());
    EXPECT_EQ(atResize, rested) << "nothing moves: the host should rest";
    EXPECT_GT(afterResize, atResize) << "the resized window was not drawn again";
}

// The completion screen, once its confetti has fallen and its buttons stand, moves nothing: the window rests
// there as it does at a still table, instead of drawing again every so often.
TEST_F(ScreenshotTest, TheCompletionScreenAtRestDrawsNoFrames) {
    game.Wait(MemorizingEnd() + 0.1);
    PlayLevelOne();
    game.Wait(12.0);
    // The stretch watched holds whatever the engine has due next (the hint button's pulse call used to run
    // every twenty seconds behind the result, changing nothing yet drawing a third of a second each time).
    if (const double due = game.engine().NextDue(); due > game.engine().clock.realTime + 0.7)
        game.Wait(static_cast<float>(due - game.engine().clock.realTime - 0.7));
    game.engine().screen.vSyncCount = 0;  // paced as the game paces itself
    game.engine().screen.targetFrameRate = 60;
    const double from = game.engine().clock.realTime;
    std::uint64_t settled = 0, later = 0;
    auto& steps = game.engine().CreateObject("steps").AddComponent<RealTimeSteps>().steps;
    steps.emplace_back(from + 0.6, [&] { settled = host->framesPresented(); });
    steps.emplace_back(from + 3.0, [&] {
        later = host->framesPresented();
        host->Quit();
    });
    host->Run();
    EXPECT_EQ(later, settled) << "frames drawn at rest on the completion screen";
}

// A matched card ends its flight where the stage camera shows the avatar's matching piece, so that the two
// cameras' pictures meet.
TEST_F(ScreenshotTest, AMatchedCardLandsOnTheAvatarsMatchingPiece) {
    game.Wait(0.1);
    Camera& stage = *GameSystem::instance->dramaCamera->GetCamera();
    Camera& table = *GameSystem::instance->puzzleCamera;
    SceneObject* player = game.engine().Find("Player");
    ASSERT_NE(player, nullptr);
    struct Piece {
        const char* name;
        float height;  // the piece's middle in the figure's frame, world units above its feet
    };
    const Piece pieces[] = {{"Tops", 0.9f}, {"Bottoms", 0.45f}, {"Shoes", 0.06f}};
    const Parameters& p = Parameters::Entity();
    ASSERT_EQ(p.cardFinalPosY.size(), 3u);
    for (std::size_t kind = 0; kind < 3; ++kind) {
        // Where a card of this kind ends its flight, as the layout set it for this window.
        const Card* of = nullptr;
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards)
            if (c && static_cast<std::size_t>(c->clothesType) == kind + 1)
                of = c.get();
        ASSERT_NE(of, nullptr);
        Vector3 card = table.WorldToScreenPoint({of->playerX, of->finalPosY, 0});
        Vector3 piece =
            stage.WorldToScreenPoint(player->transform().TransformPoint({0, pieces[kind].height, 0}));
        EXPECT_NEAR(card.x, piece.x, 25) << pieces[kind].name;
        EXPECT_NEAR(card.y, piece.y, 45) << pieces[kind].name;
    }
}

TEST_F(ScreenshotTest, TheCompletionTextAndNextButtonAppear) {
    game.Wait(MemorizingEnd() + 0.1);
    PlayLevelOne();
    game.Wait(10.0);
    Bitmap frame = Frame();
    // The title's outline colour fills part of its box; the button's pink ground shows beside its caption.
    EXPECT_GT(ShareNear(frame, ScreenRectOf("CompleteText"), {140, 26, 77}, 40), 0.05);
    Rect next = ScreenRectOf("next");
    EXPECT_GT(ShareNear(frame,
                        {next.x + next.width * 0.1f, next.y + next.height * 0.3f, next.width * 0.12f,
                         next.height * 0.3f},
                        {194, 48, 111}, 30),
              0.6);
}

// Every text that is not a paragraph, drawn on one line: what the last frame drew of the scene's labels.
void ExpectOneLineTexts(const SceneObject& o, const std::string& where) {
    if (!o.activeSelf())
        return;
    if (const auto* t = o.GetComponent<Text>(); t && !t->paragraph && !t->text.empty()) {
        EXPECT_LE(t->renderedLines, 1) << where << ": \"" << t->text << "\" on " << o.name();
    }
    for (const auto& ch : o.children())
        ExpectOneLineTexts(*ch, where);
}

// German is the longest of the languages: the table and the completion screen in it, with every label on one
// line and the pictures written to the build's tests/screenshots/ for a person to look at.
TEST_F(ScreenshotTest, TheTableAndTheCompletionScreenReadInGerman) {
    Engine& engine = game.engine();
    engine.catalogue.Use("de", engine.resources.root() / "locale", engine.log);
    host->overlay.ads = game.local.ads;
    const std::filesystem::path folder = std::filesystem::path(WP_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    auto shot = [&](const char* name) {
        Bitmap frame = Frame();
        EXPECT_EQ(desktop::PngWriter::Write(folder / name, frame), std::nullopt);
        for (const auto& r : engine.activeScene()->roots())
            ExpectOneLineTexts(*r, name);
    };
    game.Wait(MemorizingEnd() + 0.1);
    EXPECT_EQ(engine.Find("LevelText")->GetComponent<Text>()->text, "STUFE 1");
    shot("german-table.png");
    PlayLevelOne();
    game.Wait(10.0);
    SceneObject* next = engine.Find("next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->FindChild("label")->GetComponent<Text>()->text, "WEITER");
    shot("german-complete.png");
    // Each German praise word fits the title on one line too.
    Text& word = *engine.Find("CompleteText")->GetComponent<Text>();
    for (const char* w : CompleteText::kWords) {
        word.text = engine.catalogue.Get(w);
        host->Draw();
        EXPECT_EQ(word.renderedLines, 1) << word.text;
    }
}

// Every text of `o` drawn as a paragraph keeps its lines inside its box, and no word of it is wider than the
// box (the renderer would break it mid-word): each word is drawn alone in the same box, on one line.
void ExpectParagraphsFit(desktop::DesktopHost& host, SceneObject& o, float scale, const std::string& where) {
    if (!o.activeSelf())
        return;
    if (auto* t = o.GetComponent<Text>(); t && t->paragraph && !t->text.empty()) {
        const Rect box = o.GetComponent<RectTransform>()->ScreenRect();
        const float px = std::round(t->fontSize * scale * o.transform().localScale().y);
        // The font's line advance is a little more than its size.
        EXPECT_LE(static_cast<float>(t->renderedLines) * px * 1.17f, box.height + 2)
            << where << ": \"" << t->text << "\" takes " << t->renderedLines << " lines in " << box.height
            << " px";
        const std::string whole = t->text;
        std::size_t longest = 0, at = 0, from = 0;
        for (std::size_t i = 0; i <= whole.size(); ++i)
            if (i == whole.size() || whole[i] == ' ') {
                if (i - from > longest) {
                    longest = i - from;
                    at = from;
                }
                from = i + 1;
            }
        t->text = whole.substr(at, longest);
        host.Draw();
        EXPECT_EQ(t->renderedLines, 1) << where << ": \"" << t->text << "\" is wider than its box";
        t->text = whole;
    }
    for (const auto& ch : o.children())
        ExpectParagraphsFit(host, *ch, scale, where);
}

// The settings and how-to-play pages in every language, upright and on its side: every name and value on one
// line, every paragraph inside its box and no word cut.
TEST_F(ScreenshotTest, ThePauseMenuPagesReadInEveryLanguage) {
    Engine& engine = game.engine();
    const Screen before = engine.screen;
    game.Wait(1.0);
    ASSERT_TRUE(PauseMenu::instance);
    struct Shape {
        int width, height;
    };
    for (const char* language : {"en", "fr", "de", "es", "pt_BR"}) {
        engine.catalogue.Use(language, engine.resources.root() / "locale", engine.log);
        for (Shape s : {Shape{400, 700}, Shape{720, 405}}) {
            host->Resize(s.width, s.height);
            for (auto page : {PauseMenu::Panel::Settings, PauseMenu::Panel::Help}) {
                PauseMenu::instance->Open(page);
                game.host.Step(0);  // the captions are written again, the page fitted
                host->Draw();
                const std::string where =
                    std::string(language) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
                SceneObject& shown = *PauseMenu::instance->activePanel();
                ExpectOneLineTexts(shown, where);
                ExpectParagraphsFit(*host, shown, Screen::ScaleFor(s.width, s.height), where);
                PauseMenu::instance->Close();
            }
        }
    }
    engine.catalogue.Use("en", engine.resources.root() / "locale", engine.log);
    host->Resize(before.width, before.height);
}

// Every caption (a one-line text) of `o` shown now, for ReadableCaptions.
void ShownCaptions(SceneObject& o, std::vector<Text*>& out) {
    if (!o.activeSelf())
        return;
    if (auto* t = o.GetComponent<Text>(); t && t->enabled && !t->paragraph && !t->text.empty() &&
                                          t->color.a > 0.01f && o.transform().localScale().y > 0.99f)
        out.push_back(t);
    for (const auto& ch : o.children())
        ShownCaptions(*ch, out);
}

// Whether every caption shown now would still fit its box drawn at `px` pixels: a caption too long for its
// box is drawn smaller, and one that would have to go under `px` is too small to read. Each is drawn once
// as a paragraph at that size, where a text wider than its box takes a second line.
void ExpectReadableCaptions(Engine& engine, desktop::DesktopHost& host, float px, const std::string& where) {
    std::vector<Text*> captions;
    for (const auto& r : engine.activeScene()->roots())
        ShownCaptions(*r, captions);
    for (const auto& r : engine.surviving().roots())
        ShownCaptions(*r, captions);
    ASSERT_FALSE(captions.empty()) << where;
    const float k = Screen::ScaleFor(engine.screen.width, engine.screen.height);
    std::vector<float> sizes;
    for (Text* t : captions) {
        sizes.push_back(t->fontSize);
        // Only where the drawn size is larger: a caption meant that small stays as it is.
        t->fontSize = std::min(t->fontSize, px / k);
        t->paragraph = true;
    }
    host.Draw();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(captions[i]->renderedLines, 1)
            << where << ": \"" << captions[i]->text << "\" on " << captions[i]->sceneObject().name()
            << " would be drawn under " << px << " px";
        captions[i]->fontSize = sizes[i];
        captions[i]->paragraph = false;
    }
}

// Where a caption stands: its screen and the names of its object and the objects above it.
std::string PlaceOf(const std::string& screen, const SceneObject& o) {
    std::string place = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        place = p->name() + "/" + place;
    return screen + ": " + place;
}

// On the smallest phone, upright and on its side, every caption of every screen reads, in every language:
// none is shrunk under 12 pixels to fit its box (the settings' names and the no-video notice in French and
// German were 8 to 10), nor drawn much smaller than the same caption in English ("Português (Brasil)" was
// 12 px beside "English" at 20, the landscape shop's "ASPECTO" 22 beside "SKIN" at 28).
TEST_F(ScreenshotTest, EveryCaptionReadsOnASmallPhoneInEveryLanguage) {
    Engine& engine = game.engine();
    const Screen before = engine.screen;
    constexpr float kReadable = 12, kOfEnglish = 0.8f;
    std::map<std::string, int> english;  // drawn size by place
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{360, 640}, Shape{640, 360}}) {
        for (const char* language : {"en", "fr", "de", "es", "pt_BR"}) {
            host->Resize(shape.width, shape.height);
            const std::string at = " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
            engine.catalogue.Use(language, engine.resources.root() / "locale", engine.log);
            auto check = [&](const char* screen) {
                game.host.Step(0);  // the captions are written again in the language
                host->Draw();
                std::vector<Text*> captions;
                for (const auto& r : engine.activeScene()->roots())
                    ShownCaptions(*r, captions);
                for (const auto& r : engine.surviving().roots())
                    ShownCaptions(*r, captions);
                for (const Text* t : captions) {
                    const std::string place = PlaceOf(screen + at, t->sceneObject());
                    if (std::string(language) == "en") {
                        english[place] = t->renderedSize;
                    } else if (auto twin = english.find(place); twin != english.end()) {
                        EXPECT_GE(static_cast<float>(t->renderedSize),
                                  kOfEnglish * static_cast<float>(twin->second))
                            << language << ", " << place << ": \"" << t->text << "\" drawn at "
                            << t->renderedSize << " px, in English at " << twin->second;
                    }
                }
                ExpectReadableCaptions(engine, *host, kReadable, std::string(language) + ", " + screen + at);
            };
            Restart(1, false);
            game.Wait(6.0);
            check("the daily-bonus dialog");
            Restart(0, true);
            game.Wait(1.0);
            check("the table");
            for (auto page : {PauseMenu::Panel::Pause, PauseMenu::Panel::Settings, PauseMenu::Panel::Help}) {
                PauseMenu::instance->Open(page);
                check("the pause menu");
                PauseMenu::instance->Close();
            }
            game.Wait(MemorizingEnd());
            PlayLevelOne();
            game.Wait(10.0);
            check("the completion screen");
            Restart(0, true);
            ASSERT_NO_FATAL_FAILURE(FailLevelOne());
            check("the failure screen");
            engine.LoadSceneNow(SkinScene::kName);
            game.host.Step(0);
            check("the skins");
            ASSERT_TRUE(engine.Find("toggle")->GetComponent<Toggle>()->Press());
            game.host.Step(0);
            check("the backgrounds");
        }
    }
    engine.catalogue.Use("en", engine.resources.root() / "locale", engine.log);
    host->Resize(before.width, before.height);
}

// Every praise word is drawn on one line at the phone's size and at a narrow one, shrunk if it must be, and
// the drawn title stays inside its box.
TEST_F(ScreenshotTest, EveryCompletionTitleIsDrawnOnOneLine) {
    game.Wait(MemorizingEnd() + 0.1);
    PlayLevelOne();
    game.Wait(10.0);
    SceneObject* title = game.engine().Find("CompleteText");
    ASSERT_NE(title, nullptr);
    Text& word = *title->GetComponent<Text>();
    Text& outline = *title->FindChild("outline")->GetComponent<Text>();
    for (const char* w : CompleteText::kWords) {
        word.text = outline.text = w;
        host->Draw();
        EXPECT_EQ(word.renderedLines, 1) << w;
        EXPECT_EQ(outline.renderedLines, 1) << w;
    }
}

// The layout's pictures at a portrait phone, a landscape window and a tablet: the level-100 table while it is
// memorized, the widest praise word, the failure screen and the daily-bonus dialog. Written to
// screenshots/ beside the tests for a person to look at; checked for what must hold in every one of them.
TEST_F(ScreenshotTest, TheLayoutAtThreeShapes) {
    struct Shape {
        const char* name;
        int width, height;
    };
    // Within the 720 x 1280 surface the test window was opened with: the offscreen driver keeps a window's
    // surface no larger than it was made.
    const Shape shapes[] = {{"phone", 400, 700}, {"landscape", 720, 405}, {"tablet", 720, 960}};
    const std::filesystem::path folder = std::filesystem::path(WP_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const Screen before = game.engine().screen;
    // The banner strip as the player sees it, drawn by the window's service overlay.
    host->overlay.ads = game.local.ads;
    auto shot = [&](const Shape& shape, const char* what) {
        Bitmap frame = Frame();
        EXPECT_EQ(desktop::PngWriter::Write(folder / (std::string(what) + "-" + shape.name + ".png"), frame),
                  std::nullopt);
        // The banner strip along the bottom is the banner's and nothing else's.
        const Screen& s = game.engine().screen;
        const float banner = Screen::BannerHeight(s.width, s.height);
        EXPECT_GT(ShareNear(frame,
                            {static_cast<float>(s.width) * 0.3f, static_cast<float>(s.height) - banner + 2,
                             static_cast<float>(s.width) * 0.4f, 3},
                            {41, 41, 51}, 12),
                  0.9)
            << what << " at " << shape.name;
        return frame;
    };
    for (const Shape& shape : shapes) {
        host->Resize(shape.width, shape.height);
        ASSERT_EQ(game.engine().screen.width, shape.width);
        ASSERT_EQ(game.engine().screen.height, shape.height);

        Restart(99, true);
        game.Wait(1.0);
        shot(shape, "level100");
        EXPECT_EQ(GameLayout::Describe(game.engine(), true).cards.size(), 20u);

        Restart(0, true);
        game.Wait(MemorizingEnd() + 0.1);
        PlayLevelOne();
        game.Wait(10.0);
        SceneObject* title = game.engine().Find("CompleteText");
        ASSERT_NE(title, nullptr);
        std::vector<Text*> words;
        title->GetComponentsInChildren(words);  // the face and its halo
        for (Text* t : words)
            t->text = "PHENOMENAL!";
        shot(shape, "title");
        EXPECT_EQ(title->GetComponent<Text>()->renderedLines, 1) << shape.name;

        Restart(0, true);
        ASSERT_NO_FATAL_FAILURE(FailLevelOne());
        EXPECT_GT(ButtonGroundShare(shot(shape, "failure"), "restart"), 0.6) << shape.name;

        Restart(1, false);
        game.Wait(6.0);
        EXPECT_GT(ButtonGroundShare(shot(shape, "daily-bonus"), "collect"), 0.5) << shape.name;
    }
    host->Resize(before.width, before.height);
    host->overlay.ads = nullptr;
}

TEST_F(ScreenshotTest, TheFailureScreenAppearsAfterFiveMismatches) {
    ASSERT_NO_FATAL_FAILURE(FailLevelOne());
    Bitmap frame = Frame();
    EXPECT_GT(ShareNear(frame, ScreenRectOf("FailText"), {82, 51, 92}, 40), 0.05);
    Rect restart = ScreenRectOf("restart");
    EXPECT_GT(ShareNear(frame,
                        {restart.x + restart.width * 0.1f, restart.y + restart.height * 0.3f,
                         restart.width * 0.12f, restart.height * 0.3f},
                        {194, 48, 111}, 30),
              0.6);
}

// The bonus dialog comes out as it would with nothing left out: not the cards and rays under its panel's
// opaque middle, not the clear parts of its shine, not the texture read of its panel's plain middle. The same
// frame is drawn again with the panel a trace short of opaque (nothing counts as hidden under it) and with
// the shine's edge a trace short of clear (its reach is the whole picture): at most rounding apart.
// The shine is held still at a few angles for it: upright, and turned two ways that leave its rays across the
// panel's edges; and the panel is lifted so that its edges cross the figures on the stage (their triangles
// wholly under it are left out, the others not).
TEST_F(ScreenshotTest, TheBonusDialogShowsWhatItWouldWithNothingLeftOut) {
    Restart(1, false);
    game.Wait(6.0);
    SceneObject* panel = game.engine().Find("DailyBonusDialog");
    SceneObject* shine = game.engine().Find("shine");
    ASSERT_TRUE(panel && panel->activeInHierarchy() && shine) << "the dialog did not open";
    struct Case {
        float angle;
        float lift;  // the panel's, in its canvas's units
    };
    const std::vector<Case> cases{{0, 0}, {23, 0}, {131, 0}, {0, 250}, {0, 400}};
    auto& panelRect = *panel->GetComponent<RectTransform>();
    const Vector2 place = panelRect.anchoredPosition;
    auto show = [&](const Case& c) {
        shine->transform().SetLocalEulerAngles({0, 0, c.angle});
        panelRect.anchoredPosition = {place.x, place.y + c.lift};
    };
    shine->GetComponent<Shine>()->StopRotate();
    std::vector<Bitmap> cut;
    for (const Case& c : cases) {
        show(c);
        cut.push_back(Frame());
    }

    auto whole = std::make_shared<Bitmap>(*game.engine().resources.FindImage("Shine"));
    for (int y = 0; y < whole->height; ++y)
        for (int x = 0; x < whole->width; ++x)
            if (x == 0 || y == 0 || x == whole->width - 1 || y == whole->height - 1) {
                std::uint8_t& alpha =
                    whole->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(whole->width) +
                                 static_cast<std::size_t>(x)) *
                                    4 +
                                3];
                alpha = std::max<std::uint8_t>(alpha, 1);
            }
    game.engine().resources.RegisterImage("ShineWhole", whole);
    shine->GetComponent<Image>()->sprite = "ShineWhole";
    panel->GetComponent<Image>()->color.a = 0.999f;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        show(cases[k]);
        const Bitmap full = Frame();
        ASSERT_EQ(cut[k].rgba.size(), full.rgba.size());
        int apart = 0, worst = 0;
        for (std::size_t i = 0; i < full.rgba.size(); ++i) {
            const int d = std::abs(static_cast<int>(cut[k].rgba[i]) - static_cast<int>(full.rgba[i]));
            worst = std::max(worst, d);
            apart += d > 3;
        }
        EXPECT_EQ(apart, 0) << "turned " << cases[k].angle << "°, lifted " << cases[k].lift
                            << ": channels more than 3/255 apart; the worst " << worst;
    }
}

// A camera that draws over what the cameras before it drew (no clear of its own) shows its things in front of
// theirs, however far they lie from it: a near blue square, then a far red one and a farther green one, each
// from a camera of its own, drawn after one that clears the window.
TEST_F(ScreenshotTest, ALaterCameraDrawsInFrontOfWhatTheEarlierOnesDrew) {
    game.Wait(0.1);
    struct Layer {
        int layer;
        bool clears;
        float distance, size;  // the square's, seen through the camera's 60° lens
        Color color;
    };
    const std::vector<Layer> layers{{29, true, 2, 1.6f, {0.1f, 0.1f, 0.9f, 1}},
                                    {30, false, 500, 300, {0.9f, 0.1f, 0.1f, 1}},
                                    {31, false, 900, 180, {0.1f, 0.9f, 0.1f, 1}}};
    std::vector<SceneObject*> made;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const Layer& l = layers[k];
        SceneObject& eye = game.engine().CreateObject("LaterCamera");
        eye.transform().SetLocalPosition({0, 1000, 0});
        auto& camera = eye.AddComponent<Camera>();
        camera.depth = 100 + static_cast<float>(k);
        camera.clearColor = l.clears;
        camera.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        camera.cullingMask = 1u << l.layer;
        SceneObject& square = game.engine().CreateObject("LaterSquare");
        square.SetLayer(l.layer);
        square.transform().SetLocalPosition({0, 1000, l.distance});
        auto& renderer = square.AddComponent<MeshRenderer>();
        renderer.mesh = MeshBuilder("square").Quad({}, {l.size, l.size}).Build();
        auto material = std::make_shared<Material>("square");
        material->SetColor(Material::kBaseColor, l.color);
        renderer.sharedMaterials = {material};
        made.insert(made.end(), {&eye, &square});
    }
    const Bitmap frame = Frame();
    const Screen& screen = game.engine().screen;
    const float mx = static_cast<float>(screen.width) / 2, my = static_cast<float>(screen.height) / 2,
                h = static_cast<float>(screen.height);
    // The squares reach 0.35, 0.26 and 0.09 of the window's height from its middle.
    EXPECT_GT(ShareNear(frame, {mx - 3, my - 0.30f * h, 6, 6}, {26, 26, 230}, 30), 0.9) << "the near square";
    EXPECT_GT(ShareNear(frame, {mx - 3, my - 0.20f * h, 6, 6}, {230, 26, 26}, 30), 0.9) << "the far square";
    EXPECT_GT(ShareNear(frame, {mx - 3, my - 3, 6, 6}, {26, 230, 26}, 30), 0.9) << "the farthest square";
    for (SceneObject* o : made)
        game.engine().Destroy(*o);
}

// A turned widget is drawn turned about its pivot, and what lies in it turns with it: a red bar from the
// middle of the screen (its pivot at its left end) with a blue square at its far end, at four angles.
TEST_F(ScreenshotTest, ATurnedWidgetTurnsAboutItsPivotWithWhatLiesInIt) {
    game.Wait(0.1);
    SceneObject& root = game.engine().CreateObject("TurnCanvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 100;
    canvas.fixedScale = 1;
    SceneObject& bar = root.CreateChild("bar");
    auto& rect = bar.AddComponent<RectTransform>();
    rect.pivot = {0, 0.5f};
    rect.sizeDelta = {200, 30};
    bar.AddComponent<Image>().color = {0.9f, 0.1f, 0.1f, 1};
    SceneObject& tip = bar.CreateChild("tip");
    auto& tipRect = tip.AddComponent<RectTransform>();
    tipRect.anchorMin = tipRect.anchorMax = {1, 0.5f};
    tipRect.sizeDelta = {30, 30};
    tip.AddComponent<Image>().color = {0.1f, 0.1f, 0.9f, 1};

    const Screen& screen = game.engine().screen;
    const Vector2 middle{static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
    struct Case {
        float degrees;
        Vector2 along;  // the bar's direction on screen, y down
    };
    for (Case c : {Case{0, {1, 0}}, Case{90, {0, -1}}, Case{180, {-1, 0}}, Case{-45, {0.7071f, 0.7071f}}}) {
        bar.transform().SetLocalEulerAngles({0, 0, c.degrees});
        const Bitmap frame = Frame();
        auto at = [&](float distance) {
            return Rect{middle.x + c.along.x * distance - 3, middle.y + c.along.y * distance - 3, 6, 6};
        };
        EXPECT_GT(ShareNear(frame, at(100), {230, 26, 26}, 30), 0.9) << c.degrees << "°: the bar's middle";
        EXPECT_GT(ShareNear(frame, at(200), {26, 26, 230}, 30), 0.9) << c.degrees << "°: the tip";
        // Where the bar lies unturned (for the turned cases), and behind its pivot: no bar.
        if (c.degrees != 0) {
            EXPECT_LT(ShareNear(frame, {middle.x + 97, middle.y - 3, 6, 6}, {230, 26, 26}, 30), 0.1)
                << c.degrees << "°";
        }
        EXPECT_LT(ShareNear(frame, at(-40), {230, 26, 26}, 30), 0.1) << c.degrees << "°";
    }
    game.engine().Destroy(root);
}

// The strip of floor under the table: one colour for a plain background, light and dark checks for the
// chequered premium one.
TEST_F(ScreenshotTest, APremiumFloorShowsItsTexture) {
    game.Wait(0.1);
    const Screen& screen = game.engine().screen;
    const Rect strip{0, static_cast<float>(screen.height) * 0.92f, static_cast<float>(screen.width),
                     static_cast<float>(screen.height) * 0.06f};
    struct Case {
        int background;
        bool checked;
    };
    for (Case c : {Case{0, false}, Case{8, true}}) {
        SaveDataManager::saveData->equipBackgroundId = c.background;
        game.engine().Find("Ground")->GetComponent<Ground>()->Init();
        Bitmap frame = Frame();
        double light = ShareNear(frame, strip, {237, 237, 237}, 20),
               dark = ShareNear(frame, strip, {47, 47, 58}, 30);
        if (c.checked) {
            EXPECT_GT(light, 0.1) << "background " << c.background;
            EXPECT_GT(dark, 0.1) << "background " << c.background;
        } else {
            EXPECT_LT(dark, 0.01) << "background " << c.background;
        }
    }
}

// The skin list of a new game: the first item equipped, the rest locked, each ground in its state colour
// beside the picture (a disabled item's ground keeps its colour).
TEST_F(ScreenshotTest, TheShopShowsLockedAndEquippedItemsInTheirColours) {
    game.Wait(0.1);
    ASSERT_TRUE(game.engine().Find("shop")->GetComponent<Button>()->Press());
    game.Wait(0.2);
    SceneObject* controller = game.engine().Find("SkinSystem");
    ASSERT_NE(controller, nullptr) << "the shop did not open";
    if (SceneObject* collect = game.engine().Find("collect"); collect && collect->activeInHierarchy()) {
        collect->GetComponent<Button>()->Press();
        game.Wait(1.0);
    }
    const auto& items = controller->GetComponent<SkinSystem>()->skinContent->children();
    ASSERT_GE(items.size(), 2u);
    const Parameters& p = Parameters::Entity();
    struct Case {
        std::size_t item;
        Color colour;
    };
    const Bitmap frame = Frame();
    for (Case c : {Case{0, p.equipedSkinButtonColor}, Case{1, p.lockedSkinButtonColor}}) {
        const Rect r = items[c.item]->GetComponent<RectTransform>()->ScreenRect();
        // Left of the picture, inside the equipped frame.
        const Rect ground{r.x + r.width * 0.07f, r.y + r.height * 0.3f, r.width * 0.07f, r.height * 0.2f};
        EXPECT_GT(ShareNear(frame, ground, FromColor(c.colour), 12), 0.9) << "item " << c.item;
    }
}

#else

TEST(ScreenshotTest, Skipped) {
    GTEST_SKIP() << "the desktop back end is not built (SDL2, SDL2_ttf or libepoxy missing)";
}

#endif

}  // namespace
}  // namespace wp
