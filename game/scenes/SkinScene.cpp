#include "game/scenes/UiLayout.h"

#include <algorithm>
#include <vector>
#include "game/scenes/SkinScene.h"

#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/GetCoinsButton.h"
#include "game/progress/PurchaseButton.h"
#include "game/progress/SkinButton.h"
#include "game/progress/SkinButtonsManager.h"
#include "game/progress/SkinPreview.h"
#include "game/progress/SkinSystem.h"
#include "game/scenes/EconomyObjects.h"
#include "game/scenes/ServiceObjects.h"
#include "game/screens/GoToGameButton.h"
#include "game/services/TinyAudio.h"
#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {

// Item cells of the lists, layout units: four columns, so that the fifteen skins fit in four rows above the
// banner strip at phone size.
constexpr Vector2 kCell{172, 182};
constexpr int kColumns = 4;
// An item's size within its cell, layout units.
constexpr Vector2 kItem{160, 172};

// The shop's colours: a plum header band under white captions, on the cream page.
constexpr Color kHeader{0.55f, 0.1f, 0.3f, 1};
constexpr Color kPage{0.98f, 0.93f, 0.9f, 1};

// Arranges a container's items in rows, in the order they were made (which is id order): four columns at
// phone size, as many as the container's width holds when it is wider (a landscape window).
class ShopGrid : public Component {
protected:
    // Runs every frame: items are added while the scene runs (the backgrounds on the first switch), and the
    // window may change shape.
    void OnFrame() override {
        const auto& items = sceneObject().children();
        auto* own = GetComponent<RectTransform>();
        const Screen& screen = engine().screen;
        const float units =
            own ? own->ScreenRect().width / Screen::ScaleFor(screen.width, screen.height) : 720;
        const int columns = std::max(kColumns, static_cast<int>(units / kCell.x));
        if (items.size() == arranged_ && columns == columns_)
            return;
        arranged_ = items.size();
        columns_ = columns;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* rect = items[i]->GetComponent<RectTransform>();
            if (!rect)
                continue;
            const float column =
                static_cast<float>(static_cast<int>(i) % columns) - (static_cast<float>(columns) - 1) / 2.0f;
            const float row = static_cast<float>(static_cast<int>(i) / columns);
            rect->anchorMin = rect->anchorMax = {0.5f, 1};
            rect->anchoredPosition = {column * kCell.x, -(row + 0.5f) * kCell.y};
        }
    }

private:
    std::size_t arranged_ = 0;
    int columns_ = 0;
};

