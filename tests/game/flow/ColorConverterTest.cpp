/*
 * Feeds a table of texts to ColorConverter::GetColor and compares the four components of the
 * result with the expected ones. Accepted texts are # followed by 3, 4, 6 or 8 hex digits in
 * either case, and colour names such as Navy. Other lengths, stray spaces and unknown words must
 * give the all-zero colour, which is also the result for transparent.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/flow/ColorConverter.h"
#include "tests/support/CaseName.h"

namespace wp {
namespace {

struct ColorCase {
    std::string text;
    Color expected;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.text;
}

class ColorConverterTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorConverterTest, ParsesHtmlColoursAndGivesClearForAnythingElse) {
    const Color c = ColorConverter::GetColor(GetParam().text);
    const Color& e = GetParam().expected;
    EXPECT_FLOAT_EQ(c.r, e.r);
    EXPECT_FLOAT_EQ(c.g, e.g);
    EXPECT_FLOAT_EQ(c.b, e.b);
    EXPECT_FLOAT_EQ(c.a, e.a);
}

// Scales a byte to the 0..1 range of Color: k(20) is 20 / 255, about 0.078, for the hex pair 14.
// Short forms double each digit, so A is expected as k(0xAA).
constexpr float k(int byte) {
    return static_cast<float>(byte) / 255.0f;
}

INSTANTIATE_TEST_SUITE_P(Texts, ColorConverterTest,
                         ::testing::Values(
                             // The hard-level label colour.
                             ColorCase{"#FF143C", {1, k(20), k(60), 1}},
                             ColorCase{"#ff143c", {1, k(20), k(60), 1}},
                             ColorCase{"#FF143C80", {1, k(20), k(60), k(128)}},
                             ColorCase{"#F0A", {1, 0, k(0xAA), 1}},
                             ColorCase{"#F0A8", {1, 0, k(0xAA), k(0x88)}}, ColorCase{"red", {1, 0, 0, 1}},
                             ColorCase{"Navy", {0, 0, k(128), 1}}, ColorCase{"transparent", {0, 0, 0, 0}},
                             // Not colours: all four components 0.
                             ColorCase{"", {}}, ColorCase{"#", {}}, ColorCase{"FF143C", {}},
                             ColorCase{"#FF143", {}}, ColorCase{"#FF143C8", {}}, ColorCase{"#FF143C800", {}},
                             ColorCase{"#GG143C", {}}, ColorCase{" #FF143C", {}}, ColorCase{"#FF143C ", {}},
                             ColorCase{"reddish", {}}, ColorCase{"hard level", {}}),
                         test::PrintedName{});

}  // namespace
}  // namespace wp
