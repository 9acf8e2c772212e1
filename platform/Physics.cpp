#include "platform/Physics.h"

#include "platform/BoxCollider.h"
#include "platform/Engine.h"

namespace wp {

namespace {
void CastInto(SceneObject& o, const Ray& ray, float maxDistance, BoxCollider*& best, float& bestDistance) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (o.layer() != SceneObject::kIgnoreRaycastLayer) {
        for (auto& c : o.components()) {
            auto* box = dynamic_cast<BoxCollider*>(c.get());
            if (!box || !box->enabled) continue;
            float d = box->Intersect(ray);
            if (d >= 0 && d <= maxDistance && d < bestDistance) {
                best = box;
                bestDistance = d;
            }
        }
    }
    for (auto& ch : o.children()) CastInto(*ch, ray, maxDistance, best, bestDistance);
}
}  // namespace

bool Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit) {
    BoxCollider* best = nullptr;
    float bestDistance = maxDistance + 1;
    for (auto& r : engine.activeScene()->roots()) CastInto(*r, ray, maxDistance, best, bestDistance);
    for (auto& r : engine.surviving().roots()) CastInto(*r, ray, maxDistance, best, bestDistance);
    if (!best) return false;
    hit.collider = Ref<BoxCollider>(best);
    hit.distance = bestDistance;
    hit.point = ray.GetPoint(bestDistance);
    return true;
}

}  // namespace wp
