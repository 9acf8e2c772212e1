// The game scene laid out for windows of many shapes: every catalogue table while it is memorized, the result
// screens and the daily-bonus dialog, checked from the rectangles the layout reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/LevelData.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameLayout.h"
#include "game/scenes/SkinScene.h"
#include "game/screens/PauseMenu.h"
#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

struct Shape {
    int width, height;
    // Whether a finger-sized control fits: a tiny window shows the interface at a quarter of the phone's
    // size, and there only the rules of room and overlap are checked, except for the HUD, which it draws
    // larger (its controls are checked for a finger's size at every shape).
    bool fingerRoom = true;
};
// Phones (a tall one among them), tablets and desktop windows in both orientations, from a tiny square to
// the largest supported.
const Shape kShapes[] = {{360, 640},   {400, 700},   {720, 1280},       {540, 1200},       {1080, 1920},
                         {1440, 2560}, {768, 1024},  {1024, 1366},      {1024, 768},       {1366, 1024},
                         {1280, 720},  {800, 480},   {1920, 1080},      {640, 360},        {2560, 1440},
                         {3840, 2160}, {2160, 3840}, {320, 320, false}, {300, 533, false}, {320, 568, false}};

constexpr float kFinger = 44;   // smallest side of anything pressable, pixels
constexpr float kSlack = 0.5f;  // rounding of the rectangles, pixels

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

bool Inside(const Rect& r, float width, float height) {
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
           r.y + r.height <= height + kSlack;
}

const GameLayout::Report::Item* Banner(const GameLayout::Report& report) {
    for (const auto& w : report.widgets)
        if (w.name == "banner")
            return &w;
    return nullptr;
}

// The smallest side of anything pressable seen so far, pixels, for the record.
float smallestButton = 1e9f;

// Buttons a finger can press: big enough (where the window has room for it), inside the window, clear of
// the banner. Covers and shades that take the presses around a dialog span the window by design and are
// left out.
void CheckPressables(const GameLayout::Report& report, const std::string& where, bool fingerRoom = true) {
    const Rect banner = Banner(report)->rect;
    for (const auto& w : report.widgets) {
        if (!w.pressable || w.name == "cover" || w.name == "shade")
            continue;
        if (fingerRoom) {
            smallestButton = std::min({smallestButton, w.rect.width, w.rect.height});
            EXPECT_GE(std::min(w.rect.width, w.rect.height), kFinger - kSlack)
                << where << ": '" << w.name << "' is " << Describe(w.rect);
        }
        EXPECT_TRUE(Inside(w.rect, static_cast<float>(report.width), static_cast<float>(report.height)))
            << where << ": '" << w.name << "' at " << Describe(w.rect) << " leaves the window";
        EXPECT_FALSE(Overlap(w.rect, banner))
            << where << ": '" << w.name << "' at " << Describe(w.rect) << " lies under the banner";
    }
}

// Everything shown of a canvas (a dialog, a result screen) stands inside the window above the banner.
void CheckAboveBanner(const GameLayout::Report& report, const std::string& group, const std::string& where) {
    const Rect banner = Banner(report)->rect;
    int shown = 0;
    for (const auto& w : report.widgets) {
        // The shine is a glow that spreads past the dialog by design.
        if (w.group != group || !w.visible || w.name == "cover" || w.name == "shade" ||
            w.name == "content/shine")
            continue;
        ++shown;
        EXPECT_TRUE(Inside(w.rect, static_cast<float>(report.width), static_cast<float>(report.height)))
            << where << ": '" << w.name << "' at " << Describe(w.rect) << " leaves the window";
        EXPECT_FALSE(Overlap(w.rect, banner))
            << where << ": '" << w.name << "' at " << Describe(w.rect) << " lies under the banner";
    }
    EXPECT_GT(shown, 0) << where << ": nothing of " << group << " is shown";
}

