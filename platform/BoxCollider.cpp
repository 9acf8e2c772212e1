/*
 * Moves the ray into the box's local space and narrows the stretch of it that lies between all
 * three pairs of faces.
 */
#include "platform/BoxCollider.h"

#include <limits>

#include "platform/Transform.h"

namespace wp {

float BoxCollider::Intersect(const Ray& ray) const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // A zero scale would divide by zero below, so a flattened box counts as missed.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return -1;
    Quaternion inv = Quaternion::Inverse(t.rotation());
    // Into the box's local space; a linear map keeps the ray parameter equal to the world distance.
    Vector3 o = inv * (ray.origin - t.position());
    Vector3 d = inv * ray.direction;
    o = {o.x / scale.x, o.y / scale.y, o.z / scale.z};
    d = {d.x / scale.x, d.y / scale.y, d.z / scale.z};
    float lo[3] = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.z - size.z * 0.5f};
    float hi[3] = {center.x + size.x * 0.5f, center.y + size.y * 0.5f, center.z + size.z * 0.5f};
    float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    // Starting at 0 ignores what lies behind the origin and gives 0 for an origin inside.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < lo[i] || os[i] > hi[i]) return -1;
            continue;
        }
        // With origin -5, direction 1 and faces at -0.5 and 0.5 this gives 4.5 and 5.5; a negative
        // direction swaps the two.
        float t1 = (lo[i] - os[i]) / ds[i], t2 = (hi[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

}  // namespace wp
