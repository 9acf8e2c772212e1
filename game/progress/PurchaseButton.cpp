/*
 * Sells one shop item for coins. Init copies the item's id, kind and price into the button and
 * connects the press; OnPurchase then checks the lock and the balance, takes the coins, marks the
 * item as owned in the live save record and leaves the equipping and saving to the item's Unlock.
 */
#include "game/progress/PurchaseButton.h"

#include <algorithm>

#include "game/flow/Parameters.h"
#include "game/progress/CoinCounterText.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SkinButton.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TinyAudio.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace wp {

void PurchaseButton::Init(std::int32_t price, SkinSystem::Type kind) {
    sceneObject().SetActive(true);
    type = kind;
    if (skinButton)
        skinId = skinButton->skinId;
    price_ = price;
    const Parameters& p = Parameters::Entity();
    // The picture follows the price's value, not the id: equal prices show the premium picture everywhere.
    const std::int32_t premium =
        kind == SkinSystem::Type::Skin ? p.premiumSkinPrice : p.premiumBackgroundPrice;
    // Any other price leaves the picture as it is.
    if (price == premium)
        if (Image* tag = Picture())
            tag->sprite = price500Sprite;
    auto* press = GetComponent<Button>();
    if (!press || bound_)
        return;
    bound_ = true;
    // The price is read at the press, not captured, so a later Init with a new price needs no
    // second handler. The Ref is tested because the click list may outlive this component.
    press->onClick.push_back([self = Ref<PurchaseButton>(this)] {
        if (self)
            self->OnPurchase(self->price_);
    });
}

Image* PurchaseButton::Picture() {
    return picture ? picture.get() : GetComponent<Image>();
}

void PurchaseButton::OnPurchase(std::int32_t p) {
    // An item that is no longer locked is not charged again.
    if (!SaveDataManager::saveData || !skinButton || !skinButton->isLocked)
        return;
    SaveData& save = *SaveDataManager::saveData;
    // A price below zero is no price: a purchase never pays the player.
    p = std::max<std::int32_t>(p, 0);
    if (save.coins < p) {
        if (AnalyticsManager::instance)
            AnalyticsManager::instance->SendEvent("tapped_PurchaseButton-NotEnoughCoins");
        if (CoinCounterText::instance)
            CoinCounterText::instance->Appeal();
        return;
    }
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_PurchaseButton");
    // The balance covers p here, and the label below counts down to what remains.
    save.coins = math::SubtractSaturated(save.coins, p);
    TinyAudio::PlaySE(TinyAudio::SE::Purchase);
    if (CoinCounterText::instance)
        CoinCounterText::instance->UpdateText(true);
    std::vector<bool>& owned = type == SkinSystem::Type::Skin ? save.hasSkins : save.hasBackgrounds;
    if (skinId >= 0) {
        // The list may be shorter than the id needs: id 5 with three entries grows it to six, with
        // 3 and 4 staying unowned.
        if (static_cast<std::size_t>(skinId) >= owned.size())
            owned.resize(static_cast<std::size_t>(skinId) + 1, false);
        owned[static_cast<std::size_t>(skinId)] = true;
    }
    // Equipping saves the coins, the owned flag and the equipped id together.
    skinButton->Unlock();
}

void PurchaseButton::Hide() {
    sceneObject().SetActive(false);
}

}  // namespace wp
