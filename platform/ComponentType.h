// Component types told apart by an address per class instead of by run-time type names: the lookups that run
// every frame (GetComponent, the colliders of a ray cast) compare two pointers, and the answer for a base
// class, or for a class a component is not, is worked out once per pair of types and then remembered.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace wp {

class Component;

// One distinct address per type.
template <class T>
inline constexpr char kComponentTypeKey = 0;

template <class T>
constexpr const void* ComponentTypeKeyOf() {
    return &kComponentTypeKey<T>;
}

// The key of the class the component was made as; null when it was not made through AddComponent.
const void* ComponentMadeAs(const Component& c);

// Whether `c` is a T. An exact type compares keys (for a final T that is the whole answer); anything else
// asks the run-time type once per pair of types on this thread.
template <class T>
bool IsComponentOfType(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        const void* made = ComponentMadeAs(c);
        if (made == ComponentTypeKeyOf<T>())
            return true;
        if (!made)
            return dynamic_cast<const T*>(&c) != nullptr;
        if constexpr (std::is_final_v<T>)
            return false;  // made as another class, which cannot derive from T
        // Few types are ever asked about as another: a short list per asked type is enough.
        thread_local std::vector<std::pair<const void*, bool>> known;
        for (const auto& [key, is] : known)
            if (key == made)
                return is;
        const bool is = dynamic_cast<const T*>(&c) != nullptr;
        known.emplace_back(made, is);
        return is;
    }
}

}  // namespace wp