// The shop for the window's shape: as drawn (a header band over the grid) in portrait; in landscape a plum
// column on the left with the back button, title, coins, daily bonus and the worn skin, and on the right the
// switch over a grid of five or more columns, so that the items stand above the banner.
class ShopLayout : public Component {
public:
    struct Part {
        Ref<RectTransform> rect;
        Vector2 centre;  // landscape: layout units from the top-left corner
        Vector2 size;    // landscape size; zero: its own
    };
    std::vector<Part> parts;
    Ref<RectTransform> header;
    Ref<RectTransform> tab;  // landscape: centred over the grid
    std::vector<Ref<RectTransform>> grids;
    static constexpr float kColumn = 390;           // landscape: the left column's width, layout units
    static constexpr float kGridTop = 108;          // landscape: the grid's top edge under the switch
    static constexpr float kGridTopPortrait = 345;  // portrait: the same, from the top of the window

protected:
    void OnFrame() override {
        const Screen& screen = engine().screen;
        const bool landscape = screen.width > screen.height;
        if (drawn_.empty() && tab)
            parts.push_back({tab, {}, {}});
        if (drawn_.empty())
            for (const Part& p : parts)
                drawn_.push_back(p.rect ? Drawn{p.rect->anchorMin, p.rect->anchorMax,
                                                p.rect->anchoredPosition, p.rect->sizeDelta}
                                        : Drawn{});
        if (landscape == landscape_ && screen.width == width_ && screen.height == height_)
            return;
        landscape_ = landscape;
        width_ = screen.width;
        height_ = screen.height;
        const float k = Screen::ScaleFor(screen.width, screen.height);
        const float banner = Screen::BannerHeight(screen.width, screen.height) / k;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            RectTransform* r = parts[i].rect.get();
            if (!r)
                continue;
            if (!landscape) {
                r->anchorMin = drawn_[i].anchorMin;
                r->anchorMax = drawn_[i].anchorMax;
                r->anchoredPosition = drawn_[i].position;
                r->sizeDelta = drawn_[i].size;
                continue;
            }
            r->anchorMin = r->anchorMax = {0, 1};
            r->anchoredPosition = {parts[i].centre.x, -parts[i].centre.y};
            if (parts[i].rect == tab)
                r->anchoredPosition = {kColumn + (static_cast<float>(screen.width) / k - kColumn) / 2, -60};
            if (parts[i].size.x > 0)
                r->sizeDelta = parts[i].size;
        }
        if (header) {
            if (landscape) {
                header->anchorMin = {0, 0};
                header->anchorMax = {0, 1};
                header->anchoredPosition = {kColumn / 2, 0};
                header->sizeDelta = {kColumn, 0};
            } else {
                header->anchorMin = {0, 1};
                header->anchorMax = {1, 1};
                header->anchoredPosition = {0, -120};
                header->sizeDelta = {0, 240};
            }
        }
        for (const Ref<RectTransform>& g : grids) {
            if (!g)
                continue;
            if (landscape) {
                // The right of the column, from the top to the banner.
                g->anchorMin = {0, 0};
                g->anchorMax = {1, 1};
                g->sizeDelta = {-kColumn - 20, -banner - kGridTop};
                g->anchoredPosition = {kColumn / 2 + 10, banner / 2 - kGridTop / 2};
            } else {
                g->anchorMin = g->anchorMax = {0.5f, 1};
                g->sizeDelta = {720, 820};
                g->anchoredPosition = {0, -kGridTopPortrait - 410};
            }
        }
    }

private:
    struct Drawn {
        Vector2 anchorMin, anchorMax, position, size;
    };
    std::vector<Drawn> drawn_;
    bool landscape_ = false;
    int width_ = 0, height_ = 0;
};

// The price caption on a locked item's tag, beside the coin the tag picture paints. Runs every frame while
// the tag shows, since the item learns its id after the template has made it.
class PriceCaption : public Component {
public:
    Ref<SkinButton> item;
    Ref<Text> text;

protected:
    void OnFrame() override {
        if (!item || !text)
            return;
        std::string price = std::to_string(SkinButton::GetPrice(item->type, item->skinId));
        if (text->text != price)
            text->text = std::move(price);
    }
};

