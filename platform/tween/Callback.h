// A small callable stored inside a tween, so that starting a tween with a completion callback never
// allocates: anything bigger than a few pointers is refused at compile time.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace wp {

class Callback {
public:
    // Room for a lambda capturing about six pointers (or `this` and a couple of vectors).
    static constexpr std::size_t kCapacity = 48;

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_v<std::decay_t<F>&>)
        Callback(F&& f) {  // NOLINT: converting on purpose, so that lambdas pass straight in
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapacity,
                      "callback captures too much for a tween: capture a pointer to the state instead");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callback needs an unusual alignment");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "callback must be nothrow-movable");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        invoke_ = [](void* p) { (*static_cast<Fn*>(p))(); };
        manage_ = [](void* dst, void* src) {
            Fn* from = static_cast<Fn*>(src);
            if (dst)
                ::new (dst) Fn(std::move(*from));
            from->~Fn();
        };
    }
    Callback(Callback&& other) noexcept { MoveFrom(other); }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()() {
        if (invoke_)
            invoke_(storage_);
    }
    void Reset() {
        if (manage_)
            manage_(nullptr, storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    void MoveFrom(Callback& other) {
        if (!other.invoke_)
            return;
        other.manage_(storage_, other.storage_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    alignas(std::max_align_t) std::byte storage_[kCapacity];
    void (*invoke_)(void*) = nullptr;
    // Moves the callable from src into dst (when dst is not null) and destroys it in src.
    void (*manage_)(void* dst, void* src) = nullptr;
};

}  // namespace wp