// The table's rules: no card touches another, a HUD control or label, the banner, a figure or the edge.
void CheckTable(const GameLayout::Report& report, std::size_t dealt, const std::string& where) {
    ASSERT_EQ(report.cards.size(), dealt) << where;
    const Rect banner = Banner(report)->rect;
    for (std::size_t i = 0; i < report.cards.size(); ++i) {
        const auto& c = report.cards[i];
        const std::string card = where + ": card " + std::to_string(c.code) + " at " + Describe(c.rect);
        EXPECT_TRUE(Inside(c.rect, static_cast<float>(report.width), static_cast<float>(report.height)))
            << card << " leaves the window";
        EXPECT_FALSE(Overlap(c.rect, banner)) << card << " lies under the banner";
        for (std::size_t j = i + 1; j < report.cards.size(); ++j)
            EXPECT_FALSE(Overlap(c.rect, report.cards[j].rect)) << card << " overlaps another";
        for (const auto& w : report.widgets) {
            if (w.visible && (w.group == "GameCanvas" || w.group == "EconomyCanvas")) {
                EXPECT_FALSE(Overlap(c.rect, w.rect))
                    << card << " overlaps '" << w.name << "' at " << Describe(w.rect);
            }
        }
        for (const auto& f : report.characters)
            EXPECT_FALSE(Overlap(c.rect, f.rect))
                << card << " overlaps the " << f.name << " at " << Describe(f.rect);
    }
}

// The HUD's own controls and labels stand clear of each other: none hides part of another.
void CheckHud(const GameLayout::Report& report, const std::string& where) {
    std::vector<const GameLayout::Report::Item*> hud;
    for (const auto& w : report.widgets)
        if (w.visible && (w.group == "GameCanvas" || w.group == "EconomyCanvas") &&
            w.name.find('/') == std::string::npos)
            hud.push_back(&w);
    for (std::size_t i = 0; i < hud.size(); ++i)
        for (std::size_t j = i + 1; j < hud.size(); ++j)
            EXPECT_FALSE(Overlap(hud[i]->rect, hud[j]->rect))
                << where << ": '" << hud[i]->name << "' at " << Describe(hud[i]->rect) << " overlaps '"
                << hud[j]->name << "' at " << Describe(hud[j]->rect);
}

// The stage while the table plays: the figures, the door and the row of hearts inside the window and clear of
// every HUD control, the hearts big enough to read. On an upright window the stage uses the room it has
// between the HUD and the cards (the controls at the sides leave it less than all of it).
void CheckStage(const GameLayout::Report& report, Shape s, const std::string& where) {
    std::vector<const GameLayout::Report::Item*> hud;
    for (const auto& w : report.widgets)
        if (w.visible && (w.group == "GameCanvas" || w.group == "EconomyCanvas") &&
            w.name.find('/') == std::string::npos)
            hud.push_back(&w);
    const float width = static_cast<float>(report.width), height = static_cast<float>(report.height);
    Rect content{};
    int seen = 0;
    for (const auto& f : report.characters) {
        ++seen;
        EXPECT_TRUE(Inside(f.rect, width, height))
            << where << ": the " << f.name << " at " << Describe(f.rect) << " leaves the window";
        for (const auto* w : hud)
            EXPECT_FALSE(Overlap(f.rect, w->rect))
                << where << ": the " << f.name << " at " << Describe(f.rect) << " meets '" << w->name
                << "' at " << Describe(w->rect);
        if (f.name == "hearts") {
            if (s.fingerRoom) {
                EXPECT_GE(f.rect.height, 14) << where << ": hearts " << f.rect.height << " px tall";
            }
            // The row stands over the stage but covers none of it.
            for (const auto& other : report.characters)
                if (other.name != "hearts") {
                    EXPECT_FALSE(Overlap(f.rect, other.rect))
                        << where << ": the hearts at " << Describe(f.rect) << " cover the " << other.name
                        << " at " << Describe(other.rect);
                }
            continue;
        }
        content = content.width > 0 ? Rect{std::min(content.x, f.rect.x), std::min(content.y, f.rect.y),
                                           std::max(content.x + content.width, f.rect.x + f.rect.width) -
                                               std::min(content.x, f.rect.x),
                                           std::max(content.y + content.height, f.rect.y + f.rect.height) -
                                               std::min(content.y, f.rect.y)}
                                    : f.rect;
    }
    EXPECT_EQ(seen, 4) << where << ": the avatar, the friend, the door and the hearts";
    if (s.width >= s.height)
        return;
    // The room between the HUD's centre stack and the cards.
    float foot = 0, top = height;
    for (const auto* w : hud)
        if (w->rect.x < width / 2 && w->rect.x + w->rect.width > width / 2)
            foot = std::max(foot, w->rect.y + w->rect.height);
    for (const auto& c : report.cards)
        top = std::min(top, c.rect.y);
    EXPECT_GE(content.height, 0.6f * (top - foot))
        << where << ": the stage " << Describe(content) << " stands small in the room from " << foot << " to "
        << top;
}

