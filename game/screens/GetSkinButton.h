// The button of the new-skin dialog that would take the offered skin.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class GetSkinButton : public Component {};

}  // namespace wp
