#include "game/scenes/GameScene.h"
#include "game/scenes/ServiceObjects.h"

#include <memory>
#include <string>

#include "game/art/GameArt.h"
#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/levels/LevelGenerator.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/GameCanvas.h"
#include "game/services/TinyAudio.h"
#include "game/stage/Door.h"
#include "game/stage/DramaCamera.h"
#include "game/stage/Finger.h"
#include "game/stage/Friend.h"
#include "game/stage/Heart.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"
#include "platform/ui/Canvas.h"

namespace wp {

namespace {

// Card body size in world units at scale 1 (the layout table scales it per level).
constexpr Vector3 kCardSize{0.9f, 1.25f, 0.06f};
// The layer of the card table: the table camera draws only it, the stage camera everything else.
constexpr int kTableLayer = 8;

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
    auto bodyMesh = art.FindMesh(GameArt::kCardBody), backMesh = art.FindMesh(GameArt::kCardBack);
    auto shadowMesh = art.FindMesh(GameArt::kCardShadow);
    auto shadowMaterial = std::make_shared<Material>("CardShadow");
    shadowMaterial->SetColor(Material::kBaseColor, {0, 0, 0, 0.25f});
    return Template<Card>("Card", [=](SceneObject& root) -> Card& {
        root.SetTag("Card");
        auto& collider = root.AddComponent<BoxCollider>();
        collider.size = kCardSize;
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
        backSide.transform().SetLocalPosition(unlay * Vector3{0, 0, -kCardSize.z * 0.52f});
        backSide.transform().SetLocalRotation(unlay);
        auto& backRenderer = backSide.AddComponent<MeshRenderer>();
        backRenderer.sharedMaterials = {back};
        backRenderer.mesh = backMesh;
        SceneObject& picture = body.CreateChild("clothes");
        picture.transform().SetLocalPosition(unlay * Vector3{0, 0, kCardSize.z * 0.6f});
        picture.transform().SetLocalRotation(unlay * Quaternion::Euler(0, 180, 0));
        auto& sprite = picture.AddComponent<SpriteRenderer>();
        sprite.size = {kCardSize.x * 0.8f, kCardSize.x * 0.8f};
        SceneObject& shadow = root.CreateChild("shadow");
        shadow.transform().SetLocalPosition({0.05f, -0.05f, 0.05f});
        auto& shadowRenderer = shadow.AddComponent<MeshRenderer>();
        shadowRenderer.sharedMaterials = {shadowMaterial};
        shadowRenderer.mesh = shadowMesh;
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
Template<Player> PlayerTemplate(const Resources& art) {
    auto skin = std::make_shared<Material>("Skin-Body");
    skin->SetColor(Material::kBaseColor, {0.96f, 0.80f, 0.67f, 1});
    auto hair = std::make_shared<Material>("Hair");
    hair->SetColor(Material::kBaseColor, {0.30f, 0.19f, 0.12f, 1});
    auto cloth = std::make_shared<Material>("Cloth");
    auto bodyMesh = art.FindMesh(GameArt::kAvatarBody);
    return Template<Player>("Player", [=, &art](SceneObject& root) -> Player& {
        auto& body = root.CreateChild("Body").AddComponent<SkinnedMeshRenderer>();
        body.sharedMaterials = {skin, hair};
        body.mesh = bodyMesh;
        auto& animator = root.AddComponent<Animator>();
        animator.triggers = {"PutOn", "Cry", "GoOut", "Hug", "RunAway", "Fail0", "Fail1", "Fail2", "Idle"};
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

template <class T>
Template<T> ScreenTemplate(const char* name) {
    return Template<T>(name, [](SceneObject& root) -> T& {
        root.AddComponent<Canvas>().renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        return root.AddComponent<T>();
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

    SceneObject& audio = scene.CreateObject("TinyAudio");
    audio.AddComponent<AudioSource>();
    auto& tinyAudio = audio.AddComponent<TinyAudio>();
    tinyAudio.seList = {{"GetCoin"}, {"Hit"}, {"Complete"}};

    SceneObject& dramaObject = scene.CreateObject("DramaCamera");
    dramaObject.transform().SetPosition({0, 1.0f, -7.5f});
    dramaObject.transform().SetEulerAngles({8, 0, 0});
    auto& dramaCameraView = dramaObject.AddComponent<Camera>();
    dramaCameraView.fieldOfView = 40;
    dramaCameraView.cullingMask = ~(1u << kTableLayer);
    auto& dramaCamera = dramaObject.AddComponent<DramaCamera>();

    // The table camera: orthographic, looking along +Z at the cards, within the tap's reach.
    SceneObject& puzzleObject = scene.CreateObject("PuzzleCamera");
    puzzleObject.transform().SetPosition({0, -0.2f, -4.0f});
    auto& puzzleCamera = puzzleObject.AddComponent<Camera>();
    puzzleCamera.orthographic = true;
    puzzleCamera.orthographicSize = 3.4f;
    puzzleCamera.depth = 1;
    puzzleCamera.clearColor = false;
    puzzleCamera.cullingMask = 1u << kTableLayer;

    SceneObject& lives = scene.CreateObject("Hearts");
    lives.transform().SetPosition({0.9f, 2.75f, -1.5f});
    auto& lifeManager = lives.AddComponent<LifeManager>();
    for (int i = 0; i < lifeManager.heartCount; ++i) {
        SceneObject& holder = lives.CreateChild("Heart" + std::to_string(i));
        holder.transform().SetLocalPosition({0.35f * static_cast<float>(i), 0, 0});
        SceneObject& graphic = holder.CreateChild("hart");
        graphic.transform().SetLocalScale(Vector3::Zero());  // grows in when the level starts
        auto& heartSprite = graphic.AddComponent<SpriteRenderer>();
        heartSprite.sprite = "Heart";
        heartSprite.size = {0.3f, 0.3f};
        auto& heart = holder.AddComponent<Heart>();
        heart.hart = Ref<SceneObject>(graphic);
        lifeManager.hearts.emplace_back(heart);
    }
    SetLayer(lives, kTableLayer);

    SceneObject& friendObject = scene.CreateObject("Friend");
    friendObject.transform().SetPosition({0.7f, 1.04f, 1.9f});
    friendObject.transform().SetEulerAngles({0, 180, 0});
    friendObject.AddComponent<Animator>().triggers = {"Hug", "GoIn", "Angry", "Idle"};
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
    auto& doorLook = doorObject.CreateChild("DoorModel").AddComponent<MeshRenderer>();
    doorLook.mesh = art.FindMesh(GameArt::kDoor);
    doorLook.sharedMaterials = {std::make_shared<Material>("DoorFrame"),
                                std::make_shared<Material>("DoorLeaf"),
                                std::make_shared<Material>("DoorKnob")};
    doorLook.sharedMaterials[0]->SetColor(Material::kBaseColor, {0.93f, 0.91f, 0.87f, 1});
    doorLook.sharedMaterials[1]->SetColor(Material::kBaseColor, {0.62f, 0.42f, 0.28f, 1});
    doorLook.sharedMaterials[2]->SetColor(Material::kBaseColor, {0.95f, 0.78f, 0.3f, 1});

    SceneObject& hud = scene.CreateObject("GameCanvas");
    hud.AddComponent<Canvas>();
    auto& gameCanvas = hud.AddComponent<GameCanvas>();

    SceneObject& controller = scene.CreateObject("GameSystem");
    auto& cardManager = controller.AddComponent<CardManager>();
    auto& generator = controller.AddComponent<LevelGenerator>();
    generator.cardTemplate = CardTemplate(art);
    generator.playerTemplates = {PlayerTemplate(art)};
    auto& game = controller.AddComponent<GameSystem>();
    game.dramaCamera = Ref<DramaCamera>(dramaCamera);
    game.puzzleCamera = Ref<Camera>(puzzleCamera);
    game.cardManager = Ref<CardManager>(cardManager);
    game.lifeManager = Ref<LifeManager>(lifeManager);
    game.friend_ = Ref<Friend>(friendCharacter);
    game.door = Ref<Door>(door);
    game.gameCanvas = Ref<GameCanvas>(gameCanvas);
    game.tutorialFingerTemplate = FingerTemplate();
    game.completeCanvasTemplate = ScreenTemplate<CompleteCanvas>("CompleteCanvas");
    game.failCanvasTemplate = ScreenTemplate<FailCanvas>("FailCanvas");
    game.confettiParticleTemplate = Effect("Confetti", "confetti", 3.0f);
}

}  // namespace wp