// A result screen's title and buttons stand clear of the HUD, and clear of the figures of the end-of-level
// shot, whom the screen is there to show. A tiny window has no room for both the figures and its buttons at
// a finger's size: there, where the buttons stand over the figures, they are only held clear of the HUD.
void CheckResultClear(const GameLayout::Report& report, const std::string& group, Shape s,
                      const std::string& where) {
    for (const auto& part : report.widgets) {
        if (part.group != group || !part.visible || part.name == "cover" ||
            part.name.find("shine") != std::string::npos || part.name.find("label") != std::string::npos)
            continue;
        for (const auto& hud : report.widgets)
            if (hud.visible && (hud.group == "GameCanvas" || hud.group == "EconomyCanvas") &&
                hud.name.find('/') == std::string::npos) {
                EXPECT_FALSE(Overlap(part.rect, hud.rect))
                    << where << ": '" << part.name << "' at " << Describe(part.rect) << " covers '"
                    << hud.name << "' at " << Describe(hud.rect);
            }
        if (!s.fingerRoom)
            continue;
        for (const auto& f : report.characters)
            EXPECT_FALSE(Overlap(part.rect, f.rect))
                << where << ": '" << part.name << "' at " << Describe(part.rect) << " covers the " << f.name
                << " at " << Describe(f.rect);
    }
}

// A caption on a pill-shaped button or ground stays on the pill's straight, clear of its round ends (a text
// fitted to the whole box touches the edge there), and clear of a video mark on the pill.
void CheckCaptions(const GameLayout::Report& report, const std::string& group, const std::string& where) {
    auto find = [&](const std::string& name) -> const GameLayout::Report::Item* {
        // A part that takes no press is reported under its parent's name too.
        for (const auto& w : report.widgets)
            if (w.group == group && w.visible &&
                (w.name == name ||
                 (w.name.size() > name.size() && w.name[w.name.size() - name.size() - 1] == '/' &&
                  w.name.compare(w.name.size() - name.size(), name.size(), name) == 0)))
                return &w;
        return nullptr;
    };
    int seen = 0;
    for (const auto& label : report.widgets) {
        const std::size_t slash = label.name.find('/');
        if (label.group != group || !label.visible || slash == std::string::npos ||
            label.name.compare(slash, std::string::npos, "/label") != 0)
            continue;
        const std::string owner = label.name.substr(0, slash);
        const auto* pill = find(owner);
        if (!pill)
            continue;
        ++seen;
        const float end = 0.3f * pill->rect.height;  // a round end reaches half the height in
        EXPECT_GE(label.rect.x, pill->rect.x + end - kSlack)
            << where << ": the caption of '" << owner << "' at " << Describe(label.rect)
            << " reaches into the pill's left end " << Describe(pill->rect);
        EXPECT_LE(label.rect.x + label.rect.width, pill->rect.x + pill->rect.width - end + kSlack)
            << where << ": the caption of '" << owner << "' at " << Describe(label.rect)
            << " reaches into the pill's right end " << Describe(pill->rect);
        if (const auto* mark = find(owner + "/videoMark")) {
            EXPECT_FALSE(Overlap(label.rect, mark->rect))
                << where << ": the caption of '" << owner << "' covers its video mark";
        }
    }
    EXPECT_GT(seen, 0) << where << ": no caption of " << group << " is shown";
}

