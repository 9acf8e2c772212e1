#include "game/scenes/SkinScene.h"

#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/GetCoinsButton.h"
#include "game/progress/PurchaseButton.h"
#include "game/progress/SkinButton.h"
#include "game/progress/SkinButtonsManager.h"
#include "game/progress/SkinSystem.h"
#include "game/scenes/EconomyObjects.h"
#include "game/scenes/ServiceObjects.h"
#include "game/screens/GoToGameButton.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// Item cells of the lists, layout units.
constexpr Vector2 kCell{215, 250};
constexpr int kColumns = 3;

// Arranges a container's items in rows of kColumns, in the order they were made (which is id order).
class ShopGrid : public Component {
protected:
    // Runs every frame: items are added while the scene runs (the backgrounds on the first switch).
    void OnFrame() override {
        const auto& items = sceneObject().children();
        if (items.size() == arranged_)
            return;
        arranged_ = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* rect = items[i]->GetComponent<RectTransform>();
            if (!rect)
                continue;
            const float column = static_cast<float>(static_cast<int>(i) % kColumns) - (kColumns - 1) / 2.0f;
            const float row = static_cast<float>(static_cast<int>(i) / kColumns);
            rect->anchorMin = rect->anchorMax = {0.5f, 1};
            rect->anchoredPosition = {column * kCell.x, -(row + 0.5f) * kCell.y};
        }
    }

private:
    std::size_t arranged_ = 0;
};

SceneObject& Widget(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

Text& Label(SceneObject& o, const std::string& words, float fontSize, Color color) {
    auto& text = o.AddComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.color = color;
    text.bold = true;
    return text;
}

// The item in the owned look: unlocked colour, mark hidden, button enabled, purchase button inactive.
Template<SkinButton> ItemTemplate() {
    return Template<SkinButton>("SkinButton", [](SceneObject& root) -> SkinButton& {
        auto& rect = root.AddComponent<RectTransform>();
        rect.sizeDelta = {200, 240};
        auto& base = root.AddComponent<Image>();
        base.sprite = "ItemBase";
        base.color = Parameters::Entity().unlockedSkinButtonColor;
        auto& button = root.AddComponent<Button>();
        auto& item = root.AddComponent<SkinButton>();
        item.baseImage = Ref<Image>(base);
        button.onClick.push_back([target = Ref<SkinButton>(item)] {
            if (target)
                target->Equip();
        });

        item.image =
            Ref<Image>(Widget(root, "picture", {0.5f, 0.5f}, {0, 20}, {160, 160}).AddComponent<Image>());

        SceneObject& mark = Widget(root, "selected", {0.5f, 0.5f}, {}, {200, 240});
        mark.AddComponent<Image>().sprite = "Selected";
        mark.SetActive(false);
        item.SelectedObject = Ref<SceneObject>(mark);

        SceneObject& purchase = Widget(root, "purchase", {0.5f, 0}, {0, 38}, {170, 64});
        purchase.AddComponent<Image>().sprite = "PriceNormal";
        purchase.AddComponent<Button>();
        auto& buy = purchase.AddComponent<PurchaseButton>();
        buy.skinButton = Ref<SkinButton>(item);
        buy.price500Sprite = "PricePremium";
        purchase.SetActive(false);
        item.purchaseButton = Ref<PurchaseButton>(buy);
        return item;
    });
}

}  // namespace

void SkinScene::Register(Engine& engine) {
    engine.scenes.Register(kName, &SkinScene::Build);
}

void SkinScene::Build(Scene& scene) {
    // The service managers come first so that they exist before the controller's first frame.
    ServiceObjects::Build(scene);

    // The controller reads the save file when it is created, before any other part of the shop looks at it.
    SceneObject& controller = scene.CreateObject("SkinSystem");
    auto& shop = controller.AddComponent<SkinSystem>();
    controller.AddComponent<SkinButtonsManager>();
    shop.skinButtonTemplate = ItemTemplate();

    SceneObject& canvas = scene.CreateObject("SkinCanvas");
    canvas.AddComponent<Canvas>();
    Widget(canvas, "backdrop", {0.5f, 0.5f}, {}, {720, 1280}).AddComponent<Image>().color = {0.98f, 0.93f,
                                                                                             0.9f, 1};

    SceneObject& title = Widget(canvas, "title", {0.5f, 1}, {0, -90}, {440, 90});
    shop.titleText = Ref<Text>(Label(title, "SKIN", 60, {0.55f, 0.1f, 0.3f, 1}));

    SceneObject& back = Widget(canvas, "back", {0, 1}, {80, -90}, {100, 100});
    back.AddComponent<Image>().sprite = "BackIcon";
    auto& backButton = back.AddComponent<Button>();
    auto& goToGame = back.AddComponent<GoToGameButton>();
    backButton.onClick.push_back([target = Ref<GoToGameButton>(goToGame)] {
        if (target)
            target->OnGoToGame();
    });

    SceneObject& skins = Widget(canvas, "skinContent", {0.5f, 0.5f}, {0, -110}, {660, 1000});
    skins.AddComponent<ShopGrid>();
    shop.skinContent = Ref<SceneObject>(skins);
    SceneObject& backgrounds = Widget(canvas, "backgroundContent", {0.5f, 0.5f}, {0, -110}, {660, 1000});
    backgrounds.AddComponent<ShopGrid>();
    backgrounds.SetActive(false);
    shop.backgroundContent = Ref<SceneObject>(backgrounds);

    // The switch between the lists: on shows the skins, off the backgrounds.
    SceneObject& tab = Widget(canvas, "toggle", {0.5f, 1}, {0, -290}, {420, 80});
    tab.AddComponent<Image>().sprite = "Toggle";
    auto& toggle = tab.AddComponent<Toggle>();
    toggle.SetIsOn(true);
    Label(Widget(tab, "label", {0.5f, 0.5f}, {}, {420, 80}), "SKIN / BACKGROUND", 34, Color::White());
    shop.skinToggle = Ref<Toggle>(toggle);
    toggle.onValueChanged.push_back(
        [skins = Ref<SceneObject>(skins), backgrounds = Ref<SceneObject>(backgrounds)](bool on) {
            if (skins)
                skins->SetActive(on);
            if (backgrounds)
                backgrounds->SetActive(!on);
        });
    toggle.onValueChanged.push_back([target = Ref<SkinSystem>(shop)](bool) {
        if (target)
            target->OnToggleChanged();
    });

    SceneObject& getCoins = Widget(canvas, "getCoinsButton", {0.5f, 0}, {0, 90}, {420, 110});
    getCoins.AddComponent<Image>().sprite = "Button";
    getCoins.AddComponent<Button>();
    getCoins.AddComponent<GetCoinsButton>();
    getCoins.SetActive(false);
    shop.getCoinsButton = Ref<SceneObject>(getCoins);

    EconomyObjects::Layout layout;
    layout.counterAnchor = {1, 1};
    layout.counterPosition = {-150, -200};
    layout.buttonAnchor = {0, 1};
    layout.buttonPosition = {80, -200};
    layout.openMoment = ShowDailyBonusButton::OpenMoment::AtStart;
    EconomyObjects::Build(scene, layout);
}

}  // namespace wp
