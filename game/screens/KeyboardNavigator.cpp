#include "game/screens/KeyboardNavigator.h"

#include <algorithm>
#include <cmath>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/progress/DailyBonusCanvas.h"
#include "game/screens/PauseMenu.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// Half the card body's size in world units at scale 1.
constexpr float kCardHalfWidth = 0.45f, kCardHalfHeight = 0.625f;

Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Whether the player sees anything of `o`: a picture or a text on it or on a shown part of it. A button
// made see-through (the hint and skip buttons behind a result screen) is not offered to the keys.
bool Seen(const SceneObject& o) {
    const auto* image = o.GetComponent<Image>();
    const auto* text = o.GetComponent<Text>();
    if ((image && image->enabled && image->color.a > 0.01f) ||
        (text && text->enabled && !text->text.empty() && text->color.a > 0.01f))
        return true;
    for (const auto& ch : o.children())
        if (ch->activeSelf() && Seen(*ch))
            return true;
    return false;
}

void CollectButtons(SceneObject& o, int width, int height, std::vector<KeyboardNavigator::Item>& out) {
    if (!o.activeSelf())
        return;
    auto* b = o.GetComponent<Button>();
    if (b && !(b->enabled && b->interactable))
        b = nullptr;
    // A switch (the shop's lists) is pressed as a button is.
    auto* t = o.GetComponent<Toggle>();
    if (t && !(t->enabled && t->interactable))
        t = nullptr;
    if (b || t) {
        if (auto* rt = o.GetComponent<RectTransform>()) {
            const Rect r = rt->ScreenRect();
            // Grown to something a finger could press, and on the screen.
            const bool onScreen = r.x + r.width > 0 && r.y + r.height > 0 &&
                                  r.x < static_cast<float>(width) && r.y < static_cast<float>(height);
            // A veil over the whole window (a dialog's, closed by a tap anywhere) is Esc's to the keys.
            const bool veil = r.width >= static_cast<float>(width) && r.height >= static_cast<float>(height);
            if (r.width >= 4 && r.height >= 4 && onScreen && !veil && Seen(o))
                out.push_back({Ref<SceneObject>(o), b, t, nullptr, r, o.name()});
        }
    }
    for (const auto& ch : o.children())
        CollectButtons(*ch, width, height, out);
}

// Rows from the top, left to right within a row; a row holds what overlaps the first item's height.
void ReadingOrder(std::vector<KeyboardNavigator::Item>& items) {
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return Centre(a.rect).y < Centre(b.rect).y; });
    std::size_t i = 0;
    while (i < items.size()) {
        const Rect& first = items[i].rect;
        std::size_t j = i + 1;
        while (j < items.size() && Centre(items[j].rect).y < first.y + first.height)
            ++j;
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(i),
                  items.begin() + static_cast<std::ptrdiff_t>(j),
                  [](const auto& a, const auto& b) { return Centre(a.rect).x < Centre(b.rect).x; });
        i = j;
    }
}

}  // namespace

DailyBonusCanvas* KeyboardNavigator::OpenDialog() const {
    // The dialog is built with the scene: looked for once (again only if the one found has gone), not by a
    // walk of the whole scene every frame.
    if (!dialog_ && (!dialogSought_ || dialogFound_)) {
        dialog_ = Ref<SceneObject>(engine().Find("DailyBonusCanvas"));
        dialogSought_ = true;
        dialogFound_ = static_cast<bool>(dialog_);
    }
    return dialog_ && dialog_->activeInHierarchy() ? dialog_->GetComponent<DailyBonusCanvas>() : nullptr;
}

std::vector<KeyboardNavigator::Item> KeyboardNavigator::Items(bool controlsOnly) const {
    std::vector<Item> items;
    const int width = engine().screen.width, height = engine().screen.height;
    if (PauseMenu::instance && PauseMenu::instance->shown()) {
        if (SceneObject* page = PauseMenu::instance->activePanel())
            CollectButtons(*page, width, height, items);
        ReadingOrder(items);
        return items;
    }
    // A dialog over the scene has the keys to itself.
    if (DailyBonusCanvas* dialog = OpenDialog()) {
        CollectButtons(dialog->sceneObject(), width, height, items);
        ReadingOrder(items);
        return items;
    }
    if (const Scene* scene = engine().activeScene())
        for (const auto& root : scene->roots())
            CollectButtons(*root, width, height, items);
    // The cards while the table shows: a result screen's scene is filmed by the stage camera alone.
    if (!controlsOnly && GameSystem::instance && GameSystem::instance->cardManager &&
        GameSystem::instance->puzzleCamera && GameSystem::instance->puzzleCamera->enabled &&
        GameSystem::instance->puzzleCamera->sceneObject().activeInHierarchy()) {
        const Camera& camera = *GameSystem::instance->puzzleCamera;
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
            if (!c || !c->sceneObject().activeInHierarchy())
                continue;
            const Transform& t = c->transform();
            const Vector3 s = t.lossyScale(), p = t.position();
            const Vector3 a =
                camera.WorldToScreenPoint({p.x - kCardHalfWidth * s.x, p.y + kCardHalfHeight * s.y, p.z});
            const Vector3 b =
                camera.WorldToScreenPoint({p.x + kCardHalfWidth * s.x, p.y - kCardHalfHeight * s.y, p.z});
            const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            items.push_back({Ref<SceneObject>(c->sceneObject()), nullptr, nullptr, c.get(), r,
                             std::to_string(static_cast<int>(c->clothesType) * 100 + c->id)});
        }
    }
    ReadingOrder(items);
    return items;
}

