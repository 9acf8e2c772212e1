// A non-owning reference to a scene object or component that reads as empty once its target is destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace wp {

class ObjectMemory;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of everything a Ref can point at: scene objects and components. The shared lifetime is made when the
// first reference (or anything else that must outlive the object) asks for it: most objects of a scene are
// never referred to, and their creation and teardown then cost no extra allocation.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (lifetime_)
            lifetime_->alive = false;
    }

    // Scene objects and components come and go by the hundred at every scene load: the engine makes them in
    // its ObjectMemory, `new (memory) T(...)`, which keeps their blocks for the next ones. A plain new takes
    // the allocator's memory; either is released by a plain delete.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, ObjectMemory& memory);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, ObjectMemory& memory) noexcept;  // a constructor that throws
    // An over-aligned class goes to the allocator's aligned forms.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment, ObjectMemory&) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* p, std::align_val_t alignment) noexcept {
        ::operator delete(p, alignment);
    }
    static void operator delete(void* p, std::align_val_t alignment, ObjectMemory&) noexcept {
        ::operator delete(p, alignment);
    }

    bool IsAlive() const { return alive_; }
    const std::shared_ptr<Lifetime>& lifetime() const {
        if (!lifetime_) {
            lifetime_ = std::make_shared<Lifetime>();
            lifetime_->alive = alive_;
        }
        return lifetime_;
    }

protected:
    void MarkDestroyed() {
        alive_ = false;
        if (lifetime_)
            lifetime_->alive = false;
    }

private:
    bool alive_ = true;
    mutable std::shared_ptr<Lifetime> lifetime_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->lifetime() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : ptr_(other.get()), life_(other.get() ? other.get()->lifetime() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Two references are equal when they read the same target (both empty counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Lifetime> life_;
};

}  // namespace wp
