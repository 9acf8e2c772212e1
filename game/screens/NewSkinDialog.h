// The panel of the new-skin offer, inside its canvas.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class NewSkinDialog : public Component {};

}  // namespace wp
