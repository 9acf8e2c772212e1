// The canvas of the hard-level offer dialog.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class HardLevelCanvas : public Component {};

}  // namespace wp
