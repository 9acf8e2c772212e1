// One loaded scene: the root objects it owns. Scenes are built from code by the builders registered in Scenes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    // For scene builders: the object joins the hook cycle when the built scene starts.
    SceneObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // The first object with this name, searched depth first through every root.
    SceneObject* Find(std::string_view name) const;

private:
    friend class Engine;
    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace wp
