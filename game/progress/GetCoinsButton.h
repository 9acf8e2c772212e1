// Marks the button that would offer coins for a video; the game gives it no behaviour.
#pragma once

#include "platform/Component.h"

namespace wp {

class GetCoinsButton : public Component {};

}  // namespace wp
