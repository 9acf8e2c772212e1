/*
 * Assembles two canvases and wires them together: the coin counter and the daily-bonus control at
 * sorting order 5, the bonus dialog at 30 so that it stands in front. The dialog is built before
 * the control, because the control's component keeps a reference to it. Both start hidden, the
 * dialog as an inactive object and the control with its image and button disabled.
 */
#include "game/scenes/UiLayout.h"
#include "game/scenes/EconomyObjects.h"

#include <string>

#include "game/progress/CoinCounterText.h"
#include "game/progress/DailyBonusCanvas.h"
#include "game/progress/DailyBonusDialog.h"
#include "game/progress/GetDailyBonusButton.h"
#include "game/progress/Shine.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// The coin burst: a short spray of coins from the counter's side of the stage.
Template<ParticleEffect> CoinBurst() {
    // Returns a recipe, not an effect: the lambda sets up whatever root object it is given.
    return Template<ParticleEffect>("CoinBurst", [](SceneObject& root) -> ParticleEffect& {
        auto& effect = root.AddComponent<ParticleEffect>();
        effect.style = "coins";
        effect.duration = 1.2f;
        effect.color = {1.0f, 0.82f, 0.2f, 1};
        return effect;
    });
}

// Builds the dialog under a root of its own, apart from EconomyCanvas, so it can be switched on
// and off without touching the counter. The returned component is what Build hands to the control.
DailyBonusCanvas& BuildDialog(Scene& scene) {
    SceneObject& root = scene.CreateObject("DailyBonusCanvas");
    root.AddComponent<Canvas>().sortingOrder = 30;
    auto& canvas = root.AddComponent<DailyBonusCanvas>();
    // Takes every press around the dialog, so that nothing behind it is tapped while it is open.
    SceneObject& cover = UiLayout::Stretched(root, "cover");
    cover.AddComponent<Image>().color = {0, 0, 0, 0.6f};
    // Left without a click handler: it is there to absorb the press, not to close the dialog.
    cover.AddComponent<Button>();

    // The dialog stands in the window above the ad banner, whatever the window's shape.
    SceneObject& content = UiLayout::AboveBanner(root);
    SceneObject& shine = UiLayout::Widget(content, "shine", {0.5f, 0.5f}, {0, 40}, {900, 900});
    shine.AddComponent<Image>().sprite = "Shine";
    canvas.shine = Ref<Shine>(shine.AddComponent<Shine>());

    SceneObject& dialog = UiLayout::Widget(content, "DailyBonusDialog", {0.5f, 0.5f}, {}, {560, 520});
    dialog.AddComponent<Image>().sprite = "Dialog";
    canvas.dailyBonusDialog = Ref<DailyBonusDialog>(dialog.AddComponent<DailyBonusDialog>());
    // At zero scale the dialog and its children stay invisible even once the canvas is active; it
    // has to be scaled up to be seen.
    dialog.transform().SetLocalScale(Vector3::Zero());
    UiLayout::Label(UiLayout::Widget(dialog, "bonusTitle", {0.5f, 1}, {0, -80}, {500, 90}), "DAILY BONUS", 56,
          {0.55f, 0.1f, 0.3f, 1});
    UiLayout::Widget(dialog, "coin", {0.5f, 0.5f}, {-90, 10}, {110, 110}).AddComponent<Image>().sprite = "Coin";
    // The label is derived from kBonusCoins, so it follows a change of that constant: a value of
    // 50 would read "+50".
    std::string amount = std::to_string(GetDailyBonusButton::kBonusCoins);
    amount.insert(amount.begin(), '+');
    UiLayout::Label(UiLayout::Widget(dialog, "amount", {0.5f, 0.5f}, {60, 10}, {200, 110}), amount, 64,
                    {0.66f, 0.31f, 0.0f, 1});  // a deep orange that reads on the white dialog

    SceneObject& collect = UiLayout::Widget(dialog, "collect", {0.5f, 0}, {0, 90}, {360, 100});
    collect.AddComponent<Image>().sprite = "Button";
    auto& collectButton = collect.AddComponent<Button>();
    auto& getBonus = collect.AddComponent<GetDailyBonusButton>();
    getBonus.dailyBonusCanvas = Ref<DailyBonusCanvas>(canvas);
    // The handler holds a Ref and tests it on each click, so a click after the component has gone
    // does nothing.
    collectButton.onClick.push_back([target = Ref<GetDailyBonusButton>(getBonus)] {
        if (target)
            target->OnGetailyBonus();
    });
    UiLayout::PillLabel(collect, "COLLECT", 44);

    root.SetActive(false);
    return canvas;
}

}  // namespace

EconomyObjects::Built EconomyObjects::Build(Scene& scene) {
    return Build(scene, Layout{});
}

// The rectangles returned are plain pointers to components of the scene's objects: they do not
// keep those objects alive and must not be used after them.
EconomyObjects::Built EconomyObjects::Build(Scene& scene, const Layout& layout) {
    SceneObject& root = scene.CreateObject("EconomyCanvas");
    root.AddComponent<Canvas>().sortingOrder = 5;

    SceneObject& counterGroup =
        UiLayout::Widget(root, "coins", layout.counterAnchor, layout.counterPosition, {240, 70});
    if (layout.counterGround) {
        auto& ground = counterGroup.AddComponent<Image>();
        ground.sprite = "LabelGround";
        ground.color = Color::White();
    }
    UiLayout::Widget(counterGroup, "coin", {0, 0.5f}, {35, 0}, {60, 60}).AddComponent<Image>().sprite = "Coin";
    // Taking positions as centres in the group's width of 240, the coin covers 5 to 65 and the
    // label 65 to 235, so they meet without overlapping.
    SceneObject& label = UiLayout::Widget(counterGroup, "CoinCounterText", {0.5f, 0.5f}, {30, 0}, {170, 70});
    auto& text = UiLayout::Label(label, "0", 48, Color::White());
    text.alignment = Text::Alignment::Left;
    label.AddComponent<CoinCounterText>().getCoinParticleTemplate = CoinBurst();

    DailyBonusCanvas& dialog = BuildDialog(scene);

    SceneObject& control =
        UiLayout::Widget(root, "daily-bonus", layout.buttonAnchor, layout.buttonPosition, {100, 100});
    auto& image = control.AddComponent<Image>();
    image.sprite = "DailyBonusIcon";
    auto& button = UiLayout::ClickSound(control.AddComponent<Button>());
    auto& show = control.AddComponent<ShowDailyBonusButton>();
    // Hidden until the first frame finds the bonus available.
    image.enabled = button.enabled = false;
    // The button and image passed on are the two just disabled; through these references the
    // component can reveal the control.
    show.dailyBonusCanvas = Ref<DailyBonusCanvas>(dialog);
    show.button = Ref<Button>(button);
    show.image = Ref<Image>(image);
    show.openMoment = layout.openMoment;
    button.onClick.push_back([target = Ref<ShowDailyBonusButton>(show)] {
        if (target)
            target->OnShowDailyBonus();
    });
    return {counterGroup.GetComponent<RectTransform>(), control.GetComponent<RectTransform>()};
}

}  // namespace wp
