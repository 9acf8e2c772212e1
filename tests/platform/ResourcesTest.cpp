// Where the programs find their shipped data and fonts: installed under a prefix, or built in the source
// tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/AppData.h"
#include "platform/Resources.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

struct LocateCase {
    const char* name;
    std::vector<const char*> files;  // made under the case's folder
    const char* program;             // the running program, under the case's folder
    const char* found;               // the resources folder found, under the case's folder; null: none
};

class ResourcesLocate : public testing::TestWithParam<LocateCase> {};

TEST_P(ResourcesLocate, FindsTheFolderThatBelongsToTheProgram) {
    const LocateCase& c = GetParam();
    TempFolder dir;
    for (const char* f : c.files)
        Touch(dir.path() / f);
    auto found = Resources::Locate(dir.path() / c.program);
    if (!c.found)
        EXPECT_FALSE(found) << *found;
    else
        EXPECT_EQ(found.value_or(""), (dir.path() / c.found).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourcesLocate,
    testing::Values(LocateCase{"Installed",
                               {"usr/share/wardrobe-pairs/resources/Parameters.json"},
                               "usr/games/wardrobe-pairs",
                               "usr/share/wardrobe-pairs/resources"},
                    LocateCase{"BuiltInTheSourceTree",
                               {"src/CMakeLists.txt", "src/resources/Parameters.json"},
                               "src/build/release/app/desktop/wardrobe-pairs",
                               "src/resources"},
                    // An installed copy wins over a source tree further up.
                    LocateCase{"InstalledInsideATree",
                               {"src/CMakeLists.txt", "src/resources/Parameters.json",
                                "src/stage/share/wardrobe-pairs/resources/Parameters.json"},
                               "src/stage/bin/wardrobe-pairs-cli",
                               "src/stage/share/wardrobe-pairs/resources"},
                    // A folder named resources without the build script beside it is somebody else's.
                    LocateCase{"StrayResourcesFolder",
                               {"home/resources/Parameters.json"},
                               "home/bin/wardrobe-pairs",
                               nullptr},
                    LocateCase{"NothingThere", {}, "opt/games/wardrobe-pairs", nullptr}),
    [](const testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

TEST(ResourcesFonts, PreferTheCopyInstalledBesideTheResources) {
    TempFolder dir;
    Touch(dir.path() / "share/wardrobe-pairs/fonts/DejaVuSans-Bold.ttf");
    const Resources installed(dir.path() / "share/wardrobe-pairs/resources");
    EXPECT_EQ(installed.FontFile(true), dir.path() / "share/wardrobe-pairs/fonts/DejaVuSans-Bold.ttf");
    // No regular face beside it: the system's.
    EXPECT_EQ(installed.FontFile(false).filename(), "DejaVuSans.ttf");
    EXPECT_NE(installed.FontFile(false).parent_path(), dir.path() / "share/wardrobe-pairs/fonts");
}

// A front end hands its --data-dir and --resources text over as it stands: an empty flag means "not given",
// so the environment variable decides.
TEST(FolderFlags, AnEmptyFlagFallsBackToTheEnvironment) {
    struct Case {
        const char* variable;
        fs::path (*resolve)(const std::optional<std::string>&);
    };
    for (const Case& c : {Case{AppData::kEnvironmentVariable, &AppData::Resolve},
                          Case{Resources::kEnvironmentVariable, &Resources::Resolve}}) {
        SCOPED_TRACE(c.variable);
        const char* before = std::getenv(c.variable);
        const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv(c.variable, "/from/the/environment", 1);
        EXPECT_EQ(c.resolve("/given"), "/given");
        EXPECT_EQ(c.resolve(""), "/from/the/environment");
        EXPECT_EQ(c.resolve(std::nullopt), "/from/the/environment");
        if (kept)
            ::setenv(c.variable, kept->c_str(), 1);
        else
            ::unsetenv(c.variable);
    }
}

}  // namespace
}  // namespace wp
