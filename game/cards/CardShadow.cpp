#include "game/cards/CardShadow.h"

#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace wp {

float CardShadow::Width() const {
    if (!body)
        return 1;
    // The body turns about its own Z axis: its X axis, turned, shows its width across the table.
    const Vector3 across = body->transform().localRotation() * Vector3::Right();
    return std::abs(across.x);
}

void CardShadow::OnFrame() {
    Vector3 s = transform().localScale();
    transform().SetLocalScale({Width(), s.y, s.z});
}

}  // namespace wp
