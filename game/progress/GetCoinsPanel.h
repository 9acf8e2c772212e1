// A small panel that shows "+" and an amount of coins, then counts the coin label up.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Text;

class GetCoinsPanel : public Component {
public:
    static constexpr float kExtraDelay = 0.25f;  // seconds added to the caller's delay

    // Set by the layout: the amount label. The panel's object is inactive in the layout.
    Ref<Text> text;

    // Writes "+c" now; after t + kExtraDelay seconds shows the panel and counts the coin label up.
    void Show(std::int32_t c, float t);

private:
    void Appear();
};

}  // namespace wp
