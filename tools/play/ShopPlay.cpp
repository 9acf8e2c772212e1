/*
 * Adds a "day" command and two JSON sections, "shop" and "coins", to a play session.
 * RegisterShopPlay hooks them into the PlayExtensions it is given. The sections look scene objects
 * up by name or through singleton instances each time they run and keep nothing between calls, so
 * an absent object shows up as null, zero, false or an empty list instead of stopping the report.
 * The command is split in two: CheckDay judges the words, and DaySwitch then moves the session's
 * clock, relying on the words having passed that check.
 */
#include <charconv>
#include <memory>
#include <string>

#include "game/progress/CoinCounterText.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/DailyBonusCanvas.h"
#include "game/progress/PurchaseButton.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SkinButton.h"
#include "game/progress/SkinButtonsManager.h"
#include "game/stage/Ground.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderers.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/ui/Widgets.h"
#include "tools/play/PlayExtensions.h"
#include "tools/play/PlaySession.h"

namespace wp::play {

namespace {

using nlohmann::json;

// An active selected object wins over the lock flag, so an item with both reads as "equipped";
// isLocked only decides between the other two states.
const char* State(const SkinButton& item) {
    if (item.SelectedObject && item.SelectedObject->activeSelf())
        return "equipped";
    return item.isLocked ? "locked" : "owned";
}

// Keeps the order of the list but drops null entries, so an index in the JSON can be lower than
// the item's index in the source list.
json Items(const std::vector<Ref<SkinButton>>& list) {
    json items = json::array();
    for (const Ref<SkinButton>& item : list) {
        if (!item)
            continue;
        json j = {{"kind", SkinSystem::KindName(item->type)},
                  {"id", item->skinId},
                  {"state", State(*item)},
                  {"price", item->GetPrice()},
                  {"tappable", item->button && item->button->interactable}};
        // The purchase button's picture tells the normal price from the premium one.
        if (item->purchaseButton && item->purchaseButton->sceneObject().activeSelf()) {
            // Three outcomes stay distinct for the reader of the JSON: null when the purchase
            // button is absent or inactive, an empty string when it is active without a picture,
            // and otherwise the sprite.
            Image* picture = item->purchaseButton->Picture();
            j["picture"] = picture ? picture->sprite : "";
        } else {
            j["picture"] = nullptr;
        }
        items.push_back(std::move(j));
    }
    return items;
}

// A session without analytics also gives 0, so a zero count alone does not prove that analytics
// was running.
int EventCount(PlaySession& session, const char* name) {
    auto& analytics = session.services().analytics;
    return analytics ? static_cast<int>(analytics->EventsNamed(name).size()) : 0;
}

// The shop's lists with each item's state and price, the title, and the floor of the game scene.
json ShopSection(PlaySession& session) {
    json j = json::object();
    SceneObject* controller = session.engine().Find("SkinSystem");
    SkinSystem* system = controller ? controller->GetComponent<SkinSystem>() : nullptr;
    j["title"] = system && system->titleText ? json(system->titleText->text) : json(nullptr);
    SkinButtonsManager* shop = SkinButtonsManager::instance.get();
    j["skins"] = shop ? Items(shop->skinButtons) : json::array();
    j["backgrounds"] = shop ? Items(shop->backgroundButtons) : json::array();
    // Every background item ever made in this scene, to show that the list is built once.
    SceneObject* content = session.engine().Find("backgroundContent");
    j["backgroundObjects"] = content ? content->children().size() : 0;
    j["events"] = {{"purchase", EventCount(session, "tapped_PurchaseButton")},
                   {"notEnoughCoins", EventCount(session, "tapped_PurchaseButton-NotEnoughCoins")}};
    // Stays null unless an object named "Ground" carries a Ground component. Once it does, "id"
    // and "texture" are present, while "color" is added only if the renderer has a non-null first
    // material.
    json floor = nullptr;
    if (SceneObject* ground = session.engine().Find("Ground"))
        if (Ground* g = ground->GetComponent<Ground>()) {
            floor = {{"id", g->id}};
            auto* renderer = ground->GetComponent<MeshRenderer>();
            const Material* m =
                renderer && !renderer->sharedMaterials.empty() ? renderer->sharedMaterials[0].get() : nullptr;
            floor["texture"] = m ? m->mainTexture : "";
            if (m) {
                const Color c = m->GetColor(Material::kBaseColor);
                floor["color"] = {c.r, c.g, c.b, c.a};
            }
        }
    j["floor"] = std::move(floor);
    return j;
}

// The coin label as shown, the shake, and the daily bonus: available, dialog open, control shown.
json CoinsSection(PlaySession& session) {
    json j = json::object();
    CoinCounterText* counter = CoinCounterText::instance.get();
    Text* label = counter ? counter->GetComponent<Text>() : nullptr;
    j["label"] = label ? json(label->text) : json(nullptr);
    j["inAppealing"] = counter && counter->inAppealing;
    // Only the x axis is reported; without a counter the value falls back to 1, the unscaled size.
    j["scale"] = counter ? counter->transform().localScale().x : 1.0f;
    Engine& engine = session.engine();
    DailyBonus::Day today;
    // Today fills the variable and reports success, and the conditional runs it before View reads
    // the result, so View is never given an unfilled day.
    j["today"] =
        DailyBonus::Today(engine, today) ? json(std::string(DailyBonus::View(today))) : json(nullptr);
    SceneObject* dialog = engine.Find("DailyBonusCanvas");
    SceneObject* control = engine.Find("daily-bonus");
    Button* controlButton = control ? control->GetComponent<Button>() : nullptr;
    j["dailyBonus"] = {{"available", DailyBonus::IsAvailable(engine)},
                       {"open", dialog && dialog->activeInHierarchy()},
                       {"control", controlButton && controlButton->enabled},
                       {"collected", EventCount(session, "tapped_GetDailyBonus")}};
    return j;
}

bool ParseDay(const std::string& text, CalendarTime& out) {
    // YYYY-MM-DD
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // from_chars stops at the first character it can't use, so a field counts only if parsing ends
    // exactly at its last character. For the month field "1x" it stops after the 1, one short of
    // the end, and the text is refused.
    auto number = [&text](std::size_t at, std::size_t count, int& value) {
        return std::from_chars(text.data() + at, text.data() + at + count, value).ptr ==
               text.data() + at + count;
    };
    // Parsing goes into a local, so the caller's value is untouched whenever false is returned.
    CalendarTime t;
    if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day))
        return false;
    t.hour = 12;
    if (!t.IsValid())
        return false;
    out = t;
    return true;
}

