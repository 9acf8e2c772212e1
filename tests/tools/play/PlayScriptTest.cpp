/*
 * Checks the play script language in three parts: parsing text into commands, finding a value in a
 * JSON document by a dotted path, and comparing two JSON values. Parse returns a variant, so the
 * tests first assert whether it holds the command list or the error before they read it. A refused
 * script is judged by the line number in its error and by a fragment of the message, which leaves
 * the rest of the wording free to change.
 */
#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tools/play/PlayScript.h"

namespace wp::play {
namespace {

TEST(PlayScript, ParsesEveryCommandWithCommentsAndBlankLines) {
    PlayScript parser;
    // The verb is accepted because this parser was given it; the error cases below pass "ads off"
    // to a default parser and expect an unknown command.
    parser.switchVerbs = {"ads"};
    auto result = parser.Parse(
        "# a level\n\nwait 1.5\ntap-card 201  # the first\ntap-card-index 3\ntap 360 640\npress next\n"
        "expect save.achievedLevel == 1\nexpect status.RC_AbName != \"None\"\ndump\nfocus "
        "lost\npause\nresume\n"
        "ads rewarded unavailable\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<PlayCommand>>(result));
    const auto& c = std::get<std::vector<PlayCommand>>(result);
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].number, 201);
    EXPECT_EQ(c[3].x, 360);
    EXPECT_EQ(c[4].name, "next");
    EXPECT_EQ(c[5].value, 1);
    EXPECT_EQ(c[6].value, "None");
    EXPECT_FALSE(c[8].flag);
    EXPECT_EQ(c[11].kind, PlayCommand::Kind::Switch);
    EXPECT_EQ(c[11].words, (std::vector<std::string>{"rewarded", "unavailable"}));
}

struct BadLine {
    const char* script;
    int line;
    const char* fragment;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine;
// a failing case then shows its script instead of raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.script;
}

class PlayScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(PlayScriptErrors, NameTheLineAndWhatIsWrong) {
    auto result = PlayScript{}.Parse(GetParam().script);
    ASSERT_TRUE(std::holds_alternative<PlayScriptError>(result));
    const auto& e = std::get<PlayScriptError>(result);
    EXPECT_EQ(e.line, GetParam().line);
    EXPECT_NE(e.message.find(GetParam().fragment), std::string::npos) << e.message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlayScriptErrors,
    ::testing::Values(BadLine{"wait -1", 1, "seconds"}, BadLine{"wait\n", 1, "seconds"},
                      BadLine{"dump\nwait soon", 2, "seconds"}, BadLine{"wait nan", 1, "seconds"},
                      BadLine{"tap-card top", 1, "card code"}, BadLine{"tap 1", 1, "X Y"},
                      BadLine{"expect a.b ~= 1", 1, "operator"}, BadLine{"expect a ==", 1, "PATH OP VALUE"},
                      BadLine{"focus maybe", 1, "lost"}, BadLine{"\n\njump 3", 3, "unknown command"},
                      BadLine{"ads off", 1, "unknown command"}, BadLine{"wait 1e12", 1, "seconds"},
                      BadLine{"dump\nexpect a == \"B\xff\"", 2, "UTF-8"},
                      BadLine{"# \xff in a comment too\n", 1, "UTF-8"},
                      BadLine{"expect a == [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                              1, "deep"},
                      BadLine{"expect a == [1,", 1, "not valid JSON"}),
    test::PrintedName{});

TEST(PlayScript, AnExpectedValueNestedFarTooDeepIsRefusedAtItsLine) {
    // The commands are copied as they run; a value this deep would overflow the stack in the copy.
    const std::string deep = "dump\nexpect a == " + std::string(100000, '[') + std::string(100000, ']') + "\n";
    auto result = PlayScript{}.Parse(deep);
    ASSERT_TRUE(std::holds_alternative<PlayScriptError>(result));
    EXPECT_EQ(std::get<PlayScriptError>(result).line, 2);
}

TEST(PlayScript, PathsReachIntoObjectsAndArrays) {
    auto doc = nlohmann::json::parse(R"({"level":{"cards":[{"code":201},{"code":101}]},"time":2})");
    // An ASSERT, because the next line dereferences the pointer and a null there would crash the
    // test.
    ASSERT_NE(FindPath(doc, "level.cards.1.code"), nullptr);
    EXPECT_EQ(*FindPath(doc, "level.cards.1.code"), 101);
    EXPECT_EQ(FindPath(doc, "level.cards.2.code"), nullptr);
    // With two cards, -1 means index 1 and -2 would mean index 0, so -3 falls before the first and
    // gives null, as index 2 does past the end.
    ASSERT_NE(FindPath(doc, "level.cards.-1.code"), nullptr);
    EXPECT_EQ(*FindPath(doc, "level.cards.-1.code"), 101) << "negative indexes count from the end";
    EXPECT_EQ(FindPath(doc, "level.cards.-3.code"), nullptr);
    EXPECT_EQ(FindPath(doc, "time.x"), nullptr);
    EXPECT_EQ(FindPath(doc, "nothing"), nullptr);
}

TEST(PlayScript, ComparisonsByType) {
    using nlohmann::json;
    // The numbers differ by 0.00000001, so number equality has to allow a small tolerance.
    EXPECT_TRUE(Compare(json(0.30000001), "==", json(0.3)));
    EXPECT_TRUE(Compare(json(5), ">=", json(5)));
    EXPECT_FALSE(Compare(json(5), ">", json(5)));
    EXPECT_TRUE(Compare(json(4), "<", json(5)));
    EXPECT_TRUE(Compare(json(true), "==", json(true)));
    EXPECT_TRUE(Compare(json("Game"), "!=", json("Skin")));
    EXPECT_FALSE(Compare(json("a"), "<", json("b"))) << "order applies to numbers only";
    EXPECT_FALSE(Compare(json(1), "==", json("1")));
}

}  // namespace
}  // namespace wp::play
