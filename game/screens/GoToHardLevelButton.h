// The button of the hard-level dialog that would start a hard level.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class GoToHardLevelButton : public Component {};

}  // namespace wp
