// The HUD button that abandons the level and deals it again from scratch.
#pragma once

#include "platform/Component.h"

namespace wp {

class RefreshButton : public Component {
public:
    // Click handler; inert while a result is shown.
    void OnRefresh();
};

}  // namespace wp
