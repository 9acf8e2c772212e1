#include "game/scenes/UiLayout.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ServiceObjects.h"
#include "game/scenes/EconomyObjects.h"
#include "game/scenes/MenuObjects.h"
#include "game/scenes/GameLayout.h"
#include "game/scenes/ResultLayout.h"

#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "game/art/GameArt.h"
#include "game/cards/Card.h"
#include "game/cards/CardShadow.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/levels/HintButton.h"
#include "game/levels/SkipButton.h"
#include "game/screens/CompleteText.h"
#include "game/screens/FailText.h"
#include "game/screens/GetHeartButton.h"
#include "game/screens/GetSkinButton.h"
#include "game/screens/GoToHardLevelButton.h"
#include "game/screens/GoToSkinButton.h"
#include "game/screens/HardLevelCanvas.h"
#include "game/screens/HardLevelDialog.h"
#include "game/screens/LevelText.h"
#include "game/screens/NewSkinCanvas.h"
#include "game/screens/NewSkinDialog.h"
#include "game/screens/OkayButton.h"
#include "game/screens/PlayHardLevelButton.h"
#include "game/screens/RefreshButton.h"
#include "game/screens/RestartTextButton.h"
#include "game/screens/RewardedAid.h"
#include "game/screens/ShowHardLevelDialogButton.h"
#include "game/screens/TapToNextTextButton.h"
#include "game/screens/FloorRim.h"
#include "game/screens/TitleHalo.h"
#include "game/stage/CameraPosition.h"
#include "game/stage/Ground.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/GameCanvas.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Finger.h"
#include "game/stage/Friend.h"
#include "game/stage/Heart.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"
#include "platform/ui/Canvas.h"

