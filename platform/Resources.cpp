/*
 * Finds the resources folder and serves assets by name. Resolve picks the folder and falls back on
 * Locate, which recognises one by its Parameters.json. LoadText reads from disk on each call,
 * while pictures, meshes, sounds and particle templates come from in-memory maps that the Register
 * methods fill, so a lookup made before registration finds nothing.
 */
#include "platform/Resources.h"

#include <cstdlib>

#include "platform/FileInput.h"

#ifndef WP_SYSTEM_FONT_DIR
#define WP_SYSTEM_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace wp {

namespace {

namespace fs = std::filesystem;

bool HoldsTuningRecord(const fs::path& folder) {
    // With the error_code form, a folder that is missing or cannot be examined answers false
    // instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(folder / "Parameters.json", ec);
}

}  // namespace

std::filesystem::path Resources::Resolve(const std::optional<std::string>& flag) {
    if (flag && !flag->empty())
        return *flag;
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
        return env;
    std::error_code ec;
    // The link names the running executable, so the search does not depend on the working folder;
    // without /proc, ec is set and Locate is skipped.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto found = Locate(self))
            return *found;
    return "resources";
}

std::optional<std::filesystem::path> Resources::Locate(const std::filesystem::path& program) {
    const fs::path bin = program.parent_path();
    // For a program /usr/games/x, bin is /usr/games and the folder tried is
    // /usr/share/wardrobe-pairs/resources.
    if (fs::path installed = bin.parent_path() / "share" / "wardrobe-pairs" / "resources";
        HoldsTuningRecord(installed))
        return installed.lexically_normal();
    // A build folder lies a few levels inside the source tree (build/<preset>/app/desktop/...); the tree is
    // the first folder above that has both the resources and the top-level build script.
    fs::path folder = bin;
    // Tries bin itself and at most seven folders above it, stopping before the root. From
    // /src/build/dev/app/desktop, the fifth pass tests /src.
    for (int depth = 0; depth < 8 && !folder.empty() && folder != folder.root_path(); ++depth) {
        std::error_code ec;
        if (HoldsTuningRecord(folder / "resources") && fs::is_regular_file(folder / "CMakeLists.txt", ec))
            return (folder / "resources").lexically_normal();
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::filesystem::path Resources::FontFile(bool bold) const {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    if (fs::path installed = root_.parent_path() / "fonts" / file; fs::is_regular_file(installed, ec))
        return installed;
    return fs::path(WP_SYSTEM_FONT_DIR) / file;
}

Result<std::string> Resources::LoadText(const std::string& name) const {
    FileInput::Contents file = FileInput::Read(root_ / (name + ".json"), kMaxTextBytes);
    if (!file.ok())
        return Result<std::string>::Failure(std::move(file.error));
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

std::shared_ptr<const Sound> Resources::FindSound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

const Template<ParticleEffect>& Resources::FindParticleTemplate(const std::string& name) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Template<ParticleEffect> kNone;
    auto it = particleTemplates_.find(name);
    return it == particleTemplates_.end() ? kNone : it->second;
}

}  // namespace wp
