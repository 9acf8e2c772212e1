/*
 * Builds and tears down the object tree, in which each object owns its children and components.
 * Attach binds a component to its object and hands it to the engine. A change of the active flag
 * is pushed down the subtree into a cached flag, so readers need not walk up the parents.
 */
#include "platform/SceneObject.h"

#include "platform/Component.h"
#include "platform/Engine.h"

namespace wp {

SceneObject::SceneObject(Engine& engine, std::string name, SceneObject* parent)
    : engine_(engine), name_(std::move(name)), parent_(parent), transform_(*this) {}

std::unique_ptr<SceneObject> SceneObject::New(Engine& engine, std::string name, SceneObject* parent) {
    return std::unique_ptr<SceneObject>(new (engine.objectMemory_)
                                            SceneObject(engine, std::move(name), parent));
}

ObjectMemory& SceneObject::Memory() const {
    return engine_.objectMemory_;
}

SceneObject::~SceneObject() {
    // Children first, then components, so that a component never outlives the children it may point at.
    children_.clear();
    components_.clear();
}

void SceneObject::UpdateActiveInHierarchy() {
    // Relies on the parent's cached flag being current, hence the order from the top down. Under
    // an inactive parent, a child with activeSelf_ true still gets false.
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_ && !destroyed();
    for (auto& ch : children_)
        ch->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Refreshed before the engine is told, so that OnActivated finds the new flags in the whole
    // subtree.
    UpdateActiveInHierarchy();
    if (active)
        engine_.OnActivated(*this);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    if (children_.capacity() == 0)
        children_.reserve(4);  // most objects have a few children: one allocation for them
    children_.push_back(New(engine_, std::move(name), this));
    SceneObject& child = *children_.back();
    // A new object starts with awake_ false and activeInHierarchy_ true, so both are taken from
    // the parent; a child made under an inactive object is inactive at once.
    child.awake_ = awake_;
    child.activeInHierarchy_ = activeInHierarchy_;
    return child;
}

SceneObject* SceneObject::FindChild(std::string_view name) {
    for (auto& ch : children_) {
        if (ch->name_ == name)
            return ch.get();
        if (SceneObject* o = ch->FindChild(name))
            return o;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c, const void* typeKey) {
    c->object_ = this;
    c->typeKey_ = typeKey;
    // Taken before the move below, which leaves c null.
    Component& ref = *c;
    if (components_.capacity() == 0)
        components_.reserve(4);  // most objects have a few components: one allocation for them
    components_.push_back(std::move(c));
    engine_.Register(ref);
}

}  // namespace wp