namespace wp {

namespace {

// The layer of the card table: the table camera draws only it.
constexpr int kTableLayer = 8;
// The layer of the floor: the backdrop camera draws only it, under everything else.
constexpr int kFloorLayer = 9;

void SetLayer(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& ch : o.children())
        SetLayer(*ch, layer);
}

Template<ParticleEffect> Effect(const std::string& name, const std::string& style, float seconds,
                                int layer = 0) {
    return Template<ParticleEffect>(name, [style, seconds, layer](SceneObject& root) -> ParticleEffect& {
        root.SetLayer(layer);
        auto& effect = root.AddComponent<ParticleEffect>();
        effect.style = style;
        effect.duration = seconds;
        return effect;
    });
}

Template<Card> CardTemplate(const Resources& art) {
    auto front = std::make_shared<Material>("CardFront");
    auto back = std::make_shared<Material>("CardBack");
    back->mainTexture = "CardBack";
    back->cullBackFaces = true;  // seen only from the back's own side: gone once the card lies face up
    // On a floor the back's dark edge does not stand out on, the back set in a white rim. The floor stays the
    // same while the table shows: the first card dealt chooses for all.
    auto rimmedBack = Material::Copy(*back);
    rimmedBack->name = rimmedBack->mainTexture = "CardBackRimmed";
    auto chosenBack = std::make_shared<std::shared_ptr<Material>>();
    auto bodyMesh = art.FindMesh(GameArt::kCardBody), backMesh = art.FindMesh(GameArt::kCardBack);
    auto shadowMesh = art.FindMesh(GameArt::kCardShadow);
    auto shadowMaterial = std::make_shared<Material>("CardShadow");
    shadowMaterial->SetColor(Material::kBaseColor, {0, 0, 0, 0.25f});
    return Template<Card>("Card", [=](SceneObject& root) -> Card& {
        root.SetTag("Card");
        auto& collider = root.AddComponent<BoxCollider>();
        collider.size = Card::kSize;
        // The body lies face down at zero rotation: its front faces away from the table camera. It turns over
        // by a half turn about its own Z axis, which the holder lays along the table's vertical, so that the
        // half turn shows the front to the table camera; the body's children are set in the table's frame.
        SceneObject& holder = root.CreateChild("holder");
        const Quaternion lay = Quaternion::Euler(90, 0, 0), unlay = Quaternion::Inverse(lay);
        holder.transform().SetLocalRotation(lay);
        SceneObject& body = holder.CreateChild("card");
        auto& frontRenderer = body.AddComponent<MeshRenderer>();
        frontRenderer.sharedMaterials = {front};
        frontRenderer.mesh = bodyMesh;
        SceneObject& backSide = body.CreateChild("back");
        backSide.transform().SetLocalPosition(unlay * Vector3{0, 0, -Card::kSize.z * 0.52f});
        backSide.transform().SetLocalRotation(unlay);
        auto& backRenderer = backSide.AddComponent<MeshRenderer>();
        if (!*chosenBack)
            *chosenBack = StandsOutOnTheFloor(root.engine(), GameArt::CardBackEdge(), FloorRim::kStandsOut)
                              ? back
                              : rimmedBack;
        backRenderer.sharedMaterials = {*chosenBack};
        backRenderer.mesh = backMesh;
        SceneObject& picture = body.CreateChild("clothes");
        picture.transform().SetLocalPosition(unlay * Vector3{0, 0, Card::kSize.z * 0.6f});
        picture.transform().SetLocalRotation(unlay * Quaternion::Euler(0, 180, 0));
        auto& sprite = picture.AddComponent<SpriteRenderer>();
        sprite.size = {Card::kSize.x * 0.8f, Card::kSize.x * 0.8f};
        SceneObject& shadow = root.CreateChild("shadow");
        shadow.transform().SetLocalPosition({0.05f, -0.05f, 0.05f});
        auto& shadowRenderer = shadow.AddComponent<MeshRenderer>();
        shadowRenderer.sharedMaterials = {shadowMaterial};
        shadowRenderer.mesh = shadowMesh;
        shadow.AddComponent<CardShadow>().body = Ref<SceneObject>(body);
        SetLayer(root, kTableLayer);
        auto& card = root.AddComponent<Card>();
        card.card = Ref<SceneObject>(body);
        card.shadow = Ref<SceneObject>(shadow);
        card.cardFrontRenderer = Ref<MeshRenderer>(frontRenderer);
        card.clothesSpriteRenderer = Ref<SpriteRenderer>(sprite);
        return card;
    });
}

// The avatar: garment objects per slot, index 0 worn at the start and one per garment id after it.
// The avatar wears the skin equipped in the shop from its first frame: its skin tone, hair colour and style, and
// the crown of a premium skin or the glasses of the skins that wear them.
Template<Player> PlayerTemplate(const Resources& art) {
    auto cloth = std::make_shared<Material>("Cloth");
    auto gold = std::make_shared<Material>("Crown");
    gold->SetColor(Material::kBaseColor, {0.95f, 0.72f, 0.15f, 1});
    auto frames = std::make_shared<Material>("Glasses");
    frames->SetColor(Material::kBaseColor, {0.23f, 0.19f, 0.25f, 1});
    return Template<Player>("Player", [=, &art](SceneObject& root) -> Player& {
        const int equipped = SaveDataManager::saveData ? SaveDataManager::saveData->equipSkinId : 0;
        const GameArt::SkinLook look = GameArt::Skin(equipped);
        auto skin = std::make_shared<Material>("Skin-Body");
        skin->SetColor(Material::kBaseColor, look.tone);
        auto hair = std::make_shared<Material>("Hair");
        hair->SetColor(Material::kBaseColor, look.hair);
        SceneObject& bodyObject = root.CreateChild("Body");
        auto& body = bodyObject.AddComponent<SkinnedMeshRenderer>();
        body.sharedMaterials = {skin, hair};
        body.mesh = art.FindMesh(GameArt::AvatarBodyMesh(look.hairStyle));
        if (look.premium) {
            auto& crown = bodyObject.CreateChild("Crown").AddComponent<MeshRenderer>();
            crown.sharedMaterials = {gold};
            crown.mesh = art.FindMesh(GameArt::kCrown);
        }
        if (look.accessory == 1) {
            auto& glasses = bodyObject.CreateChild("Glasses").AddComponent<MeshRenderer>();
            glasses.sharedMaterials = {frames};
            glasses.mesh = art.FindMesh(GameArt::kGlasses);
        }
        auto& animator = root.AddComponent<Animator>();
        animator.triggers = {"PutOn", "Cry", "GoOut", "Hug", "RunAway", "Fail0", "Fail1", "Fail2", "Idle"};
        animator.poses = GameArt::AvatarPoses();
        auto& player = root.AddComponent<Player>();
        for (auto [slot, list] : {std::pair{"Tops", &player.tops}, std::pair{"Bottoms", &player.bottoms},
                                  std::pair{"Shoes", &player.shoes}}) {
            SceneObject& group = root.CreateChild(slot);
            for (int k = 0; k <= 7; ++k) {
                SceneObject& garment = group.CreateChild(std::string(slot) + std::to_string(k));
                auto& piece = garment.AddComponent<SkinnedMeshRenderer>();
                piece.sharedMaterials = {skin, cloth};
                piece.mesh = art.FindMesh(GameArt::GarmentMesh(slot, k));
                garment.SetActive(k == 0);
                list->emplace_back(garment);
            }
        }
        return player;
    });
}

Template<Finger> FingerTemplate() {
    return Template<Finger>("TutorialFinger", [](SceneObject& root) -> Finger& {
        auto& sprite = root.AddComponent<SpriteRenderer>();
        sprite.sprite = "Finger";
        sprite.enabled = false;  // drawn once the memorizing phase is over
        sprite.size = {0.6f, 0.6f};
        sprite.sortingOrder = 10;
        root.SetLayer(kTableLayer);
        return root.AddComponent<Finger>();
    });
}

// --- head-up display and result screens (layout units of a 720 x 1280 canvas) ------------------------------

// A button with a picture and an optional caption; `handler` runs on every accepted press.
template <class T>
T& ButtonWidget(SceneObject& o, const std::string& sprite, const std::string& caption, void (T::*handler)()) {
    o.AddComponent<Image>().sprite = sprite;
    auto& button = UiLayout::ClickSound(o.AddComponent<Button>());
    auto& behaviour = o.AddComponent<T>();
    button.onClick.push_back([target = Ref<T>(behaviour), handler] {
        if (target)
            (target.get()->*handler)();
    });
    if (!caption.empty())
        UiLayout::PillLabel(o, caption, 44);
    return behaviour;
}

// The notice a press on a video button gets while no video can be shown: a dark pill above the banner.
SceneObject& VideoNotice(SceneObject& canvas) {
    SceneObject& content = UiLayout::AboveBanner(canvas);
    // Across the window: on one line where it is wide enough, on two where one would have to shrink (the
    // longer languages on an upright phone).
    SceneObject& notice = UiLayout::Widget(content, "videoNotice", {0.5f, 0}, {0, 90}, {0, 110});
    notice.GetComponent<RectTransform>()->anchorMin = {0.04f, 0};
    notice.GetComponent<RectTransform>()->anchorMax = {0.96f, 0};
    auto& ground = notice.AddComponent<Image>();
    ground.sprite = "LabelGround";
    ground.color = {1, 1, 1, 0.95f};
    UiLayout::PillLabel(notice, RewardedAid::kNoVideo, 30).paragraph = true;
    notice.SetActive(false);
    return notice;
}

// Gives a button that plays a rewarded video its mark, its dimming while no video is there and its notice.
void VideoAid(SceneObject& button, SceneObject& notice, Vector2 markAnchor, Vector2 markPosition) {
    constexpr Vector2 kMark{40, 30};
    UiLayout::Widget(button, "videoMark", markAnchor, markPosition, kMark).AddComponent<Image>().sprite =
        "VideoMark";
    // A caption starts a little past a mark at the button's left end.
    if (markAnchor.x == 0)
        for (const auto& child : button.children())
            if (child->name() == "label")
                UiLayout::ClearLeft(*child, markPosition.x + kMark.x / 2 + 12);
    auto& aid = button.AddComponent<RewardedAid>();
    aid.notice = Ref<SceneObject>(notice);
    // Ahead of the button's own handler, which starts the video and so takes it out of the available ones.
    auto& handlers = button.GetComponent<Button>()->onClick;
    handlers.insert(handlers.begin(), [target = Ref<RewardedAid>(aid)] {
        if (target)
            target->OnPressed();
    });
}

// The dialogs no flow opens yet, laid out inactive so that they have their place.
void EmptyDialogs(SceneObject& hud) {
    SceneObject& hardCanvas = UiLayout::Widget(hud, "HardLevelCanvas", {0.5f, 0.5f}, {}, {720, 1280});
    hardCanvas.AddComponent<HardLevelCanvas>();
    SceneObject& hardDialog = UiLayout::Widget(hardCanvas, "HardLevelDialog", {0.5f, 0.5f}, {}, {600, 700});
    hardDialog.AddComponent<HardLevelDialog>();
    UiLayout::Widget(hardDialog, "GoToHardLevelButton", {0.5f, 0.35f}, {}, {420, 110})
        .AddComponent<GoToHardLevelButton>();
    UiLayout::Widget(hardDialog, "PlayHardLevelButton", {0.5f, 0.2f}, {}, {420, 110})
        .AddComponent<PlayHardLevelButton>();
    ButtonWidget(UiLayout::Widget(hardDialog, "okay", {0.5f, 0.05f}, {}, {300, 90}), "Button", "OKAY",
                 &OkayButton::OnOkay);
    hardCanvas.SetActive(false);
    SceneObject& skinCanvas = UiLayout::Widget(hud, "NewSkinCanvas", {0.5f, 0.5f}, {}, {720, 1280});
    skinCanvas.AddComponent<NewSkinCanvas>();
    SceneObject& skinDialog = UiLayout::Widget(skinCanvas, "NewSkinDialog", {0.5f, 0.5f}, {}, {600, 700});
    skinDialog.AddComponent<NewSkinDialog>();
    UiLayout::Widget(skinDialog, "GetSkinButton", {0.5f, 0.2f}, {}, {420, 110}).AddComponent<GetSkinButton>();
    skinCanvas.SetActive(false);
    SceneObject& showHard = UiLayout::Widget(hud, "ShowHardLevelDialogButton", {0, 0.75f}, {80, 0}, {110, 110});
    showHard.AddComponent<ShowHardLevelDialogButton>();
    showHard.SetActive(false);
}

// Hides a HUD button's picture while a result screen shows, so that it does not stand out behind the result.
class HiddenBehindResult : public Component {
protected:
    // Runs every frame: the result shows from the frame the level is won or lost.
    void OnFrame() override {
        const bool show = !Status::isDisplayedResult;
        if (show == shown_)
            return;
        shown_ = show;
        // See-through rather than switched off, which would leave the bare button's plain ground; the button
        // itself stays, and refuses its presses as the result asks. Its marks go with it.
        std::vector<Image*> images;
        sceneObject().GetComponentsInChildren(images);
        if (!show)
            alphas_.clear();
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (!show)
                alphas_.push_back(images[i]->color.a);
            images[i]->color.a = show ? (i < alphas_.size() ? alphas_[i] : 1.0f) : 0;
        }
    }

private:
    bool shown_ = true;
    std::vector<float> alphas_;  // the pictures' own opacities, given back when the result goes
};

