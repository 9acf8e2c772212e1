/*
 * Fills in the label at once but leaves the reveal and the coin count to a delayed Appear.
 */
#include "game/progress/GetCoinsPanel.h"

#include <charconv>

#include "game/progress/CoinCounterText.h"
#include "platform/ui/Widgets.h"

namespace wp {

void GetCoinsPanel::Show(std::int32_t c, float t) {
    if (text) {
        // Room for the plus sign and the longest 32-bit number, 11 characters with its minus; 200
        // becomes "+200".
        char label[16] = {'+'};
        const auto end = std::to_chars(label + 1, label + sizeof label, c).ptr;
        text->text.assign(label, end);
    }
    CallLater(&GetCoinsPanel::Appear, t + kExtraDelay);
}

void GetCoinsPanel::Appear() {
    sceneObject().SetActive(true);
    if (CoinCounterText::instance)
        CoinCounterText::instance->UpdateText(true);
}

}  // namespace wp
