#include "game/scenes/MenuObjects.h"

#include <string>

#include "game/scenes/UiLayout.h"
#include "game/screens/PauseMenu.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

constexpr Color kInk{0.23f, 0.16f, 0.29f, 1};  // dark text on the light page: well above 4.5:1
constexpr float kPageWidth = 640;
// Menu buttons stand this tall: a finger's width on a phone, and still one where a short window shrinks the
// page to fit.
constexpr float kButtonHeight = 110;
constexpr float kRowHeight = 96;
constexpr float kRowPitch = 104;

// A button with a caption that runs one of the menu's operations.
Button& MenuButton(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                   const std::string& caption, PauseMenu& menu, void (PauseMenu::*op)()) {
    SceneObject& o = UiLayout::Widget(parent, name, {0.5f, 1}, position, size);
    o.AddComponent<Image>().sprite = "Button";
    auto& button = UiLayout::ClickSound(o.AddComponent<Button>());
    button.onClick.push_back([target = Ref<PauseMenu>(menu), op] {
        if (target)
            (target.get()->*op)();
    });
    UiLayout::PillLabel(o, caption, 40);
    return button;
}

SceneObject& Page(SceneObject& root, const std::string& name, const std::string& title, float height) {
    // In the middle of the window above the banner strip.
    SceneObject& page = UiLayout::Widget(root, name, {0.5f, 0.5f}, {}, {kPageWidth, height});
    page.AddComponent<Image>().sprite = "Panel";
    UiLayout::Label(UiLayout::Widget(page, "title", {0.5f, 1}, {0, -76}, {kPageWidth - 100, 90}), title, 56,
                    kInk);
    return page;
}

// A settings row: its name on the left, a button `valueWidth` units wide on the right showing the value;
// returns the value's label. A long name takes two lines rather than shrinking.
Ref<Text> Row(SceneObject& page, const std::string& name, float y, const std::string& caption,
              PauseMenu& menu, void (PauseMenu::*op)(), float valueWidth = 250) {
    constexpr float kEdge = kPageWidth / 2 - 36, kGap = 16;
    const float labelWidth = 2 * kEdge - valueWidth - kGap;
    auto& label = UiLayout::Label(UiLayout::Widget(page, name + "Label", {0.5f, 1},
                                                   {-kEdge + labelWidth / 2, y}, {labelWidth, kRowHeight}),
                                  caption, 32, kInk);
    label.alignment = Text::Alignment::Left;
    label.paragraph = true;
    Button& button =
        MenuButton(page, name, {kEdge - valueWidth / 2, y}, {valueWidth, kRowHeight}, "", menu, op);
    return Ref<Text>(*button.sceneObject().children().front()->GetComponent<Text>());
}

}  // namespace