// What the HUD hands the layout: its controls by stack, and the aids.
struct HudParts {
    GameCanvas* canvas = nullptr;
    std::vector<std::pair<RectTransform*, GameLayout::HudSlot>> controls;
    RectTransform* hint = nullptr;
    RectTransform* skipSlot = nullptr;
    Vector2 skipSize;  // layout units of the skip button in its slot
};

// The HUD: level label, refresh and shop buttons (with the badge), hint and skip buttons. The layout places
// them; the positions given here are the portrait phone's.
HudParts BuildHud(Scene& scene) {
    HudParts parts;
    SceneObject& hud = scene.CreateObject("GameCanvas");
    hud.AddComponent<Canvas>();
    auto& gameCanvas = hud.AddComponent<GameCanvas>();
    parts.canvas = &gameCanvas;

    // White on a dark pill, so that it reads on every floor, light or patterned.
    SceneObject& label = UiLayout::Widget(hud, "LevelText", {0.5f, 1}, {0, -90}, {300, 76});
    auto& labelGround = label.AddComponent<Image>();
    labelGround.sprite = "LabelGround";
    labelGround.color = Color::White();  // opaque: the text's contrast is the pill's, whatever the floor
    UiLayout::Label(label, "", 44, Color::White());  // LevelText writes it
    gameCanvas.levelText = Ref<LevelText>(label.AddComponent<LevelText>());

    auto& refresh = ButtonWidget(UiLayout::Widget(hud, "refresh", {0, 1}, {80, -90}, {100, 100}), "RefreshIcon",
                                 "", &RefreshButton::OnRefresh);
    auto& shop = ButtonWidget(UiLayout::Widget(hud, "shop", {1, 1}, {-80, -90}, {100, 100}), "ShopIcon", "",
                              &GoToSkinButton::OnGoToSkin);
    SceneObject& badge = UiLayout::Widget(shop.sceneObject(), "badge", {1, 1}, {-8, -8}, {36, 36});
    auto& badgeImage = badge.AddComponent<Image>();
    badgeImage.sprite = "Badge";
    badgeImage.enabled = false;  // until the badge check shows it
    badge.transform().SetLocalScale(Vector3::Zero());
    shop.badgeImage = Ref<Image>(badgeImage);

    auto& hint = ButtonWidget(UiLayout::Widget(hud, "hint", {0, 0.62f}, {80, 0}, {90, 90}), "HintIcon", "",
                              &HintButton::OnHint);
    gameCanvas.hintButton = Ref<HintButton>(hint);
    hint.sceneObject().AddComponent<HiddenBehindResult>();
    // The skip button waits beyond its slot's right edge (above the window on one on its side) until it slides
    // in to x -70, the slot's middle.
    SceneObject& skipSlot = UiLayout::Widget(hud, "skipSlot", {1, 0.62f}, {-70, 0}, {140, 90});
    auto& skip = ButtonWidget(UiLayout::Widget(skipSlot, "skip", {1, 0.5f}, {120, 0}, {90, 90}), "SkipIcon", "",
                              &SkipButton::OnSkip);
    gameCanvas.skipButton = Ref<SkipButton>(skip);
    skip.sceneObject().AddComponent<HiddenBehindResult>();

    SceneObject& notice = VideoNotice(hud);
    VideoAid(hint.sceneObject(), notice, {1, 1}, {-10, -8});
    VideoAid(skip.sceneObject(), notice, {1, 1}, {-10, -8});

    parts.controls = {{refresh.GetComponent<RectTransform>(), GameLayout::HudSlot::Left},
                      {label.GetComponent<RectTransform>(), GameLayout::HudSlot::Center},
                      {shop.GetComponent<RectTransform>(), GameLayout::HudSlot::Right}};
    parts.hint = hint.GetComponent<RectTransform>();
    parts.skipSlot = skipSlot.GetComponent<RectTransform>();
    parts.skipSize = skip.GetComponent<RectTransform>()->sizeDelta;
    EmptyDialogs(hud);
    return parts;
}