class GameLayoutTest : public ::testing::Test {
protected:
    void StartLevel(int level, bool bonusTaken = true) {
        SaveDataManager::Load(game.engine());
        SaveDataManager::saveData->achievedLevel = level;
        if (bonusTaken)
            DailyBonus::MarkEarned(game.engine());
        else
            SaveDataManager::saveData->dailyBonusEarnedDate.clear();
        SaveDataManager::Save(game.engine());
        game.Start();
    }
    void Resize(Shape s) {
        game.engine().screen.width = s.width;
        game.engine().screen.height = s.height;
        game.host.Step(0);
    }
    GameLayout::Report Report() { return GameLayout::Describe(game.engine(), true); }
    static std::string Where(const char* state, int level, Shape s) {
        return std::string(state) + " of level " + std::to_string(level + 1) + " at " +
               std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    // Matches pairs until the level is won.
    void Win() {
        for (int guard = 0; guard < 40 && !Status::isDisplayedResult; ++guard) {
            Card* first = nullptr;
            for (const Ref<Card>& c : GameSystem::instance->cardManager->cards)
                if (c && !c->isOpen && c->sceneObject().activeInHierarchy()) {
                    first = c.get();
                    break;
                }
            if (!first)
                break;
            const int code = static_cast<int>(first->clothesType) * 100 + first->id;
            game.TapCard(code);
            game.TapCard(code);
            game.Wait(2);
        }
    }
    // Five wrong pairs.
    void Lose() {
        for (int i = 0; i < 5 && !Status::isDisplayedResult; ++i) {
            const auto& cards = GameSystem::instance->cardManager->cards;
            for (std::size_t a = 0; a < cards.size(); ++a) {
                std::size_t b = a + 1;
                while (b < cards.size() &&
                       (cards[b]->clothesType == cards[a]->clothesType && cards[b]->id == cards[a]->id))
                    ++b;
                if (b < cards.size()) {
                    game.TapCard(static_cast<int>(cards[a]->clothesType) * 100 + cards[a]->id);
                    game.TapCard(static_cast<int>(cards[b]->clothesType) * 100 + cards[b]->id);
                    break;
                }
            }
            game.Wait(1.5);
        }
    }
    test::HeadlessGame game;
};

TEST_F(GameLayoutTest, EveryTableWhileMemorizedFitsEveryWindow) {
    const Parameters& p = Parameters::Entity();
    for (int level = 0; level < LevelData::lastLevelNumber; ++level) {
        StartLevel(level);
        // Every card face up and at rest, the skip button slid in.
        game.Wait(p.cardMemoryDelayTime + p.cardFlipTime + 0.2);
        ASSERT_TRUE(Status::isMemorizing);
        const std::size_t dealt = GameSystem::instance->cardManager->cards.size();
        for (Shape s : kShapes) {
            Resize(s);
            GameLayout::Report r = Report();
            const std::string where = Where("the memorized table", level, s);
            CheckTable(r, dealt, where);
            CheckPressables(r, where);
            CheckHud(r, where);
            CheckStage(r, s, where);
            ASSERT_FALSE(HasFailure()) << where;
        }
    }
}

// The result screens do not show the table; one level of every table size stands for its size.
TEST_F(GameLayoutTest, ResultScreensAndTheDailyBonusFitEveryWindow) {
    for (int level : {0, 4, 9, 13, 49, 99}) {
        StartLevel(level);
        game.Wait(4);
        Win();
        ASSERT_TRUE(Status::isDisplayedResult) << "level " << level + 1 << " is not won";
        game.Wait(6);
        for (Shape s : kShapes) {
            Resize(s);
            GameLayout::Report r = Report();
            const std::string where = Where("the completion screen", level, s);
            CheckAboveBanner(r, "CompleteCanvas", where);
            CheckPressables(r, where);
            CheckCaptions(r, "CompleteCanvas", where);
            CheckResultClear(r, "CompleteCanvas", s, where);
            EXPECT_TRUE(r.cards.empty()) << where << ": the table camera is off behind the screen";
        }
        StartLevel(level);
        game.Wait(4);
        Lose();
        ASSERT_TRUE(Status::isDisplayedResult) << "level " << level + 1 << " is not lost";
        game.Wait(6);
        for (Shape s : kShapes) {
            Resize(s);
            GameLayout::Report r = Report();
            const std::string where = Where("the failure screen", level, s);
            CheckAboveBanner(r, "FailCanvas", where);
            CheckPressables(r, where);
            CheckCaptions(r, "FailCanvas", where);
            CheckResultClear(r, "FailCanvas", s, where);
        }
        ASSERT_FALSE(HasFailure());
    }
    // The first level keeps the dialog shut for its lesson; the second opens it after the memorizing.
    StartLevel(1, false);
    game.Wait(5);
    for (Shape s : kShapes) {
        Resize(s);
        GameLayout::Report r = Report();
        const std::string where = Where("the daily-bonus dialog", 1, s);
        CheckAboveBanner(r, "DailyBonusCanvas", where);
        CheckPressables(r, where);
        CheckCaptions(r, "DailyBonusCanvas", where);
        bool collect = false;
        for (const auto& w : r.widgets)
            collect = collect || (w.name == "collect" && w.pressable);
        EXPECT_TRUE(collect) << where << ": COLLECT cannot be pressed";
    }
    std::cout << "smallest pressable side: " << smallestButton << " px\n";
}

// The shop at every shape: its header, switch and every item inside the window and clear of the banner, the
// fifteen skins and the ten backgrounds alike.
TEST_F(GameLayoutTest, TheShopFitsEveryWindow) {
    StartLevel(0);
    game.engine().LoadSceneNow(SkinScene::kName);
    game.host.Step(0);
    for (bool backgrounds : {false, true}) {
        if (backgrounds) {
            ASSERT_TRUE(game.engine().Find("toggle")->GetComponent<Toggle>()->Press());
            game.host.Step(0);
        }
        for (Shape s : kShapes) {
            Resize(s);
            game.host.Step(0);  // the grid takes its columns from the width laid out a frame before
            GameLayout::Report r = Report();
            const std::string where = std::string(backgrounds ? "the backgrounds" : "the skins") + " at " +
                                      std::to_string(s.width) + "x" + std::to_string(s.height);
            const Rect banner = Banner(r)->rect;
            int items = 0;
            for (const auto& w : r.widgets) {
                if (w.group != "SkinCanvas" || !w.visible || w.name == "backdrop" || w.name == "header")
                    continue;
                items += w.name.rfind("item:", 0) == 0 && w.name.size() > 5 &&
                         w.name.compare(w.name.size() - 5, 5, "/base") == 0;
                EXPECT_TRUE(Inside(w.rect, static_cast<float>(r.width), static_cast<float>(r.height)))
                    << where << ": '" << w.name << "' at " << Describe(w.rect) << " leaves the window";
                EXPECT_FALSE(Overlap(w.rect, banner))
                    << where << ": '" << w.name << "' at " << Describe(w.rect) << " lies under the banner";
            }
            EXPECT_EQ(items, backgrounds ? 10 : 15) << where;
            // A locked item is bought by a press anywhere on it, not on its small price tag alone.
            int buyable = 0;
            for (const auto& w : r.widgets)
                buyable += w.pressable && w.name.rfind("buy:", 0) == 0;
            EXPECT_EQ(buyable, backgrounds ? 9 : 14) << where;
            // The first row stands close under the switch, on a tall phone too.
            const GameLayout::Report::Item *toggle = nullptr, *first = nullptr;
            for (const auto& w : r.widgets) {
                if (w.name == "toggle")
                    toggle = &w;
                if (!first && w.visible && w.name.rfind("item:", 0) == 0)
                    first = &w;
            }
            ASSERT_TRUE(toggle && first) << where;
            const float gap = first->rect.y - (toggle->rect.y + toggle->rect.height);
            EXPECT_GE(gap, -kSlack) << where;
            EXPECT_LE(gap, 40 * Screen::ScaleFor(s.width, s.height))
                << where << ": a gap of " << gap << " px";
            CheckPressables(r, where, s.fingerRoom);
            ASSERT_FALSE(HasFailure()) << where;
        }
    }
}

// The pause menu's three pages at every shape: inside the window above the banner, every button a finger's
// size, every caption on the straight of its button.
TEST_F(GameLayoutTest, ThePauseMenuPagesFitEveryWindow) {
    StartLevel(1);
    game.Wait(1);
    ASSERT_TRUE(PauseMenu::instance);
    for (auto page : {PauseMenu::Panel::Pause, PauseMenu::Panel::Settings, PauseMenu::Panel::Help}) {
        PauseMenu::instance->Open(page);
        for (Shape s : kShapes) {
            Resize(s);
            GameLayout::Report r = Report();
            const std::string where = "page " + std::to_string(static_cast<int>(page)) +
                                      " of the pause menu at " + std::to_string(s.width) + "x" +
                                      std::to_string(s.height);
            CheckAboveBanner(r, "PauseMenu", where);
            CheckPressables(r, where, s.fingerRoom);
            CheckCaptions(r, "PauseMenu", where);
            ASSERT_FALSE(HasFailure()) << where;
        }
        PauseMenu::instance->Close();
    }
}

// Where the front end cannot end the game (a browser page) the pause page offers no Quit that would do
// nothing; it is a row shorter, its three buttons inside it.
TEST_F(GameLayoutTest, NoQuitInThePauseMenuWhereTheHostCannotQuit) {
    game.engine().quitAvailable = false;
    StartLevel(1);
    game.Wait(1);
    ASSERT_TRUE(PauseMenu::instance);
    PauseMenu::instance->Open(PauseMenu::Panel::Pause);
    game.host.Step(0);
    EXPECT_EQ(game.engine().Find("quit"), nullptr);
    const Rect page = game.Object("pausePanel").GetComponent<RectTransform>()->ScreenRect();
    for (const char* name : {"resume", "settings", "howToPlay"}) {
        const Rect r = game.Object(name).GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, page.y) << name;
        EXPECT_LE(r.y + r.height, page.y + page.height) << name;
    }
    const Rect last = game.Object("howToPlay").GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LT(page.y + page.height - (last.y + last.height), last.height) << "a row's room left empty";
}

