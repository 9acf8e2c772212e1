// Whether anything on the screen still moves by itself: what a host asks before it stops drawing a frame that
// would look as the last one did. Shared by the desktop window and the web page.
#pragma once

namespace wp {
class Engine;
}

namespace wp::desktop {

// True while a tween runs or a particle effect of either scene plays.
bool SceneMoving(const Engine& engine);

}  // namespace wp::desktop
