#include "platform/Physics.h"

#include "platform/BoxCollider.h"
#include "platform/Engine.h"

namespace wp {

bool Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit) {
    // Only what can be hit: the engine keeps its colliders, so a tap costs the colliders, not the scene.
    BoxCollider* best = nullptr;
    float bestDistance = maxDistance + 1;
    for (BoxCollider* box : engine.colliders()) {
        if (!box->enabled || !box->IsAlive())
            continue;
        const SceneObject& o = box->sceneObject();
        if (!o.activeInHierarchy() || o.layer() == SceneObject::kIgnoreRaycastLayer)
            continue;
        const float d = box->Intersect(ray);
        if (d >= 0 && d <= maxDistance && d < bestDistance) {
            best = box;
            bestDistance = d;
        }
    }
    if (!best)
        return false;
    hit.collider = Ref<BoxCollider>(best);
    hit.distance = bestDistance;
    hit.point = ray.GetPoint(bestDistance);
    return true;
}

}  // namespace wp
