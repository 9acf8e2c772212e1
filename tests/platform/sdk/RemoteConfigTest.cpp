/*
 * Runs the local remote config against a JSON file in a temporary folder that plays the server,
 * and checks how a single value's text converts to other types. The service tests mostly write
 * that file, fetch, activate and read values back. Completions pass through the main-thread queue,
 * so a test sees none until it drains the queue. The log is shared with the service, and tests
 * count its new lines to see that a failure is reported once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/sdk/LocalRemoteConfig.h"
#include "tests/platform/sdk/ServiceTestContext.h"

namespace wp {
namespace {

using FetchStatus = RemoteConfigService::FetchStatus;

// GoogleTest builds a new fixture for each test, so the folder, queue and log start fresh. Each
// config is a local of the test body and is destroyed before the queue and log it was handed.
class RemoteConfigTest : public ::testing::Test, protected test::ServiceTestContext {
protected:
    std::filesystem::path file() { return dir.path() / LocalRemoteConfig::kFileName; }
    // The temporary stream replaces old content and closes at the end of the statement, so the
    // text is in the file before a fetch can start.
    void WriteServer(const std::string& text) { std::ofstream(file()) << text; }

    // Fetches and, when the fetch succeeds, activates, the way the game's manager chains them.
    FetchStatus FetchAndActivate(LocalRemoteConfig& config) {
        // Stays empty until the callback runs, which tells "not delivered yet" apart from a
        // delivered failure.
        std::optional<FetchStatus> status;
        bool activated = false;
        const auto mainId = std::this_thread::get_id();
        config.Fetch(0, [&](FetchStatus s) {
            EXPECT_EQ(std::this_thread::get_id(), mainId) << "completions come on the main thread";
            status = s;
            if (s == FetchStatus::Succeeded)
                config.Activate([&](bool) { activated = true; });
        });
        // Values read while the worker runs, as the frame loop would.
        (void)config.GetValue("ab_name").AsString();
        // With the worker finished, an empty status can only mean that the completion is still
        // queued, which is what the next check needs.
        config.WaitIdle();
        EXPECT_FALSE(status) << "delivered only when the main thread drains its queue";
        mainThread.Drain(log);
        // Activate is first called from inside the drain above, so its own completion needs a
        // second wait and drain.
        config.WaitIdle();
        mainThread.Drain(log);
        EXPECT_TRUE(status);
        // After a failed fetch Activate is not called, so the flag must still be false.
        EXPECT_EQ(activated, status == FetchStatus::Succeeded);
        // The check above does not stop the test, so an undelivered status has to map to some
        // value here.
        return status.value_or(FetchStatus::Cancelled);
    }
};

TEST_F(RemoteConfigTest, ServerValuesOverrideDefaultsOnceActivated) {
    LocalRemoteConfig config(file(), context());
    bool registered = false;
    config.SetDefaults({{"ab_name", "None"}, {"ads_interval", "30"}, {"enable_openall", "false"}},
                       [&] { registered = true; });
    mainThread.Drain(log);
    EXPECT_TRUE(registered);
    // 4294967302 is 2^32 + 6, so a value cut to 32 bits would read back as 6.
    WriteServer(R"({"ab_name": "B", "ads_interval": 45.5, "first_newskin_dialog": 4294967302})");
    // The file already holds 45.5, but nothing has been fetched, so the default of 30 still
    // answers.
    EXPECT_EQ(config.GetValue("ads_interval").AsInt64(), 30) << "fetched values wait for activation";

    ASSERT_EQ(FetchAndActivate(config), FetchStatus::Succeeded);
    EXPECT_EQ(config.GetValue("ab_name").AsString(), "B");
    EXPECT_EQ(config.GetValue("ab_name").source(), ConfigValue::Source::Remote);
    EXPECT_EQ(config.GetValue("ads_interval").AsDouble(), 45.5);
    EXPECT_EQ(config.GetValue("ads_interval").AsInt64(), std::nullopt) << "45.5 is no whole number";
    EXPECT_EQ(config.GetValue("first_newskin_dialog").AsInt64(), 4294967302);
    // Keys missing from the server file fall back to the registered default, and keys with neither
    // come from the static source, which reads as 0.
    EXPECT_EQ(config.GetValue("enable_openall").source(), ConfigValue::Source::Default);
    EXPECT_EQ(config.GetValue("enable_openall").AsBool(), false);
    EXPECT_EQ(config.GetValue("first_newskin_id").source(), ConfigValue::Source::Static);
    EXPECT_EQ(config.GetValue("first_newskin_id").AsInt64(), 0);
}

// Activates "A" first, so each bad file afterwards has an earlier value that it must not disturb.
TEST_F(RemoteConfigTest, BadServerFileFailsTheFetchAndKeepsTheLastValues) {
    LocalRemoteConfig config(file(), context());
    WriteServer(R"({"ab_name": "A"})");
    ASSERT_EQ(FetchAndActivate(config), FetchStatus::Succeeded);

    struct Case {
        const char* name;
        std::optional<std::string> content;  // empty: no file
    };
    // The malformed text already contains "B" before it breaks off, so a partly applied parse
    // would show up as "B" instead of "A".
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"malformed", R"({"ab_name": "B",)"},
                          Case{"not an object", R"(["ab_name", "B"])"}}) {
        std::filesystem::remove(file());
        if (c.content)
            WriteServer(*c.content);
        // Counted again for each case, so only the lines of this fetch are compared.
        const auto before = log.count();
        EXPECT_EQ(FetchAndActivate(config), FetchStatus::Failed) << c.name;
        EXPECT_EQ(log.LinesSince(before).size(), 1u) << c.name;
        EXPECT_EQ(config.GetValue("ab_name").AsString(), "A") << c.name;
    }
}

TEST_F(RemoteConfigTest, FailureSwitchFailsFetchesWithoutReadingTheFile) {
    LocalRemoteConfig config(file(), context());
    WriteServer(R"({"ab_name": "B"})");
    // The file is valid and no defaults are set, so a Static source afterwards shows that the
    // file's "B" did not get through.
    config.SetFetchFailure(true);
    EXPECT_EQ(FetchAndActivate(config), FetchStatus::Failed);
    EXPECT_EQ(config.GetValue("ab_name").source(), ConfigValue::Source::Static);
    config.SetFetchFailure(false);
    EXPECT_EQ(FetchAndActivate(config), FetchStatus::Succeeded);
    // The fetch that was made to fail counts as well: one failure and one success give 2.
    EXPECT_EQ(config.fetchCount(), 2);
}

TEST_F(RemoteConfigTest, ServerValuesCanBeSetAndUnsetInTheFile) {
    LocalRemoteConfig config(file(), context());
    // The text is stored as the JSON type it spells: "true" becomes a boolean in the comparison
    // below, while "Group B" stays a string.
    ASSERT_TRUE(config.SetServerValue("enable_test_push_notification", "true"));
    ASSERT_TRUE(config.SetServerValue("ads_interval", "45.5"));
    ASSERT_TRUE(config.SetServerValue("ab_name", "Group B"));
    ASSERT_TRUE(config.UnsetServerValue("ads_interval"));
    // Removing a key that was not there counts as success.
    ASSERT_TRUE(config.UnsetServerValue("never_set"));
    auto before = log.count();
    // The byte 0xff cannot occur in UTF-8. The refused call must leave the file as it was, so
    // "Group B" is still expected below.
    EXPECT_FALSE(config.SetServerValue("ab_name", "Group \xff")) << "not UTF-8";
    EXPECT_EQ(log.LinesSince(before).size(), 1u);
    std::ifstream in(file());
    EXPECT_EQ(nlohmann::json::parse(in),
              (nlohmann::json{{"enable_test_push_notification", true}, {"ab_name", "Group B"}}));

    WriteServer("{broken");
    before = log.count();
    EXPECT_FALSE(config.SetServerValue("ab_name", "C"));
    EXPECT_EQ(log.LinesSince(before).size(), 1u);
    std::ifstream again(file());
    // Compared as raw text, because parsing this content would throw.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "{broken")
        << "a person's file is left alone";
}
TEST_F(RemoteConfigTest, UnsettingLeavesAnUnusableFileAloneAndNeedsNoFile) {
    LocalRemoteConfig config(file(), context());
    struct Case {
        const char* name;
        std::optional<std::string> content;  // empty: no file
        bool done;
        const char* line;  // after the quoted file name; nullptr: nothing logged
    };
    // A missing file already lacks the key, so unsetting succeeds silently. A file that cannot be
    // read as an object is refused with one line.
    for (const Case& c :
         {Case{"missing", std::nullopt, true, nullptr},
          Case{"malformed", "{broken", false, " is not valid JSON ("},
          Case{"not an object", "[1]", false, " is not a JSON object of keys to values; not changed"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        if (c.content)
            WriteServer(*c.content);
        const auto before = log.count();
        EXPECT_EQ(config.UnsetServerValue("ab_name"), c.done);
        const auto lines = log.LinesSince(before);
        // Stops the test on a wrong count, because the first line is indexed below.
        ASSERT_EQ(lines.size(), c.line ? 1u : 0u);
        if (c.line) {
            // Only the start of the message is matched, so whatever follows the opening bracket in
            // the malformed case is left open.
            const std::string said = std::string("remote config: \"") + file().string() + '"' + c.line;
            EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
        }
        EXPECT_EQ(std::filesystem::exists(file()), c.content.has_value()) << "nothing written";
    }
}

TEST(ConfigValueTest, ConversionsReportWhetherTheTextConverts) {
    struct Case {
        const char* text;
        std::optional<bool> asBool;
        std::optional<double> asDouble;
        std::optional<std::int64_t> asInt;
    };
    // A bool comes from 1, 0 or a word in either letter case, but not from other numbers. Spaces
    // around a number are allowed, trailing letters are not. 99999999999999999999 is above the
    // 64-bit limit of 9223372036854775807, so it converts to a double only.
    const Case cases[] = {
        {"30", std::nullopt, 30.0, 30},
        {"1", true, 1.0, 1},
        {"0", false, 0.0, 0},
        {"45.5", std::nullopt, 45.5, std::nullopt},
        {" -7 ", std::nullopt, -7.0, -7},
        {"4294967302", std::nullopt, 4294967302.0, 4294967302},
        {"99999999999999999999", std::nullopt, 1e20, std::nullopt},
        {"TRUE", true, std::nullopt, std::nullopt},
        {"off", false, std::nullopt, std::nullopt},
        {"None", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ConfigValue v(c.text, ConfigValue::Source::Remote);
        // The text is kept exactly as given, including the spaces around -7.
        EXPECT_EQ(v.AsString(), c.text);
        EXPECT_EQ(v.AsBool(), c.asBool) << '"' << c.text << '"';
        EXPECT_EQ(v.AsDouble(), c.asDouble) << '"' << c.text << '"';
        EXPECT_EQ(v.AsInt64(), c.asInt) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace wp
