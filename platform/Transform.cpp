/*
 * World-space values are worked out on each call by walking up the parent chain; nothing is
 * cached, so a moved parent shows in its children at once. The world setters convert back to local
 * values against the parent's pose at that moment.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

namespace wp {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

const std::shared_ptr<Lifetime>& Transform::lifetime() const { return owner_.lifetime(); }

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = parent();
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * world : world).Normalized();
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then translation: with scale 2, no rotation and position (5,0,0),
    // local (1,0,0) becomes (7,0,0).
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
    // A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace wp
