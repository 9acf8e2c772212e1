// The purchase button inside a locked shop item: shows the price by its picture and buys the item.
#pragma once

#include <cstdint>
#include <string>

#include "game/progress/SkinSystem.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Image;
class SkinButton;

class PurchaseButton : public Component {
public:
    SkinSystem::Type type = SkinSystem::Type::None;  // copied from the item by Init
    std::int32_t skinId = 0;                         // copied from the item by Init
    // Set by the template.
    Ref<SkinButton> skinButton;  // the item this button belongs to
    std::string price500Sprite;  // the picture shown when the price is the premium price
    // The price tag's picture; the button's own when not set. The tag may be smaller than the button, which
    // can take the presses of the whole item.
    Ref<Image> picture;

    // The picture that shows the price.
    Image* Picture();

    // Shows the button for `price` coins and binds its press to OnPurchase(price).
    void Init(std::int32_t price, SkinSystem::Type kind);
    // Buys the item for `p` coins and equips it; with too few coins only reports the tap and shakes the
    // coin counter.
    void OnPurchase(std::int32_t p);
    // Deactivates the button's object.
    void Hide();

private:
    std::int32_t price_ = 0;  // coins, as given to Init
    bool bound_ = false;      // the press handler is added once, however often Init runs
};

}  // namespace wp
