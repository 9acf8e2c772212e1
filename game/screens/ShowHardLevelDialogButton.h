// The HUD button that would open the hard-level dialog.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class ShowHardLevelDialogButton : public Component {};

}  // namespace wp
