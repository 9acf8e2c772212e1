// The canvas of the dialog that offers a new skin.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class NewSkinCanvas : public Component {};

}  // namespace wp
