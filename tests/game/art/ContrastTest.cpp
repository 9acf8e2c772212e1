// Every text and icon of the game scene, its dialogs and its result screens against what lies behind it,
// computed from the art's own colours: 4.5:1 for text, 3:1 for large bold text and for icons and hearts, on
// every floor, the premium ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/art/GameArt.h"
#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

float Channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Ratio(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A picture's colour at (u, v), both 0 to 1 from the top-left.
Color Pixel(const Bitmap& b, float u, float v) {
    int x = std::clamp(static_cast<int>(u * static_cast<float>(b.width)), 0, b.width - 1);
    int y = std::clamp(static_cast<int>(v * static_cast<float>(b.height)), 0, b.height - 1);
    const std::uint8_t* p = &b.rgba[static_cast<std::size_t>((y * b.width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The smallest interface scale of a supported window (360 x 640 and its landscape twin): what is large at it
// is large everywhere.
constexpr float kSmallestScale = 0.5f;

class ContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameArt::Register(game.engine());
        // Every floor: the plain colours and every colour the premium textures paint.
        for (Color c : Parameters::Entity().backgroundColors)
            floors.push_back(c);
        for (int id = 7; id < 10; ++id) {
            auto t = game.engine().resources.FindImage("BackgroundTexture" + std::to_string(id));
            ASSERT_NE(t, nullptr);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    floors.push_back(
                        Pixel(*t, (static_cast<float>(x) + 0.5f) / 32, (static_cast<float>(y) + 0.5f) / 32));
        }
    }

    const Bitmap* Picture(const std::string& name) { return game.engine().resources.FindImage(name).get(); }

    // The colour under the middle of `text`: the nearest opaque picture it stands on, or none (the floor).
    bool GroundOf(SceneObject& o, Color& ground) {
        Rect textRect = o.GetComponent<RectTransform>()->ScreenRect();
        for (SceneObject* at = &o; at; at = at->parent()) {
            auto* image = at->GetComponent<Image>();
            auto* rect = at->GetComponent<RectTransform>();
            if (!image || !image->enabled || !rect || image->color.a < 0.99f)
                continue;
            Rect r = rect->ScreenRect();
            Color c = image->color;
            if (!image->sprite.empty()) {
                const Bitmap* b = Picture(image->sprite);
                if (!b)
                    continue;
                float u = (textRect.x + textRect.width / 2 - r.x) / r.width;
                float v = (textRect.y + textRect.height / 2 - r.y) / r.height;
                Color p = Pixel(*b, u, v);
                if (p.a < 0.99f)
                    continue;  // the text stands beside the picture, not on it
                c = Times(c, p);
            }
            ground = c;
            return true;
        }
        return false;
    }

    // A text drawn straight on the floor must have a shadow or outline of its own: a text with the same words
    // beside it, above or below it in the tree.
    const Text* ShadowOf(SceneObject& o, const Text& text) {
        std::vector<SceneObject*> near;
        if (o.parent())
            near.push_back(o.parent());
        for (const auto& ch : o.children())
            near.push_back(ch.get());
        for (SceneObject* n : near)
            if (auto* t = n->GetComponent<Text>(); t && t != &text && t->text == text.text)
                return t;
        return nullptr;
    }

    void CheckTexts(const std::string& where) {
        std::vector<Canvas*> canvases;
        for (const auto& root : game.engine().activeScene()->roots())
            if (auto* c = root->GetComponent<Canvas>(); c && root->activeSelf())
                canvases.push_back(c);
        std::vector<Text*> texts;
        for (Canvas* c : canvases)
            c->sceneObject().GetComponentsInChildren(texts);
        for (Text* t : texts) {
            if (!t->enabled || t->text.empty() || !t->sceneObject().activeInHierarchy())
                continue;
            const bool large = t->bold && t->fontSize * kSmallestScale >= 24;
            const float need = large ? 3.0f : 4.5f;
            const std::string what = where + ": \"" + t->text + "\" (" + t->sceneObject().name() + ")";
            Color ground;
            if (GroundOf(t->sceneObject(), ground)) {
                Note(Ratio(t->color, ground));
                EXPECT_GE(Ratio(t->color, ground), need) << what << " on its ground";
                continue;
            }
            const Text* shadow = ShadowOf(t->sceneObject(), *t);
            ASSERT_NE(shadow, nullptr) << what << " stands on the floor with no ground, outline or shadow";
            Note(Ratio(t->color, shadow->color));
            EXPECT_GE(Ratio(t->color, shadow->color), need) << what << " against its shadow";
            for (Color f : floors)
                EXPECT_GE(std::max(Ratio(t->color, f), Ratio(shadow->color, f)), 3.0f)
                    << what << " on a floor";
            ++checked;
        }
    }

    void Note(float ratio) {
        smallest = std::min(smallest, ratio);
        ++checked;
    }

    test::HeadlessGame game;
    std::vector<Color> floors;
    float smallest = 1e9f;
    int checked = 0;
};

TEST_F(ContrastTest, EveryTextOfTheTableTheDialogAndTheResultScreensReads) {
    SaveDataManager::Load(game.engine());
    SaveDataManager::saveData->achievedLevel = 3;
    SaveDataManager::saveData->coins = 12345;
    SaveDataManager::Save(game.engine());
    game.Start();
    game.Wait(6);  // the daily-bonus dialog opens after the memorizing
    CheckTexts("the table and the daily-bonus dialog");
    // The failure screen, its title on the floor.
    for (int i = 0; i < 5 && !Status::isDisplayedResult; ++i) {
        const auto& cards = GameSystem::instance->cardManager->cards;
        for (std::size_t b = 1; b < cards.size(); ++b)
            if (cards[b]->clothesType != cards[0]->clothesType || cards[b]->id != cards[0]->id) {
                game.TapCard(static_cast<int>(cards[0]->clothesType) * 100 + cards[0]->id);
                game.TapCard(static_cast<int>(cards[b]->clothesType) * 100 + cards[b]->id);
                break;
            }
        game.Wait(1.5);
    }
    game.Wait(6);
    ASSERT_TRUE(Status::isDisplayedResult);
    CheckTexts("the failure screen");
    EXPECT_GT(checked, 8);
    std::cout << "smallest text contrast: " << smallest << ":1 over " << checked << " checks\n";
}

TEST_F(ContrastTest, TheCompletionTitleReadsOnEveryFloor) {
    game.Start();
    game.Wait(3.2);
    for (int code : {201, 101, 301}) {
        game.TapCard(code);
        game.TapCard(code);
        game.Wait(3);
    }
    game.Wait(6);
    ASSERT_TRUE(Status::isDisplayedResult);
    CheckTexts("the completion screen");
}

// An icon's symbol against its disc, and its edge (the disc or its rim) against every floor; the hearts and
// the pills of the labels likewise.
TEST_F(ContrastTest, IconsHeartsAndLabelGroundsStandOutOnEveryFloor) {
    struct Case {
        const char* picture;
        float symbolU, symbolV;                      // a point of the white symbol; < 0: none
        std::vector<std::pair<float, float>> edges;  // points of the disc, its rim, its outer edge
    };
    const std::vector<Case> cases = {
        {"RefreshIcon", -1, -1, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"ShopIcon", 0.5f, 0.5f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"HintIcon", 0.5f, 0.38f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"SkipIcon", 0.33f, 0.5f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"DailyBonusIcon", 0.35f, 0.5f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"BackIcon", 0.6f, 0.5f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"Badge", 0.5f, 0.3f, {{0.5f, 0.12f}, {0.5f, 0.055f}}},
        {"Heart", -1, -1, {{0.5f, 0.6f}, {0.5f, 0.94f}, {0.5f, 0.985f}}},
        {"VideoMark", 0.45f, 0.5f, {{0.2f, 0.5f}, {0.03f, 0.5f}}},
        {"LabelGround", -1, -1, {{0.5f, 0.5f}, {0.5f, 0.02f}}},
    };
    float smallestIcon = 1e9f;
    for (const Case& c : cases) {
        const Bitmap* b = Picture(c.picture);
        ASSERT_NE(b, nullptr) << c.picture;
        std::vector<Color> edge;
        for (auto [u, v] : c.edges)
            edge.push_back(Pixel(*b, u, v));
        if (c.symbolU >= 0) {
            float r = Ratio(Pixel(*b, c.symbolU, c.symbolV), edge[0]);
            smallestIcon = std::min(smallestIcon, r);
            EXPECT_GE(r, 3.0f) << c.picture << ": the symbol on its disc";
        }
        for (Color f : floors) {
            float best = 0;
            for (Color e : edge)
                best = std::max(best, Ratio(e, f));
            smallestIcon = std::min(smallestIcon, best);
            EXPECT_GE(best, 3.0f) << c.picture << " on a floor of luminance " << Luminance(f);
        }
    }
    std::cout << "smallest icon contrast: " << smallestIcon << ":1\n";
}

}  // namespace
}  // namespace wp
