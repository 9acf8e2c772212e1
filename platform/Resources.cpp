#include "platform/Resources.h"

#include <cstdlib>

#include "platform/FileInput.h"

#ifndef WP_RESOURCES_DIR
#define WP_RESOURCES_DIR "resources"
#endif

namespace wp {

std::filesystem::path Resources::Resolve(const std::optional<std::string>& flag) {
    if (flag && !flag->empty())
        return *flag;
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
        return env;
    return WP_RESOURCES_DIR;
}

std::optional<std::string> Resources::LoadText(const std::string& name, std::string* error) const {
    FileInput::Result file = FileInput::Read(root_ / (name + ".json"), kMaxTextBytes);
    if (!file.ok()) {
        if (error)
            *error = file.error;
        return std::nullopt;
    }
    return std::move(file.text);
}

std::shared_ptr<const Bitmap> Resources::FindImage(const std::string& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : it->second;
}

std::shared_ptr<const Mesh> Resources::FindMesh(const std::string& name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

const Template<ParticleEffect>& Resources::FindParticleTemplate(const std::string& name) const {
    static const Template<ParticleEffect> kNone;
    auto it = particleTemplates_.find(name);
    return it == particleTemplates_.end() ? kNone : it->second;
}

}  // namespace wp