// The item in the owned look: unlocked colour, mark hidden, button enabled, purchase button inactive.
Template<SkinButton> ItemTemplate() {
    return Template<SkinButton>("SkinButton", [](SceneObject& root) -> SkinButton& {
        auto& rect = root.AddComponent<RectTransform>();
        rect.sizeDelta = kItem;
        // The item's ground is a child of the button, so that the button's disabled look (an equipped or a
        // locked item takes no press) leaves the state colours as they are.
        root.AddComponent<Image>().color = Color::Clear();
        auto& base = UiLayout::Widget(root, "base", {0.5f, 0.5f}, {}, kItem).AddComponent<Image>();
        base.sprite = "ItemBase";
        base.color = Parameters::Entity().unlockedSkinButtonColor;
        auto& button = UiLayout::ClickSound(root.AddComponent<Button>());
        auto& item = root.AddComponent<SkinButton>();
        item.baseImage = Ref<Image>(base);
        button.onClick.push_back([target = Ref<SkinButton>(item)] {
            if (target)
                target->Equip();
        });

        item.image = Ref<Image>(
            UiLayout::Widget(root, "picture", {0.5f, 0.5f}, {0, 22}, {108, 108}).AddComponent<Image>());

        SceneObject& mark = UiLayout::Widget(root, "selected", {0.5f, 0.5f}, {}, kItem);
        mark.AddComponent<Image>().sprite = "Selected";
        mark.SetActive(false);
        item.SelectedObject = Ref<SceneObject>(mark);

        // The whole of a locked item takes the press that buys it: the price tag alone is too small a
        // target on a phone. The press area is see-through; the tag is drawn on it.
        SceneObject& purchase = UiLayout::Widget(root, "purchase", {0.5f, 0.5f}, {}, kItem);
        purchase.AddComponent<Image>().color = Color::Clear();
        purchase.AddComponent<Button>();
        auto& buy = purchase.AddComponent<PurchaseButton>();
        buy.skinButton = Ref<SkinButton>(item);
        buy.price500Sprite = "PricePremium";
        SceneObject& tag = UiLayout::Widget(purchase, "tag", {0.5f, 0}, {0, 30}, {136, 50});
        auto& tagPicture = tag.AddComponent<Image>();
        tagPicture.sprite = "PriceNormal";
        buy.picture = Ref<Image>(tagPicture);
        // Right of the tag's coin, which takes its first third.
        SceneObject& caption = UiLayout::Widget(tag, "price", {0.5f, 0.5f}, {16, 0}, {96, 50});
        auto& price = purchase.AddComponent<PriceCaption>();
        price.item = Ref<SkinButton>(item);
        price.text = Ref<Text>(UiLayout::Label(caption, "", 28, Color::White()));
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

    // From the top: a header band with the back button, the title, the daily-bonus control and the coin
    // counter; the switch between the lists; the item grid; the get-coins button above the banner strip.
    SceneObject& canvas = scene.CreateObject("SkinCanvas");
    canvas.AddComponent<Canvas>();
    UiLayout::Stretched(canvas, "backdrop").AddComponent<Image>().color = kPage;
    // Across the whole width, whatever the window's shape.
    SceneObject& header = UiLayout::Widget(canvas, "header", {0.5f, 1}, {0, -120}, {0, 240});
    header.GetComponent<RectTransform>()->anchorMin = {0, 1};
    header.GetComponent<RectTransform>()->anchorMax = {1, 1};
    header.AddComponent<Image>().color = kHeader;
    // Under the economy canvas's coin counter, whose white figures need a dark ground.
    auto& coinsGround =
        UiLayout::Widget(canvas, "coinsGround", {1, 1}, {-140, -180}, {230, 76}).AddComponent<Image>();
    coinsGround.sprite = "LabelGround";
    coinsGround.color = Color::White();

    SceneObject& title = UiLayout::Widget(canvas, "title", {0.5f, 1}, {0, -70}, {520, 90});
    shop.titleText = Ref<Text>(UiLayout::Label(title, "SKIN", 56, Color::White()));

    // The skin the avatar wears, under the title: it changes as soon as another is equipped.
    SceneObject& preview = UiLayout::Widget(canvas, "skinPreview", {0.5f, 1}, {0, -180}, {100, 100});
    preview.AddComponent<Image>();
    preview.AddComponent<SkinPreview>();

    SceneObject& back = UiLayout::Widget(canvas, "back", {0, 1}, {70, -70}, {96, 96});
    back.AddComponent<Image>().sprite = "BackIcon";
    auto& backButton = UiLayout::ClickSound(back.AddComponent<Button>());
    auto& goToGame = back.AddComponent<GoToGameButton>();
    backButton.onClick.push_back([target = Ref<GoToGameButton>(goToGame)] {
        if (target)
            target->OnGoToGame();
    });

    // The grid's top edge lies under the switch, 345 units from the top of the screen (on a taller phone
    // too).
    SceneObject& skins = UiLayout::Widget(canvas, "skinContent", {0.5f, 1},
                                          {0, -ShopLayout::kGridTopPortrait - 410}, {720, 820});
    skins.AddComponent<ShopGrid>();
    shop.skinContent = Ref<SceneObject>(skins);
    SceneObject& backgrounds = UiLayout::Widget(canvas, "backgroundContent", {0.5f, 1},
                                                {0, -ShopLayout::kGridTopPortrait - 410}, {720, 820});
    backgrounds.AddComponent<ShopGrid>();
    backgrounds.SetActive(false);
    shop.backgroundContent = Ref<SceneObject>(backgrounds);

    // The switch between the lists: on shows the skins, off the backgrounds. A light knob lies behind the
    // caption of the list that shows.
    // A finger's height on a phone: 92 units are 46 pixels at 360 x 640.
    constexpr float kTabWidth = 540, kTabHeight = 92, kKnobHeight = kTabHeight - 16;
    SceneObject& tab = UiLayout::Widget(canvas, "toggle", {0.5f, 1}, {0, -292}, {kTabWidth, kTabHeight});
    tab.AddComponent<Image>().sprite = "Toggle";
    auto& toggle = tab.AddComponent<Toggle>();
    toggle.SetIsOn(true);
    SceneObject& knob =
        UiLayout::Widget(tab, "knob", {0.5f, 0.5f}, {-kTabWidth / 4, 0}, {kTabWidth / 2 - 12, kKnobHeight});
    auto& knobImage = knob.AddComponent<Image>();
    knobImage.sprite = "ToggleKnob";
    SceneObject& label = UiLayout::Widget(tab, "label", {0.5f, 0.5f}, {}, {kTabWidth, kTabHeight});
    // Each caption on the straight of the knob that lies behind it.
    constexpr float kCaption = kTabWidth / 2 - 12 - 2 * UiLayout::PillInset(kKnobHeight);
    auto& skinCaption = UiLayout::Label(
        UiLayout::Widget(label, "skins", {0.5f, 0.5f}, {-kTabWidth / 4, 0}, {kCaption, kTabHeight}), "SKIN",
        30, kHeader);
    auto& backgroundCaption = UiLayout::Label(
        UiLayout::Widget(label, "backgrounds", {0.5f, 0.5f}, {kTabWidth / 4, 0}, {kCaption, kTabHeight}),
        "BACKGROUND", 30, Color::White());
    shop.skinToggle = Ref<Toggle>(toggle);
    toggle.onValueChanged.push_back(
        [skins = Ref<SceneObject>(skins), backgrounds = Ref<SceneObject>(backgrounds)](bool on) {
            if (skins)
                skins->SetActive(on);
            if (backgrounds)
                backgrounds->SetActive(!on);
        });
    toggle.onValueChanged.push_back([knob = Ref<SceneObject>(knob), on = Ref<Text>(skinCaption),
                                     off = Ref<Text>(backgroundCaption)](bool skinsShow) {
        if (knob)
            knob->GetComponent<RectTransform>()->anchoredPosition = {(skinsShow ? -1 : 1) * kTabWidth / 4, 0};
        if (on)
            on->color = skinsShow ? kHeader : Color::White();
        if (off)
            off->color = skinsShow ? Color::White() : kHeader;
    });
    toggle.onValueChanged.push_back([target = Ref<SkinSystem>(shop)](bool) {
        TinyAudio::PlaySE(TinyAudio::SE::Button);
        if (target)
            target->OnToggleChanged();
    });

    SceneObject& getCoins = UiLayout::Widget(canvas, "getCoinsButton", {0.5f, 0}, {0, 150}, {400, 90});
    getCoins.AddComponent<Image>().sprite = "Button";
    getCoins.AddComponent<Button>();
    getCoins.AddComponent<GetCoinsButton>();
    getCoins.SetActive(false);
    shop.getCoinsButton = Ref<SceneObject>(getCoins);

    EconomyObjects::Layout layout;
    layout.counterAnchor = {1, 1};
    layout.counterPosition = {-140, -180};
    layout.buttonAnchor = {0, 1};
    layout.buttonPosition = {70, -180};
    layout.openMoment = ShowDailyBonusButton::OpenMoment::AtStart;
    EconomyObjects::Built economy = EconomyObjects::Build(scene, layout);

    auto& arrangement = canvas.AddComponent<ShopLayout>();
    auto rect = [](SceneObject& o) { return Ref<RectTransform>(*o.GetComponent<RectTransform>()); };
    arrangement.header = rect(header);
    arrangement.grids = {rect(skins), rect(backgrounds)};
    arrangement.tab = rect(tab);
    arrangement.parts = {{rect(back), {70, 70}, {}},
                         {rect(title), {255, 70}, {260, 90}},  // wide enough for "ASPECTO" at about its size
                         {rect(coinsGround.sceneObject()), {255, 190}, {}},
                         {rect(preview), {210, 310}, {}}};
    if (economy.control)
        arrangement.parts.push_back({Ref<RectTransform>(*economy.control), {70, 190}, {}});
    if (economy.counter)
        arrangement.parts.push_back({Ref<RectTransform>(*economy.counter), {255, 190}, {}});
}

}  // namespace wp
