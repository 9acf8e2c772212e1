// Shipped data and generated art, looked up by name: text assets from the resources folder, and the
// pictures, meshes and templates that the game's art code registers at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/Template.h"

namespace wp {

class ParticleEffect;
struct Mesh;
struct Sound;

// RGBA pixels, 8 bits a channel, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Resources {
public:
    // Environment variable that overrides the resources folder.
    static constexpr const char* kEnvironmentVariable = "WARDROBE_PAIRS_RESOURCES";

    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
    // The folder given by the flag (an empty one counts as not given), else the environment variable, else
    // the one found from where the running program lies (see `Locate`), else "resources" in the working
    // folder.
    static std::filesystem::path Resolve(const std::optional<std::string>& flag);
    // The resources folder that belongs to the program at `program`: an installed game keeps it in
    // <prefix>/share/wardrobe-pairs/resources beside <prefix>/games (or <prefix>/bin); a program built inside
    // the source tree finds the tree's own resources folder above it. Nothing when neither is there.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& program);

    // The DejaVu font file the labels are drawn with: the copy installed beside the resources folder
    // (<prefix>/share/wardrobe-pairs/fonts), else the system's.
    std::filesystem::path FontFile(bool bold) const;

    const std::filesystem::path& root() const { return root_; }
    // Larger than any text asset the game ships.
    static constexpr std::size_t kMaxTextBytes = 1 << 20;
    // The text of the asset `name` (file `name`.json in the resources folder), or why not: missing, not a
    // regular file, larger than kMaxTextBytes, unreadable.
    Result<std::string> LoadText(const std::string& name) const;

    void RegisterImage(const std::string& name, std::shared_ptr<const Bitmap> bitmap) {
        images_[name] = std::move(bitmap);
    }
    std::shared_ptr<const Bitmap> FindImage(const std::string& name) const;
    void RegisterMesh(const std::string& name, std::shared_ptr<const Mesh> mesh) {
        meshes_[name] = std::move(mesh);
    }
    std::shared_ptr<const Mesh> FindMesh(const std::string& name) const;
    void RegisterSound(const std::string& name, std::shared_ptr<const Sound> sound) {
        sounds_[name] = std::move(sound);
    }
    // Null when no such sound is registered.
    std::shared_ptr<const Sound> FindSound(const std::string& name) const;

    void RegisterParticleTemplate(const std::string& name, Template<ParticleEffect> t) {
        particleTemplates_[name] = std::move(t);
    }
    // Everything registered, by name.
    const std::map<std::string, std::shared_ptr<const Bitmap>>& images() const { return images_; }
    const std::map<std::string, std::shared_ptr<const Mesh>>& meshes() const { return meshes_; }
    // An empty template when no such name is registered.
    const Template<ParticleEffect>& FindParticleTemplate(const std::string& name) const;

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Bitmap>> images_;
    std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<const Sound>> sounds_;
    std::map<std::string, Template<ParticleEffect>> particleTemplates_;
};

}  // namespace wp