// "day next" moves the clock one day on; "day set YYYY-MM-DD" to noon of that day.
std::optional<std::string> CheckDay(const std::vector<std::string>& words) {
    // Needed only as a target for ParseDay; the parsed day is thrown away here and parsed again in
    // DaySwitch. An empty result means the words are accepted, and a string is the error to show.
    CalendarTime day;
    if ((words.size() == 1 && words[0] == "next") ||
        (words.size() == 2 && words[0] == "set" && ParseDay(words[1], day)))
        return std::nullopt;
    return "usage: day next | day set YYYY-MM-DD";
}

// Reads words[0], and words[1] for anything but "next", without testing the size, so call it only
// with words that CheckDay accepted.
std::optional<std::string> DaySwitch(PlaySession& session, const std::vector<std::string>& words) {
    auto clock = std::dynamic_pointer_cast<ManualWallClock>(session.services().wallClock);
    if (!clock)
        return "the wall clock of this session cannot be moved";
    CalendarTime day;
    if (words[0] == "next")
        clock->Advance(86400);
    else if (ParseDay(words[1], day))
        clock->Set(day);
    return std::nullopt;
}

}  // namespace

void RegisterShopPlay(PlayExtensions& extensions) {
    extensions.checks["day"] = &CheckDay;
    extensions.switches["day"] = &DaySwitch;
    // Setting the day at the top of a script reaches the first scene's start.
    extensions.beforeFirstScene.insert("day");
    extensions.sections.emplace_back("shop", &ShopSection);
    extensions.sections.emplace_back("coins", &CoinsSection);
}

}  // namespace wp::play