Canvas& ResultCanvas(SceneObject& root) {
    auto& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.sortingOrder = 10;
    return canvas;
}

// The titles wait above the top edge and slide down to y -360.
constexpr Vector2 kTitleStart{0, 300};

// The words of a result title on `title`, a dark face (a child named `faceName`) over a white shadow (the
// title's own text): the face reads on the light floors. On a floor it would not read on (the dark ones, and
// the chequered one that is both) three more white copies close the shadow into a ring round it, a few units
// off on every diagonal. Returns the face.
Text& ResultTitle(SceneObject& title, const std::string& words, const std::string& faceName, Color face) {
    constexpr float kHalo = 4;  // layout units from the face to each copy, across and up
    constexpr Vector2 kBox{660, 150};
    UiLayout::Label(title, words, 88, Color::White());
    auto& halo = title.AddComponent<TitleHalo>();
    halo.face = face;
    for (Vector2 at : {Vector2{-2 * kHalo, 0}, Vector2{0, 2 * kHalo}, Vector2{-2 * kHalo, 2 * kHalo}}) {
        SceneObject& copy = UiLayout::Widget(title, "halo", {0.5f, 0.5f}, at, kBox);
        UiLayout::Label(copy, words, 88, Color::White());
        halo.ring.push_back(Ref<SceneObject>(copy));
    }
    return UiLayout::Label(UiLayout::Widget(title, faceName, {0.5f, 0.5f}, {-kHalo, kHalo}, kBox), words, 88,
                           face);
}