// The notice a video button gives while no video is there: above the banner, its words on its straight.
TEST_F(GameLayoutTest, TheNoVideoNoticeFitsEveryWindow) {
    StartLevel(1);
    game.Wait(4);
    ASSERT_FALSE(Status::isMemorizing);
    game.local.ads->SetRewardedAvailable(false);
    game.host.Step(0);
    ASSERT_TRUE(game.Press("hint"));
    for (Shape s : kShapes) {
        Resize(s);
        GameLayout::Report r = Report();
        const std::string where =
            "the no-video notice at " + std::to_string(s.width) + "x" + std::to_string(s.height);
        CheckAboveBanner(r, "GameCanvas", where);
        CheckCaptions(r, "GameCanvas", where);
        ASSERT_FALSE(HasFailure()) << where;
    }
}

// The failure screen's notice for the heart button while no video is there: inside the window above the
// banner, over none of the buttons (on a tiny window they stand where it stands on a phone) nor the HUD.
TEST_F(GameLayoutTest, TheFailureScreensNoVideoNoticeCoversNoButton) {
    StartLevel(0);
    game.Wait(4);
    Lose();
    ASSERT_TRUE(Status::isDisplayedResult);
    game.Wait(6);
    game.local.ads->SetRewardedAvailable(false);
    game.host.Step(0);
    ASSERT_TRUE(game.Press("heart"));
    for (Shape s : kShapes) {
        Resize(s);
        GameLayout::Report r = Report();
        const std::string where =
            "the failure screen's notice at " + std::to_string(s.width) + "x" + std::to_string(s.height);
        const GameLayout::Report::Item* notice = nullptr;
        for (const auto& w : r.widgets)
            if (w.group == "FailCanvas" && w.visible && w.name.size() >= 11 &&
                w.name.compare(w.name.size() - 11, 11, "videoNotice") == 0)
                notice = &w;
        ASSERT_NE(notice, nullptr) << where;
        CheckAboveBanner(r, "FailCanvas", where);
        for (const auto& w : r.widgets) {
            const bool hud = (w.group == "GameCanvas" || w.group == "EconomyCanvas") && w.visible &&
                             w.name.find('/') == std::string::npos;
            if ((w.pressable && w.name != "cover" && w.name != "shade") || hud) {
                EXPECT_FALSE(Overlap(notice->rect, w.rect))
                    << where << ": the notice at " << Describe(notice->rect) << " covers '" << w.name
                    << "' at " << Describe(w.rect);
            }
        }
        ASSERT_FALSE(HasFailure()) << where;
    }
}

