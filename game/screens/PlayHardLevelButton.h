// The button that would pay for a hard level with a rewarded video.
#pragma once

#include "platform/Component.h"

namespace wp {

// Laid out in the screens so that the dialog has its place; no flow of the game opens it yet.
class PlayHardLevelButton : public Component {};

}  // namespace wp
