// The temporary folder: made fresh, gone with its contents when its owner goes, a clear error when it cannot
// be made.
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wp {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsFreshAndGoesWithEverythingInIt) {
    fs::path kept;
    // Both places must behave alike. Two folders with the same prefix are alive at once, so their
    // names must differ; the nested file means that removal has to be recursive. The path is
    // copied out because the folder object is gone by the time its absence is checked.
    for (auto where : {TempFolder::Where::Temporary, TempFolder::Where::Memory}) {
        {
            TempFolder a("wardrobe-pairs-temp-test", where), b("wardrobe-pairs-temp-test", where);
            ASSERT_TRUE(a.made()) << a.error();
            ASSERT_TRUE(fs::is_directory(a.path()));
            EXPECT_NE(a.path(), b.path());
            EXPECT_TRUE(fs::is_empty(a.path()));
            EXPECT_EQ(a.path().filename().string().rfind("wardrobe-pairs-temp-test-", 0), 0u);
            fs::create_directories(a.path() / "nested" / "deeper");
            std::ofstream(a.path() / "nested" / "deeper" / "savedata.json") << "{}";
            kept = a.path();
        }
        EXPECT_FALSE(fs::exists(kept));
    }
}

TEST(TempFolder, SaysWhyWhenItCannotBeMade) {
    // The slash puts the new folder inside a parent that does not exist, so making it fails.
    const TempFolder folder("no-such-folder/inside");
    EXPECT_FALSE(folder.made());
    EXPECT_TRUE(folder.path().empty());
    EXPECT_NE(folder.error().find("cannot make a temporary folder"), std::string::npos) << folder.error();
}

}  // namespace
}  // namespace wp
