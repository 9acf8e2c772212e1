// A perspective or orthographic camera: the one model of how the world reaches the screen. Screen-point rays
// for input and the view and projection the back end draws with both come from `lens()`, so a tap lands on
// the pixel that shows it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/Ray.h"

namespace wp {

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in ascending depth
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearColor = true;  // false: draw over what lower-depth cameras drew
    // The layers this camera draws, one bit per SceneObject layer; every layer by default.
    unsigned cullingMask = ~0u;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    // The fields above as the camera actually uses them: clip planes kept in front of the eye and apart, the
    // view never folded flat. Every ray and every drawn pixel goes through these numbers.
    struct Lens {
        bool orthographic;
        float halfHeight;  // orthographic: world units; perspective: tan(half the field of view)
        float aspect;      // width over height
        float nearClip, farClip;
    };
    Lens lens() const;

    // Width over height of the screen this camera draws to.
    float aspect() const;
    // World to camera space: +Z forward, +Y up, +X right.
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to GL clip space for the current screen.
    Matrix4x4 projectionMatrix() const;
    // Screen pixels (origin top-left, y down) to a world ray starting on the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;
    // World point to screen pixels (origin top-left); z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The camera's pose, lens and screen taken once, for projecting many points while none of them changes
    // (a layout frames a box corner by corner): the same numbers as WorldToScreenPoint, point for point.
    class Projection {
    public:
        explicit Projection(const Camera& camera);
        Vector3 WorldToScreenPoint(Vector3 world) const {
            Vector3 v = world - position_;
            if (turned_)
                v = inverseRotation_ * v;
            float nx, ny;
            if (lens_.orthographic) {
                nx = v.x / (lens_.halfHeight * lens_.aspect);
                ny = v.y / lens_.halfHeight;
            } else {
                if (v.z <= 1e-6f)
                    return {-1, -1, v.z};
                nx = v.x / (v.z * lens_.halfHeight * lens_.aspect);
                ny = v.y / (v.z * lens_.halfHeight);
            }
            return {(nx + 1.0f) * 0.5f * width_, (1.0f - ny) * 0.5f * height_, v.z};
        }
        // The screen extent of the eight corners of the world box from `lo` to `hi` (x right, y down): the
        // least and greatest of what WorldToScreenPoint gives for them.
        struct Extent {
            Vector2 min, max;
        };
        Extent ScreenExtent(Vector3 lo, Vector3 hi) const;

    private:
        Lens lens_;
        Quaternion inverseRotation_;
        bool turned_;  // false: the identity rotation, which leaves every point as it is
        Vector3 position_;
        float width_, height_;
    };

private:
    // tan(half the field of view) for the field of view it was worked out for: projections come in bursts
    // (a layout frames a stage corner by corner) while the field of view seldom changes.
    mutable float tanFieldOfView_ = -1;
    mutable float tanHalfHeight_ = 0;
};

}  // namespace wp