void KeyboardNavigator::OnFrame() {
    Keyboard& keyboard = engine().keyboard;
    // A player's press hides the ring; the press the keyboard itself made on a card (last frame) does not.
    if (engine().pointer.wentDown && !pressedCard_)
        visible_ = false;
    pressedCard_ = false;
    for (Keyboard::Key key : keyboard.pressed)
        Key(key);
    // The pause menu or a dialog has the ring to itself; once it has gone, the ring is back on what it stood
    // on before, where that is still to be pressed.
    const bool overlaid = (PauseMenu::instance && PauseMenu::instance->shown()) || OpenDialog();
    if (overlaid_ && !overlaid && beneath_ && beneath_->activeInHierarchy())
        focused_ = beneath_;
    overlaid_ = overlaid;
    if (!focused_ || !focused_->activeInHierarchy()) {
        focused_ = {};
        keyboard.focusShown = false;
        keyboard.focusName.clear();
        return;
    }
    // The ring follows its target: cards fly, widgets slide and the window changes shape.
    Publish(Items(false));
    if (!overlaid_ && focused_)
        beneath_ = focused_;
}

void KeyboardNavigator::Publish(const std::vector<Item>& items) {
    Keyboard& keyboard = engine().keyboard;
    for (const Item& item : items)
        if (item.object.get() == focused_.get()) {
            keyboard.focusShown = visible_;
            keyboard.focusRect = item.rect;
            lastRect_ = item.rect;
            hadFocus_ = true;
            keyboard.focusName = item.name;
            return;
        }
    // Its target is no longer something to press (a matched card, a closed page): the ring waits for a key.
    focused_ = {};
    keyboard.focusShown = false;
    keyboard.focusName.clear();
}

void KeyboardNavigator::Key(Keyboard::Key key) {
    if (key == Keyboard::Key::Escape) {
        Escape();
        return;
    }
    const bool controls = key == Keyboard::Key::Tab;
    const std::vector<Item> items = Items(controls);
    if (items.empty())
        return;
    visible_ = true;
    if (key == Keyboard::Key::Space || key == Keyboard::Key::Enter) {
        for (const Item& item : items)
            if (item.object.get() == focused_.get()) {
                Press(item);
                return;
            }
        focused_ = items.front().object;  // nothing focused yet: the first press shows where the ring is
    } else {
        Move(key, items);
    }
    Publish(Items(false));
}

void KeyboardNavigator::Escape() {
    // A dialog closes first, as its own close would; the menu's pages step back before the menu closes.
    if (DailyBonusCanvas* dialog = OpenDialog();
        dialog && !(PauseMenu::instance && PauseMenu::instance->shown())) {
        dialog->Hide();
        focused_ = {};
        hadFocus_ = false;
        return;
    }
    if (PauseMenu::instance) {
        if (PauseMenu::instance->shown())
            PauseMenu::instance->Back();
        else
            PauseMenu::instance->Open();
        focused_ = {};
        hadFocus_ = false;
        return;
    }
    // The shop: back to the table, as its back button goes.
    if (SceneObject* back = engine().Find("back"))
        if (auto* button = back->GetComponent<Button>())
            button->Press();
}

void KeyboardNavigator::Move(Keyboard::Key key, const std::vector<Item>& items) {
    std::size_t at = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].object.get() == focused_.get())
            at = i;
    if (at == items.size()) {
        // What was focused has gone (a matched pair leaves the table): start from the nearest thing to it.
        focused_ = items.front().object;
        if (hadFocus_) {
            const Vector2 from = Centre(lastRect_);
            float best = -1;
            for (const Item& item : items) {
                const Vector2 c = Centre(item.rect);
                const float d = (c.x - from.x) * (c.x - from.x) + (c.y - from.y) * (c.y - from.y);
                if (best < 0 || d < best) {
                    best = d;
                    focused_ = item.object;
                }
            }
        }
        return;
    }
    const std::size_t n = items.size();
    switch (key) {
        case Keyboard::Key::Right:
        case Keyboard::Key::Tab:
            focused_ = items[(at + 1) % n].object;
            return;
        case Keyboard::Key::Left:
            focused_ = items[(at + n - 1) % n].object;
            return;
        case Keyboard::Key::Up:
        case Keyboard::Key::Down: {
            // The nearest item in the next row that way, counting sideways distance more than rows.
            const Vector2 from = Centre(items[at].rect);
            const float sign = key == Keyboard::Key::Down ? 1.0f : -1.0f;
            float best = 0;
            std::size_t pick = at;
            for (std::size_t i = 0; i < n; ++i) {
                const Vector2 c = Centre(items[i].rect);
                const float dy = (c.y - from.y) * sign;
                if (dy < items[at].rect.height / 2)
                    continue;
                const float cost = dy + 2 * std::fabs(c.x - from.x);
                if (pick == at || cost < best) {
                    best = cost;
                    pick = i;
                }
            }
            focused_ = items[pick].object;
            return;
        }
        default:
            return;
    }
}

void KeyboardNavigator::Press(const Item& item) {
    if (item.button) {
        item.button->Press();
        return;
    }
    if (item.toggle) {
        item.toggle->Press();
        return;
    }
    // A card is tapped as a finger taps it, so that the game's own rules decide.
    const Vector2 c = Centre(item.rect);
    pressedCard_ = true;
    engine().PointerDown(c);
    engine().PointerUp(c);
}

}  // namespace wp
