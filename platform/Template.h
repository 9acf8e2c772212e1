// A scene template: a named builder that makes an object carrying a T. Instantiate it through the engine.
#pragma once

#include <functional>
#include <string>

namespace wp {

class SceneObject;

template <class T>
class Template {
public:
    // Fills the new root object (components, children, field values) and returns its T.
    using Builder = std::function<T&(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }
    T& Build(SceneObject& root) const { return build_(root); }

private:
    std::string name_;
    Builder build_;
};

}  // namespace wp
