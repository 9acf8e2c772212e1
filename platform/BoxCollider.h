// An oriented box that ray casts can hit: centre and size in the object's local space.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace wp {

class BoxCollider final : public Component {
public:
    Vector3 center{};
    Vector3 size = Vector3::One();

    // Distance along `ray` to the box's surface (0 when the origin is inside), or a negative value.
    float Intersect(const Ray& ray) const;
};

}  // namespace wp
