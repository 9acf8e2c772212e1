// Every text and icon of the game scene, its menu, its dialogs, its result screens and the shop against what
// lies behind it, computed from the art's own colours at several window shapes: 4.5:1 for text, 3:1 for large
// bold text and for icons and hearts, on every floor, the premium ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/art/GameArt.h"
#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/TitleHalo.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/Contrast.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

using test::ContrastRatio;
using test::Luminance;
using test::Over;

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
        for (int id = 0; id < 10; ++id) {
            const std::vector<Color> colours = FloorColours(id);
            ASSERT_FALSE(colours.empty()) << "floor " << id;
            floors.insert(floors.end(), colours.begin(), colours.end());
        }
    }

    // The colours of floor `id`: a plain one's colour, or every colour a premium one's texture paints.
    std::vector<Color> FloorColours(int id) {
        const Parameters& p = Parameters::Entity();
        if (id < 7)
            return {p.backgroundColors.at(static_cast<std::size_t>(id))};
        std::vector<Color> out;
        if (auto t = game.engine().resources.FindImage("BackgroundTexture" + std::to_string(id)))
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    out.push_back(
                        Pixel(*t, (static_cast<float>(x) + 0.5f) / 32, (static_cast<float>(y) + 0.5f) / 32));
        return out;
    }

    // Five wrong pairs after the memorizing: the failure screen.
    void Fail() {
        game.Wait(3.2);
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
    }

    // Every pair matched after the memorizing: the completion screen.
    void Complete() {
        game.Wait(3.2);
        for (int guard = 0; guard < 20 && !Status::isDisplayedResult; ++guard) {
            const auto& cards = GameSystem::instance->cardManager->cards;
            for (std::size_t a = 0; a < cards.size(); ++a) {
                if (!cards[a] || cards[a]->isOpen || !cards[a]->sceneObject().activeInHierarchy())
                    continue;
                const int code = static_cast<int>(cards[a]->clothesType) * 100 + cards[a]->id;
                game.TapCard(code);
                game.TapCard(code);
                break;
            }
            game.Wait(3);
        }
        game.Wait(6);
        ASSERT_TRUE(Status::isDisplayedResult);
    }

    const Bitmap* Picture(const std::string& name) { return game.engine().resources.FindImage(name).get(); }

    // What the interface draws, in the back end's order: the canvases of the scene and of the survive-loads
    // set (camera canvases first, then by sorting order), each depth first, an inactive object with all it
    // holds left out. A disabled button's picture is drawn darker.
    struct Layer {
        Rect rect;
        Color color;
        const Bitmap* picture = nullptr;
    };
    struct Drawn {
        std::vector<Layer> layers;  // the pictures drawn before the text
        Text* text = nullptr;
    };
    // A control's picture (a button's or a toggle's), and the pictures drawn before it.
    struct Control {
        std::vector<Layer> under;
        Layer self;
        std::string name;
    };
    std::vector<Drawn> DrawnTexts(std::vector<Control>* controls = nullptr) {
        std::vector<Canvas*> canvases;
        auto visit = [&](const Scene& scene) {
            for (const auto& root : scene.roots())
                if (auto* c = root->GetComponent<Canvas>(); c && c->enabled && root->activeSelf())
                    canvases.push_back(c);
        };
        visit(*game.engine().activeScene());
        visit(game.engine().surviving());
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
            bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
            return ao != bo ? bo : a->sortingOrder < b->sortingOrder;
        });
        std::vector<Layer> layers;
        std::vector<Drawn> out;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (!o.activeSelf())
                return;
            if (auto* rect = o.GetComponent<RectTransform>()) {
                auto* image = o.GetComponent<Image>();
                auto* button = o.GetComponent<Button>();
                if (image && image->enabled && image->color.a > 0.01f) {
                    Color c = image->color;
                    if (button && button->enabled && !button->interactable)
                        c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
                    // A picture that is not there leaves the plain colour, as the back end draws it.
                    const Layer layer{rect->ScreenRect(), c,
                                      image->sprite.empty() ? nullptr : Picture(image->sprite)};
                    if (controls && (button || o.GetComponent<Toggle>()))
                        controls->push_back({layers, layer, o.name()});
                    layers.push_back(layer);
                }
                if (auto* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty())
                    out.push_back({layers, t});
            }
            for (const auto& ch : o.children())
                walk(*ch);
        };
        for (Canvas* c : canvases)
            walk(c->sceneObject());
        return out;
    }

    // The colour at `at` of the pictures `layers` draw, every see-through one blended in; none when something
    // see-through lies straight on the floor (or nothing does): then `over` holds what lies on the floor.
    static bool GroundAt(const std::vector<Layer>& layers, Vector2 at, Color& ground,
                         std::vector<Color>& over) {
        bool found = false;
        over.clear();
        for (const Layer& l : layers) {
            if (!l.rect.Contains(at))
                continue;
            Color c = l.color;
            if (l.picture)
                c = Times(c, Pixel(*l.picture, (at.x - l.rect.x) / l.rect.width,
                                   (at.y - l.rect.y) / l.rect.height));
            if (c.a >= 0.99f) {
                ground = c;
                found = true;
                over.clear();
            } else if (c.a > 0.01f) {
                if (found)
                    ground = Over(c, ground);
                else
                    over.push_back(c);
            }
        }
        return found;
    }

    static Vector2 Middle(const Text& t) {
        const Rect r = t.sceneObject().GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // At each window shape (portrait and landscape phone, tablet, a tiny square, a wide monitor), since the
    // layouts move texts and their grounds apart.
    void AtEveryShape(const std::string& where, const std::function<void(const std::string&)>& check) {
        Screen& screen = game.engine().screen;
        const int width = screen.width, height = screen.height;
        for (auto [w, h] : {std::pair{360, 640}, {1280, 720}, {1024, 768}, {320, 320}, {2560, 1080}}) {
            screen.width = w;
            screen.height = h;
            game.host.Step(0);
            check(where + " at " + std::to_string(w) + "x" + std::to_string(h));
        }
        screen.width = width;
        screen.height = height;
        game.host.Step(0);
    }

    void CheckTexts(const std::string& where) {
        AtEveryShape(where, [this](const std::string& here) { CheckTextsAtThisSize(here); });
    }

    void CheckTextsAtThisSize(const std::string& where) {
        int here = 0;
        const std::vector<Drawn> drawn = DrawnTexts();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            const Text* t = d.text;
            ++here;
            const bool large = t->bold && t->fontSize * kSmallestScale >= 24;
            const float need = large ? 3.0f : 4.5f;
            const std::string what = where + ": \"" + t->text + "\" (" + t->sceneObject().name() + ")";
            Color ground;
            std::vector<Color> over;
            if (GroundAt(d.layers, Middle(*t), ground, over)) {
                Note(ContrastRatio(t->color, ground));
                EXPECT_GE(ContrastRatio(t->color, ground), need) << what << " on its ground";
                continue;
            }
            auto onFloor = [&](Color f) {
                for (Color c : over)
                    f = Over(c, f);
                return f;
            };
            if (!over.empty()) {
                // A see-through ground: the text must read on it over every floor.
                float worst = 1e9f;
                for (Color f : floors)
                    worst = std::min(worst, ContrastRatio(t->color, onFloor(f)));
                Note(worst);
                EXPECT_GE(worst, need) << what << " on its see-through ground over a floor";
                continue;
            }
            // A text drawn straight on the floor reads by a halo of its own: copies of its words drawn under
            // it a few pixels off on every side. A copy covered by a later one is a part of that halo.
            std::vector<const Text*> halo;
            bool covered = false;
            for (std::size_t j = 0; j < drawn.size(); ++j) {
                const Text* u = drawn[j].text;
                const Vector2 off = Middle(*u) - Middle(*t);
                if (u == t || u->text != t->text || std::abs(off.x) > 12 || std::abs(off.y) > 12)
                    continue;
                if (j > i)
                    covered = true;
                else
                    halo.push_back(u);
            }
            if (covered)
                continue;
            int sides = 0;  // one bit per quarter around the face a copy lies in
            for (const Text* u : halo) {
                const Vector2 off = Middle(*u) - Middle(*t);
                sides |= 1 << ((off.x > 0 ? 1 : 0) + (off.y > 0 ? 2 : 0));
                Note(ContrastRatio(t->color, u->color));
                EXPECT_GE(ContrastRatio(t->color, u->color), need) << what << " against its halo";
                for (Color f : floors)
                    EXPECT_GE(std::max(ContrastRatio(t->color, f), ContrastRatio(u->color, f)), 3.0f)
                        << what << " on a floor";
            }
            if (sides != 15) {
                // No ring all round: the words must read on the floor the player equipped by themselves.
                float worst = 1e9f;
                for (Color f : FloorColours(SaveDataManager::saveData->equipBackgroundId))
                    worst = std::min(worst, ContrastRatio(t->color, f));
                EXPECT_GE(worst, need) << what << " on the equipped floor, with no halo all round it";
            }
            ++checked;
        }
        EXPECT_GT(here, 0) << where << ": no text drawn";
    }

    // Every control drawn at each window shape against what lies round it: the outer band of its picture
    // (its rim or its lip, whichever stands out more) at the middle of each side, 3:1 against the picture or
    // the floor just outside that side.
    void CheckControls(const std::string& where) {
        AtEveryShape(where, [this](const std::string& here) {
            std::vector<Control> controls;
            DrawnTexts(&controls);
            for (const Control& c : controls)
                CheckControl(c, here);
        });
    }

    // The outer band of a picture tinted `self.color`, from its first opaque texel seen from (u, v) on its
    // edge inward along (du, dv), a tenth of it deep; a layer without a picture is its plain colour.
    static std::vector<Color> Band(const Layer& self, float u, float v, float du, float dv) {
        if (!self.picture)
            return {self.color};
        const Bitmap& b = *self.picture;
        const float step = 1.0f / static_cast<float>(std::max(b.width, b.height));
        for (int i = 0; i < std::max(b.width, b.height) / 2 && Pixel(b, u, v).a < 0.5f; ++i) {
            u += du * step;
            v += dv * step;
        }
        std::vector<Color> band;
        for (int i = 0; i < 10; ++i) {
            const float depth = 0.01f * static_cast<float>(i);
            band.push_back(Times(self.color, Pixel(b, u + du * depth, v + dv * depth)));
        }
        return band;
    }

    // The dealt cards' backs against the floor round them and the card's own shadow on it, at each side.
    void CheckCardBacks(const std::string& where) {
        const auto& cards = GameSystem::instance->cardManager->cards;
        ASSERT_FALSE(cards.empty()) << where;
        std::vector<Color> grounds;
        for (Color f : FloorColours(SaveDataManager::saveData->equipBackgroundId)) {
            grounds.push_back(f);
            grounds.push_back(Over({0, 0, 0, 0.25f}, f));
        }
        for (const auto& card : cards) {
            SceneObject* back = card->sceneObject().FindChild("holder");
            back = back ? back->FindChild("card") : nullptr;
            back = back ? back->FindChild("back") : nullptr;
            auto* renderer = back ? back->GetComponent<MeshRenderer>() : nullptr;
            ASSERT_TRUE(renderer && !renderer->sharedMaterials.empty()) << where << ": a card without a back";
            const Bitmap* picture = Picture(renderer->sharedMaterials[0]->mainTexture);
            ASSERT_NE(picture, nullptr) << where;
            const Layer self{{}, Color::White(), picture};
            for (auto [u, v, du, dv] :
                 {std::array{0.5f, 0.0f, 0.0f, 1.0f}, std::array{0.5f, 1.0f, 0.0f, -1.0f},
                  std::array{0.0f, 0.5f, 1.0f, 0.0f}, std::array{1.0f, 0.5f, -1.0f, 0.0f}}) {
                const std::vector<Color> band = Band(self, u, v, du, dv);
                for (Color g : grounds) {
                    float best = 0;
                    for (Color e : band)
                        best = std::max(best, ContrastRatio(e, g));
                    smallestControl = std::min(smallestControl, best);
                    ASSERT_GE(best, 3.0f)
                        << where << ": a card's back against a floor of luminance " << Luminance(g);
                    ++checkedControls;
                }
            }
        }
    }

    void CheckControl(const Control& c, const std::string& where) {
        const Rect r = c.self.rect;
        if (r.width < 4 || r.height < 4)
            return;  // grown from nothing, or shrunk away
        struct Side {
            float u, v, du, dv;  // the middle of a side of the picture, and a step inward
            Vector2 outside;     // a point of the screen just beyond that side
        };
        const Vector2 mid{r.x + r.width / 2, r.y + r.height / 2};
        const Side sides[] = {{0.5f, 0.0f, 0, 1, {mid.x, r.y - 1}},
                              {0.5f, 1.0f, 0, -1, {mid.x, r.y + r.height + 1}},
                              {0.0f, 0.5f, 1, 0, {r.x - 1, mid.y}},
                              {1.0f, 0.5f, -1, 0, {r.x + r.width + 1, mid.y}}};
        const Screen& screen = game.engine().screen;
        for (const Side& side : sides) {
            if (side.outside.x < 0 || side.outside.y < 0 ||
                side.outside.x > static_cast<float>(screen.width) ||
                side.outside.y > static_cast<float>(screen.height))
                continue;  // at the window's edge (a cover that takes taps anywhere): nothing beside it
            const std::vector<Color> band = Band(c.self, side.u, side.v, side.du, side.dv);
            // What lies just beyond the side: the pictures under that point, or the floor.
            std::vector<Color> grounds;
            std::vector<Color> over;
            Color ground{};
            const bool found = GroundAt(c.under, side.outside, ground, over);
            if (found) {
                grounds.push_back(ground);
            } else {
                for (Color f : FloorColours(SaveDataManager::saveData->equipBackgroundId)) {
                    for (Color o : over)
                        f = Over(o, f);
                    grounds.push_back(f);
                }
            }
            for (Color g : grounds) {
                float best = 0;
                for (Color e : band)
                    best = std::max(best, ContrastRatio(e.a >= 0.99f ? e : Over(e, g), g));
                smallestControl = std::min(smallestControl, best);
                EXPECT_GE(best, 3.0f) << where << ": " << c.name << "'s edge against a ground of luminance "
                                      << Luminance(g) << " beside it";
                if (best < 3.0f)
                    break;
            }
            ++checkedControls;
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
    float smallestControl = 1e9f;
    int checkedControls = 0;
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
    ASSERT_NO_FATAL_FAILURE(Fail());
    CheckTexts("the failure screen");
    EXPECT_GT(checked, 8);
    std::cout << "smallest text contrast: " << smallest << ":1 over " << checked << " checks\n";
}

// Each result screen on each floor, the premium ones (dark, patterned, both dark and light) among them: its
// title reads and its buttons stand out. Where the words read by themselves the title draws no ring: three
// copies fewer for the renderer.
TEST_F(ContrastTest, TheResultScreensReadAndTheirButtonsStandOutOnEveryFloor) {
    for (int id = 0; id < 10; ++id) {
        for (bool won : {false, true}) {
            game.Open(GameScene::kName, [&](SaveData& s) {
                s.hasBackgrounds.assign(10, true);
                s.equipBackgroundId = id;
            });
            const std::string where = std::string(won ? "the completion" : "the failure") +
                                      " screen on floor " + std::to_string(id);
            if (won) {
                ASSERT_NO_FATAL_FAILURE(Complete()) << where;
            } else {
                ASSERT_NO_FATAL_FAILURE(Fail()) << where;
            }
            CheckTexts(where);
            CheckControls(where);
            SceneObject& title = game.Object(won ? "CompleteText" : "FailText");
            auto* halo = title.GetComponent<TitleHalo>();
            ASSERT_NE(halo, nullptr);
            int ring = 0;
            for (const auto& child : title.children())
                ring += child->name() == "halo" && child->activeSelf();
            EXPECT_EQ(ring, halo->ReadsOnTheFloor() ? 0 : 3) << where;
            if (id >= 8) {  // black and white, and dark red: no colour of words reads on them alone
                EXPECT_EQ(ring, 3) << where;
            }
        }
    }
}

// The cards, the table's buttons, the daily-bonus dialog's, the pause menu's and the shop's on every floor.
TEST_F(ContrastTest, TheCardsAndEveryOtherControlStandOutOnEveryFloor) {
    for (int id = 0; id < 10; ++id) {
        const std::string where = "floor " + std::to_string(id);
        game.Open(GameScene::kName, [&](SaveData& s) {
            s.hasBackgrounds.assign(10, true);
            s.equipBackgroundId = id;
            s.achievedLevel = 3;
        });
        game.Wait(6);  // the daily-bonus dialog opens after the memorizing
        CheckControls("the table and the daily-bonus dialog on " + where);
        ASSERT_NO_FATAL_FAILURE(CheckCardBacks("the table on " + where));
        ASSERT_TRUE(PauseMenu::instance);
        PauseMenu::instance->OnPause();
        game.Wait(0.5);
        CheckControls("the pause page on " + where);
        PauseMenu::instance->OnSettings();
        game.Wait(0.5);
        CheckControls("the settings page on " + where);
        game.Open("Skin", [&](SaveData& s) {
            s.hasBackgrounds.assign(10, true);
            s.equipBackgroundId = id;
        });
        game.Wait(1);
        CheckControls("the shop's skins on " + where);
        ASSERT_TRUE(game.Get<Toggle>("toggle").Press());
        game.Wait(0.5);
        CheckControls("the shop's floors on " + where);
    }
    EXPECT_GT(checkedControls, 100);
    std::cout << "smallest control contrast: " << smallestControl << ":1 over " << checkedControls
              << " checks\n";
}

// The shop in every state an item can be in (equipped, owned, locked at the normal and the premium price,
// affordable or not), both lists, the daily-bonus dialog over it.
TEST_F(ContrastTest, EveryTextOfTheShopReads) {
    for (int coins : {0, 99999}) {
        game.Open("Skin", [&](SaveData& s) {
            s.coins = coins;
            s.hasSkins = {true, true, false, false, false, false, false, false, false, false};
            s.hasBackgrounds = {true, true, false, false, false, false, false, false, false, false};
            s.equipSkinId = 1;
        });
        game.Wait(1);
        const std::string where = coins ? "the shop, rich" : "the shop, poor";
        CheckTexts(where + ", skins");
        auto& toggle = game.Get<Toggle>("toggle");
        ASSERT_TRUE(toggle.Press());
        game.Wait(0.5);
        CheckTexts(where + ", backgrounds");
        ASSERT_TRUE(toggle.Press());
    }
    EXPECT_GT(checked, 20);
}

// The pause menu's three pages, on the table.
TEST_F(ContrastTest, EveryPageOfThePauseMenuReads) {
    game.Start();
    game.Wait(0.5);
    ASSERT_TRUE(PauseMenu::instance);
    PauseMenu::instance->OnPause();
    game.Wait(0.5);
    CheckTexts("the pause page");
    PauseMenu::instance->OnSettings();
    game.Wait(0.5);
    CheckTexts("the settings page");
    PauseMenu::instance->OnHowToPlay();
    game.Wait(0.5);
    CheckTexts("the help page");
}

// What a press on an aid shows while no video is there, and the dialogs laid out for later.
TEST_F(ContrastTest, TheNoVideoNoticeAndTheSpareDialogsRead) {
    game.Start();
    game.Wait(4);
    game.local.ads->SetRewardedAvailable(false);
    game.Wait(0.5);
    game.Get<Button>("hint").Press();
    game.Wait(0.2);
    ASSERT_TRUE(game.Object("videoNotice").activeSelf());
    CheckTexts("the no-video notice");
    game.Object("HardLevelCanvas").SetActive(true);
    CheckTexts("the hard-level dialog");
    game.Object("HardLevelCanvas").SetActive(false);
    game.Object("NewSkinCanvas").SetActive(true);
    CheckTexts("the new-skin dialog");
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
            float r = ContrastRatio(Pixel(*b, c.symbolU, c.symbolV), edge[0]);
            smallestIcon = std::min(smallestIcon, r);
            EXPECT_GE(r, 3.0f) << c.picture << ": the symbol on its disc";
        }
        for (Color f : floors) {
            float best = 0;
            for (Color e : edge)
                best = std::max(best, ContrastRatio(e, f));
            smallestIcon = std::min(smallestIcon, best);
            EXPECT_GE(best, 3.0f) << c.picture << " on a floor of luminance " << Luminance(f);
        }
    }
    std::cout << "smallest icon contrast: " << smallestIcon << ":1\n";
}

}  // namespace
}  // namespace wp
