// The shop's picture of the skin the avatar wears now: it follows every equip at once.
#pragma once

#include "platform/Component.h"

namespace wp {

class SkinPreview : public Component {
protected:
    // Runs before the first frame and every frame after it: an equip changes the save record at once.
    void OnBeforeFirstFrame() override { Show(); }
    void OnFrame() override { Show(); }

private:
    void Show();
};

}  // namespace wp
