/*
 * Describes what is on the screen as sections of the state dump, and adds the "key" switch that
 * presses a keyboard key. The section functions keep no state: at each dump they look their
 * objects up afresh, through the game's singletons or by name in the engine, and many give null
 * when the object is absent. RegisterScreensPlay ties them to their keys, after which the session
 * calls them at the end of a dump. The key switch alone feeds input to the game, and it relies on
 * CheckKey having passed its word.
 */
#include <algorithm>
#include <string>

#include "game/flow/GameSystem.h"
#include "game/scenes/GameLayout.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/PauseMenu.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Finger.h"
#include "game/stage/Friend.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalServices.h"
#include "platform/ui/Widgets.h"
#include "tools/play/PlayExtensions.h"
#include "tools/play/PlaySession.h"

namespace wp::play {

namespace {

using nlohmann::json;

json Vec(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

json Pose(const Transform& t) {
    return {{"position", Vec(t.position())}, {"euler", Vec(t.eulerAngles())}};
}

// Which of a screen's parts are up: active, and grown to their full scale. The parts stand in the screen's
// content area (and the titles in their slot) rather than on the screen's root.
json Parts(SceneObject& screen) {
    json parts = json::object();
    for (const auto& child : screen.children()) {
        // The two containers get no entry themselves; their children are merged into the same flat
        // object, so a part is found by name whatever it stands in. The merge does not replace a
        // name already present, and a container's own active flag is not taken into account.
        if (child->name() == "content" || child->name() == "titleSlot") {
            json inner = Parts(*child);
            parts.insert(inner.begin(), inner.end());
            continue;
        }
        // Any x scale above zero counts, so a part at 0.5 already reads true while one at zero
        // reads false. Only the part's own active flag is asked, not its parents'.
        parts[child->name()] = child->activeSelf() && child->transform().localScale().x > 0;
    }
    return parts;
}

json ScreensSection(PlaySession&) {
    json j = {{"shown", nullptr}, {"parts", json::object()}};
    if (GameSystem* game = GameSystem::instance.get()) {
        // The existence of a canvas decides, not its visibility, and the fail canvas wins if both
        // exist. With neither, "shown" stays null and "parts" stays an empty object.
        if (game->failCanvas) {
            j["shown"] = "fail";
            j["parts"] = Parts(game->failCanvas->sceneObject());
        } else if (game->completeCanvas) {
            j["shown"] = "complete";
            j["parts"] = Parts(game->completeCanvas->sceneObject());
        }
    }
    return j;
}

json LevelTextSection(PlaySession& session) {
    SceneObject* o = session.engine().Find("LevelText");
    Text* text = o ? o->GetComponent<Text>() : nullptr;
    if (!text)
        return nullptr;
    // The inner braces hold plain numbers and so become a JSON array, while the outer pairs that
    // begin with a string become an object. The color is read by index, red first and alpha last.
    return {{"text", text->text}, {"color", {text->color.r, text->color.g, text->color.b, text->color.a}}};
}

json BadgeSection(PlaySession& session) {
    SceneObject* o = session.engine().Find("badge");
    Image* image = o ? o->GetComponent<Image>() : nullptr;
    if (!image)
        return nullptr;
    // Here "shown" is the image component's enabled flag, not whether the object is active, and
    // the scale is the x axis alone.
    return {{"shown", image->enabled}, {"scale", o->transform().localScale().x}};
}

json FingerSection(PlaySession& session) {
    SceneObject* o = session.engine().Find("TutorialFinger");
    Finger* finger = o ? o->GetComponent<Finger>() : nullptr;
    // Null means that there is no finger at all; one that exists but is switched off is reported
    // with "active" false.
    if (!finger)
        return nullptr;
    return {{"active", o->activeSelf()},
            {"isDesplayed", finger->isDesplayed},
            {"isFirstTap", finger->isFirstTap},
            {"position", Vec(o->transform().position())}};
}

json FriendSection(PlaySession&) {
    GameSystem* game = GameSystem::instance.get();
    if (!game || !game->friend_)
        return nullptr;
    // The pose forms the section itself and the trigger is added beside it, so position, euler and
    // lastTrigger share one level.
    json j = Pose(game->friend_->transform());
    Animator* animator = game->friend_->GetComponent<Animator>();
    j["lastTrigger"] = animator ? animator->lastTrigger() : "";
    return j;
}

json DoorSection(PlaySession&) {
    GameSystem* game = GameSystem::instance.get();
    if (!game || !game->door)
        return nullptr;
    return Pose(game->door->transform());
}

json CamerasSection(PlaySession&) {
    GameSystem* game = GameSystem::instance.get();
    if (!game)
        return nullptr;
    // A camera that does not exist leaves its key out, so the section can be an empty object; it
    // is null only without a game system.
    json j = json::object();
    if (game->dramaCamera) {
        j["drama"] = Pose(game->dramaCamera->transform());
        if (Camera* c = game->dramaCamera->GetCamera())
            j["drama"]["orthographicSize"] = c->orthographicSize;
    }
    if (game->puzzleCamera) {
        j["puzzle"] = Pose(game->puzzleCamera->transform());
        j["puzzle"]["active"] = game->puzzleCamera->sceneObject().activeSelf();
    }
    return j;
}

}  // namespace

// What the window shows, as pixel rectangles: the cards on the table, every widget and the banner, the
// figures; a text widget the renderer has drawn also says on how many lines.
json LayoutSection(PlaySession& session) {
    Engine& engine = session.engine();
    // The ad service may be absent, and then the layout is described as having no banner.
    const auto& ads = session.services().ads;
    GameLayout::Report report = GameLayout::Describe(engine, ads && ads->bannerVisible());
    auto rect = [](const Rect& r) { return json::array({r.x, r.y, r.width, r.height}); };
    json cards = json::array(), widgets = json::array(), characters = json::array();
    for (const auto& c : report.cards)
        cards.push_back({{"code", c.code}, {"rect", rect(c.rect)}});
    for (const auto& w : report.widgets) {
        json item = {
            {"name", w.name}, {"rect", rect(w.rect)}, {"visible", w.visible}, {"pressable", w.pressable}};
        // Left out rather than written as zero, so an expectation on the lines of a widget without
        // a count fails as a missing path.
        if (w.lines > 0)
            item["lines"] = w.lines;
        widgets.push_back(std::move(item));
    }
    for (const auto& f : report.characters)
        characters.push_back({{"name", f.name}, {"rect", rect(f.rect)}});
    return {{"window", json::array({report.width, report.height})},
            {"cards", std::move(cards)},
            {"widgets", std::move(widgets)},
            {"characters", std::move(characters)}};
}

// The key handler dereferences the looked-up key without a test, so this check must turn down
// every name that FromName does not know.
std::optional<std::string> CheckKey(const std::vector<std::string>& w) {
    if (w.size() != 1 || !Keyboard::FromName(w[0]))
        return "expects one key: left, right, up, down, tab, space, enter or escape";
    return std::nullopt;
}

// The focused control's object name, or the focused card's code as a number; null when nothing is focused.
json FocusSection(PlaySession& session) {
    const std::string& name = session.engine().keyboard.focusName;
    // Must come before the digit test: all_of is true for an empty string, and stoi would then
    // throw.
    if (name.empty())
        return nullptr;
    // A name made only of digits is taken for a card code, so "205" becomes the number 205 and
    // compares with the codes in the level section. Anything else stays text.
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stoi(name);
    return name;
}

// Whether the focus ring is drawn: it shows once a key moves it and goes when the pointer presses.
json FocusRingSection(PlaySession& session) {
    return session.engine().keyboard.focusShown;
}

json PauseSection(PlaySession& session) {
    const PauseMenu* menu = PauseMenu::instance.get();
    // Indexed by the numeric value of the menu's panel, so the order must follow that enum and a
    // new panel needs an entry here. Value 0 has no page and gives null, as does a missing menu.
    const char* pages[] = {nullptr, "pause", "settings", "help"};
    const char* page = menu ? pages[static_cast<int>(menu->panel())] : nullptr;
    return {{"menu", menu && menu->shown()},
            {"page", page ? json(page) : json(nullptr)},
            {"clockHeld", session.engine().clockHeld()},
            {"time", session.engine().clock.time}};
}

// The check and the handler must share one verb, because the session looks both up by it. The
// section names below become top-level keys of the dump and must not repeat those the session
// writes itself.
void RegisterScreensPlay(PlayExtensions& extensions) {
    extensions.checks["key"] = &CheckKey;
    extensions.switches["key"] = [](PlaySession& session,
                                    const std::vector<std::string>& w) -> std::optional<std::string> {
        // The dereference relies on CheckKey, which the session runs just before this handler.
        session.engine().KeyDown(*Keyboard::FromName(w[0]));
        // Taken in a frame of no length, as a tap is; a card the key presses is tapped in the next one.
        session.Frame(0);
        session.Frame(0);
        return std::nullopt;
    };
    extensions.sections.emplace_back("focus", &FocusSection);
    extensions.sections.emplace_back("focusRing", &FocusRingSection);
    extensions.sections.emplace_back("pause", &PauseSection);
    extensions.sections.emplace_back("layout", &LayoutSection);
    extensions.sections.emplace_back("screens", &ScreensSection);
    extensions.sections.emplace_back("levelText", &LevelTextSection);
    extensions.sections.emplace_back("badge", &BadgeSection);
    extensions.sections.emplace_back("finger", &FingerSection);
    extensions.sections.emplace_back("friend", &FriendSection);
    extensions.sections.emplace_back("door", &DoorSection);
    extensions.sections.emplace_back("cameras", &CamerasSection);
}

}  // namespace wp::play
