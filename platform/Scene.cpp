/*
 * Adds root objects to a scene and finds objects by name, testing each root before its
 * descendants.
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace wp {

// Defined here because deleting the roots needs the complete SceneObject, which the header only
// declares.
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    roots_.push_back(SceneObject::New(engine_, std::move(name), nullptr));
    return *roots_.back();
}

SceneObject* Scene::Find(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->name() == name) return r.get();
        if (SceneObject* o = r->FindChild(name)) return o;
    }
    return nullptr;
}

}  // namespace wp
