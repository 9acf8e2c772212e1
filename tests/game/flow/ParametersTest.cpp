/*
 * Checks that Parameters::Load accepts the shipped JSON asset, refuses spoiled copies of it, and
 * keeps one process-wide record. Load returns nullopt on success and a value on failure, and a
 * failure also leaves two log lines, a fixed headline and then the reason. Several tests parse the
 * shipped asset, change it, write it to a temporary folder and load it from there, so they start
 * from a known good asset. Because a loaded record is cached, a test that expects a real read must
 * run with nothing loaded before it, or call Unload first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/flow/Parameters.h"
#include "game/progress/SaveData.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

using nlohmann::json;

Resources Shipped() {
    return Resources(Resources::Resolve(std::nullopt));
}

// Needs the shipped asset to exist, since the loaded text is dereferenced directly. Each call
// parses it anew, so a test may change its copy without affecting another.
json ShippedJson() {
    return json::parse(*Shipped().LoadText(Parameters::PATH));
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a following Load reads it. Opening it truncates, so a second call replaces the earlier
// asset. The file name must stay the one Load looks for in the folder.
void WriteAsset(const std::filesystem::path& dir, const std::string& text) {
    std::ofstream(dir / "Parameters.json", std::ios::binary) << text;
}

// Each test gets its own log and folder, so log lines count from 0 and an asset is there only
// after WriteAsset.
class ParametersTest : public ::testing::Test {
protected:
    Log log;
    TempFolder dir;
};

TEST_F(ParametersTest, ShippedAssetLoadsWithTheCataloguesTheGameExpects) {
    ASSERT_EQ(Parameters::Load(Shipped(), log), std::nullopt) << testing::PrintToString(log.LinesSince(0));
    const Parameters& p = Parameters::Entity();
    EXPECT_EQ(p.startRandomLevelRange, 10);
    // Seven matches the card ids 1 to 7 that LevelDataTest allows in level codes. Pointers are
    // listed so that the loop doesn't copy the vectors.
    for (const auto* garments : {&p.cardTopsSprites, &p.cardBottomsSprites, &p.cardShoesSprites,
                                 &p.topsTextures, &p.bottomsTextures, &p.shoesTextures})
        EXPECT_EQ(garments->size(), 7u);
    EXPECT_EQ(p.cardTopsSprites.front(), "TopsSprite1");
    EXPECT_EQ(p.skinSprites.size(), 15u);
    EXPECT_EQ(p.backgroundSprites.size(), 10u);
    EXPECT_EQ(p.backgroundColors.size(), 7u);
    EXPECT_EQ(p.backgroundTextures.size(), 3u);
}

// Timelines are summed from these times and checked on a 60 Hz clock: each must be a whole number of frames
// (multiples of 0.05 s keep every sum whole), and each half exactly half its full time.
TEST_F(ParametersTest, ShippedTimesAreWholeFramesAndHalvesAreHalves) {
    ASSERT_EQ(Parameters::Load(Shipped(), log), std::nullopt);
    const Parameters& p = Parameters::Entity();
    const std::pair<const char*, float> times[] = {
        {"cardFlipTime", p.cardFlipTime},
        {"cardFlipTimeHalf", p.cardFlipTimeHalf},
        {"cardUndoTime", p.cardUndoTime},
        {"cardUndoTimeHalf", p.cardUndoTimeHalf},
        {"cardIncorrectWaitTime", p.cardIncorrectWaitTime},
        {"cardIncorrectTime", p.cardIncorrectTime},
        {"cardMoveToUnionTime", p.cardMoveToUnionTime},
        {"unionParticleDelayTime", p.unionParticleDelayTime},
        {"cardUnionTime", p.cardUnionTime},
        {"cardUnionTimeHalf", p.cardUnionTimeHalf},
        {"dressedParticleDelayTime", p.dressedParticleDelayTime},
        {"cardMoveToPlayerTime", p.cardMoveToPlayerTime},
        {"cardMemoryDelayTime", p.cardMemoryDelayTime},
        {"cardMemoryTime", p.cardMemoryTime},
        {"heartInitTime", p.heartInitTime},
        {"completeAnimationTime", p.completeAnimationTime},
        {"completeMoveCameraTime", p.completeMoveCameraTime},
        {"completeMoveCameraDelayTime", p.completeMoveCameraDelayTime},
        {"completeConfettieDelayTime", p.completeConfettieDelayTime},
        {"completeTextDelayTime", p.completeTextDelayTime},
        {"completeNextButtonDelayTime", p.completeNextButtonDelayTime},
        {"FailMoveCameraDelayTime", p.FailMoveCameraDelayTime},
    };
    for (const auto& [name, seconds] : times) {
        // One step is 0.05 s, three frames at 60 Hz. The tolerance absorbs float rounding: 0.3f is
        // stored as about 0.300000012 and gives 6.0000002 steps, while 0.31 would give 6.2 and
        // fail.
        const double steps = seconds / 0.05;
        EXPECT_NEAR(steps, std::round(steps), 1e-4) << name << " = " << seconds;
        // Zero is a whole number of steps too, so the check above would let it through.
        EXPECT_GT(seconds, 0) << name;
    }
    EXPECT_FLOAT_EQ(p.cardFlipTimeHalf * 2, p.cardFlipTime);
    EXPECT_FLOAT_EQ(p.cardUndoTimeHalf * 2, p.cardUndoTime);
    EXPECT_FLOAT_EQ(p.cardUnionTimeHalf * 2, p.cardUnionTime);
}

// Depends on a process in which no earlier test has loaded or set the record, because Parameters
// keeps it in static state. Entity may be called before Load and then gives empty lists and zero
// times.
TEST_F(ParametersTest, BeforeAnyLoadEntityIsAnEmptyRecord) {
    EXPECT_FALSE(Parameters::IsLoaded());
    EXPECT_TRUE(Parameters::Entity().skinSprites.empty());
    EXPECT_EQ(Parameters::Entity().cardFlipTime, 0.0f);
}

TEST_F(ParametersTest, LoadsOnceAndServesTheCachedRecord) {
    json asset = ShippedJson();
    asset["cardFlipTime"] = 0.4;
    WriteAsset(dir.path(), asset.dump());
    Resources resources(dir.path());
    ASSERT_EQ(Parameters::Load(resources, log), std::nullopt);
    const Parameters* first = &Parameters::Entity();

    // The new text can't be parsed, so if the second Load read the file it would return an error
    // and write to the log. Success, the same address and the old 0.4 together show that the
    // cached record was served.
    WriteAsset(dir.path(), "not json any more");
    EXPECT_EQ(Parameters::Load(resources, log), std::nullopt) << "a cached record is not read again";
    EXPECT_EQ(&Parameters::Entity(), first);
    EXPECT_FLOAT_EQ(Parameters::Entity().cardFlipTime, 0.4f);
    EXPECT_EQ(log.count(), 0u);

    Parameters::Unload();  // an unloaded record is read afresh
    // The broken text is still on disk, so this failure proves that Unload made Load read the file
    // again.
    EXPECT_TRUE(Parameters::Load(resources, log).has_value());
}

TEST_F(ParametersTest, MissingAssetIsReported) {
    EXPECT_TRUE(Parameters::Load(Resources(dir.path()), log).has_value());
    const auto lines = log.LinesSince(0);
    // Exactly two lines: the headline shared by all load failures, then a reason that names the
    // missing file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Parameters not found");
    EXPECT_NE(lines[1].find("Parameters.json"), std::string::npos) << lines[1];
    EXPECT_FALSE(Parameters::IsLoaded());
}

struct BadAsset {
    std::string name;
    std::function<void(json&)> spoil;  // turns the shipped asset into a bad one
    std::string field;                 // the second log line names it
};
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the log and folder from the plain fixture and adds only the parameter, so TEST_P can
// use both.
class ParametersInvalidTest : public ParametersTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(ParametersInvalidTest, IsRejectedWithTheReason) {
    json asset = ShippedJson();
    GetParam().spoil(asset);
    // A discarded value stands for text that isn't JSON at all, which no json object can dump. For
    // that case an object cut off after its first field is written instead; the other cases write
    // their changed asset as valid JSON.
    WriteAsset(dir.path(), asset.is_discarded() ? "{\"startRandomLevelRange\": 1," : asset.dump());
    EXPECT_TRUE(Parameters::Load(Resources(dir.path()), log).has_value());
    const auto lines = log.LinesSince(0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Parameters not found");
    EXPECT_NE(lines[1].find(GetParam().field), std::string::npos) << lines[1];
    EXPECT_FALSE(Parameters::IsLoaded());
}

// Each case spoils one thing in a fresh copy, so the reason logged must come from that change.
// Several sit just past a limit: a random range of 100 fails because level indexes end at 99, and
// 4294967296 is 2 to the power 32. The ten shipped backgrounds use seven colours and three
// textures, so an eleventh lacks a texture and the error names backgroundTextures.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParametersInvalidTest,
    ::testing::Values(
        BadAsset{"Unparsable", [](json& j) { j = json(json::value_t::discarded); }, "not valid JSON"},
        BadAsset{"NotAnObject",
                 [](json& j) {
                     // Parses without error, so the refusal has to come from the check on the
                     // top-level type.
                     j = json::array({1, 2});
                 },
                 "JSON object"},
        BadAsset{"MissingField", [](json& j) { j.erase("cardMemoryTime"); }, "cardMemoryTime is missing"},
        BadAsset{"TimeAsText", [](json& j) { j["cardFlipTime"] = "0.3"; }, "cardFlipTime"},
        BadAsset{"NegativeTime", [](json& j) { j["heartInitTime"] = -0.1; }, "heartInitTime"},
        BadAsset{"FractionalInt", [](json& j) { j["skinPrice"] = 1.5; }, "skinPrice"},
        BadAsset{"ColourNotHtml", [](json& j) { j["lockedSkinButtonColor"] = "grayish"; },
                 "lockedSkinButtonColor"},
        BadAsset{"ColourAsNumber", [](json& j) { j["cardFrontColors"][1] = 7; }, "cardFrontColors"},
        BadAsset{"SixGarmentPictures", [](json& j) { j["cardShoesSprites"].erase(6); }, "cardShoesSprites"},
        BadAsset{"SixGarmentTextures", [](json& j) { j["bottomsTextures"].erase(0); }, "bottomsTextures"},
        BadAsset{"PictureNotAName", [](json& j) { j["cardTopsSprites"][2] = 3; }, "cardTopsSprites"},
        BadAsset{"TwoFrontColours", [](json& j) { j["cardFrontColors"].erase(2); }, "at least 3"},
        BadAsset{"TwoFinalHeights", [](json& j) { j["cardFinalPosY"].erase(2); }, "cardFinalPosY"},
        BadAsset{"RotationOfTwo",
                 [](json& j) {
                     j["faceupRotation"] = json::array({0, 0});
                 },
                 "faceupRotation"},
        BadAsset{"RandomRangeAtCatalogueSize", [](json& j) { j["startRandomLevelRange"] = 100; },
                 "startRandomLevelRange"},
        BadAsset{"RandomRangeNegative", [](json& j) { j["startRandomLevelRange"] = -1; },
                 "startRandomLevelRange"},
        BadAsset{"NegativeLoopCount", [](json& j) { j["gettingRandomLevelLoopCount"] = -1; },
                 "gettingRandomLevelLoopCount"},
        BadAsset{"NegativePrice", [](json& j) { j["premiumBackgroundPrice"] = -500; },
                 "premiumBackgroundPrice"},
        BadAsset{"PriceBeyond32Bits", [](json& j) { j["premiumSkinPrice"] = 4294967296LL; },
                 "premiumSkinPrice"},
        BadAsset{"NoSkins", [](json& j) { j["skinSprites"] = json::array(); }, "skinSprites"},
        BadAsset{"MoreSkinsThanTheSaveKeeps",
                 [](json& j) {
                     j["skinSprites"] = json::array();
                     // The loop runs to kMaxOwned inclusive and so adds kMaxOwned + 1 skins, the
                     // smallest count that must be refused.
                     for (std::size_t i = 0; i <= SaveData::kMaxOwned; ++i)
                         j["skinSprites"].push_back("S");
                 },
                 "skinSprites must hold at most"},
        BadAsset{"NoBackgrounds", [](json& j) { j["backgroundSprites"] = json::array(); },
                 "backgroundSprites"},
        BadAsset{"TooFewPlainColours", [](json& j) { j["backgroundColors"].erase(6); }, "backgroundColors"},
        BadAsset{"TooFewPremiumTextures", [](json& j) { j["backgroundTextures"].erase(2); },
                 "backgroundTextures"},
        BadAsset{"MoreBackgroundsThanFloors", [](json& j) { j["backgroundSprites"].push_back("Extra"); },
                 "backgroundTextures"}),
    [](const auto& info) { return info.param.name; });

// Arrays by clothes kind need an entry per kind; more are allowed and unused.
TEST_F(ParametersTest, ArraysByKindMayHoldMoreThanThree) {
    json asset = ShippedJson();
    // The shipped list has three colours, so the size of 4 expected below shows that the extra
    // entry is kept in the record, not cut off.
    asset["cardFrontColors"].push_back("#FFFFFF");
    asset["cardFinalPosY"].push_back(1.5);
    WriteAsset(dir.path(), asset.dump());
    EXPECT_EQ(Parameters::Load(Resources(dir.path()), log), std::nullopt)
        << testing::PrintToString(log.LinesSince(0));
    EXPECT_EQ(Parameters::Entity().cardFrontColors.size(), 4u);
}

// A small catalogue needs no premium floors: three backgrounds are all plain.
TEST_F(ParametersTest, SmallBackgroundCatalogueNeedsOnlyItsColours) {
    json asset = ShippedJson();
    asset["backgroundSprites"] = json::array({"A", "B", "C"});
    asset["backgroundColors"] = json::array({"#000", "#111", "#222"});
    // The full catalogue of ten needs three entries here. With three backgrounds the three colours
    // already cover them, so an empty list must load.
    asset["backgroundTextures"] = json::array();
    WriteAsset(dir.path(), asset.dump());
    EXPECT_EQ(Parameters::Load(Resources(dir.path()), log), std::nullopt)
        << testing::PrintToString(log.LinesSince(0));
}

}  // namespace
}  // namespace wp
