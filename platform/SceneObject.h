// A named node of a scene: transform, tag, layer, active flag, components and children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentType.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace wp {

class Component;
class Engine;
class Scene;

class SceneObject : public Object {
public:
    // The layer that ray casts skip.
    static constexpr int kIgnoreRaycastLayer = 2;

    SceneObject(Engine& engine, std::string name, SceneObject* parent);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }
    SceneObject* parent() const { return parent_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and destruction, so that the per-frame passes can ask it cheaply.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating an object whose components were never created runs their creation hooks.
    void SetActive(bool active);

    // Adds a child object; it joins the hook cycle when this object does.
    SceneObject& CreateChild(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // The first descendant (depth first) with this name, or null.
    SceneObject* FindChild(std::string_view name);

    // A new object in its engine's object memory.
    static std::unique_ptr<SceneObject> New(Engine& engine, std::string name, SceneObject* parent);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        std::unique_ptr<T> c(new (Memory()) T(std::forward<Args>(args)...));
        T& ref = *c;
        Attach(std::move(c), ComponentTypeKeyOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (IsComponentOfType<T>(*c))
                return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() {
        if (T* t = GetComponent<T>())
            return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) {
        for (auto& c : components_)
            if (IsComponentOfType<T>(*c))
                out.push_back(static_cast<T*>(c.get()));
        for (auto& ch : children_)
            ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // True once the object has joined a running scene (its creation hooks may have run).
    bool awake() const { return awake_; }
    bool destroyed() const { return !IsAlive(); }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c, const void* typeKey);
    ObjectMemory& Memory() const;
    // Recomputes the cached hierarchy flag of this object and its subtree from the parent's.
    void UpdateActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // this object and every ancestor active, and not destroyed
    bool awake_ = false;
    SceneObject* parent_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace wp
