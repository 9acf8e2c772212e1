#include "platform/Camera.h"

#include "platform/Engine.h"

namespace wp {

float Camera::aspect() const {
    const Screen& s = engine().screen;
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Screen& s = engine().screen;
    float nx = 2.0f * screen.x / static_cast<float>(s.width) - 1.0f;
    float ny = 1.0f - 2.0f * screen.y / static_cast<float>(s.height);
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    if (orthographic) {
        Vector3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return {t.position() + rot * local, rot * Vector3::Forward()};
    }
    float h = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vector3 dir{nx * h * aspect(), ny * h, 1.0f};
    return {t.position() + rot * (dir * nearClipPlane), (rot * dir).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Screen& s = engine().screen;
    const Transform& t = transform();
    Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        float h = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        if (v.z <= 1e-6f) return {-1, -1, v.z};
        nx = v.x / (v.z * h * aspect());
        ny = v.y / (v.z * h);
    }
    return {(nx + 1.0f) * 0.5f * static_cast<float>(s.width), (1.0f - ny) * 0.5f * static_cast<float>(s.height), v.z};
}

}  // namespace wp
