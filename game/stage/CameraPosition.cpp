/*
 * Picks one of three framings from height divided by width.
 */
#include "game/stage/CameraPosition.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace wp {

void CameraPosition::Init() {
    const Screen& screen = engine().screen;
    // Compared as 32-bit floats, so that a 1080 x 1350 screen is exactly 1.25.
    const float r = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    Vector3 position{0, 3.9f, -2.3f};
    float size = 4.85f;
    // A 1080 x 1920 screen gives about 1.778, just under the 1.78 limit, and keeps the defaults
    // above; 1080 x 2400 gives about 2.22 and gets size 5.45.
    if (r == 1.25f) {
        position = {0, 3.9f, -2.8f};
        size = 3.45f;
    } else if (r > 1.78f) {
        position = {0, 3.9f, -2.8f};
        size = 5.45f;
    }
    transform().SetPosition(position);
    transform().SetEulerAngles({80, 0, 0});
    if (auto* camera = GetComponent<Camera>())
        camera->orthographicSize = size;
}

}  // namespace wp
