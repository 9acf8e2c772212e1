// The painted art kept between runs: read back exactly as written, and refused whole (the caller then
// paints again) when the file is damaged, cut short or from other art code.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "game/art/ArtCache.h"
#include "game/art/GameArt.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

// Byte i is seed + 7i, cut to eight bits: seed 1 starts 1, 8, 15, 22. As 7 is odd, any 256 bytes
// in a row all differ, so bytes moved by a few places show up in a comparison.
std::shared_ptr<const Bitmap> Picture(int w, int h, std::uint8_t seed) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < b->rgba.size(); ++i)
        b->rgba[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

class ArtCacheTest : public ::testing::Test {
protected:
    // Each test starts from a valid "v1" file of two small pictures, 24 and 20 bytes of pixels. A
    // failed write here is fatal, and the test body is then not run.
    void SetUp() override {
        painted.RegisterImage("Heart", Picture(3, 2, 1));
        painted.RegisterImage("CardBack", Picture(1, 5, 9));
        ASSERT_EQ(ArtCache::Write(file, "v1", painted), std::nullopt);
    }
    // Binary mode matters here and in Rewrite: newline translation would alter the bytes on some
    // platforms.
    std::string Bytes() {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Rewrite(const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before a test reads the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Must stay above `file`, whose initialiser uses its path: members are built in order of
    // declaration.
    TempFolder dir;
    std::filesystem::path file = dir.path() / ArtCache::kFileName;
    Resources painted{std::filesystem::path()};
};

// Runs the parts of a read at once, each on a thread of its own, as the desktop game does.
void AtOnce(const std::vector<std::function<void()>>& parts) {
    // The futures are kept until all parts have started. One dropped at once would wait in its
    // destructor, and the parts would run one by one.
    std::vector<std::future<void>> running;
    for (const std::function<void()>& part : parts)
        running.push_back(std::async(std::launch::async, part));
    // get() also rethrows what a part threw, so a failure on a thread reaches the test.
    for (std::future<void>& r : running)
        r.get();
}

// Runs them one after the other, last first.
void Backwards(const std::vector<std::function<void()>>& parts) {
    // Shows up a part that counts on an earlier one having run.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        (*part)();
}

TEST_F(ArtCacheTest, ReadsBackEveryPictureExactlyHoweverItsPartsRun) {
    // Pictures of several megabytes, so that the copying comes in more than one part.
    painted.RegisterImage("Large", Picture(1024, 1024, 3));
    painted.RegisterImage("Larger", Picture(1024, 1536, 5));
    // Replaces the file from SetUp; `painted` still holds its two pictures, hence the four
    // expected below.
    ASSERT_EQ(ArtCache::Write(file, "v1", painted), std::nullopt);
    // The first runner is an empty function, with which Read must succeed too.
    for (const ArtCache::RunAll& run :
         {ArtCache::RunAll(), ArtCache::RunAll(AtOnce), ArtCache::RunAll(Backwards)}) {
        Resources read{std::filesystem::path()};
        ASSERT_EQ(ArtCache::Read(file, "v1", read, run), std::nullopt);
        ASSERT_EQ(read.images().size(), 4u);
        for (const auto& [name, picture] : painted.images()) {
            auto back = read.FindImage(name);
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(back->width, picture->width);
            EXPECT_EQ(back->height, picture->height);
            EXPECT_EQ(back->rgba, picture->rgba) << name;
        }
    }
    EXPECT_TRUE(ArtCache::Holds(file, "v1"));
    EXPECT_FALSE(ArtCache::Holds(dir.path() / "absent", "v1"));
}

// `change` gets the bytes of the valid file and returns what is stored instead; `version` is what
// the reader asks for, while the file is always written as "v1"; `says` is a piece of the expected
// message.
struct Spoil {
    const char* name;
    std::function<std::string(std::string)> change;
    const char* version;
    const char* says;
    bool headerHolds;  // what Holds, which reads the header alone, answers
};
// GoogleTest finds this by its name and signature; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Spoil& s, std::ostream* os) {
    *os << s.name;
}

class ArtCacheRefusal : public ArtCacheTest, public ::testing::WithParamInterface<Spoil> {};

TEST_P(ArtCacheRefusal, RefusesTheWholeFileAndRegistersNothing) {
    Rewrite(GetParam().change(Bytes()));
    Resources read{std::filesystem::path()};
    std::optional<std::string> problem = ArtCache::Read(file, GetParam().version, read, AtOnce);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(GetParam().says), std::string::npos) << *problem;
    // Holds even though the parts run on several threads: damage found in one must keep every
    // picture out.
    EXPECT_TRUE(read.images().empty());
    EXPECT_EQ(ArtCache::Holds(file, GetParam().version), GetParam().headerHolds);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArtCacheRefusal,
    ::testing::Values(
        Spoil{"one_pixel_changed",
              [](std::string b) {
                  // Flipping one bit always changes the byte and keeps the length, so the size
                  // alone can't give the damage away.
                  b[b.size() / 2] ^= 0x40;
                  return b;
              },
              "v1", "damaged", true},
        Spoil{"cut_short", [](std::string b) { return b.substr(0, b.size() - 20); }, "v1", "damaged", true},
        Spoil{"empty", [](std::string) { return std::string(); }, "v1", "damaged", false},
        Spoil{"other_art_version", [](std::string b) { return b; }, "v2", "another art version", false}),
    [](const ::testing::TestParamInfo<Spoil>& info) { return std::string(info.param.name); });

TEST(GameArt, EveryEngineOfAProcessSharesOnePainting) {
    TempFolder dir;
    Engine first(AppData(dir.path() / "a"), Resources(dir.path()));
    Engine second(AppData(dir.path() / "b"), Resources(dir.path()));
    GameArt::Register(first);
    GameArt::Register(second);
    // Without this the loop would pass over no pictures at all.
    ASSERT_FALSE(first.resources.images().empty());
    // Compares the shared pointers, not the pixels: an equal second painting would fail.
    for (const auto& [name, picture] : first.resources.images())
        EXPECT_EQ(second.resources.FindImage(name), picture) << name;
}

}  // namespace
}  // namespace wp