// A pink button of a result screen, standing on the floor: set in a white rim where the floor would hide its
// shape.
void RimOnFloor(SceneObject& button) {
    auto& rim = button.AddComponent<FloorRim>();
    rim.edge = GameArt::ButtonFace();
    rim.rimmed = "ButtonRimmed";
}

Template<CompleteCanvas> CompleteCanvasTemplate() {
    return Template<CompleteCanvas>("CompleteCanvas", [](SceneObject& root) -> CompleteCanvas& {
        ResultCanvas(root);
        auto& screen = root.AddComponent<CompleteCanvas>();
        SceneObject& cover = UiLayout::Stretched(root, "cover");
        auto& coverImage = cover.AddComponent<Image>();
        coverImage.color = Color::Black();
        coverImage.enabled = false;
        screen.completeCover = Ref<Image>(coverImage);

        SceneObject& content = UiLayout::AboveBanner(root);
        SceneObject& titleSlot = UiLayout::Stretched(content, "titleSlot");
        SceneObject& title = UiLayout::Widget(titleSlot, "CompleteText", {0.5f, 1}, kTitleStart, {660, 150});
        auto& completeText = title.AddComponent<CompleteText>();
        completeText.text = Ref<Text>(ResultTitle(title, "", "outline", {0.55f, 0.1f, 0.3f, 1}));
        screen.completeText = Ref<CompleteText>(completeText);

        SceneObject& next = UiLayout::Widget(content, "next", {0.5f, 0.3f}, {}, {440, 110});
        screen.tapToNextTextButton = Ref<TapToNextTextButton>(
            ButtonWidget(next, "Button", "TAP TO NEXT", &TapToNextTextButton::OnTapToNext));
        RimOnFloor(next);
        next.SetActive(false);

        SceneObject& coinsPanel = UiLayout::Widget(content, "getCoinsPanel", {0.5f, 0.5f}, {}, {600, 300});
        coinsPanel.SetActive(false);
        screen.getCoinsPanel = Ref<SceneObject>(coinsPanel);
        SceneObject& coinsButton = UiLayout::Widget(content, "getCoinsButton", {0.5f, 0.42f}, {}, {420, 110});
        coinsButton.AddComponent<Image>().sprite = "Button";
        coinsButton.AddComponent<Button>();
        RimOnFloor(coinsButton);
        coinsButton.SetActive(false);
        screen.getCoinsButton = Ref<SceneObject>(coinsButton);
        auto& arrangement = root.AddComponent<ResultLayout>();
        arrangement.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
        arrangement.titleSlot = Ref<RectTransform>(*titleSlot.GetComponent<RectTransform>());
        arrangement.parts = {Ref<RectTransform>(*next.GetComponent<RectTransform>())};
        return screen;
    });
}

