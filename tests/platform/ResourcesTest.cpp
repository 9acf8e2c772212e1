// Where the programs find their shipped data and fonts: installed under a prefix, or built in the source
// tree.
#include <gtest/gtest.h>

#include <fstream>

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
                               "usr/bin/wardrobe-pairs",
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

}  // namespace
}  // namespace wp