RectTransform& MenuObjects::Build(Scene& scene) {
    SceneObject& root = scene.CreateObject("PauseMenu");
    root.AddComponent<Canvas>().sortingOrder = 40;  // over the result screens and the dialogs
    auto& menu = root.AddComponent<PauseMenu>();

    SceneObject& shade = root.CreateChild("shade");
    auto& shadeRect = shade.AddComponent<RectTransform>();
    shadeRect.anchorMin = {0, 0};
    shadeRect.anchorMax = {1, 1};
    shadeRect.sizeDelta = {0, 0};
    shade.AddComponent<Image>().color = {0.08f, 0.05f, 0.12f, 0.6f};
    // The shade takes the presses that miss the page, so that nothing behind it is pressed.
    shade.AddComponent<Button>();

    SceneObject& content = UiLayout::AboveBanner(root);
    // Quit only where the front end can end the game (not in a browser page): the page is a row shorter.
    const int itemCount = scene.engine().quitAvailable ? 4 : 3;
    SceneObject& pause =
        Page(content, "pausePanel", "PAUSED", 780 - 136.0f * static_cast<float>(4 - itemCount));
    const std::pair<const char*, const char*> items[] = {
        {"resume", "RESUME"}, {"settings", "SETTINGS"}, {"howToPlay", "HOW TO PLAY"}, {"quit", "QUIT"}};
    void (PauseMenu::*const itemOps[])() = {&PauseMenu::OnResume, &PauseMenu::OnSettings,
                                            &PauseMenu::OnHowToPlay, &PauseMenu::OnQuit};
    for (int i = 0; i < itemCount; ++i)
        MenuButton(pause, items[i].first, {0, -240.0f - 136 * i}, {460, kButtonHeight}, items[i].second, menu,
                   itemOps[i]);
    menu.pausePanel = Ref<SceneObject>(pause);

    SceneObject& settings = Page(content, "settingsPanel", "SETTINGS", 900);
    const float rowTop = -180;
    auto rowAt = [&](int i) { return rowTop - kRowPitch * static_cast<float>(i); };
    menu.effectsValue = Row(settings, "effects", rowAt(0), "SOUND EFFECTS", menu, &PauseMenu::OnEffects);
    menu.musicValue = Row(settings, "music", rowAt(1), "MUSIC", menu, &PauseMenu::OnMusic);
    menu.volumeValue = Row(settings, "volume", rowAt(2), "VOLUME", menu, &PauseMenu::OnVolume);
    menu.vibrationValue = Row(settings, "vibration", rowAt(3), "VIBRATION", menu, &PauseMenu::OnVibration);
    menu.motionValue = Row(settings, "motion", rowAt(4), "REDUCED MOTION", menu, &PauseMenu::OnMotion);
    // The languages' own names are the longest values; the row's name is short in every language. A name
    // too long for the button ("Português (Brasil)") takes two lines rather than shrinking to half its size.
    menu.languageValue = Row(settings, "language", rowAt(5), "LANGUAGE", menu, &PauseMenu::OnLanguage, 330);
    menu.languageValue->paragraph = true;
    menu.languageValue->fontSize = 36;
    MenuButton(settings, "settingsBack", {0, -822}, {360, kButtonHeight}, "BACK", menu, &PauseMenu::OnBack);
    menu.settingsPanel = Ref<SceneObject>(settings);
    // On a short window: two columns of three rows, the back button under them.
    auto place = [&](SceneObject* o, Vector2 position, Vector2 size = {}) {
        if (auto* r = o ? o->GetComponent<RectTransform>() : nullptr)
            menu.widePages.push_back({Ref<RectTransform>(*r), position, size.x > 0 ? size : r->sizeDelta});
    };
    constexpr float kColumnShift = 316, kWideWidth = 2 * kColumnShift + kPageWidth + 20;
    {
        place(&settings, {}, {kWideWidth, 620});
        place(settings.FindChild("title"), {0, -76}, {kWideWidth - 100, 90});
        const char* rows[] = {"effects", "music", "volume", "vibration", "motion", "language"};
        for (int i = 0; i < 6; ++i) {
            const float dx = i < 3 ? -kColumnShift : kColumnShift,
                        dy = kRowPitch * static_cast<float>(i - i % 3);
            for (const std::string& name : {std::string(rows[i]) + "Label", std::string(rows[i])}) {
                SceneObject* o = settings.FindChild(name);
                if (auto* r = o ? o->GetComponent<RectTransform>() : nullptr)
                    place(o, r->anchoredPosition + Vector2{dx, dy});
            }
        }
        place(settings.FindChild("settingsBack"), {0, rowTop - 3 * kRowPitch - 36});
    }

    // How to play: four steps, each with its picture.
    SceneObject& help = Page(content, "helpPanel", "HOW TO PLAY", 940);
    const std::pair<const char*, const char*> steps[] = {
        {"HintIcon", "Memorise the cards while they lie face up."},
        {"CardBack", "Open two cards: a pair stays open, two different cards turn back."},
        {"TopsSprite1", "Every pair dresses the avatar: a top, a bottom and shoes win the level."},
        {"Heart", "A wrong pair costs a heart. When no heart is left, the level is lost."},
    };
    // On a short window: two rows of two steps, in reading order.
    constexpr float kStepTop = -210, kStepPitch = 158;
    place(&help, {}, {kWideWidth, 610});
    for (int i = 0; i < 4; ++i) {
        const auto [picture, words] = steps[i];
        const float y = kStepTop - kStepPitch * static_cast<float>(i);
        const Vector2 wide{i % 2 == 0 ? -kColumnShift : kColumnShift,
                           kStepTop - kStepPitch * static_cast<float>(i / 2)};
        SceneObject& image = UiLayout::Widget(help, "picture", {0.5f, 1}, {-230, y}, {110, 130});
        image.AddComponent<Image>().sprite = picture;
        place(&image, wide + Vector2{-230, 0});
        SceneObject& step = UiLayout::Widget(help, "step", {0.5f, 1}, {70, y}, {440, 156});
        auto& text = UiLayout::Label(step, words, 28, kInk, false);
        text.alignment = Text::Alignment::Left;
        text.paragraph = true;
        place(&step, wide + Vector2{70, 0});
    }
    Button& helpBack =
        MenuButton(help, "helpBack", {0, -860}, {360, kButtonHeight}, "BACK", menu, &PauseMenu::OnBack);
    place(&helpBack.sceneObject(), {0, kStepTop - kStepPitch - 150});
    menu.helpPanel = Ref<SceneObject>(help);

    // The gear on the HUD opens the settings page; the layout places it among the HUD's controls.
    SceneObject& hud = scene.CreateObject("MenuHud");
    hud.AddComponent<Canvas>();
    SceneObject& gear = UiLayout::Widget(hud, "gear", {1, 1}, {-80, -205}, {100, 100});
    gear.AddComponent<Image>().sprite = "GearIcon";
    auto& gearButton = UiLayout::ClickSound(gear.AddComponent<Button>());
    gearButton.onClick.push_back([target = Ref<PauseMenu>(menu)] {
        if (target)
            target->OnGear();
    });
    return *gear.GetComponent<RectTransform>();
}

}  // namespace wp