Template<FailCanvas> FailCanvasTemplate() {
    return Template<FailCanvas>("FailCanvas", [](SceneObject& root) -> FailCanvas& {
        ResultCanvas(root);
        auto& screen = root.AddComponent<FailCanvas>();
        SceneObject& content = UiLayout::AboveBanner(root);
        SceneObject& titleSlot = UiLayout::Stretched(content, "titleSlot");
        SceneObject& title = UiLayout::Widget(titleSlot, "FailText", {0.5f, 1}, kTitleStart, {660, 150});
        ResultTitle(title, "FAILED...", "face", {0.32f, 0.2f, 0.36f, 1});
        screen.failText = Ref<FailText>(title.AddComponent<FailText>());

        SceneObject& heart = UiLayout::Widget(content, "heart", {0.5f, 0.4f}, {}, {540, 120});
        screen.getHeartButton =
            Ref<GetHeartButton>(ButtonWidget(heart, "Button", "ONE MORE HEART", &GetHeartButton::OnGetHeart));
        RimOnFloor(heart);
        heart.transform().SetLocalScale(Vector3::Zero());  // grows in after its delay
        SceneObject& notice = VideoNotice(root);
        VideoAid(heart, notice, {0, 0.5f}, {36, 0});

        // As wide as the completion's button: "RECOMMENCER" and "NEU STARTEN" keep their size.
        SceneObject& restart = UiLayout::Widget(content, "restart", {0.5f, 0.25f}, {}, {440, 100});
        screen.restartTextButton =
            Ref<RestartTextButton>(ButtonWidget(restart, "Button", "RESTART", &RestartTextButton::OnRestart));
        RimOnFloor(restart);
        restart.SetActive(false);
        auto& arrangement = root.AddComponent<ResultLayout>();
        arrangement.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
        arrangement.titleSlot = Ref<RectTransform>(*titleSlot.GetComponent<RectTransform>());
        arrangement.parts = {Ref<RectTransform>(*heart.GetComponent<RectTransform>()),
                             Ref<RectTransform>(*restart.GetComponent<RectTransform>())};
        arrangement.notice = Ref<RectTransform>(*notice.GetComponent<RectTransform>());
        return screen;
    });
}

}  // namespace

void GameScene::Register(Engine& engine) {
    engine.scenes.Register(kName, &GameScene::Build);
    const Parameters& p = Parameters::Entity();
    engine.resources.RegisterParticleTemplate(p.unionParticleTemplate,
                                              Effect(p.unionParticleTemplate, "sparkle", 0.6f, kTableLayer));
}

