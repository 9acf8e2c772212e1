// The size of the drawing surface in pixels, and the frame pacing the game asks for.
#pragma once

namespace wp {

struct Screen {
    // The interface is laid out in units of a 720 x 1280 phone screen. A window shows a unit at the size that
    // keeps the phone's short side across its own short side and the long side along its long side, so that a
    // phone turned on its side keeps its buttons at the size a finger needs, and nothing grows past the window.
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;
    // Pixels per layout unit of a `width` x `height` window.
    static float ScaleFor(int width, int height) {
        if (width <= 0 || height <= 0)
            return 1.0f;
        float shortSide = static_cast<float>(width < height ? width : height);
        float longSide = static_cast<float>(width < height ? height : width);
        float a = shortSide / kReferenceWidth, b = longSide / kReferenceHeight;
        return a < b ? a : b;
    }
    // Height in pixels of the ad banner strip along the bottom edge, as the smart banner sizes itself by the
    // screen's height in device points (two layout units each): 32 points up to 400, 50 up to 720, 90 above.
    // It is reserved whether or not an ad has loaded into it yet.
    static float BannerHeight(int width, int height) {
        float unit = ScaleFor(width, height), points = static_cast<float>(height) / (2 * unit);
        return 2 * unit * (points <= 400 ? 32.0f : points <= 720 ? 50.0f : 90.0f);
    }

    int width = 720;
    int height = 1280;
    float dpi = 160;
    // Frame pacing requested by the game; the back end honours it.
    int vSyncCount = 1;        // 0: do not wait for the vertical blank
    int targetFrameRate = -1;  // frames per second; -1: the back end's default
};

}  // namespace wp
