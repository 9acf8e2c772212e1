/*
 * Maps between the world and the screen. The projection matrix, the screen rays and Projection
 * take their numbers from lens(), which bounds the public fields first, so a change to those
 * limits reaches them together. Projection copies pose, lens and screen size when it is built and
 * must be built again after any of them changes.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace wp {

float Camera::aspect() const {
    const Screen& s = engine().screen;
    // A screen without height gives 1 instead of a division by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Camera::Lens Camera::lens() const {
    Lens l;
    l.orthographic = orthographic;
    if (orthographic) {
        l.halfHeight = std::max(orthographicSize, 1e-4f);
    } else {
        // The cached angle starts at -1, so the default 60 degrees misses it and stores tan(30
        // degrees), about 0.577. The clamp keeps the tangent above zero and finite.
        if (fieldOfView != tanFieldOfView_) {
            tanHalfHeight_ = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
            tanFieldOfView_ = fieldOfView;
        }
        l.halfHeight = tanHalfHeight_;
    }
    l.aspect = aspect();
    l.nearClip = std::max(nearClipPlane, 1e-3f);
    // The far plane is pushed beyond the near one because projectionMatrix divides by their
    // difference.
    l.farClip = std::max(farClipPlane, l.nearClip + 1e-3f);
    return l;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Quaternion inv = Quaternion::Inverse(transform().rotation());
    Matrix4x4 r = Matrix4x4::TRS({}, inv, Vector3::One());
    // Undoes the pose: the position is negated and then turned by the inverse rotation, so the
    // camera's own position maps to the origin.
    Vector3 t = inv * (-transform().position());
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Camera::projectionMatrix() const {
    const Lens l = lens();
    const float n = l.nearClip, f = l.farClip;
    Matrix4x4 p;
    if (l.orthographic) {
        p.at(0, 0) = 1 / (l.halfHeight * l.aspect);
        p.at(1, 1) = 1 / l.halfHeight;
        p.at(2, 2) = 2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
    } else {
        float t = 1 / l.halfHeight;
        p.at(0, 0) = t / l.aspect;
        p.at(1, 1) = t;
        // Depth must run from -1 at the near plane to 1 at the far one after the division by w.
        // With n = 1 and f = 3 the row is 2z - 3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
        p.at(2, 2) = (f + n) / (f - n);
        p.at(2, 3) = -2 * f * n / (f - n);
        p.at(3, 2) = 1;
        p.at(3, 3) = 0;
    }
    return p;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Screen& s = engine().screen;
    const Lens l = lens();
    float nx = 2.0f * screen.x / static_cast<float>(s.width) - 1.0f;
    // Pixel y grows downward and view y upward, hence the flip: on a screen 800 pixels high, y = 0
    // gives 1 and y = 800 gives -1.
    float ny = 1.0f - 2.0f * screen.y / static_cast<float>(s.height);
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    if (l.orthographic) {
        Vector3 local{nx * l.halfHeight * l.aspect, ny * l.halfHeight, l.nearClip};
        return {t.position() + rot * local, rot * Vector3::Forward()};
    }
    Vector3 dir{nx * l.halfHeight * l.aspect, ny * l.halfHeight, 1.0f};
    // dir has a z of 1, so scaling it by the near clip puts the origin on the near plane.
    // Normalising makes distances along the ray world units.
    return {t.position() + rot * (dir * l.nearClip), (rot * dir).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return Projection(*this).WorldToScreenPoint(world);
}

Camera::Projection::Projection(const Camera& camera)
    : lens_(camera.lens()),
      inverseRotation_(Quaternion::Inverse(camera.transform().rotation())),
      turned_(!(inverseRotation_ == Quaternion::Identity())),
      position_(camera.transform().position()),
      width_(static_cast<float>(camera.engine().screen.width)),
      height_(static_cast<float>(camera.engine().screen.height)) {}

Camera::Projection::Extent Camera::Projection::ScreenExtent(Vector3 lo, Vector3 hi) const {
    const Vector3 a = lo - position_, b = hi - position_;
    // The depth limit is the one below which WorldToScreenPoint stops dividing by z, so this
    // shortcut never meets such a corner.
    if (!turned_ && !lens_.orthographic && a.z > 1e-6f && b.z > 1e-6f) {
        // Unturned, with the box wholly in front: a corner's x on screen follows from its x and depth alone
        // and its y from its y and depth, so four pairs of each give the eight corners' very numbers.
        Extent e{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const float z : {a.z, b.z}) {
            const float across = z * lens_.halfHeight * lens_.aspect, up = z * lens_.halfHeight;
            for (const float x : {a.x, b.x}) {
                const float sx = (x / across + 1.0f) * 0.5f * width_;
                e.min.x = std::min(e.min.x, sx);
                e.max.x = std::max(e.max.x, sx);
            }
            for (const float y : {a.y, b.y}) {
                const float sy = (1.0f - y / up) * 0.5f * height_;
                e.min.y = std::min(e.min.y, sy);
                e.max.y = std::max(e.max.y, sy);
            }
        }
        return e;
    }
    Extent e{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    // Each bit of i picks hi or lo for one axis: i = 5 is hi x, lo y, hi z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 p =
            WorldToScreenPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
    }
    return e;
}

}  // namespace wp