void GameScene::Build(Scene& scene) {
    // The service managers come first so that they exist before the controller's first frame.
    ServiceObjects::Build(scene);

    // The backdrop: the floor seen from above, framed for the screen's shape, under everything else.
    SceneObject& floorObject = scene.CreateObject("FloorCamera");
    auto& floorCamera = floorObject.AddComponent<Camera>();
    floorCamera.orthographic = true;
    floorCamera.depth = -1;
    floorCamera.backgroundColor = {0.93f, 0.90f, 0.86f, 1};
    floorCamera.cullingMask = 1u << kFloorLayer;
    floorObject.AddComponent<CameraPosition>();

    // The stage, seen from the front: the characters and the door stand in the upper part of the screen,
    // above the card table, where the table camera's flying cards meet the avatar's body.
    SceneObject& dramaObject = scene.CreateObject("DramaCamera");
    // Wide enough that the side views at the end keep both figures in the picture.
    dramaObject.transform().SetPosition(GameLayout::kDesignStagePosition);
    auto& dramaCameraView = dramaObject.AddComponent<Camera>();
    dramaCameraView.fieldOfView = GameLayout::kStageFieldOfView;
    dramaCameraView.clearColor = false;
    dramaCameraView.cullingMask = ~(1u << kTableLayer | 1u << kFloorLayer);
    auto& dramaCamera = dramaObject.AddComponent<DramaCamera>();

    // The table camera: orthographic, looking along +Z at the cards, within the tap's reach.
    SceneObject& puzzleObject = scene.CreateObject("PuzzleCamera");
    puzzleObject.transform().SetPosition(GameLayout::kDesignTablePosition);
    auto& puzzleCamera = puzzleObject.AddComponent<Camera>();
    puzzleCamera.orthographic = true;
    puzzleCamera.orthographicSize = GameLayout::kDesignTableHalfHeight;
    puzzleCamera.depth = 1;
    puzzleCamera.clearColor = false;
    puzzleCamera.cullingMask = 1u << kTableLayer;

    SceneObject& lives = scene.CreateObject("Hearts");
    // A row centred between the figures' heads, under the level label and the coin counter.
    lives.transform().SetPosition({-0.6f, 1.87f, -1.5f});
    LifeManager& lifeManager = BuildLives(lives);
    SetLayer(lives, kTableLayer);

    SceneObject& friendObject = scene.CreateObject("Friend");
    friendObject.transform().SetPosition({0.7f, 1.04f, 1.9f});
    friendObject.transform().SetEulerAngles({0, 180, 0});
    auto& friendAnimator = friendObject.AddComponent<Animator>();
    friendAnimator.triggers = {"Hug", "GoIn", "Angry", "Idle"};
    friendAnimator.poses = GameArt::FriendPoses();
    auto& friendCharacter = friendObject.AddComponent<Friend>();
    const Resources& art = scene.engine().resources;
    auto& friendLook = friendObject.CreateChild("FriendModel").AddComponent<MeshRenderer>();
    friendLook.mesh = art.FindMesh(GameArt::kFriend);
    friendLook.sharedMaterials = {std::make_shared<Material>("Skin-Friend"),
                                  std::make_shared<Material>("FriendCloth"),
                                  std::make_shared<Material>("FriendShoes")};
    friendLook.sharedMaterials[0]->SetColor(Material::kBaseColor, {0.78f, 0.55f, 0.38f, 1});
    friendLook.sharedMaterials[1]->SetColor(Material::kBaseColor, {0.36f, 0.62f, 0.86f, 1});
    friendLook.sharedMaterials[2]->SetColor(Material::kBaseColor, {0.25f, 0.22f, 0.3f, 1});

    SceneObject& doorObject = scene.CreateObject("Door");
    doorObject.transform().SetPosition({1.5f, 1.04f, 2.4f});
    auto& door = doorObject.AddComponent<Door>();

    SceneObject& groundObject = scene.CreateObject("Ground");
    // Wide enough to fill the backdrop camera's view on any screen shape, landscape ones included.
    groundObject.transform().SetLocalScale({48, 1, 48});
    auto& groundRenderer = groundObject.AddComponent<MeshRenderer>();
    groundRenderer.sharedMaterials = {std::make_shared<Material>("Ground")};
    groundRenderer.mesh = art.FindMesh(GameArt::kGround);
    groundObject.SetLayer(kFloorLayer);
    auto& doorLook = doorObject.CreateChild("DoorModel").AddComponent<MeshRenderer>();
    doorLook.mesh = art.FindMesh(GameArt::kDoor);
    doorLook.sharedMaterials = {std::make_shared<Material>("DoorFrame"),
                                std::make_shared<Material>("DoorLeaf"),
                                std::make_shared<Material>("DoorKnob")};
    doorLook.sharedMaterials[0]->SetColor(Material::kBaseColor, {0.93f, 0.91f, 0.87f, 1});
    doorLook.sharedMaterials[1]->SetColor(Material::kBaseColor, {0.62f, 0.42f, 0.28f, 1});
    doorLook.sharedMaterials[2]->SetColor(Material::kBaseColor, {0.95f, 0.78f, 0.3f, 1});

    // Before the controller, so that the HUD's every-frame hooks run ahead of the controller's.
    HudParts hud = BuildHud(scene);
    GameCanvas& gameCanvas = *hud.canvas;
    EconomyObjects::Built economy = EconomyObjects::Build(scene);

    SceneObject& controller = scene.CreateObject("GameSystem");
    auto& cardManager = controller.AddComponent<CardManager>();
    auto& generator = controller.AddComponent<LevelGenerator>();
    generator.cardTemplate = CardTemplate(art);
    generator.playerTemplates = {PlayerTemplate(art)};
    auto& game = controller.AddComponent<GameSystem>();
    // The floor reads the equipped background when it is created, so it joins after the controller, whose
    // creation loads the save.
    groundObject.AddComponent<Ground>().premiumGroundMaterial = std::make_shared<Material>("PremiumGround");
    game.dramaCamera = Ref<DramaCamera>(dramaCamera);
    game.puzzleCamera = Ref<Camera>(puzzleCamera);
    game.cardManager = Ref<CardManager>(cardManager);
    game.lifeManager = Ref<LifeManager>(lifeManager);
    game.friend_ = Ref<Friend>(friendCharacter);
    game.door = Ref<Door>(door);
    game.gameCanvas = Ref<GameCanvas>(gameCanvas);
    game.tutorialFingerTemplate = FingerTemplate();
    game.completeCanvasTemplate = CompleteCanvasTemplate();
    game.failCanvasTemplate = FailCanvasTemplate();
    game.confettiParticleTemplate = Effect("Confetti", "confetti", 3.0f);

    // Last, so that it lays out the level the controller has just dealt before the first frame is drawn.
    SceneObject& layoutObject = scene.CreateObject("GameLayout");
    auto& layout = layoutObject.AddComponent<GameLayout>();
    layout.tableCamera = Ref<Camera>(puzzleCamera);
    layout.stageCamera = Ref<Camera>(dramaCameraView);
    layout.cardManager = Ref<CardManager>(cardManager);
    layout.lifeManager = Ref<LifeManager>(lifeManager);
    layout.friend_ = Ref<Friend>(friendCharacter);
    layout.door = Ref<Door>(door);
    for (auto [control, slot] : hud.controls)
        layout.AddHudControl(*control, slot);
    // The coins under the level label, the daily bonus under the refresh button (beside them in landscape).
    if (economy.counter)
        layout.AddHudControl(*economy.counter, GameLayout::HudSlot::Center);
    if (economy.control)
        layout.AddHudControl(*economy.control, GameLayout::HudSlot::Left);
    // The aids under the shop button; the skip's slot takes only the room of the button that slides into it.
    layout.AddHudControl(*hud.hint, GameLayout::HudSlot::Aids);
    layout.AddHudControl(*hud.skipSlot, GameLayout::HudSlot::Aids, hud.skipSize);
    // The gear under the shop button.
    layout.AddHudControl(MenuObjects::Build(scene), GameLayout::HudSlot::Right);
    // The pause menu and the daily-bonus dialog grow with a tiny window's HUD (the menu's pages shrink to
    // the room, the dialog fits it).
    for (const char* name : {"PauseMenu", "DailyBonusCanvas"})
        if (SceneObject* o = scene.Find(name))
            if (auto* canvas = o->GetComponent<Canvas>())
                layout.withHud.push_back(Ref<Canvas>(*canvas));
}

LifeManager& GameScene::BuildLives(SceneObject& row) {
    auto& lifeManager = row.AddComponent<LifeManager>();
    for (int i = 0; i < lifeManager.heartCount; ++i) {
        SceneObject& holder = row.CreateChild("Heart" + std::to_string(i));
        holder.transform().SetLocalPosition({0.3f * static_cast<float>(i), 0, 0});
        SceneObject& graphic = holder.CreateChild("hart");
        graphic.transform().SetLocalScale(Vector3::Zero());  // grows in when the level starts
        auto& heartSprite = graphic.AddComponent<SpriteRenderer>();
        heartSprite.sprite = "Heart";
        heartSprite.size = {0.27f, 0.27f};
        auto& heart = holder.AddComponent<Heart>();
        heart.hart = Ref<SceneObject>(graphic);
        lifeManager.hearts.emplace_back(heart);
    }
    return lifeManager;
}

Template<Card> GameScene::CardTemplate(const Resources& art) {
    return wp::CardTemplate(art);
}

Template<Player> GameScene::PlayerTemplate(const Resources& art) {
    return wp::PlayerTemplate(art);
}

}  // namespace wp
