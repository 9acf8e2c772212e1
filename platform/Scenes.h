// Scene builders registered by name, and the deferred load of one of them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wp {

class Scene;

class Scenes {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(std::string name, Builder build) { builders_[std::move(name)] = std::move(build); }
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Asks for `name` to be loaded at the end of the current frame; the last request of a frame wins.
    void Load(std::string name) { pending_ = std::move(name); }
    const std::optional<std::string>& pending() const { return pending_; }

private:
    friend class Engine;
    std::map<std::string, Builder> builders_;
    std::optional<std::string> pending_;
};

}  // namespace wp
