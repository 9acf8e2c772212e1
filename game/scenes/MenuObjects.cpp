#include "game/scenes/MenuObjects.h"

#include <string>

#include "game/scenes/UiLayout.h"
#include "game/screens/PauseMenu.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

constexpr Color kInk{0.23f, 0.16f, 0.29f, 1};  // dark text on the light page: well above 4.5:1
constexpr Vector2 kPage{620, 1000};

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
    SceneObject& text = o.CreateChild("label");
    auto& rect = text.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    UiLayout::Label(text, caption, 40, Color::White());
    return button;
}

SceneObject& Page(SceneObject& root, const std::string& name, const std::string& title,
                  float height = kPage.y) {
    // A little above the middle, clear of the banner strip along the bottom.
    SceneObject& page = UiLayout::Widget(root, name, {0.5f, 0.5f}, {0, 50}, {kPage.x, height});
    page.AddComponent<Image>().sprite = "Panel";
    UiLayout::Label(UiLayout::Widget(page, "title", {0.5f, 1}, {0, -80}, {560, 90}), title, 56, kInk);
    return page;
}

// A settings row: its name on the left, a button on the right showing the value; returns the value's label.
Ref<Text> Row(SceneObject& page, const std::string& name, float y, const std::string& caption,
              PauseMenu& menu, void (PauseMenu::*op)()) {
    auto& label = UiLayout::Label(UiLayout::Widget(page, name + "Label", {0.5f, 1}, {-110, y}, {340, 90}),
                                  caption, 32, kInk);
    label.alignment = Text::Alignment::Left;
    Button& button = MenuButton(page, name, {180, y}, {210, 84}, "", menu, op);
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

    SceneObject& pause = Page(root, "pausePanel", "PAUSED", 820);
    MenuButton(pause, "resume", {0, -260}, {440, 110}, "RESUME", menu, &PauseMenu::OnResume);
    MenuButton(pause, "settings", {0, -400}, {440, 110}, "SETTINGS", menu, &PauseMenu::OnSettings);
    MenuButton(pause, "howToPlay", {0, -540}, {440, 110}, "HOW TO PLAY", menu, &PauseMenu::OnHowToPlay);
    MenuButton(pause, "quit", {0, -680}, {440, 110}, "QUIT", menu, &PauseMenu::OnQuit);
    menu.pausePanel = Ref<SceneObject>(pause);

    SceneObject& settings = Page(root, "settingsPanel", "SETTINGS");
    menu.effectsValue = Row(settings, "effects", -220, "SOUND EFFECTS", menu, &PauseMenu::OnEffects);
    menu.musicValue = Row(settings, "music", -330, "MUSIC", menu, &PauseMenu::OnMusic);
    menu.volumeValue = Row(settings, "volume", -440, "VOLUME", menu, &PauseMenu::OnVolume);
    menu.vibrationValue = Row(settings, "vibration", -550, "VIBRATION", menu, &PauseMenu::OnVibration);
    menu.motionValue = Row(settings, "motion", -660, "REDUCED MOTION", menu, &PauseMenu::OnMotion);
    menu.languageValue = Row(settings, "language", -770, "LANGUAGE", menu, &PauseMenu::OnLanguage);
    MenuButton(settings, "settingsBack", {0, -900}, {360, 100}, "BACK", menu, &PauseMenu::OnBack);
    menu.settingsPanel = Ref<SceneObject>(settings);

    // How to play: four steps, each with its picture.
    SceneObject& help = Page(root, "helpPanel", "HOW TO PLAY");
    const std::pair<const char*, const char*> steps[] = {
        {"HintIcon", "Memorise the cards while they lie face up."},
        {"CardBack", "Open two cards: a pair stays open, two different cards turn back."},
        {"TopsSprite1", "Every pair dresses the avatar: a top, a bottom and shoes win the level."},
        {"Heart", "A wrong pair costs a heart. When no heart is left, the level is lost."},
    };
    float y = -220;
    for (auto [picture, words] : steps) {
        UiLayout::Widget(help, "picture", {0.5f, 1}, {-220, y}, {110, 130}).AddComponent<Image>().sprite =
            picture;
        auto& text = UiLayout::Label(UiLayout::Widget(help, "step", {0.5f, 1}, {70, y}, {420, 160}), words,
                                     28, kInk, false);
        text.alignment = Text::Alignment::Left;
        text.paragraph = true;
        y -= 170;
    }
    MenuButton(help, "helpBack", {0, -900}, {360, 100}, "BACK", menu, &PauseMenu::OnBack);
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
