// Ray casts against the box colliders of active objects (the engine's registry of them, not a scene walk).
#pragma once

#include "platform/Math.h"
#include "platform/Ray.h"
#include "platform/Ref.h"

namespace wp {

class BoxCollider;
class Engine;

struct RaycastHit {
    Ref<BoxCollider> collider;
    Vector3 point{};
    float distance = 0;
};

class Physics {
public:
    // The nearest hit within `maxDistance` on every layer but the one that ignores ray casts.
    static bool Raycast(Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit);
};

}  // namespace wp
