// The size of the drawing surface in pixels, and the frame pacing the game asks for.
#pragma once

namespace wp {

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 160;
    // Frame pacing requested by the game; the back end honours it.
    int vSyncCount = 1;        // 0: do not wait for the vertical blank
    int targetFrameRate = -1;  // frames per second; -1: the back end's default
};

}  // namespace wp
