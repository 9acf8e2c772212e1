/*
 * Fills the shop's two lists from the picture lists in Parameters, one item per picture, with the
 * picture's index as the item's id. Both lists go through BuildList, which creates, names,
 * initialises and registers each item in turn.
 */
#include "game/progress/SkinSystem.h"

#include <string>

#include "game/flow/AppConfig.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/PurchaseButton.h"
#include "game/progress/SkinButton.h"
#include "game/progress/SkinButtonsManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

const char* SkinSystem::KindName(Type type) {
    switch (type) {
        case Type::Skin:
            return "skin";
        case Type::Background:
            return "background";
        case Type::None:
            break;
    }
    return "none";
}

void SkinSystem::OnCreated() {
    AppConfig::Init(engine(), Status::SceneName::Skin);
}

void SkinSystem::OnBeforeFirstFrame() {
    if (skinContent)
        BuildList(Type::Skin, Parameters::Entity().skinSprites, *skinContent);
}

void SkinSystem::OnToggleChanged() {
    const bool skins = skinToggle && skinToggle->isOn();
    if (titleText)
        titleText->text = engine().catalogue.Get(skins ? "SKIN" : "BACKGROUND");
    if (isFirstToggleChanged)
        return;
    // Set even when backgroundContent is missing, so the build is tried once and later toggles
    // change only the title.
    isFirstToggleChanged = true;
    if (backgroundContent)
        BuildList(Type::Background, Parameters::Entity().backgroundSprites, *backgroundContent);
}

void SkinSystem::BuildList(Type type, const std::vector<std::string>& pictures, SceneObject& content) {
    if (!skinButtonTemplate)
        return;
    const std::string kind = KindName(type);
    // The names are derived from kind and index: the skin at i = 3 sits in "item:skin:3" and its
    // purchase button's object becomes "buy:skin:3".
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string id = std::to_string(i);
        // Made inside its container, in id order, so that the container's layout arranges it.
        SceneObject& holder = content.CreateChild("item:" + kind + ":" + id);
        SkinButton& item = skinButtonTemplate.Build(holder);
        skinButton = Ref<SkinButton>(item);
        if (item.purchaseButton)
            item.purchaseButton->sceneObject().SetName("buy:" + kind + ":" + id);
        // Init has to come before the registration below: SetSkinButtons picks the list by the
        // item's type, and an item still at None would be filed with the backgrounds.
        item.Init(static_cast<std::int32_t>(i), pictures[i], type);
        if (SkinButtonsManager::instance)
            SkinButtonsManager::instance->SetSkinButtons(item);
    }
    skinButton.reset();
}

}  // namespace wp
