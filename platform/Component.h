// Base of every game component: the hooks the engine calls and the delayed calls bound to the component.
#pragma once

#include <cstdint>

#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace wp {

class Engine;
class Transform;

// Hooks, in the order the engine calls them on one component:
//   OnCreated           once, when its object first becomes active in a running scene
//   OnBeforeFirstFrame  once, at the start of the first frame after creation
//   OnFrame             every frame while its object is active and the component enabled
//   OnPause / OnFocus   when the application is paused or resumed, focused or unfocused (on change; the
//                       launch's focus arrives in the first frame, before the first-frame hooks)
//   OnDestroyed         once, when its object is removed at the end of the frame it was destroyed in
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // A disabled component gets no every-frame hook.
    bool enabled = true;

    // Ordinary member operation that a delayed call can name.
    using Operation = void (Component::*)();

protected:
    virtual void OnCreated() {}
    virtual void OnBeforeFirstFrame() {}
    // The base does nothing; the engine notes that once and stops calling it, so components without an
    // every-frame hook cost nothing per frame. An override must not call it.
    virtual void OnFrame() { frameHookUnused_ = true; }
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnDestroyed() {}

    // Runs `op` on this component once after `seconds` of game time; dropped if the object is destroyed
    // first.
    template <class T>
    void CallLater(void (T::*op)(), float seconds) {
        ScheduleCall(static_cast<Operation>(op), seconds, -1.0f);
    }
    // Runs `op` after `first` seconds and then every `every` seconds, for as long as the object exists.
    template <class T>
    void CallRepeating(void (T::*op)(), float first, float every) {
        ScheduleCall(static_cast<Operation>(op), first, every);
    }
    // Drops the pending calls of `op` on this component.
    template <class T>
    void CancelCall(void (T::*op)()) {
        CancelScheduled(static_cast<Operation>(op));
    }
    template <class T>
    bool IsCallPending(void (T::*op)()) const {
        return IsScheduled(static_cast<Operation>(op));
    }

private:
    friend class Engine;
    friend class SceneObject;
    void ScheduleCall(Operation op, float first, float every);
    void CancelScheduled(Operation op);
    bool IsScheduled(Operation op) const;

    friend const void* ComponentMadeAs(const Component& c);

    SceneObject* object_ = nullptr;
    const void* typeKey_ = nullptr;  // the class it was made as (ComponentTypeKeyOf), for cast-free lookups
    std::uint64_t order_ = 0;        // creation order; every-frame hooks run in it
    bool created_ = false;
    bool started_ = false;
    bool destroyedHookRun_ = false;
    bool frameHookUnused_ = false;  // the component has no every-frame hook of its own
};

inline const void* ComponentMadeAs(const Component& c) {
    return c.typeKey_;
}

}  // namespace wp