// The skip button comes into its slot half a second into a level: before and while it does, it passes over
// no other HUD control (on a window on its side the menu's and the shop's buttons stand right of its slot).
TEST_F(GameLayoutTest, TheSkipButtonComesInClearOfTheHud) {
    for (Shape s : kShapes) {
        game.engine().screen.width = s.width;
        game.engine().screen.height = s.height;
        StartLevel(1);
        for (double step : {0.1, 0.5, 0.15, 0.15}) {
            game.Wait(step);
            CheckHud(Report(),
                     "the level's start at " + std::to_string(s.width) + "x" + std::to_string(s.height));
        }
        ASSERT_FALSE(HasFailure());
    }
}

// Turning the window mid-level lays the same table out again, and the figures keep their hand-off points.
TEST_F(GameLayoutTest, AWindowThatChangesShapeIsLaidOutAgain) {
    StartLevel(59);
    game.Wait(1);
    Resize({720, 1280});
    GameLayout::Report tall = Report();
    Resize({1280, 720});
    GameLayout::Report wide = Report();
    ASSERT_EQ(tall.cards.size(), wide.cards.size());
    ASSERT_EQ(wide.characters.size(), 4u);
    // In landscape the stage stands beside the table, left of every card.
    for (const auto& c : wide.cards)
        for (const auto& f : wide.characters)
            EXPECT_LT(f.rect.x + f.rect.width, c.rect.x);
    // In portrait it stands above.
    for (const auto& c : tall.cards)
        for (const auto& f : tall.characters)
            EXPECT_LT(f.rect.y + f.rect.height, c.rect.y);
}

}  // namespace
}  // namespace wp
